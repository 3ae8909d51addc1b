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

bool logedit::IsAtBottom() const {
    const int range = GetScrollRange(wxVERTICAL);
    const int page = GetScrollThumb(wxVERTICAL);
    return range <= page || GetScrollPos(wxVERTICAL) >= range - page;
}

long logedit::FirstVisibleIndex() const {
    long index = 0;
    if (HitTest(wxPoint(1, 1), &index) == wxTE_HT_UNKNOWN)
        return 0;
    return index;
}

void logedit::ScrollIndexToTop(long index) {
    const wxPoint at = PositionToCoords(index);
    if (at == wxDefaultPosition)
        return;
    SetScrollPos(wxVERTICAL, GetScrollPos(wxVERTICAL) + at.y);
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
    SetInsertionPoint(length);
    WriteText(line);
    // The selection keeps its character positions, so after a cut it covers other text.
    SetSelection(selectionFrom, selectionTo);
    if (atBottom)
        ShowPosition(GetLastPosition());
    else
        ScrollIndexToTop(topIndex);
}
