#pragma once
// The program settings applied to and taken from the main window.

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <vector>

#include "ui/logic/ProgramSettings.h"

// The work areas of every screen.
std::vector<ScreenArea> ScreenAreas();
// The window's outer rectangle and state.
WindowState WindowStateOf(const wxTopLevelWindow& window);

// The dialog's initialisation step: reads the settings file and, when it was read, places the
// window and sets the log box and the log file name field.
void LoadDialogSettings(ProgramSettings& settings, wxTopLevelWindow& window, wxCheckBox& logBox,
                        wxTextCtrl& logName);
// From the window's move and size handlers.
void SaveDialogPos(ProgramSettings& settings, const wxTopLevelWindow& window);
void SaveDialogSize(ProgramSettings& settings, const wxTopLevelWindow& window);
