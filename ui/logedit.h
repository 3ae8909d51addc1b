#pragma once

#include <chrono>

#include <wx/textctrl.h>

// The log pane: a read-only multi-line text that keeps only its last TrimLimit characters,
// keeps the user's view and selection while lines arrive, and selects everything on Ctrl+A.
//
// The pane remembers which view the user chose (following the newest line, or a text held at
// the top) and restores it after every change of its own: the toolkit moves the view late, after
// it has laid the text out, so what is on screen right after an append or a resize says nothing
// about what the user wants.
class logedit : public wxTextCtrl {
public:
    static constexpr long TrimLimit = 61440;

    logedit(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);

    // Appends lines (each with its line break) as if they came one at a time: before its newest
    // line the pane keeps its last TrimLimit characters, so the cut may fall inside a line.
    void AppendLines(const wxString& lines, size_t lastLineLength);
    void AppendLine(const wxString& line) { AppendLines(line, line.length()); }
    void Clear() override;
    // Character index at the top-left of the visible area.
    long FirstVisibleIndex() const;
    // Character index at the bottom-left of the visible area.
    long LastVisibleIndex() const;
    // Whether the text's last line is in view.
    bool IsAtBottom() const;

protected:
    // Freezing swaps the toolkit's text out of the view, which shows the first line once thawed.
    void DoFreeze() override;
    void DoThaw() override;

private:
    void OnChar(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);
    // Takes the user's view from the screen, unless a move the pane asked for is still on its way.
    void ReadView();
    // Asks the toolkit for the remembered view.
    void RestoreView();
    void ShowTarget();
    // Starts the way back to a held text from the first line: down to the bottom first, so that
    // moving up to the text puts it at the top edge.
    void RestoreViewFromTop();

    bool Following = true;
    // Character index of the text held at the top while not following.
    long TopIndex = 0;
    bool MovePending = false;
    // The view is on its way to the bottom, and then up to TopIndex.
    bool DownFirst = false;
    std::chrono::steady_clock::time_point MoveDeadline;
};
