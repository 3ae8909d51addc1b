#include "ui/logedit.h"

#include "ui/logic/LogPaneTrim.h"

namespace {

// Far longer than the toolkit takes to lay out the whole pane on a busy machine.
constexpr std::chrono::seconds MoveTimeLimit{1};

} // namespace

logedit::logedit(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : wxTextCtrl(parent, id, wxString(), position, size,
                 wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxTE_NOHIDESEL) {
    Bind(wxEVT_CHAR, &logedit::OnChar, this);
    Bind(wxEVT_SIZE, &logedit::OnSize, this);
    Bind(wxEVT_IDLE, &logedit::OnIdle, this);
    // Whatever the user does in the pane may move the view: the next look at the screen counts.
    const auto userMoves = [this](wxEvent& event) {
        MovePending = false;
        DownFirst = false;
        event.Skip();
    };
    Bind(wxEVT_MOUSEWHEEL, userMoves);
    Bind(wxEVT_LEFT_DOWN, userMoves);
    Bind(wxEVT_KEY_DOWN, userMoves);
}

void logedit::OnChar(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_CONTROL_A ||
        (event.ControlDown() && (event.GetKeyCode() == 'A' || event.GetKeyCode() == 'a')))
        SetSelection(0, GetLastPosition());
    event.Skip();
}

void logedit::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The toolkit keeps the top line through a resize, which pushes a following view's last
    // lines out of sight when the pane gets lower.
    RestoreView();
}

void logedit::OnIdle(wxIdleEvent& event) {
    event.Skip();
    ReadView();
    // A move on its way is watched until it arrives, also when nothing else happens.
    if (MovePending)
        event.RequestMore();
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

void logedit::DoFreeze() {
    ReadView();
    wxTextCtrl::DoFreeze();
}

void logedit::DoThaw() {
    wxTextCtrl::DoThaw();
    if (Following)
        RestoreView();
    else
        RestoreViewFromTop();
}

void logedit::RestoreViewFromTop() {
    DownFirst = true;
    RestoreView();
}

void logedit::ReadView() {
    if (!MovePending) {
        Following = IsAtBottom();
        if (!Following)
            TopIndex = FirstVisibleIndex();
        return;
    }
    if (DownFirst && IsAtBottom()) {
        DownFirst = false;
        RestoreView();
        return;
    }
    const bool arrived = !DownFirst && (Following ? IsAtBottom()
                                                  : FirstVisibleIndex() <= TopIndex &&
                                                        TopIndex <= LastVisibleIndex());
    // A move that never arrives was overtaken by the user (dragging the scroll bar, which the
    // pane hears nothing of).
    if (arrived || std::chrono::steady_clock::now() > MoveDeadline) {
        MovePending = false;
        DownFirst = false;
        return;
    }
    // The toolkit drops a move asked for while it swaps or lays out its text: ask again.
    ShowTarget();
}

void logedit::RestoreView() {
    MovePending = true;
    MoveDeadline = std::chrono::steady_clock::now() + MoveTimeLimit;
    ShowTarget();
}

void logedit::ShowTarget() {
    // Nothing moves while the text is on screen; when it has left the view, the view comes back
    // with it at the nearer edge.
    ShowPosition(Following || DownFirst ? GetLastPosition() : TopIndex);
}

void logedit::Clear() {
    wxTextCtrl::Clear();
    Following = true;
    MovePending = false;
    DownFirst = false;
}

void logedit::AppendLines(const wxString& lines, size_t lastLineLength) {
    const long length = GetLastPosition();
    const LogPaneCut cut = CutForAppend(static_cast<size_t>(length), lines.length(), lastLineLength,
                                        static_cast<size_t>(TrimLimit));
    const wxString kept = lines.Mid(cut.FromLines);
    if (length == 0) {
        ChangeValue(kept);
        return;
    }
    ReadView();
    long selectionFrom = 0;
    long selectionTo = 0;
    GetSelection(&selectionFrom, &selectionTo);
    if (cut.FromPane != 0) {
        Remove(0, static_cast<long>(cut.FromPane));
        TopIndex -= static_cast<long>(cut.FromPane);
        // The text the user held at the top is gone: the pane follows the new text again.
        if (TopIndex < 0)
            Following = true;
    }
    // The text goes in at the caret. Placing the caret through the selection moves no view:
    // SetInsertionPoint would scroll to the end at once while the view's own scroll back is
    // still waiting for the toolkit's layout.
    const long end = GetLastPosition();
    SetSelection(end, end);
    WriteText(kept);
    // The selection keeps its character positions, so after a cut it covers other text.
    SetSelection(selectionFrom, selectionTo);
    RestoreView();
}
