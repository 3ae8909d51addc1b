// The main dialog's map laid out on plain rectangles: what widening, heightening and shrinking
// the window do to its controls.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/ui/MainDlgTemplate.h"
#include "ui/logic/CWinMgr.h"
#include "ui/logic/MainDlgLayout.h"

namespace {

class TemplateHost : public WinMgrHost {
public:
    TemplateHost() {
        for (const DlgControl& c : DrevantaDlgTemplate)
            controls[c.Id] = {TemplateRect(c), !c.Hidden};
    }

    bool ControlExists(int32_t id) const override { return controls.count(id) != 0; }
    bool ControlVisible(int32_t id) const override { return controls.at(id).visible; }
    bool DialogVisible() const override { return dialogVisible; }
    LayoutRect ControlRect(int32_t id) const override { return controls.at(id).rect; }
    bool RequestSizes(WinMgrNotify& request) override { return minSizes.Answer(request); }
    void MoveControls(std::span<const ControlMove> moves, std::span<const LayoutRect>) override {
        for (const ControlMove& m : moves)
            controls.at(m.controlId).rect = m.rect;
    }

    struct Control {
        LayoutRect rect;
        bool visible;
    };
    std::map<int32_t, Control> controls;
    bool dialogVisible = false;
    MainDlgMinSizes minSizes;
};

// The dialog's initialisation as the window performs it, then the dialog is shown.
class MainDlgLayoutTest : public ::testing::Test {
protected:
    MainDlgLayoutTest() : map(MainDlgLayoutMap()), winMgr(map.data(), host) {
        winMgr.ReadControlRects();
        winMgr.TakeFitSizes();
        winMgr.Layout(templateClient);
        host.minSizes.Take([this](int32_t id) { return host.ControlRect(id); });
        firstLayout = host.controls;
        host.dialogVisible = true;
        winMgr.Layout(templateClient);
        initial = host.controls;
    }

    LayoutRect Rect(int32_t id) const { return host.controls.at(id).rect; }
    LayoutRect Initial(int32_t id) const { return initial.at(id).rect; }
    void Resize(int32_t width, int32_t height) { winMgr.Layout({0, 0, width, height}); }

    const LayoutRect templateClient{0, 0, DluToPixelsX(DrevantaDlgWidth),
                                    DluToPixelsY(DrevantaDlgHeight)};
    TemplateHost host;
    std::vector<LayoutEntry> map;
    CWinMgr winMgr;
    std::map<int32_t, TemplateHost::Control> firstLayout; // laid out before the dialog is shown
    std::map<int32_t, TemplateHost::Control> initial;     // at the template size, shown
};

const int32_t Buttons[] = {IDC_START_BUTTON, IDC_STOP_BUTTON, IDC_REFRESH_BUTTON, IDC_BROWSE_BUTTON,
                           IDC_CLEAR_LOG_BUTTON};
const int32_t StretchingFields[] = {IDC_LOG_FILE_EDIT, IDC_LOG_EDIT,    IDC_CURRENT_OPERATION,
                                    IDC_LAST_ERROR,    IDC_ERROR_COUNT, IDC_MAP};
const int32_t LabelColumn[] = {IDC_CURRENT_OPERATION_LABEL, IDC_LAST_ERROR_LABEL,
                               IDC_ERROR_COUNT_LABEL, IDC_MAP_LABEL, IDC_LEGEND_LABEL};

TEST_F(MainDlgLayoutTest, RootMarginsKeepTheEdgesFree) {
    const int32_t w = templateClient.Width(), h = templateClient.Height();
    EXPECT_EQ(Rect(IDC_DRIVE_LABEL).left, 12);
    EXPECT_EQ(Rect(IDC_DRIVE_LABEL).top, 8);
    EXPECT_EQ(Rect(IDC_START_BUTTON).right, w - 12);
    EXPECT_EQ(Rect(IDC_LOG_EDIT).right, w - 12);
    EXPECT_EQ(Rect(IDC_PROMO_TAIL).bottom, h - 8);
    EXPECT_EQ(Rect(IDC_CURRENT_OPERATION_LABEL).left, 12);
    EXPECT_EQ(Rect(IDC_CURRENT_OPERATION_LABEL).Width(), 123);
    EXPECT_EQ(Rect(IDC_CURRENT_OPERATION).left, 12 + 123);
}

TEST_F(MainDlgLayoutTest, WideningStretchesListsFieldsPaneAndMapOnly) {
    const int32_t extra = 240;
    Resize(templateClient.Width() + extra, templateClient.Height());
    EXPECT_EQ(Rect(IDC_DRIVE_COMBO).Width(), Initial(IDC_DRIVE_COMBO).Width() + extra);
    for (int32_t id : StretchingFields)
        EXPECT_EQ(Rect(id).Width(), Initial(id).Width() + extra) << id;
    for (int32_t id : Buttons) {
        EXPECT_EQ(Rect(id).Width(), Initial(id).Width()) << id;
        EXPECT_EQ(Rect(id).left, Initial(id).left + extra) << id;
    }
    for (int32_t id :
         {IDC_INFINITE_CHECK, IDC_WRITE_LOG_CHECK, IDC_TEST_TYPE_COMBO, IDC_TEST_TYPE_LABEL})
        EXPECT_EQ(Rect(id).Width(), Initial(id).Width()) << id;
    for (int32_t id : LabelColumn)
        EXPECT_EQ(Rect(id).Width(), 123) << id;
    for (const auto& [id, c] : host.controls)
        EXPECT_EQ(c.rect.Height(), initial.at(id).rect.Height()) << id;
}

TEST_F(MainDlgLayoutTest, HeighteningGivesAllExtraHeightToTheLogPane) {
    const int32_t extra = 300;
    Resize(templateClient.Width(), templateClient.Height() + extra);
    EXPECT_EQ(Rect(IDC_LOG_EDIT).Height(), Initial(IDC_LOG_EDIT).Height() + extra);
    EXPECT_EQ(Rect(IDC_LOG_EDIT).top, Initial(IDC_LOG_EDIT).top);
    for (const auto& [id, c] : host.controls) {
        if (id == IDC_LOG_EDIT || id == IDC_COMMON_STATE || id == IDC_COMMON_STATE_LABEL)
            continue;
        EXPECT_EQ(c.rect.Height(), initial.at(id).rect.Height()) << id;
        EXPECT_EQ(c.rect.Width(), initial.at(id).rect.Width()) << id;
        const bool below = initial.at(id).rect.top > Initial(IDC_LOG_EDIT).top;
        EXPECT_EQ(c.rect.top, initial.at(id).rect.top + (below ? extra : 0)) << id;
    }
}

TEST_F(MainDlgLayoutTest, MinimumKeepsButtonsWholeAndListsAtTheirShare) {
    const LayoutSize minimum = winMgr.RootSizes().minimum;
    Resize(minimum.width, minimum.height);
    for (int32_t id : Buttons) {
        EXPECT_EQ(Rect(id).Width(), Initial(IDC_START_BUTTON).Width()) << id;
        EXPECT_EQ(Rect(id).Height(), Initial(IDC_START_BUTTON).Height()) << id;
    }
    // The minimum sizes come from the first layout, before the dialog was shown.
    EXPECT_EQ(Rect(IDC_DRIVE_COMBO).Width(), firstLayout.at(IDC_DRIVE_COMBO).rect.Width() * 3 / 4);
    EXPECT_EQ(Rect(IDC_TEST_TYPE_COMBO).Width(), Initial(IDC_TEST_TYPE_COMBO).Width());
    EXPECT_EQ(Rect(IDC_LOG_EDIT).Width(), minimum.width - 24);
    EXPECT_EQ(Rect(IDC_LOG_EDIT).Height(), firstLayout.at(IDC_LOG_EDIT).rect.Height() / 2);
    // The negative spacers have given way where the room is tight: the refresh button touches
    // the drive list, and the log label sits right under the log file row.
    EXPECT_EQ(Rect(IDC_REFRESH_BUTTON).left, Rect(IDC_DRIVE_COMBO).right);
    EXPECT_EQ(Rect(IDC_LOG_LABEL).top,
              std::max(Rect(IDC_BROWSE_BUTTON).bottom, Rect(IDC_WRITE_LOG_CHECK).bottom));
    EXPECT_EQ(Rect(IDC_CLEAR_LOG_BUTTON).top, Rect(IDC_LOG_EDIT).bottom);
    // Nothing overlaps the root margins.
    for (const auto& [id, c] : host.controls) {
        if (id == IDC_COMMON_STATE || id == IDC_COMMON_STATE_LABEL)
            continue;
        EXPECT_GE(c.rect.left, 12) << id;
        EXPECT_LE(c.rect.right, minimum.width - 12) << id;
        EXPECT_LE(c.rect.bottom, minimum.height - 8) << id;
    }
}

TEST_F(MainDlgLayoutTest, ShrinkingBelowTheMinimumNeverGrowsTheMinimum) {
    const LayoutSize minimum = winMgr.RootSizes().minimum;
    Resize(minimum.width / 2, minimum.height / 2);
    EXPECT_EQ(winMgr.RootSizes().minimum, minimum);
    Resize(templateClient.Width(), templateClient.Height());
    for (const auto& [id, c] : host.controls)
        EXPECT_EQ(c.rect, initial.at(id).rect) << id;
}

TEST_F(MainDlgLayoutTest, HiddenSpeedRowTakesNoHeightOnceShown) {
    EXPECT_EQ(Rect(IDC_SPEED).Height(), 0);
    EXPECT_EQ(Rect(IDC_SPEED_LABEL).Height(), 0);
    EXPECT_EQ(Rect(IDC_SPEED_LABEL).Width(), 123);
    EXPECT_EQ(Rect(IDC_SPEED_LABEL).right, Rect(IDC_SPEED).left);
    // The row is as high as "Clear log" and its filler takes that height.
    EXPECT_EQ(Rect(IDC_CLEAR_LOG_BUTTON).Height(), Initial(IDC_CLEAR_LOG_BUTTON).Height());
    EXPECT_EQ(Rect(IDC_SPEED).top, Rect(IDC_CLEAR_LOG_BUTTON).bottom);
}

TEST_F(MainDlgLayoutTest, HiddenControlsOutsideTheMapNeverMove) {
    Resize(templateClient.Width() + 100, templateClient.Height() + 100);
    for (int32_t id : {IDC_COMMON_STATE, IDC_COMMON_STATE_LABEL})
        EXPECT_EQ(Rect(id), Initial(id)) << id;
}

TEST_F(MainDlgLayoutTest, AtTheMinimumEveryShownControlKeepsTheMinimumItAnswers) {
    const LayoutSize minimum = winMgr.RootSizes().minimum;
    Resize(minimum.width, minimum.height);
    int answered = 0;
    for (const auto& [id, c] : host.controls) {
        WinMgrNotify request;
        request.controlId = id;
        if (!c.visible || !host.minSizes.Answer(request))
            continue;
        ++answered;
        EXPECT_GE(c.rect.Width(), request.sizes.minimum.width) << id;
        EXPECT_GE(c.rect.Height(), request.sizes.minimum.height) << id;
        EXPECT_GT(request.sizes.minimum.height, 0) << id << ": taken from the first layout";
    }
    EXPECT_GT(answered, 0);
}

TEST(MainDlgLayoutMap, HoldsEveryShownControlOnceInClosedGroups) {
    const std::vector<LayoutEntry> map = MainDlgLayoutMap();
    std::map<int32_t, int> uses;
    int depth = 0;
    std::size_t end = 0;
    while (map.at(end).flags != 0) {
        const LayoutEntry& e = map[end];
        if (e.IsGroup())
            ++depth;
        else if (e.Role() == GroupEnd)
            --depth;
        else if (e.controlId > 0)
            ++uses[e.controlId];
        ASSERT_TRUE(depth > 0 || map.at(end + 1).flags == 0)
            << "entry " << end << " lies outside the root group";
        if (e.IsGroup() || e.Role() == GroupEnd)
            EXPECT_EQ(e.controlId, NoControl) << "entry " << end;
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
    EXPECT_TRUE(uses.empty()) << "the map names a control the dialog lacks: "
                              << uses.begin()->first;
}

TEST(MainDlgMinSizes, AnswersZeroUntilTaken) {
    const MainDlgMinSizes minSizes;
    WinMgrNotify request;
    request.controlId = IDC_START_BUTTON;
    request.sizes.minimum = {5, 5};
    ASSERT_TRUE(minSizes.Answer(request));
    EXPECT_EQ(request.sizes.minimum, (LayoutSize{0, 0}));
}

} // namespace
