#pragma once

#include <wx/window.h>

// A legend swatch: a small sunken square filled with the colour of one cluster state.
class legendctrl : public wxWindow {
public:
    legendctrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
               const wxColour& colour);

private:
    void OnPaint(wxPaintEvent& event);

    wxColour Colour;
};
