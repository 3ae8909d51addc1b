/*
 * A sunken-bordered window that fills its whole client area with the colour given at construction.
 * With wxBG_STYLE_PAINT the toolkit does not erase the background first, so OnPaint's fill is all
 * that is drawn.
 */
#include "ui/legendctrl.h"

#include <wx/dcclient.h>

legendctrl::legendctrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                       const wxColour& colour)
    : wxWindow(parent, id, position, size, wxBORDER_SUNKEN), Colour(colour) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &legendctrl::OnPaint, this);
}

void legendctrl::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Colour));
    const wxSize client = GetClientSize();
    dc.DrawRectangle(0, 0, client.x, client.y);
}
