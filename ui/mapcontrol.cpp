/*
 * Paints a strip of columns over a cluster map. OnPaint paints into a buffer, clears it to the
 * button face colour and calls DrawMap. Each column stands for perColumn clusters from
 * FirstCluster. A plain map draws one bar coloured by the worst state in that stretch. A sampled
 * map draws one-pixel rows, each coloured by its own share of the stretch. A red frame is drawn
 * last around the column of the map's current cluster.
 */
#include "ui/mapcontrol.h"

#include "engine/CluStt.h"
#include "ui/BufferedPaint.h"
#include "ui/logic/MapGeometry.h"

#include <wx/settings.h>

namespace {

wxColour StateColour(ClusterState state) {
    const ClusterColour c = ClusterStateColour(state);
    return wxColour(c.Red, c.Green, c.Blue);
}

} // namespace

mapcontrol::mapcontrol(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                       const CluStt& map)
    : wxWindow(parent, id, position, size, wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE),
      Background(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)), MarkerColour(255, 0, 0),
      Map(&map) {
    // Painting covers every pixel: no erase, so repaints during a test do not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &mapcontrol::OnPaint, this);
}

void mapcontrol::OnPaint(wxPaintEvent&) {
    PaintBuffered(*this, [this](wxDC& dc, const wxRect& area) {
        dc.SetBackground(wxBrush(Background));
        dc.Clear();
        DrawMap(dc, area);
    });
}

void mapcontrol::DrawMap(wxDC& dc, const wxRect& area) const {
    const uint32_t columns = MapGeometry::Columns(area.width);
    // No column fits the width, so only the cleared background shows.
    if (columns == 0)
        return;
    // The reader holds the map's lock: the array is never replaced under a paint.
    const CluStt::Reader reader(*Map);
    const uint64_t clusters = reader.Size();
    if (clusters == 0)
        return;
    const uint64_t perColumn = MapGeometry::ClustersPerColumn(clusters, columns);
    dc.SetPen(*wxTRANSPARENT_PEN);
    // One pixel is left free above and below the bars, where the marker frame's top and bottom
    // lines fall.
    const int height = area.height - 2;
    for (uint32_t i = 0; i < columns; ++i) {
        const uint64_t first = MapGeometry::FirstCluster(clusters, i, columns);
        const int x = area.x + 1 + MapGeometry::ColumnPitch * static_cast<int>(i);
        if (!Sampled || height <= 0) {
            dc.SetBrush(wxBrush(StateColour(reader.Worst(first, first + perColumn))));
            dc.DrawRectangle(x, area.y + 1, MapGeometry::BarWidth, height);
            continue;
        }
        const auto rows = static_cast<uint32_t>(height);
        for (uint32_t row = 0; row < rows; ++row) {
            // Each cell ends where the next begins, so the rows cover the column's stretch without
            // gaps or overlap.
            const uint64_t from = MapGeometry::CellFirstCluster(first, perColumn, row, rows);
            const uint64_t to = MapGeometry::CellFirstCluster(first, perColumn, row + 1, rows);
            dc.SetBrush(wxBrush(StateColour(reader.Worst(from, to))));
            dc.DrawRectangle(x, area.y + 1 + static_cast<int>(row), MapGeometry::BarWidth, 1);
        }
    }
    // Computed while the reader still holds the map. A negative value means no column is marked.
    const int64_t marker = MapGeometry::MarkerColumn(Map->CurCluster(), clusters, columns);
    if (marker < 0)
        return;
    // Four one-pixel bars rather than an outline: filled rectangles sit on whole pixels.
    const int left = area.x + MapGeometry::ColumnPitch * static_cast<int>(marker);
    // The frame starts one pixel left of the column's bar and spans pitch + 1 pixels, so its sides
    // fall just outside the bar.
    const int width = MapGeometry::ColumnPitch + 1;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(MarkerColour));
    dc.DrawRectangle(left, area.y, width, 1);
    dc.DrawRectangle(left, area.y + area.height - 1, width, 1);
    dc.DrawRectangle(left, area.y, 1, area.height);
    dc.DrawRectangle(left + width - 1, area.y, 1, area.height);
}

void mapcontrol::RepaintNow() {
    // Invalidates without erasing, then Update paints at once instead of waiting for the event
    // loop.
    Refresh(false);
    Update();
}
