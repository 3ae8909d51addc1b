#include "ui/ResultPanel.h"

#include "ui/TextConversion.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/settings.h>
#include <wx/stattext.h>

namespace {

constexpr const char* HintText = "Choose a drive and a test type, then Start: the answer shows "
                                 "here.";
constexpr const char* TestingText = "Testing\u2026";

// Space around the texts and between the icon and the texts, in pixels at 96 dpi.
constexpr int Padding = 8;
constexpr int IconSize = 32;
constexpr int HeadlineGap = 4;
// Lines of normal type an answer usually takes: the panel keeps their height while it shows
// less, so the log pane keeps its size when a test starts and ends.
constexpr int ReservedBodyLines = 3;
constexpr double HeadlineScale = 1.4;

const wxColour TestingColour(0x37, 0x47, 0x4F);
const wxColour BodyColour(0x20, 0x20, 0x20);

wxColour Tint(const wxColour& c) {
    const auto pale = [](unsigned char v) {
        return static_cast<unsigned char>(v + (255 - v) * 9 / 10);
    };
    return {pale(c.Red()), pale(c.Green()), pale(c.Blue())};
}

// The answer's texts are UTF-8 (or plain ASCII); bytes that are not show one by one, as the log
// pane shows them.
wxString AnswerText(const std::string& text) {
    const wxString utf8 = wxString::FromUTF8(text);
    return utf8.empty() ? ToWxDisplay(text) : utf8;
}

wxString BodyOf(const PlainAnswer& answer) {
    std::string sentences;
    for (const std::string& s : answer.Sentences)
        sentences += (sentences.empty() ? "" : " ") + s;
    if (!answer.NextStep.empty())
        sentences += (sentences.empty() ? "" : "\n") + answer.NextStep;
    return AnswerText(sentences);
}

} // namespace

wxColour VerdictColour(VerdictClass verdict) {
    switch (verdict) {
    case VerdictClass::Good:
        return {0x1B, 0x7F, 0x3B};
    case VerdictClass::Fake:
        return {0xC6, 0x28, 0x28};
    case VerdictClass::Failing:
        return {0xCF, 0x40, 0x10};
    case VerdictClass::StoppedAnswering:
        return {0xD8, 0x6A, 0x00};
    case VerdictClass::Inconclusive:
        return {0x5F, 0x63, 0x68};
    case VerdictClass::Stopped:
        break;
    }
    return {0x3F, 0x5F, 0x8A};
}

ResultPanel::ResultPanel(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, wxFULL_REPAINT_ON_RESIZE),
      HeadlineText(new wxStaticText(this, wxID_ANY, wxString())),
      BodyText(new wxStaticText(this, wxID_ANY, wxString())) {
    HeadlineText->SetFont(GetFont().Bold().Scaled(static_cast<float>(HeadlineScale)));
    Bind(wxEVT_SIZE, &ResultPanel::OnSize, this);
    Bind(wxEVT_PAINT, &ResultPanel::OnPaint, this);
    ShowHint();
}

void ResultPanel::ShowHint() {
    Shown.reset();
    ShowTexts(Look::Hint, wxString(), HintText);
}

void ResultPanel::ShowProgress(const wxString& progress) {
    Shown.reset();
    ShowTexts(Look::Testing, wxString::FromUTF8(TestingText), progress);
}

void ResultPanel::ShowAnswer(const PlainAnswer& answer) {
    Shown = answer.Class;
    ShowTexts(Look::Answer, AnswerText(answer.Headline), BodyOf(answer));
}

void ResultPanel::ShowTexts(Look look, const wxString& headline, const wxString& body) {
    if (look == Current && headline == HeadlineLabel && body == BodyLabel)
        return;
    Current = look;
    HeadlineLabel = headline;
    BodyLabel = body;
    const wxColour background =
        look == Look::Hint ? GetParent()->GetBackgroundColour() : Tint(Accent());
    for (wxWindow* w : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(HeadlineText),
                        static_cast<wxWindow*>(BodyText)})
        w->SetBackgroundColour(background);
    HeadlineText->SetForegroundColour(Accent());
    BodyText->SetForegroundColour(
        look == Look::Hint ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT) : BodyColour);
    HeadlineText->Show(!headline.empty());
    PlaceTexts(GetClientSize().x);
    Refresh();
    AskForHeight();
}

wxColour ResultPanel::Accent() const {
    if (Current == Look::Answer && Shown)
        return VerdictColour(*Shown);
    return TestingColour;
}

int ResultPanel::PlaceTexts(int width) {
    // The icon's column is kept in every look, so the texts do not move when the answer comes.
    const int padding = FromDIP(Padding);
    const int left = 2 * padding + FromDIP(IconSize);
    const int textWidth = std::max(width - left - padding, 1);
    int top = padding;
    HeadlineText->SetLabelText(HeadlineLabel);
    if (HeadlineText->IsShown()) {
        HeadlineText->Wrap(textWidth);
        const wxSize best = HeadlineText->GetBestSize();
        HeadlineText->SetSize(left, top, textWidth, best.y);
        top += best.y + FromDIP(HeadlineGap);
    }
    BodyText->SetLabelText(BodyLabel);
    BodyText->Wrap(textWidth);
    const wxSize best = BodyText->GetBestSize();
    BodyText->SetSize(left, top, textWidth, best.y);
    const int icon = Current == Look::Hint ? 0 : padding + FromDIP(IconSize);
    return std::max(top + best.y, icon) + padding;
}

int ResultPanel::ReserveHeight() const {
    const int headline = HeadlineText->GetCharHeight();
    const int line = BodyText->GetCharHeight();
    return 2 * FromDIP(Padding) + headline + FromDIP(HeadlineGap) + ReservedBodyLines * line;
}

bool ResultPanel::OnWinMgr(WinMgrNotify& request) {
    // The height at the width the panel has; a width that changes asks again once it is known.
    const int needed = PlaceTexts(GetClientSize().x);
    request.Sizes.Minimum.Height = needed;
    request.Sizes.Desired.Height = std::max(needed, ReserveHeight());
    return true;
}

void ResultPanel::AskForHeight() {
    const int wanted = std::max(PlaceTexts(GetClientSize().x), ReserveHeight());
    // One request per height: when the window has no room for it, asking again would not help.
    if (wanted == GetSize().y || wanted == AskedHeight || !Relayout)
        return;
    AskedHeight = wanted;
    CallAfter([this] { Relayout(); });
}

void ResultPanel::OnSize(wxSizeEvent& event) {
    event.Skip();
    AskForHeight();
}

void ResultPanel::OnPaint(wxPaintEvent&) {
    wxPaintDC screen(this);
    if (Current == Look::Hint)
        return;
    wxGCDC dc(screen);
    const wxSize client = GetClientSize();
    dc.SetPen(wxPen(Accent(), FromDIP(1)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, client.x, client.y);
    const int padding = FromDIP(Padding);
    DrawIcon(dc, wxRect(padding, padding, FromDIP(IconSize), FromDIP(IconSize)));
}

// A filled disc in the class colour with a white sign: a check mark for good, a cross for fake,
// "!" for failing and stopped answering (failing in a triangle), "?" for inconclusive, a square
// for stopped; during a test an open ring.
void ResultPanel::DrawIcon(wxDC& dc, const wxRect& box) const {
    const wxColour accent = Accent();
    const int r = box.width / 2;
    const wxPoint c(box.x + r, box.y + r);
    if (!Shown) {
        dc.SetPen(wxPen(accent, std::max(2, r / 5)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawCircle(c, r - r / 5);
        return;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(accent));
    if (*Shown == VerdictClass::Failing) {
        const wxPoint triangle[] = {
            {c.x, box.y}, {box.GetRight(), box.GetBottom()}, {box.x, box.GetBottom()}};
        dc.DrawPolygon(3, triangle);
    } else {
        dc.DrawCircle(c, r);
    }
    const wxPen sign(*wxWHITE, std::max(2, r / 4), wxPENSTYLE_SOLID);
    dc.SetPen(sign);
    dc.SetBrush(*wxWHITE_BRUSH);
    const int s = r / 2;
    switch (*Shown) {
    case VerdictClass::Good: {
        const wxPoint check[] = {
            {c.x - s, c.y}, {c.x - s / 3, c.y + s * 2 / 3}, {c.x + s, c.y - s / 2}};
        dc.DrawLines(3, check);
        return;
    }
    case VerdictClass::Fake:
        dc.DrawLine(c.x - s, c.y - s, c.x + s, c.y + s);
        dc.DrawLine(c.x - s, c.y + s, c.x + s, c.y - s);
        return;
    case VerdictClass::Stopped:
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(c.x - s * 3 / 4, c.y - s * 3 / 4, s * 3 / 2, s * 3 / 2);
        return;
    case VerdictClass::Failing:
    case VerdictClass::StoppedAnswering:
    case VerdictClass::Inconclusive:
        break;
    }
    dc.SetFont(
        GetFont().Bold().Scaled(static_cast<float>(r) / static_cast<float>(GetCharHeight())));
    dc.SetTextForeground(*wxWHITE);
    const wxString mark = *Shown == VerdictClass::Inconclusive ? "?" : "!";
    const wxSize extent = dc.GetTextExtent(mark);
    // The triangle's weight is low: its sign sits lower than a disc's.
    const int y = *Shown == VerdictClass::Failing ? c.y - extent.y / 2 + r / 5 : c.y - extent.y / 2;
    dc.DrawText(mark, c.x - extent.x / 2, y);
}
