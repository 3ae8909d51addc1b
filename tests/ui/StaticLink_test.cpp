// Links: what a click opens, and how the link shows whether that worked.

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <vector>

#include "tests/ui/WxTestHelpers.h"
#include "ui/CStaticLink.h"

namespace {

class StaticLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Links");
        previousOpener = CStaticLink::SetOpener([this](const wxString& target) {
            opened.push_back(target);
            return openSucceeds;
        });
        previousSignal = CStaticLink::SetFailureSignal([this] { ++beeps; });
    }
    void TearDown() override {
        CStaticLink::SetOpener(previousOpener);
        CStaticLink::SetFailureSignal(previousSignal);
        frame->Destroy();
        PumpEvents();
    }

    void Click(CStaticLink* link) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(link);
        link->GetEventHandler()->ProcessEvent(down);
    }

    wxFrame* frame = nullptr;
    std::vector<wxString> opened;
    bool openSucceeds = true;
    int beeps = 0;
    CStaticLink::Opener previousOpener;
    std::function<void()> previousSignal;
};

TEST_F(StaticLinkTest, UnvisitedLinkIsBlueUnderlinedWithAHandCursor) {
    auto* link = new CStaticLink(frame, 1048, "README file");
    EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 255));
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    EXPECT_TRUE(link->GetCursor().IsOk());
    EXPECT_FALSE(link->Visited());
}

TEST_F(StaticLinkTest, ClickWithoutTargetOpensTheOwnTextAndTurnsPurple) {
    auto* link = new CStaticLink(frame, 1048, "/usr/share/doc/drevanta/README.md");
    Click(link);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "/usr/share/doc/drevanta/README.md");
    EXPECT_EQ(link->LinkTarget(), "/usr/share/doc/drevanta/README.md");
    EXPECT_TRUE(link->Visited());
    EXPECT_EQ(link->GetForegroundColour(), wxColour(128, 0, 128));
    EXPECT_EQ(beeps, 0);
}

TEST_F(StaticLinkTest, GivenTargetIsOpenedInsteadOfTheText) {
    auto* link = new CStaticLink(frame, 1046, "documentation");
    link->SetLinkTarget("/opt/drevanta/README.md");
    Click(link);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "/opt/drevanta/README.md");
}

TEST_F(StaticLinkTest, FailedOpenBeepsAndStaysBlue) {
    openSucceeds = false;
    auto* link = new CStaticLink(frame, 1047, "/no/program/for/this");
    Click(link);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(link->Visited());
    EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 255));
}

TEST_F(StaticLinkTest, EmptyLinkBeepsWithoutOpening) {
    auto* link = new CStaticLink(frame, 1047, "");
    Click(link);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(beeps, 1);
}

} // namespace
