// The speed graph beside the log pane and the claimed speed class: the lines and the slow zone
// after a test of a drive with a slow stretch, at the default size and at the smallest, the hint
// of the quick check, and the class the user chooses in the test's settings.
#include "DialogFixture.h"

#include "engine/SpeedProfile.h"
#include "engine/TestType.h"
#include "tests/ui/WxTestHelpers.h"
#include "ui/SpeedGraph.h"
#include "ui/logic/DrevantaDlgIds.h"
#include "ui/logic/SpeedGraphGeometry.h"

#include <cstdlib>
#include <string>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

using namespace std::chrono_literals;

// 64 MiB with its LBNs 65536 to 81919, 50 % to 62.5 % of the drive, ten times slower.
constexpr const char* SlowZoneDrive = "sim:64m,speed=200,zone=65536-81919:20";
constexpr double ZoneStart = 0.5;
constexpr double ZoneEnd = 0.625;

bool Is(const wxImage& image, int x, int y, const wxColour& c) {
    return image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() &&
           image.GetBlue(x, y) == c.Blue();
}

class SpeedGraphTest : public DialogFixture {
protected:
    SpeedGraph& Graph() const { return static_cast<SpeedGraph&>(Control(IDC_SPEED_GRAPH)); }
    wxChoice& ClassList() const { return static_cast<wxChoice&>(Control(IDC_CLASS_COMBO)); }

    wxImage GraphImage() const {
        const wxSize size = Graph().GetClientSize();
        wxBitmap bitmap(size.x, size.y, 32);
        wxMemoryDC dc(bitmap);
        Graph().Draw(dc, wxRect(size));
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    // Pixels of the colour inside the plot.
    int PlotPixels(const wxColour& colour) const {
        const wxImage image = GraphImage();
        const wxRect plot = Graph().PlotArea(wxRect(Graph().GetClientSize()));
        int n = 0;
        for (int x = plot.x; x <= plot.GetRight(); ++x)
            for (int y = plot.y; y <= plot.GetBottom(); ++y)
                n += Is(image, x, y, colour);
        return n;
    }

    // The graph whole inside the client area, with both lines and the slow zone where the
    // drive's slow stretch is, within five regions.
    void ExpectGraph(const std::string& where) const {
        const wxRect client(Dialog->ClientPanel()->GetClientSize());
        wxRect graph = Graph().GetRect();
        EXPECT_TRUE(client.Contains(graph)) << where << ": " << graph.x << "," << graph.y << " "
                                            << graph.width << "x" << graph.height;
        const wxRect plot = Graph().PlotArea(wxRect(Graph().GetClientSize()));
        EXPECT_GE(plot.height, 3 * Graph().GetCharHeight()) << where;
        EXPECT_GT(PlotPixels(SpeedGraph::WriteColour), 0) << where;
        EXPECT_GT(PlotPixels(SpeedGraph::ReadColour), 0) << where;

        // The shaded columns around the middle of the slow stretch: a simulated drive's timing
        // may shade a stray pair of regions elsewhere too.
        const wxImage image = GraphImage();
        const auto shaded = [&](int x) {
            for (int y = plot.y; y <= plot.GetBottom(); ++y)
                if (Is(image, x, y, SpeedGraph::SlowZoneColour))
                    return true;
            return false;
        };
        const int middle = plot.x + static_cast<int>((ZoneStart + ZoneEnd) / 2 * plot.width);
        ASSERT_TRUE(shaded(middle)) << where;
        int left = middle, right = middle;
        while (left > plot.x && shaded(left - 1))
            --left;
        while (right < plot.GetRight() && shaded(right + 1))
            ++right;
        const auto regions = static_cast<double>(Dialog->Run().Speeds.View().Write.size());
        ASSERT_GT(regions, 0) << where;
        // On a busy machine the simulated drive makes up for late wake-ups with shorter
        // transfers, which can lend the first regions of the stretch the speed around it.
        const double tolerance = 5 * plot.width / regions + 1;
        EXPECT_NEAR(left, plot.x + ZoneStart * plot.width, tolerance) << where;
        EXPECT_NEAR(right + 1, plot.x + ZoneEnd * plot.width, tolerance) << where;
    }
};

// A Full test draws both lines and shades the slow stretch at its place on the drive, at the
// default size and at the smallest; the quick check that follows shows only its hint, not the
// last test's speeds.
TEST_F(SpeedGraphTest, DrawsBothSpeedsAndTheSlowZoneWhereItIs) {
    Flags.NoWriteWarning = 1;
    Open(SlowZoneDrive);
    EXPECT_FALSE(Graph().Measured());
    SelectTestType(TestWriteReadCompare);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_TRUE(Graph().Measured());
    ExpectGraph("default size");

    Dialog->SetSize(821, 600);
    ASSERT_TRUE(RunEventsUntil(
        [this] {
            return Dialog->GetSize().y == 600 &&
                   Dialog->GetSize().x == std::max(821, Dialog->GetMinSize().x) &&
                   Dialog->ClientPanel()->GetSize() == Dialog->GetClientSize();
        },
        5s));
    ExpectGraph("821x600");

    SelectTestType(TestQuick);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_FALSE(Graph().Measured());
    EXPECT_EQ(PlotPixels(SpeedGraph::WriteColour), 0);
    EXPECT_EQ(PlotPixels(SpeedGraph::ReadColour), 0);
}

// The list starts at /Class:, is open only for a test with a write pass outside a test, and the
// class chosen is the one the test holds the drive to.
TEST_F(SpeedGraphTest, TheClaimedClassReachesTheTestsSettings) {
    Flags.NoWriteWarning = 1;
    Flags.ClaimedClass = static_cast<int32_t>(SpeedClass::V30);
    Open("sim:8m");
    EXPECT_EQ(ClassList().GetStringSelection(), "V30");
    ASSERT_EQ(ClassList().GetCount(), 8u);
    EXPECT_EQ(ClassList().GetString(0), "none");

    const struct {
        int Type;
        bool Enabled;
    } types[] = {{TestRead, false}, {TestQuick, false}, {TestWriteReadCompare, true}};
    for (const auto& t : types) {
        SelectTestType(t.Type);
        EXPECT_EQ(ClassList().IsEnabled(), t.Enabled) << t.Type;
    }

    for (const SpeedClass chosen : {SpeedClass::U3, SpeedClass::None}) {
        ClassList().SetStringSelection(chosen == SpeedClass::None ? "none"
                                                                  : SpeedClassName(chosen));
        Click(IDC_START_BUTTON);
        EXPECT_FALSE(ClassList().IsEnabled()) << "during the test";
        ASSERT_TRUE(WaitForTestEnd());
        EXPECT_EQ(Dialog->Run().Settings().ClaimedClass, chosen);
    }
}

} // namespace
