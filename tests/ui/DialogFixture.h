#pragma once

#include "EventWaits.h"

#include "startup/StartupFlags.h"
#include "tests/support/TempDir.h"
#include "ui/CDrevantaDlg.h"
#include "ui/DialogPrompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One main dialog on the command-line drive (a simulated device), with message boxes that
// record their texts and answer the erase question as told, a state folder of its own for the
// quick check's undo files and a data folder of its own for the reports.
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the dialog (initialisation included); prepare, when given, runs on the
    // fresh drive before the dialog is created.
    void Open(const std::string& drive, const std::function<void()>& prepare = {});
    // The undo files in the state folder.
    std::vector<std::string> UndoFilesLeft() const;
    // The control's window.
    wxWindow& Control(int id) const;
    wxString FieldText(int id) const;
    wxString LogText() const;
    void SelectTestType(int type);
    void Click(int id);
    void SetCheck(int id, bool on);
    // Runs events until the test thread has ended and the timer has noticed it.
    bool WaitForTestEnd();
    // Closes the dialog and runs events until it has closed.
    bool CloseDialog();

    StartupFlags Flags;
    std::vector<wxString> Informed;
    std::vector<wxString> Asked;
    bool AnswerYes = true;
    // Answers for the next questions, in order; AnswerYes once they are used up.
    std::deque<bool> Answers;
    DialogPrompts Prompts;
    CDrevantaDlg* Dialog = nullptr;
    std::string Drive;
    testsupport::TempDir State;
    std::optional<std::string> SavedStateHome;
    // The data folder, where reports are kept and their history is read.
    testsupport::TempDir Data;
    std::optional<std::string> SavedDataHome;
    // What the report's file dialog answers, and the name it offered.
    wxString ChosenReportFile;
    wxString OfferedReportName;
    // The library's report hook before the test: a log file replaces it while open and clears
    // it when closed, and later tests of this program read reports through it.
    void (*SavedOutputHook)(char) = nullptr;
};
