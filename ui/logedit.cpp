#include "ui/logedit.h"

logedit::logedit(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : wxTextCtrl(parent, id, wxString(), position, size,
                 wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxTE_NOHIDESEL) {
    Bind(wxEVT_CHAR, &logedit::OnChar, this);
}

void logedit::OnChar(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_CONTROL_A ||
        (event.ControlDown() && (event.GetKeyCode() == 'A' || event.GetKeyCode() == 'a')))
        SetSelection(0, GetLastPosition());
    event.Skip();
}

long logedit::LastVisibleIndex() const {
    long index = 0;
    if (HitTest(wxPoint(1, GetClientSize().y - 1), &index) == wxTE_HT_UNKNOWN)
        return GetLastPosition();
    return index;
}

bool logedit::IsAtBottom() const {
    // The toolkit's text view has no scroll bar of the window's own to ask: the view is at the
    // bottom when its last visible line is the text's last line.
    long column = 0;
    long line = 0;
    return !PositionToXY(LastVisibleIndex(), &column, &line) || line >= GetNumberOfLines() - 1;
}

long logedit::FirstVisibleIndex() const {
    long index = 0;
    if (HitTest(wxPoint(1, 1), &index) == wxTE_HT_UNKNOWN)
        return 0;
    return index;
}

void logedit::KeepAtTop(long index) {
    // Nothing happens while the text is on screen; when the cut above moved it out of view, the
    // view comes back with it at the top edge.
    ShowPosition(index);
}

void logedit::AppendLine(const wxString& line) {
    long length = GetLastPosition();
    if (length == 0) {
        ChangeValue(line);
        return;
    }
    bool atBottom = IsAtBottom();
    long topIndex = atBottom ? 0 : FirstVisibleIndex();
    long selectionFrom = 0;
    long selectionTo = 0;
    GetSelection(&selectionFrom, &selectionTo);

    if (length > TrimLimit) {
        // The cut may fall inside a line: the pane keeps exactly its last TrimLimit characters.
        const long removed = length - TrimLimit;
        Remove(0, removed);
        if (!atBottom) {
            topIndex -= removed;
            if (topIndex < 0) {
                topIndex = 0;
                atBottom = true;
            }
        }
        length = GetLastPosition();
    }
    // The text goes in at the caret. Placing the caret through the selection moves no view:
    // SetInsertionPoint would scroll to the end at once while the view's own scroll back is
    // still waiting for the toolkit's layout, so the next line read the wrong top.
    SetSelection(length, length);
    WriteText(line);
    // The selection keeps its character positions, so after a cut it covers other text.
    SetSelection(selectionFrom, selectionTo);
    if (atBottom)
        ShowPosition(GetLastPosition());
    else
        KeepAtTop(topIndex);
}
