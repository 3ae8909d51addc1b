#pragma once

#include "engine/PlainAnswer.h"
#include "ui/CSizeableDlg.h"

#include <functional>
#include <optional>

#include <wx/window.h>

class wxStaticText;

// The colour of a verdict class, dark enough to read on white; the panel's box is a pale tint of
// it.
wxColour VerdictColour(VerdictClass verdict);

// The window's answer to "is this drive what it claims?": before a test a one-line hint, during
// one "Testing…" with the progress, after it the plain answer of the test: the headline in large
// type with the colour and icon of its class, then its sentences and the next step in normal
// type, wrapped to the panel's width. It asks the layout for the height its text needs at its
// width, so nothing is cut, and keeps a few lines in reserve so an answer seldom moves the rest
// of the window.
class ResultPanel : public wxWindow, public WinMgrControl {
public:
    ResultPanel(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);

    void ShowHint();
    void ShowProgress(const wxString& progress);
    void ShowAnswer(const PlainAnswer& answer);
    // Called when the text needs another height than the panel has: the dialog lays out again.
    void SetRelayout(std::function<void()> relayout) { Relayout = std::move(relayout); }

    // The class of the answer shown, none before a test and during one.
    std::optional<VerdictClass> ShownClass() const { return Shown; }
    const wxStaticText& Headline() const { return *HeadlineText; }
    const wxStaticText& Body() const { return *BodyText; }

    bool OnWinMgr(WinMgrNotify& request) override;

private:
    enum class Look : uint8_t { Hint, Testing, Answer };

    void ShowTexts(Look look, const wxString& headline, const wxString& body);
    // Wraps the texts to the width and places them; returns the height the panel needs.
    int PlaceTexts(int width);
    int ReserveHeight() const;
    void AskForHeight();
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void DrawIcon(wxDC& dc, const wxRect& box) const;
    wxColour Accent() const;

    wxStaticText* HeadlineText;
    wxStaticText* BodyText;
    // The texts before wrapping, which inserts line breaks into the controls' labels.
    wxString HeadlineLabel;
    wxString BodyLabel;
    Look Current = Look::Hint;
    std::optional<VerdictClass> Shown;
    int AskedHeight = -1;
    std::function<void()> Relayout;
};
