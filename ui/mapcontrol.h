#pragma once

#include <wx/colour.h>
#include <wx/window.h>

class CluStt;
class wxDC;

// The device map strip: each column shows the worst cluster state of its stretch of the device,
// and a red frame marks the column of the cluster the test thread marked last. Reads the
// dialog's cluster map and never changes it.
class mapcontrol : public wxWindow {
public:
    mapcontrol(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
               const CluStt& map);

    // Draws the columns and the marker into dc, whose drawing area is area.
    void DrawMap(wxDC& dc, const wxRect& area) const;
    // Invalidates without erasing and repaints at once.
    void RepaintNow();

private:
    void OnPaint(wxPaintEvent& event);

    wxColour Background;
    wxColour MarkerColour;
    const CluStt& Map;
};
