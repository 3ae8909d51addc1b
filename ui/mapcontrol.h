#pragma once

#include <wx/colour.h>
#include <wx/window.h>

class CluStt;
class wxDC;

// The device map strip: each column shows the worst cluster state of its stretch of the device,
// and a red frame marks the column of the cluster the test thread marked last. Reads a cluster
// map (the dialog's, or that of the drive shown of several) and never changes it.
class mapcontrol : public wxWindow {
public:
    mapcontrol(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
               const CluStt& map);

    // Draws the columns and the marker into dc, whose drawing area is area.
    void DrawMap(wxDC& dc, const wxRect& area) const;
    // Shows another map from the next paint on; it must outlive its showing.
    void ShowMap(const CluStt& map) { Map = &map; }
    const CluStt& ShownMap() const { return *Map; }
    // Invalidates without erasing and repaints at once.
    void RepaintNow();
    // A sampled map (the quick check's) shows each pixel row of a bar as a cell of its own
    // stretch, so the places between the sampled units stay untested.
    void SetSampled(bool sampled) { Sampled = sampled; }
    bool IsSampled() const { return Sampled; }

private:
    void OnPaint(wxPaintEvent& event);

    wxColour Background;
    wxColour MarkerColour;
    const CluStt* Map;
    bool Sampled = false;
};
