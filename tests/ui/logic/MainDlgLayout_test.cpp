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

TEST(MainDlgMinSizes, AnswersZeroUntilTakenThenTheTableOfMinimums) {
    MainDlgMinSizes minSizes;
    WinMgrNotify request;
    request.controlId = IDC_START_BUTTON;
    request.sizes.minimum = {5, 5};
    ASSERT_TRUE(minSizes.Answer(request));
    EXPECT_EQ(request.sizes.minimum, (LayoutSize{0, 0}));

    minSizes.Take([](int32_t id) -> LayoutRect {
        switch (id) {
        case IDC_START_BUTTON:
            return {0, 0, 75, 23};
        case IDC_INFINITE_CHECK:
            return {0, 0, 73, 17};
        case IDC_DRIVE_LABEL:
            return {0, 0, 117, 16};
        case IDC_SPEED:
            return {0, 0, 237, 15};
        case IDC_DRIVE_COMBO:
            return {0, 0, 337, 21};
        case IDC_TEST_TYPE_COMBO:
            return {0, 0, 171, 21};
        case IDC_LOG_EDIT:
            return {0, 0, 697, 187};
        default:
            return {0, 0, 999, 999};
        }
    });
    const struct {
        int32_t id;
        LayoutSize minimum;
    } cases[] = {
        {IDC_START_BUTTON, {75, 23}},
        {IDC_STOP_BUTTON, {75, 23}},
        {IDC_REFRESH_BUTTON, {75, 23}},
        {IDC_BROWSE_BUTTON, {75, 23}},
        {IDC_CLEAR_LOG_BUTTON, {75, 23}},
        {IDC_INFINITE_CHECK, {0, 17}},
        {IDC_WRITE_LOG_CHECK, {0, 17}},
        {IDC_DRIVE_LABEL, {0, 16}},
        {IDC_LOG_LABEL, {0, 16}},
        {IDC_TEST_TYPE_LABEL, {0, 16}},
        {IDC_SPEED, {0, 15}},
        {IDC_CURRENT_OPERATION, {0, 15}},
        {IDC_LAST_ERROR, {0, 15}},
        {IDC_ERROR_COUNT, {0, 15}},
        {IDC_MAP, {0, 15}},
        {IDC_UNTESTED_LABEL, {0, 15}},
        {IDC_GOOD_LABEL, {0, 15}},
        {IDC_READ_RECOVERABLE_LABEL, {0, 15}},
        {IDC_COMPARE_ERROR_LABEL, {0, 15}},
        {IDC_WRITE_FATAL_SWATCH, {0, 15}},
        {IDC_PROMO_LEAD, {0, 15}},
        {IDC_DRIVE_COMBO, {252, 21}},
        {IDC_TEST_TYPE_COMBO, {171, 21}},
        {IDC_LOG_EDIT, {348, 93}},
    };
    for (const auto& c : cases) {
        request.controlId = c.id;
        request.sizes.minimum = {1, 1};
        EXPECT_TRUE(minSizes.Answer(request)) << c.id;
        EXPECT_EQ(request.sizes.minimum, c.minimum) << c.id;
    }
    for (int32_t id :
         {IDC_LOG_FILE_EDIT, IDC_SPEED_LABEL, IDC_CURRENT_OPERATION_LABEL, IDC_LEGEND_LABEL,
          IDC_PROMO_LINK, IDC_PROMO_TAIL, IDC_BLOCK_SIZE, IDC_COMMON_STATE}) {
        request.controlId = id;
        EXPECT_FALSE(minSizes.Answer(request)) << id;
    }
}

} // namespace
