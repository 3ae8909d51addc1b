#pragma once
// A message box for a text whose columns are lined up with tabs (the keys help): a label cannot
// line up tabs in a proportional font, so each key and its text get a column of their own.

#include <wx/dialog.h>

#include <string>

class ColumnsTextBox : public wxDialog {
public:
    // A warning box captioned caption, with an OK button; the text's lines end with "\r\n".
    ColumnsTextBox(wxWindow* owner, const wxString& caption, const std::string& text);
};
