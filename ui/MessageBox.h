#pragma once
// The program's message boxes: the text with the icon of its kind (warning, error, question,
// information) and the buttons of style; the native GTK box of this toolkit shows no icon.

#include <wx/string.h>

class wxWindow;

// Shows the box modally; the button pressed (wxID_OK, wxID_YES, wxID_NO).
int ShowMessageBox(wxWindow* owner, const wxString& text, const wxString& caption, long style);
