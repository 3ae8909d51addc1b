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
        Frame = new wxFrame(nullptr, wxID_ANY, "Links");
        PreviousOpener = CStaticLink::SetOpener([this](const wxString& target) {
            Opened.push_back(target);
            return OpenSucceeds;
        });
        PreviousSignal = CStaticLink::SetFailureSignal([this] { ++Beeps; });
    }
    void TearDown() override {
        CStaticLink::SetOpener(PreviousOpener);
        CStaticLink::SetFailureSignal(PreviousSignal);
        Frame->Destroy();
        PumpEvents();
    }

    void Click(CStaticLink* link) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(link);
        link->GetEventHandler()->ProcessEvent(down);
    }

    wxFrame* Frame = nullptr;
    std::vector<wxString> Opened;
    bool OpenSucceeds = true;
    int Beeps = 0;
    CStaticLink::Opener PreviousOpener;
    std::function<void()> PreviousSignal;
};

TEST_F(StaticLinkTest, UnvisitedLinkIsBlueUnderlinedWithAHandCursor) {
    auto* link = new CStaticLink(Frame, 1048, "README file");
    EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 255));
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    EXPECT_TRUE(link->GetCursor().IsOk());
    EXPECT_FALSE(link->Visited());
}

TEST_F(StaticLinkTest, ClickWithoutTargetOpensTheOwnTextAndTurnsPurple) {
    auto* link = new CStaticLink(Frame, 1048, "/usr/share/doc/drevanta/README.md");
    Click(link);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], "/usr/share/doc/drevanta/README.md");
    EXPECT_EQ(link->LinkTarget(), "/usr/share/doc/drevanta/README.md");
    EXPECT_TRUE(link->Visited());
    EXPECT_EQ(link->GetForegroundColour(), wxColour(128, 0, 128));
    EXPECT_EQ(Beeps, 0);
}

TEST_F(StaticLinkTest, GivenTargetIsOpenedInsteadOfTheText) {
    auto* link = new CStaticLink(Frame, 1046, "documentation");
    link->SetLinkTarget("/opt/drevanta/README.md");
    Click(link);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], "/opt/drevanta/README.md");
}

TEST_F(StaticLinkTest, FailedOpenBeepsAndStaysBlue) {
    OpenSucceeds = false;
    auto* link = new CStaticLink(Frame, 1047, "/no/program/for/this");
    Click(link);
    EXPECT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Beeps, 1);
    EXPECT_FALSE(link->Visited());
    EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 255));
}

TEST_F(StaticLinkTest, EmptyLinkBeepsWithoutOpening) {
    auto* link = new CStaticLink(Frame, 1047, "");
    Click(link);
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(Beeps, 1);
}

} // namespace
