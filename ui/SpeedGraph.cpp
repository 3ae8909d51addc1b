/*
 * Paints a chart of speed against drive position for a whole-drive pass. ShowSpeeds stores the
 * per-region write and read speeds and the drive size, and painting goes through a buffered
 * painter into Draw. Draw lays out the plot from the speed axis, then shades slow zones and draws
 * the grid, labels, both speed lines and a legend. When nothing is measured yet or the plot is too
 * small, it shows a one-line hint instead. A region whose speed is not above zero counts as
 * unmeasured.
 */
#include "ui/SpeedGraph.h"

#include "engine/SpeedProfile.h"
#include "ui/BufferedPaint.h"
#include "ui/logic/SpeedGraphGeometry.h"

#include <algorithm>
#include <cstddef>

#include <wx/settings.h>

using namespace SpeedGraphGeometry;

namespace {

constexpr double BytesPerGB = 1e9;
constexpr int Gap = 4;
constexpr int LineWidth = 2;
constexpr int SwatchWidth = 16;
constexpr const char* WholeDriveHint = "Speed over the drive: shown during a full pass.";
constexpr const char* SampledHint = "The quick check samples: no speed graph.";

// The regions of a pass measured so far: a pass runs from the start of the drive, so they
// end at the last one with a speed.
size_t MeasuredRegions(const std::vector<double>& speeds) {
    // The search from the end finds the last positive speed, and rend() - last counts the regions
    // up to and including it: {5, 0, 7, 0} gives 3, and all zeros give 0.
    const auto last = std::find_if(speeds.rbegin(), speeds.rend(), [](double s) { return s > 0; });
    return static_cast<size_t>(speeds.rend() - last);
}

} // namespace

const wxColour SpeedGraph::WriteColour(0, 90, 200);
const wxColour SpeedGraph::ReadColour(0, 150, 80);
const wxColour SpeedGraph::SlowZoneColour(255, 214, 160);

SpeedGraph::SpeedGraph(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE) {
    // Painting covers every pixel: no erase, so repaints during a test do not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SpeedGraph::OnPaint, this);
}

void SpeedGraph::ShowSpeeds(const SpeedView& view, uint64_t driveBytes) {
    // The same data skips the repaint, so repeated progress updates cost nothing; Refresh(false)
    // leaves the background unerased, to match the paint-only background style.
    if (view.Write == View.Write && view.Read == View.Read && driveBytes == DriveBytes)
        return;
    View = view;
    DriveBytes = driveBytes;
    Refresh(false);
}

void SpeedGraph::SetSampled(bool sampled) {
    if (sampled == Sampled)
        return;
    Sampled = sampled;
    Refresh(false);
}

bool SpeedGraph::Measured() const {
    // A chart needs a known drive size and at least one positive speed in either pass.
    return DriveBytes != 0 && (MeasuredRegions(View.Write) != 0 || MeasuredRegions(View.Read) != 0);
}

void SpeedGraph::OnPaint(wxPaintEvent&) {
    PaintBuffered(*this, [this](wxDC& dc, const wxRect& area) { Draw(dc, area); });
}

Axis SpeedGraph::SpeedAxis(int plotHeight) const {
    std::vector<double> all = View.Write;
    all.insert(all.end(), View.Read.begin(), View.Read.end());
    // Both lines share one axis, so its scale comes from the write and read speeds together, with
    // ticks at least two text lines apart.
    return RoundAxis(ScaleSpeed(std::move(all)), TicksFitting(plotHeight, 2 * GetCharHeight()));
}

wxRect SpeedGraph::PlotArea(const wxRect& area) const {
    const int line = GetCharHeight();
    // Below: the position labels and then the legend's row; left: the widest speed label.
    const int top = area.y + line / 2 + Gap;
    // The top leaves half a line for the top tick's label, and the height leaves two lines plus
    // gaps below for the position labels and the legend.
    const int height = area.GetBottom() - 2 * line - 2 * Gap - top;
    const Axis axis = SpeedAxis(height);
    // The left margin depends on the axis's widest label and the axis on the height, so the axis
    // is worked out here and again in Draw from the same height.
    const int left = GetTextExtent(TickText(axis.Top, axis.Step)).x + 2 * Gap;
    // The width holds back a gap and one pixel, so lines drawn at GetRight() + 1 still land inside
    // the area.
    return {area.x + left, top, area.width - left - Gap - 1, height};
}

void SpeedGraph::Draw(wxDC& dc, const wxRect& area) const {
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetFont(GetFont());
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    const wxRect plot = PlotArea(area);
    // A plot narrower than two swatches or lower than one line shows the hint instead;
    // SetSampled(true) switches it to the sampling text.
    if (!Measured() || plot.width < 2 * SwatchWidth || plot.height < GetCharHeight()) {
        dc.SetTextForeground(grey);
        dc.DrawText(Sampled ? SampledHint : WholeDriveHint, area.x + Gap, area.y + Gap);
        return;
    }
    const int line = GetCharHeight();
    const Axis speedAxis = SpeedAxis(plot.height);
    const double driveGB = static_cast<double>(DriveBytes) / BytesPerGB;
    const int labelWidth = GetTextExtent("0.00 GB").x;
    // Position ticks are spaced at least two widths of a typical label apart.
    const Axis gbAxis = RoundAxis(driveGB, TicksFitting(plot.width, 2 * labelWidth));

    ShadeSlowZones(dc, plot, View.Write);
    ShadeSlowZones(dc, plot, View.Read);

    // The grid and the axes' labels.
    dc.SetTextForeground(text);
    dc.SetPen(wxPen(wxColour(220, 220, 220)));
    for (const double tick : Ticks(speedAxis, speedAxis.Top)) {
        const int y = SpeedRow(tick, speedAxis.Top, plot.y, plot.height);
        dc.DrawLine(plot.x, y, plot.GetRight() + 1, y);
        const wxString label = TickText(tick, speedAxis.Step);
        dc.DrawText(label, plot.x - Gap - dc.GetTextExtent(label).x, y - line / 2);
    }
    const int labelsY = plot.GetBottom() + Gap / 2;
    const std::vector<double> positions = Ticks(gbAxis, driveGB);
    for (const double tick : positions) {
        const int x = At(tick, driveGB, plot.x, plot.width);
        dc.DrawLine(x, plot.y, x, plot.GetBottom() + 1);
        // The last label names the unit of them all.
        const wxString label =
            TickText(tick, gbAxis.Step) + (tick == positions.back() ? " GB" : "");
        const int width = dc.GetTextExtent(label).x;
        // The clamp keeps the end labels from running off the area's left edge or past the plot's
        // right edge.
        dc.DrawText(label, std::clamp(x - width / 2, area.x, plot.GetRight() - width), labelsY);
    }
    dc.SetPen(wxPen(grey));
    // The grey axes are drawn after the grid, so they lie over its lines.
    dc.DrawLine(plot.x, plot.y, plot.x, plot.GetBottom() + 1);
    dc.DrawLine(plot.x, plot.GetBottom() + 1, plot.GetRight() + 1, plot.GetBottom() + 1);

    DrawLine(dc, plot, View.Write, speedAxis.Top);
    DrawLine(dc, plot, View.Read, speedAxis.Top);
    // The unit on a patch of its own, over the lines, so that they never hide it.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    dc.DrawText(" MB/s ", plot.x + 1, plot.y + 1);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    DrawLegend(dc, wxRect(area.x + Gap, labelsY + line, area.width - 2 * Gap, line));
}

void SpeedGraph::ShadeSlowZones(wxDC& dc, const wxRect& plot,
                                const std::vector<double>& speeds) const {
    const size_t measured = MeasuredRegions(speeds);
    if (measured == 0)
        return;
    const std::vector<double> shown(speeds.begin(),
                                    speeds.begin() + static_cast<std::ptrdiff_t>(measured));
    // The regions of a pass are alike in size: one weight each.
    const std::vector<uint64_t> weights(shown.size(), 1);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(SlowZoneColour));
    // Zones are placed against the full region count, not the measured count, so a zone sits where
    // its regions lie on the whole drive; with 100 regions, a zone over regions 10 to 19 runs from
    // At(10, 100, …) to At(20, 100, …).
    const double regions = static_cast<double>(speeds.size());
    // Slowness is judged against the median of the measured regions only, so the unmeasured tail
    // cannot drag it down.
    for (const RegionRun& zone : SlowZonesOf(shown, weights, MedianOf(shown))) {
        const int left = At(zone.First, regions, plot.x, plot.width);
        const int right = At(zone.Last + 1.0, regions, plot.x, plot.width);
        // A zone is at least one pixel wide so a single region still shows; height + 1 reaches the
        // bottom axis line.
        dc.DrawRectangle(left, plot.y, std::max(1, right - left), plot.height + 1);
    }
}

void SpeedGraph::DrawLine(wxDC& dc, const wxRect& plot, const std::vector<double>& speeds,
                          double axisTop) const {
    // The colour is chosen by which vector is passed: View.Write gets the write colour, and any
    // other vector the read colour.
    dc.SetPen(wxPen(&speeds == &View.Write ? WriteColour : ReadColour, LineWidth));
    const double regions = static_cast<double>(speeds.size());
    // Each region is a level step across its width; a region not measured yet breaks the line.
    wxPoint previous;
    bool drawn = false;
    for (size_t r = 0; r < speeds.size(); ++r) {
        // The negated test also treats NaN as unmeasured; clearing drawn stops the next measured
        // region from joining across the gap.
        if (!(speeds[r] > 0)) {
            drawn = false;
            continue;
        }
        const int y = SpeedRow(speeds[r], axisTop, plot.y, plot.height);
        const auto region = static_cast<double>(r);
        const wxPoint from(At(region, regions, plot.x, plot.width), y);
        const wxPoint to(At(region + 1, regions, plot.x, plot.width), y);
        // A vertical joint links the end of the previous region's step to the start of this one
        // when their speeds differ.
        if (drawn)
            dc.DrawLine(previous, from);
        dc.DrawLine(from, to);
        previous = to;
        drawn = true;
    }
}

void SpeedGraph::DrawLegend(wxDC& dc, const wxRect& area) const {
    const int middle = area.y + area.height / 2;
    int x = area.x;
    const auto entry = [&](const wxString& label, const wxColour& colour, bool swatch) {
        if (swatch) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(colour));
            // The swatch is inset two pixels top and bottom inside the legend row.
            dc.DrawRectangle(x, area.y + 2, SwatchWidth, area.height - 4);
        } else {
            dc.SetPen(wxPen(colour, LineWidth));
            dc.DrawLine(x, middle, x + SwatchWidth, middle);
        }
        x += SwatchWidth + Gap;
        dc.DrawText(label, x, area.y);
        // Each entry moves x past its swatch, a gap, its label and three more gaps, so entries
        // follow left to right in call order.
        x += dc.GetTextExtent(label).x + 3 * Gap;
    };
    entry("write", WriteColour, false);
    entry("read", ReadColour, false);
    entry("slow zone", SlowZoneColour, true);
}
