#pragma once
// The program settings applied to and taken from the main window.

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <functional>
#include <vector>

#include "ui/logic/ProgramSettings.h"

// The work areas of every screen.
std::vector<ScreenArea> ScreenAreas();
// The window's outer rectangle and state.
WindowState WindowStateOf(const wxTopLevelWindow& window);

// The smallest client size a window's contents need, asked when it is placed.
using MinimumClientSize = std::function<wxSize()>;
inline wxSize NoMinimumClientSize() {
    return wxSize(0, 0);
}

// Opens a window that is not shown yet at a stored outer placement, also under a window
// manager whose frame size is known only once the window is shown.
void PlaceHiddenWindow(wxTopLevelWindow& window, const ScreenArea& placement,
                       const MinimumClientSize& minimumClient = NoMinimumClientSize);
// The dialog's initialisation step: reads the settings file and, when it was read, places the
// window and sets the log box and the log file name field.
void LoadDialogSettings(ProgramSettings& settings, wxTopLevelWindow& window, wxCheckBox& logBox,
                        wxTextCtrl& logName,
                        const MinimumClientSize& minimumClient = NoMinimumClientSize);
// From the window's move and size handlers.
void SaveDialogPos(ProgramSettings& settings, const wxTopLevelWindow& window);
void SaveDialogSize(ProgramSettings& settings, const wxTopLevelWindow& window);
