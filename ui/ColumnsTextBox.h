#pragma once
// A message box for a text whose columns are lined up with tabs (the keys help): a label cannot
// line up tabs in a proportional font, so each key and its text get a column of their own.

#include <wx/dialog.h>

#include <string>

// The help asked for is information; a key error or a notice is a warning.
enum class BoxIcon { Information, Warning };

class ColumnsTextBox : public wxDialog {
public:
    // A box captioned caption with that icon and an OK button; the text's lines end with "\r\n".
    ColumnsTextBox(wxWindow* owner, const wxString& caption, const std::string& text, BoxIcon icon);
};
