/*
 * Fills a DialogPrompts with four lambdas that show the toolkit's dialogs parented to owner. Each
 * lambda captures only the owner pointer, so that window must still exist whenever a prompt is
 * called. The message boxes read the library's program file name for their caption at each call,
 * not once here.
 */
#include "ui/DialogPrompts.h"

#include "lmlib/LmState.h"
#include "ui/MessageBox.h"
#include "ui/TextConversion.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>

namespace {

wxString Caption() {
    return ToWx(LmLib::State()->ProgramFileName);
}

} // namespace

DialogPrompts DialogPrompts::MessageBoxes(wxWindow* owner) {
    return {
        [owner](const wxString& text) {
            ShowMessageBox(owner, text, Caption(), wxOK | wxICON_WARNING);
        },
        [owner](const wxString& text) {
            // Only wxID_YES counts as consent; closing the box any other way answers No.
            return ShowMessageBox(owner, text, Caption(), wxYES_NO | wxICON_EXCLAMATION) ==
                   wxID_YES;
        },
        [owner](const wxString& name) {
            wxFileDialog dialog(owner, "Save report", wxGetCwd(), name,
                                "JSON reports (*.json)|*.json|All files|*",
                                wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
            return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
        },
        [owner](const wxArrayString& drives, const std::vector<int>& chosen) {
            wxMultiChoiceDialog dialog(owner, "Tick the drives to test at once:", "Several drives",
                                       drives);
            // The ticks start from chosen's indexes into drives, and GetSelections gives back
            // indexes into the same list; a cancel leaves picked empty.
            dialog.SetSelections(wxArrayInt(chosen.begin(), chosen.end()));
            std::vector<int> picked;
            if (dialog.ShowModal() == wxID_OK)
                for (const int drive : dialog.GetSelections())
                    picked.push_back(drive);
            return picked;
        },
    };
}
