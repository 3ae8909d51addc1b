// The About box's texts and links.

#include <gtest/gtest.h>

#include <wx/stattext.h>

#include <filesystem>
#include <regex>

#include "startup/ProgramVersion.h"
#include "tests/support/LibraryReports.h"
#include "tests/ui/WxTestHelpers.h"
#include "ui/CAboutDlg.h"
#include "ui/CStaticLink.h"

namespace {

namespace fs = std::filesystem;

// A missing control gives "<missing>" rather than a null pointer, so a failing comparison prints
// that text instead of crashing.
wxString LabelOf(wxWindow* dlg, int id) {
    wxWindow* w = dlg->FindWindow(id);
    return w != nullptr ? w->GetLabel() : wxString("<missing>");
}

TEST(AboutDlg, ShowsVersionBuildDateAndCaption) {
    EnsureLibraryOpen();
    auto* dlg = new CAboutDlg(nullptr, " - flash drive tester", "/tmp/logs/test.Log");
    EXPECT_EQ(LabelOf(dlg, CAboutDlg::VersionId), ProgramVersionText().CStr());
    const std::string date = LabelOf(dlg, CAboutDlg::BuildDateId).ToStdString();
    // The date must be in parentheses, with a three-letter month, a two-character day whose first
    // character is a space or 1 to 3, and a four-digit year.
    EXPECT_TRUE(std::regex_match(
        date,
        std::regex(R"(\((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3]\d \d{4}\))")))
        << date;
    EXPECT_EQ(dlg->GetTitle(),
              wxString("About Drevanta v") + ProgramVersionText().CStr() + " - flash drive tester");
    // Destroy only queues the dialog's deletion, and pumping events lets that happen before the
    // next test.
    dlg->Destroy();
    PumpEvents();
}

TEST(AboutDlg, LinksPointAtTheReadmeAndTheLogFolder) {
    EnsureLibraryOpen();
    auto* dlg = new CAboutDlg(nullptr, "", "/tmp/logs/test.Log");
    auto* docs = dynamic_cast<CStaticLink*>(dlg->FindWindow(CAboutDlg::DocumentationLinkId));
    auto* logs = dynamic_cast<CStaticLink*>(dlg->FindWindow(CAboutDlg::LogFolderLinkId));
    ASSERT_NE(docs, nullptr);
    ASSERT_NE(logs, nullptr);
    // The program under test runs from a build of the source tree, whose README exists.
    const fs::path readme = docs->GetLabelText().ToStdString();
    EXPECT_TRUE(fs::is_regular_file(readme)) << readme;
    EXPECT_EQ(readme.filename(), "README.md");
    // The link shows the folder of the log file passed in, with its trailing slash:
    // "/tmp/logs/test.Log" gives "/tmp/logs/".
    EXPECT_EQ(logs->GetLabelText(), "/tmp/logs/");
    dlg->Destroy();
    PumpEvents();
}

TEST(AboutDlg, DefaultLogFolderIsWhereTheProgramKeepsItsFiles) {
    EnsureLibraryOpen();
    // With no log path, the link names a default folder, which has to exist on disk.
    auto* dlg = new CAboutDlg(nullptr, "", "");
    const std::string folder = LabelOf(dlg, CAboutDlg::LogFolderLinkId).ToStdString();
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    dlg->Destroy();
    PumpEvents();
}

} // namespace
