// The layout engine on small maps: size kinds, margins, spacers and size requests.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ui/logic/CWinMgr.h"

namespace {

// Controls as plain rectangles; every control asks for the minimum set in `minimums`.
class RectHost : public WinMgrHost {
public:
    // A control exists only if it has a rectangle in Rects. Any entry in Hidden, whether its bool
    // is true or false, makes the control invisible.
    bool ControlExists(int32_t id) const override { return Rects.count(id) != 0; }
    bool ControlVisible(int32_t id) const override { return Hidden.count(id) == 0; }
    bool DialogVisible() const override { return Shown; }
    LayoutRect ControlRect(int32_t id) const override { return Rects.at(id); }
    // Every request is counted and its available size is recorded. Only controls that have an
    // entry in Minimums answer. The rest return false and leave the request unchanged.
    bool RequestSizes(WinMgrNotify& request) override {
        ++Requests;
        LastAvailable = request.Sizes.Available;
        auto m = Minimums.find(request.ControlId);
        if (m == Minimums.end())
            return false;
        request.Sizes.Minimum = m->second;
        return true;
    }
    // Moves are written back into Rects so that later layouts and checks see the new positions.
    // Each call replaces the blank areas from the previous one.
    void MoveControls(std::span<const ControlMove> moves, std::span<const LayoutRect> b) override {
        for (const ControlMove& m : moves)
            Rects.at(m.ControlId) = m.Rect;
        Blanks.assign(b.begin(), b.end());
    }

    std::map<int32_t, LayoutRect> Rects;
    std::map<int32_t, LayoutSize> Minimums;
    std::map<int32_t, bool> Hidden;
    bool Shown = true;
    int Requests = 0;
    LayoutSize LastAvailable;
    std::vector<LayoutRect> Blanks;
};

LayoutRect Sized(int32_t width, int32_t height) {
    return {0, 0, width, height};
}

// Building the manager links siblings by map index within each group, using -1 at either end of a
// group.
TEST(WinMgr, LinksSkipNestedGroups) {
    std::vector<LayoutEntry> map = {BeginVGroup(RestSize),
                                    FitControl(1),
                                    BeginHGroup(FitSize),
                                    FitControl(2),
                                    FitControl(3),
                                    EndGroup(),
                                    Spacer(4),
                                    EndGroup(),
                                    EndLayoutMap()};
    RectHost host;
    CWinMgr winMgr(map.data(), host);
    EXPECT_EQ(map[1].Next, 2);
    // Entry 2 opens the nested group that spans entries 2 to 5, so its next sibling is the spacer
    // at 6.
    EXPECT_EQ(map[2].Next, 6); // past the nested group's end
    EXPECT_EQ(map[6].Previous, 2);
    EXPECT_EQ(map[6].Next, -1);
    EXPECT_EQ(map[3].Next, 4);
    EXPECT_EQ(map[4].Next, -1);
}

TEST(WinMgr, FixedFitAndOnlyTheLastRestGrow) {
    std::vector<LayoutEntry> map = {BeginHGroup(RestSize, 10, -5),
                                    FixedControl(40, 1),
                                    RestControl(2),
                                    FitControl(3),
                                    RestControl(4),
                                    Spacer(-6),
                                    EndGroup(),
                                    EndLayoutMap()};
    RectHost host;
    host.Rects = {{1, Sized(5, 5)}, {2, Sized(30, 5)}, {3, Sized(25, 7)}, {4, Sized(50, 5)}};
    host.Minimums = {{2, {8, 0}}};
    CWinMgr winMgr(map.data(), host);
    winMgr.ReadControlRects();
    winMgr.TakeFitSizes();
    // Margins 10 and -5 give 10 pixels on the left and right and 5 on the top and bottom. The
    // spacer takes the 6 pixels from 284 to 290.
    winMgr.Layout({0, 0, 300, 60});
    // Negative margins shrink the room but add nothing to the minimum.
    EXPECT_EQ(host.Rects.at(1), (LayoutRect{10, 5, 50, 55}));
    // Control 2 is a Rest but not the last one, so it gets only its minimum width of 8, from 50 to
    // 58.
    EXPECT_EQ(host.Rects.at(2), (LayoutRect{50, 5, 58, 55})); // a Rest that is not last: minimum
    // The Fit control keeps its read width of 25.
    EXPECT_EQ(host.Rects.at(3), (LayoutRect{58, 5, 83, 55}));
    // The last Rest takes what remains, from 83 to 284.
    EXPECT_EQ(host.Rects.at(4), (LayoutRect{83, 5, 284, 55}));
    const LayoutSizes sizes = winMgr.RootSizes();
    // The minimum is 20 for the two horizontal margins, 40 for the fixed control and 8 for control
    // 2. The -5 margin adds nothing to the height.
    EXPECT_EQ(sizes.Minimum, (LayoutSize{20 + 40 + 8, 0}));
    EXPECT_EQ(host.LastAvailable, (LayoutSize{300, 60}));

    // Too narrow: the spacer and the last Rest give way first, nothing overlaps.
    winMgr.Layout({0, 0, 90, 60});
    // At width 90 only 80 is left inside the right margin. The spacer and the last Rest get
    // nothing, and the Fit control is cut from 83 to 80.
    EXPECT_EQ(host.Rects.at(3), (LayoutRect{58, 5, 80, 55}));
    EXPECT_EQ(host.Rects.at(4).Width(), 0);
}

// Before the dialog is shown, visibility is not applied: the hidden control keeps its height of 20
// and pushes control 2 down to start at 20.
TEST(WinMgr, HiddenControlTakesNoSpaceOnceTheDialogIsShown) {
    std::vector<LayoutEntry> map = {BeginVGroup(RestSize), FitControl(1), FitControl(2),
                                    RestFiller(),          EndGroup(),    EndLayoutMap()};
    RectHost host;
    host.Rects = {{1, Sized(50, 20)}, {2, Sized(50, 30)}};
    host.Hidden = {{1, true}};
    host.Shown = false;
    CWinMgr winMgr(map.data(), host);
    winMgr.ReadControlRects();
    winMgr.TakeFitSizes();
    winMgr.Layout({0, 0, 100, 100});
    EXPECT_EQ(host.Rects.at(1).Height(), 20);
    EXPECT_EQ(host.Rects.at(2).Top, 20);

    // Once the dialog is shown, the hidden control collapses to height 0, control 2 moves to the
    // top, and the filler takes the area from 30 to 100.
    host.Shown = true;
    const int requestsBefore = host.Requests;
    winMgr.Layout({0, 0, 100, 100});
    EXPECT_EQ(host.Rects.at(1).Height(), 0);
    EXPECT_EQ(host.Rects.at(2), (LayoutRect{0, 0, 100, 30}));
    EXPECT_GT(host.Requests, requestsBefore); // the visible control is still asked
    // The filler's area is repainted blank.
    EXPECT_NE(std::find(host.Blanks.begin(), host.Blanks.end(), LayoutRect{0, 30, 100, 100}),
              host.Blanks.end());
}

// The margins of 40 do not fit the 50-pixel width, so each is cut to 25 and the control gets zero
// width. Vertically 40 fits within 200 and is kept. The minimum still counts both full margins,
// giving 80 by 80.
TEST(WinMgr, MarginsNeverExceedHalfTheGroup) {
    std::vector<LayoutEntry> map = {BeginVGroup(RestSize, 40, 40), RestControl(1), EndGroup(),
                                    EndLayoutMap()};
    RectHost host;
    host.Rects = {{1, Sized(10, 10)}};
    CWinMgr winMgr(map.data(), host);
    winMgr.Layout({0, 0, 50, 200});
    EXPECT_EQ(host.Rects.at(1), (LayoutRect{25, 40, 25, 160}));
    EXPECT_EQ(winMgr.RootSizes().Minimum, (LayoutSize{80, 80}));
}

} // namespace
