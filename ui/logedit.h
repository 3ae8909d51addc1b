#pragma once

#include <wx/textctrl.h>

// The log pane: a read-only multi-line text that keeps only its last TrimLimit characters,
// keeps the user's view and selection while lines arrive, and selects everything on Ctrl+A.
class logedit : public wxTextCtrl {
public:
    static constexpr long TrimLimit = 61440;

    logedit(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);

    // Appends one line (with its line break). A view at the bottom follows the new text; a view
    // scrolled up keeps showing the same text, also when the start of the pane is cut off.
    void AppendLine(const wxString& line);
    // Character index at the top-left of the visible area.
    long FirstVisibleIndex() const;
    // Character index at the bottom-left of the visible area.
    long LastVisibleIndex() const;
    // Whether the text's last line is in view.
    bool IsAtBottom() const;

private:
    void OnChar(wxKeyEvent& event);
    // Keeps the text at index in view, at the top edge when it has left the view.
    void KeepAtTop(long index);
};
