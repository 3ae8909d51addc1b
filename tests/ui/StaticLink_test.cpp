// Links: what a click opens, and how the link shows whether that worked.

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/ui/WxTestHelpers.h"
#include "ui/CStaticLink.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a new frame, and the link's opener and failure signal are swapped for recorders,
// so a click only records what would be opened or said.
class StaticLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Frame = new wxFrame(nullptr, wxID_ANY, "Links");
        // SetOpener hands back the earlier opener, which TearDown puts back. The recorder answers
        // with OpenSucceeds, which a test sets before clicking.
        PreviousOpener = CStaticLink::SetOpener([this](const wxString& target) {
            Opened.push_back(target);
            return OpenSucceeds;
        });
        PreviousSignal = CStaticLink::SetFailureSignal(
            [this](wxWindow*, const wxString& message) { Told.push_back(message); });
    }
    // The hooks are restored first. Links are children of Frame and go with it when it is
    // destroyed.
    void TearDown() override {
        CStaticLink::SetOpener(PreviousOpener);
        CStaticLink::SetFailureSignal(PreviousSignal);
        Frame->Destroy();
        PumpEvents();
    }

    // Only a left-button-down event is sent, through the link's own handler, and that is enough to
    // open the link.
    void Click(CStaticLink* link) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(link);
        link->GetEventHandler()->ProcessEvent(down);
    }

    wxFrame* Frame = nullptr;
    std::vector<wxString> Opened;
    bool OpenSucceeds = true;
    std::vector<wxString> Told;
    CStaticLink::Opener PreviousOpener;
    CStaticLink::FailureSignal PreviousSignal;
};

TEST_F(StaticLinkTest, UnvisitedLinkIsBlueUnderlinedWithAHandCursor) {
    auto* link = new CStaticLink(Frame, 1048, "README file");
    // Unvisited means pure blue, (0, 0, 255).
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
    // A successful open marks the link visited and turns it purple, (128, 0, 128).
    EXPECT_EQ(link->GetForegroundColour(), wxColour(128, 0, 128));
    EXPECT_TRUE(Told.empty());
}

TEST_F(StaticLinkTest, GivenTargetIsOpenedInsteadOfTheText) {
    auto* link = new CStaticLink(Frame, 1046, "documentation");
    link->SetLinkTarget("/opt/drevanta/README.md");
    Click(link);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], "/opt/drevanta/README.md");
}

// When the opener fails, one message from FailureMessage for the target is told, and the link
// stays unvisited and blue.
TEST_F(StaticLinkTest, FailedOpenSaysWhyAndStaysBlue) {
    OpenSucceeds = false;
    auto* link = new CStaticLink(Frame, 1047, "/no/program/for/this");
    Click(link);
    EXPECT_EQ(Opened.size(), 1u);
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_EQ(Told[0], CStaticLink::FailureMessage("/no/program/for/this"));
    EXPECT_FALSE(link->Visited());
    EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 255));
}

// Empty text opens nothing and gives one fixed message.
TEST_F(StaticLinkTest, EmptyLinkSaysSoWithoutOpening) {
    auto* link = new CStaticLink(Frame, 1047, "");
    Click(link);
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(Told, (std::vector<wxString>{"This link names nothing to open."}));
}

// Without xdg-open a file cannot be opened at all, and the message says what to install.
TEST_F(StaticLinkTest, FailureMessageNamesTheMissingOpener) {
    // PATH is saved, or an empty string is kept when it is unset, because it is replaced for this
    // test by a folder named after the process id.
    const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    const fs::path folder =
        fs::temp_directory_path() / ("drevanta-opener-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The folder is empty at first, so no xdg-open can be found on PATH.
    setenv("PATH", folder.c_str(), 1);
    const wxString without = CStaticLink::FailureMessage("/opt/drevanta/README.md");
    // An xdg-open script that exits with 3 is then made executable. It is found on PATH but cannot
    // open anything, which gives the other message.
    std::ofstream(folder / "xdg-open") << "#!/bin/sh\nexit 3\n";
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    const wxString with = CStaticLink::FailureMessage("/opt/drevanta/README.md");
    // PATH is restored and the folder removed before any check runs.
    setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(folder);
    EXPECT_TRUE(
        without.StartsWith("Could not open /opt/drevanta/README.md.\n\nThe program xdg-open"))
        << without;
    EXPECT_NE(without.Find("xdg-utils"), wxNOT_FOUND) << without;
    EXPECT_EQ(with, "Could not open /opt/drevanta/README.md:\nthe desktop has no program to open "
                    "it with.");
}

} // namespace
