#pragma once

#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

// The message boxes the main dialog asks and tells the user with. Tests replace them with
// answers of their own; the program shows the toolkit's boxes captioned with the program name.
struct DialogPrompts {
    std::function<void(const wxString& text)> Inform;
    // The erase confirmation: true only for Yes.
    std::function<bool(const wxString& text)> AskYesNo;
    // The file a report is saved to, starting from the name given; empty when the user cancels.
    std::function<wxString(const wxString& name)> ChooseReportFile;
    // The drives to test at once, picked from the listed ones (those of chosen ticked first);
    // empty when the user cancels.
    std::function<std::vector<int>(const wxArrayString& drives, const std::vector<int>& chosen)>
        ChooseDrives;

    static DialogPrompts MessageBoxes(wxWindow* owner);
};
