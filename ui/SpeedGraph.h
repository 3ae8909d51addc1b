#pragma once

#include "engine/SpeedTrace.h"
#include "ui/logic/SpeedGraphGeometry.h"

#include <cstdint>

#include <wx/colour.h>
#include <wx/window.h>

class wxDC;

// Write and read speed over the drive's position, region by region, with the slow zones shaded
// and a legend. Before a pass over the whole drive has measured anything it shows a grey hint.
class SpeedGraph : public wxWindow {
public:
    SpeedGraph(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);

    // The speeds of a drive of driveBytes bytes; repaints only when they changed.
    void ShowSpeeds(const SpeedView& view, uint64_t driveBytes);
    // The quick check samples the drive and measures no pass over it: the hint says so.
    void SetSampled(bool sampled);
    // Draws the graph, or the hint, into dc, whose drawing area is area.
    void Draw(wxDC& dc, const wxRect& area) const;
    // Where the lines are drawn in an area of that size.
    wxRect PlotArea(const wxRect& area) const;
    bool Measured() const;

    static const wxColour WriteColour;
    static const wxColour ReadColour;
    static const wxColour SlowZoneColour;

private:
    void OnPaint(wxPaintEvent& event);
    // The speed axis of a plot that high.
    SpeedGraphGeometry::Axis SpeedAxis(int plotHeight) const;
    void DrawLegend(wxDC& dc, const wxRect& area) const;
    void DrawLine(wxDC& dc, const wxRect& plot, const std::vector<double>& speeds,
                  double axisTop) const;
    void ShadeSlowZones(wxDC& dc, const wxRect& plot, const std::vector<double>& speeds) const;

    SpeedView View;
    uint64_t DriveBytes = 0;
    bool Sampled = false;
};
