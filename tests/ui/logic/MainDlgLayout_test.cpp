// The main dialog's map laid out on plain rectangles: what widening, heightening and shrinking
// the window do to its controls.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/ui/MainDlgTemplate.h"
#include "ui/logic/CWinMgr.h"
#include "ui/logic/MainDlgLayout.h"

namespace {

// A layout host whose controls are plain rectangles taken from the dialog template. MoveControls
// writes each new rectangle back into Controls, so a test reads the result of a layout straight
// from the map.
class TemplateHost : public WinMgrHost {
public:
    // Each template control enters visible unless the template marks it hidden.
    TemplateHost() {
        for (const DlgControl& c : DrevantaDlgTemplate)
            Controls[c.Id] = {TemplateRect(c), !c.Hidden};
    }

    bool ControlExists(int32_t id) const override { return Controls.count(id) != 0; }
    // Uses at(), so asking for an id the template lacks throws std::out_of_range instead of
    // inventing a control.
    bool ControlVisible(int32_t id) const override { return Controls.at(id).Visible; }
    bool DialogVisible() const override { return Shown; }
    LayoutRect ControlRect(int32_t id) const override { return Controls.at(id).Rect; }
    // Size requests go to MinSizes, which answers zero until Take has run, as the last test of
    // this file shows.
    bool RequestSizes(WinMgrNotify& request) override { return MinSizes.Answer(request); }
    // Only the control moves are applied; the second span is ignored.
    void MoveControls(std::span<const ControlMove> moves, std::span<const LayoutRect>) override {
        for (const ControlMove& m : moves)
            Controls.at(m.ControlId).Rect = m.Rect;
    }

    struct Control {
        LayoutRect Rect;
        bool Visible;
    };
    std::map<int32_t, Control> Controls;
    // Stays false through the first layout, so that layout runs as for a dialog not yet shown.
    bool Shown = false;
    MainDlgMinSizes MinSizes;
};

// The dialog's initialisation as the window performs it, then the dialog is shown.
class MainDlgLayoutTest : public ::testing::Test {
protected:
    // The steps follow the window's start order: read template rectangles, take fit sizes, lay out
    // hidden, record minimum sizes from that hidden layout, then lay out again shown. Map is
    // declared before WinMgr, so Map.data() points into a vector that is already built. Moving the
    // declaration below WinMgr would hand it a pointer into an unbuilt vector.
    MainDlgLayoutTest() : Map(MainDlgLayoutMap()), WinMgr(Map.data(), Host) {
        WinMgr.ReadControlRects();
        WinMgr.TakeFitSizes();
        WinMgr.Layout(TemplateClient);
        // The minimum sizes come from the rectangles of the hidden first layout. The expectations
        // at the minimum further down compare against FirstLayout for that reason.
        Host.MinSizes.Take([this](int32_t id) { return Host.ControlRect(id); });
        FirstLayout = Host.Controls;
        Host.Shown = true;
        WinMgr.Layout(TemplateClient);
        InitialControls = Host.Controls;
    }

    LayoutRect Rect(int32_t id) const { return Host.Controls.at(id).Rect; }
    LayoutRect Initial(int32_t id) const { return InitialControls.at(id).Rect; }
    // Always lays out from the origin, so a size alone sets the client area.
    void Resize(int32_t width, int32_t height) { WinMgr.Layout({0, 0, width, height}); }

    // The template size in dialog units, turned into pixels, is the client area at which
    // InitialControls is taken.
    const LayoutRect TemplateClient{0, 0, DluToPixelsX(DrevantaDlgWidth),
                                    DluToPixelsY(DrevantaDlgHeight)};
    TemplateHost Host;
    std::vector<LayoutEntry> Map;
    CWinMgr WinMgr;
    std::map<int32_t, TemplateHost::Control> FirstLayout;     // laid out before the dialog is shown
    std::map<int32_t, TemplateHost::Control> InitialControls; // at the template size, shown
};

// Buttons are expected to keep their width and shift right when the window widens.
const int32_t Buttons[] = {IDC_START_BUTTON, IDC_STOP_BUTTON, IDC_REFRESH_BUTTON, IDC_BROWSE_BUTTON,
                           IDC_CLEAR_LOG_BUTTON};
// These fields take the whole extra width when the window widens.
const int32_t StretchingFields[] = {IDC_LOG_FILE_EDIT, IDC_LOG_EDIT,    IDC_CURRENT_OPERATION,
                                    IDC_LAST_ERROR,    IDC_ERROR_COUNT, IDC_MAP,
                                    IDC_RESULT_PANEL};
// The label column stays 123 pixels wide at every size.
const int32_t LabelColumn[] = {IDC_CURRENT_OPERATION_LABEL, IDC_LAST_ERROR_LABEL,
                               IDC_ERROR_COUNT_LABEL, IDC_MAP_LABEL, IDC_LEGEND_LABEL};

// Horizontal margins are 12 pixels and vertical ones 8. The fields start right at the label
// column's right edge, 12 + 123 = 135.
TEST_F(MainDlgLayoutTest, RootMarginsKeepTheEdgesFree) {
    const int32_t w = TemplateClient.Width(), h = TemplateClient.Height();
    EXPECT_EQ(Rect(IDC_DRIVE_LABEL).Left, 12);
    EXPECT_EQ(Rect(IDC_DRIVE_LABEL).Top, 8);
    EXPECT_EQ(Rect(IDC_START_BUTTON).Right, w - 12);
    EXPECT_EQ(Rect(IDC_SPEED_GRAPH).Right, w - 12);
    EXPECT_LT(Rect(IDC_LOG_EDIT).Right, Rect(IDC_SPEED_GRAPH).Left);
    EXPECT_EQ(Rect(IDC_PROMO_TAIL).Bottom, h - 8);
    EXPECT_EQ(Rect(IDC_CURRENT_OPERATION_LABEL).Left, 12);
    EXPECT_EQ(Rect(IDC_CURRENT_OPERATION_LABEL).Width(), 123);
    EXPECT_EQ(Rect(IDC_CURRENT_OPERATION).Left, 12 + 123);
}

// With 240 pixels more width, each stretching field and the drive list grow by exactly 240 and
// each button moves 240 to the right. No control, hidden ones included, changes height.
TEST_F(MainDlgLayoutTest, WideningStretchesListsFieldsPaneAndMapOnly) {
    const int32_t extra = 240;
    Resize(TemplateClient.Width() + extra, TemplateClient.Height());
    EXPECT_EQ(Rect(IDC_DRIVE_COMBO).Width(), Initial(IDC_DRIVE_COMBO).Width() + extra);
    for (int32_t id : StretchingFields)
        EXPECT_EQ(Rect(id).Width(), Initial(id).Width() + extra) << id;
    for (int32_t id : Buttons) {
        EXPECT_EQ(Rect(id).Width(), Initial(id).Width()) << id;
        EXPECT_EQ(Rect(id).Left, Initial(id).Left + extra) << id;
    }
    for (int32_t id : {IDC_INFINITE_CHECK, IDC_DESTRUCTIVE_CHECK, IDC_WRITE_LOG_CHECK,
                       IDC_TEST_TYPE_COMBO, IDC_TEST_TYPE_LABEL})
        EXPECT_EQ(Rect(id).Width(), Initial(id).Width()) << id;
    for (int32_t id : LabelColumn)
        EXPECT_EQ(Rect(id).Width(), 123) << id;
    for (const auto& [id, c] : Host.Controls)
        EXPECT_EQ(c.Rect.Height(), InitialControls.at(id).Rect.Height()) << id;
}

// The quick check's box shares the row of "Infinite test" under the test-type list, at every size:
// it neither overlaps it nor widens the column, and the window keeps its height.
TEST_F(MainDlgLayoutTest, DestructiveBoxSitsBesideInfiniteUnderTheTestTypeList) {
    // The minimum comes from the root group's sizes, so each layout below is checked at the
    // template size and at that minimum.
    const LayoutSize minimum = WinMgr.RootSizes().Minimum;
    for (const LayoutSize size : {LayoutSize{TemplateClient.Width(), TemplateClient.Height()},
                                  LayoutSize{minimum.Width, minimum.Height}}) {
        Resize(size.Width, size.Height);
        const LayoutRect box = Rect(IDC_DESTRUCTIVE_CHECK), infinite = Rect(IDC_INFINITE_CHECK),
                         list = Rect(IDC_TEST_TYPE_COMBO);
        EXPECT_EQ(box.Top, infinite.Top);
        EXPECT_EQ(box.Height(), infinite.Height());
        // The box lies strictly to the right of "Infinite test", so they never overlap.
        EXPECT_GT(box.Left, infinite.Right);
        EXPECT_EQ(box.Width(), Initial(IDC_DESTRUCTIVE_CHECK).Width());
        EXPECT_LE(box.Right, list.Right);
        EXPECT_LT(box.Right, Rect(IDC_START_BUTTON).Left);
    }
}

// The answer of a test spans the window between the margins, under the status rows and right
// above the map it explains, at the template size and at the minimum.
TEST_F(MainDlgLayoutTest, ResultPanelSpansTheWidthRightAboveTheMap) {
    // Here the panel's right edge is checked against each size's own width minus the 12-pixel
    // margin.
    const LayoutSize minimum = WinMgr.RootSizes().Minimum;
    for (const LayoutSize size : {LayoutSize{TemplateClient.Width(), TemplateClient.Height()},
                                  LayoutSize{minimum.Width, minimum.Height}}) {
        Resize(size.Width, size.Height);
        const LayoutRect panel = Rect(IDC_RESULT_PANEL);
        EXPECT_EQ(panel.Left, 12);
        EXPECT_EQ(panel.Right, size.Width - 12);
        EXPECT_GE(panel.Top, Rect(IDC_ERROR_COUNT).Bottom);
        EXPECT_LE(panel.Bottom, Rect(IDC_MAP).Top);
        // At most 4 pixels may separate the panel from the map.
        EXPECT_LE(Rect(IDC_MAP).Top - panel.Bottom, 4);
    }
}

// With 300 pixels more height, the log pane and the speed graph keep their tops and grow by 300.
// Every other control keeps its size. It moves down by 300 when its initial top lies below the log
// pane's top, and stays put when that top is at or above it.
TEST_F(MainDlgLayoutTest, HeighteningGivesAllExtraHeightToTheLogPaneAndTheGraphBesideIt) {
    const int32_t extra = 300;
    Resize(TemplateClient.Width(), TemplateClient.Height() + extra);
    for (int32_t id : {IDC_LOG_EDIT, IDC_SPEED_GRAPH}) {
        EXPECT_EQ(Rect(id).Height(), Initial(id).Height() + extra) << id;
        EXPECT_EQ(Rect(id).Top, Initial(id).Top) << id;
    }
    for (const auto& [id, c] : Host.Controls) {
        // The hidden common-state pair is skipped; a test below checks that those controls never
        // move.
        if (id == IDC_LOG_EDIT || id == IDC_SPEED_GRAPH || id == IDC_COMMON_STATE ||
            id == IDC_COMMON_STATE_LABEL)
            continue;
        EXPECT_EQ(c.Rect.Height(), InitialControls.at(id).Rect.Height()) << id;
        EXPECT_EQ(c.Rect.Width(), InitialControls.at(id).Rect.Width()) << id;
        const bool below = InitialControls.at(id).Rect.Top > Initial(IDC_LOG_EDIT).Top;
        EXPECT_EQ(c.Rect.Top, InitialControls.at(id).Rect.Top + (below ? extra : 0)) << id;
    }
}

// At the minimum every button has the start button's initial size, so all buttons share one size.
TEST_F(MainDlgLayoutTest, MinimumKeepsButtonsWholeAndListsAtTheirShare) {
    const LayoutSize minimum = WinMgr.RootSizes().Minimum;
    Resize(minimum.Width, minimum.Height);
    for (int32_t id : Buttons) {
        EXPECT_EQ(Rect(id).Width(), Initial(IDC_START_BUTTON).Width()) << id;
        EXPECT_EQ(Rect(id).Height(), Initial(IDC_START_BUTTON).Height()) << id;
    }
    // The minimum sizes come from the first layout, before the dialog was shown.
    EXPECT_EQ(Rect(IDC_DRIVE_COMBO).Width(), FirstLayout.at(IDC_DRIVE_COMBO).Rect.Width() * 3 / 4);
    EXPECT_EQ(Rect(IDC_TEST_TYPE_COMBO).Width(), Initial(IDC_TEST_TYPE_COMBO).Width());
    EXPECT_EQ(Rect(IDC_LOG_EDIT).Left, 12);
    EXPECT_EQ(Rect(IDC_SPEED_GRAPH).Right, minimum.Width - 12);
    EXPECT_EQ(Rect(IDC_SPEED_GRAPH).Width(), Initial(IDC_SPEED_GRAPH).Width());
    EXPECT_LT(Rect(IDC_LOG_EDIT).Right, Rect(IDC_SPEED_GRAPH).Left);
    // Integer halving: a first-layout height of 301 gives 150.
    EXPECT_EQ(Rect(IDC_LOG_EDIT).Height(), FirstLayout.at(IDC_LOG_EDIT).Rect.Height() / 2);
    // The negative spacers have given way where the room is tight: the refresh button touches
    // the drive list, and the log label sits right under the log file row.
    EXPECT_EQ(Rect(IDC_REFRESH_BUTTON).Left, Rect(IDC_DRIVE_COMBO).Right);
    // The log label sits at the lower of the two bottoms of the log file row, the browse button
    // and the write-log box.
    EXPECT_EQ(Rect(IDC_LOG_LABEL).Top,
              std::max(Rect(IDC_BROWSE_BUTTON).Bottom, Rect(IDC_WRITE_LOG_CHECK).Bottom));
    EXPECT_EQ(Rect(IDC_CLEAR_LOG_BUTTON).Top, Rect(IDC_LOG_EDIT).Bottom);
    // Nothing overlaps the root margins.
    for (const auto& [id, c] : Host.Controls) {
        if (id == IDC_COMMON_STATE || id == IDC_COMMON_STATE_LABEL)
            continue;
        EXPECT_GE(c.Rect.Left, 12) << id;
        EXPECT_LE(c.Rect.Right, minimum.Width - 12) << id;
        EXPECT_LE(c.Rect.Bottom, minimum.Height - 8) << id;
    }
}

// A layout below the minimum must leave no lasting state: the minimum stays the same. Going back
// to the template size restores every rectangle exactly.
TEST_F(MainDlgLayoutTest, ShrinkingBelowTheMinimumNeverGrowsTheMinimum) {
    const LayoutSize minimum = WinMgr.RootSizes().Minimum;
    Resize(minimum.Width / 2, minimum.Height / 2);
    EXPECT_EQ(WinMgr.RootSizes().Minimum, minimum);
    Resize(TemplateClient.Width(), TemplateClient.Height());
    for (const auto& [id, c] : Host.Controls)
        EXPECT_EQ(c.Rect, InitialControls.at(id).Rect) << id;
}

// The hidden speed row is laid out with zero height, yet its label keeps the column width and
// meets the field. The row starts right under "Clear log".
TEST_F(MainDlgLayoutTest, HiddenSpeedRowTakesNoHeightOnceShown) {
    EXPECT_EQ(Rect(IDC_SPEED).Height(), 0);
    EXPECT_EQ(Rect(IDC_SPEED_LABEL).Height(), 0);
    EXPECT_EQ(Rect(IDC_SPEED_LABEL).Width(), 123);
    EXPECT_EQ(Rect(IDC_SPEED_LABEL).Right, Rect(IDC_SPEED).Left);
    // The row is as high as "Clear log" and its filler takes that height.
    EXPECT_EQ(Rect(IDC_CLEAR_LOG_BUTTON).Height(), Initial(IDC_CLEAR_LOG_BUTTON).Height());
    EXPECT_EQ(Rect(IDC_SPEED).Top, Rect(IDC_CLEAR_LOG_BUTTON).Bottom);
}

// Growing the window by 100 in each direction leaves these two controls at their template
// rectangles.
TEST_F(MainDlgLayoutTest, HiddenControlsOutsideTheMapNeverMove) {
    Resize(TemplateClient.Width() + 100, TemplateClient.Height() + 100);
    for (int32_t id : {IDC_COMMON_STATE, IDC_COMMON_STATE_LABEL})
        EXPECT_EQ(Rect(id), Initial(id)) << id;
}

// For each visible control whose minimum MinSizes answers, the rectangle at the minimum is no
// smaller than that answer. A zero minimum height would mean Take never saw the first layout.
// Counting the answers proves the loop checked at least one control.
TEST_F(MainDlgLayoutTest, AtTheMinimumEveryShownControlKeepsTheMinimumItAnswers) {
    const LayoutSize minimum = WinMgr.RootSizes().Minimum;
    Resize(minimum.Width, minimum.Height);
    int answered = 0;
    for (const auto& [id, c] : Host.Controls) {
        WinMgrNotify request;
        request.ControlId = id;
        // Short-circuit evaluation means hidden controls are never asked for a size.
        if (!c.Visible || !Host.MinSizes.Answer(request))
            continue;
        ++answered;
        EXPECT_GE(c.Rect.Width(), request.Sizes.Minimum.Width) << id;
        EXPECT_GE(c.Rect.Height(), request.Sizes.Minimum.Height) << id;
        EXPECT_GT(request.Sizes.Minimum.Height, 0) << id << ": taken from the first layout";
    }
    EXPECT_GT(answered, 0);
}

// Walks the map up to its end mark, an entry with zero Flags. Group openings raise the depth,
// group ends lower it, and every control entry is counted by id.
TEST(MainDlgLayoutMap, HoldsEveryShownControlOnceInClosedGroups) {
    const std::vector<LayoutEntry> map = MainDlgLayoutMap();
    std::map<int32_t, int> uses;
    int depth = 0;
    std::size_t end = 0;
    // Uses at(), so a map without an end mark throws at its end instead of reading past it.
    while (map.at(end).Flags != 0) {
        const LayoutEntry& e = map[end];
        if (e.IsGroup())
            ++depth;
        else if (e.Role() == GroupEnd)
            --depth;
        else if (e.ControlId > 0)
            ++uses[e.ControlId];
        // Once the root group has closed, the depth is 0 and only the end mark may follow.
        ASSERT_TRUE(depth > 0 || map.at(end + 1).Flags == 0)
            << "entry " << end << " lies outside the root group";
        if (e.IsGroup() || e.Role() == GroupEnd) {
            // Group openings and ends must not name a control.
            EXPECT_EQ(e.ControlId, NoControl) << "entry " << end;
        }
        ++end;
    }
    EXPECT_EQ(depth, 0) << "every group is closed";
    EXPECT_EQ(end + 1, map.size()) << "the end mark is the last entry";

    // Only a control that is never shown may stay out of the map.
    for (const DlgControl& c : DrevantaDlgTemplate) {
        const auto found = uses.find(c.Id);
        if (found == uses.end())
            EXPECT_TRUE(c.Hidden) << c.Id << " is shown but never laid out";
        else
            EXPECT_EQ(found->second, 1) << c.Id;
        uses.erase(c.Id);
    }
    // Google Test streams the message only when the check fails, so begin() is never read on an
    // empty map.
    EXPECT_TRUE(uses.empty()) << "the map names a control the dialog lacks: "
                              << uses.begin()->first;
}

// A fresh MinSizes still reports that it answered, and it overwrites the preset 5 by 5 minimum
// with zero.
TEST(MainDlgMinSizes, AnswersZeroUntilTaken) {
    const MainDlgMinSizes minSizes;
    WinMgrNotify request;
    request.ControlId = IDC_START_BUTTON;
    request.Sizes.Minimum = {5, 5};
    ASSERT_TRUE(minSizes.Answer(request));
    EXPECT_EQ(request.Sizes.Minimum, (LayoutSize{0, 0}));
}

} // namespace
