#include "ui/CStaticLink.h"

#include <wx/cursor.h>
#include <wx/utils.h>

namespace {

// Web addresses go to the browser; files and folders to the program the desktop has for them.
bool OpenWithDesktop(const wxString& target) {
    if (target.Contains("://"))
        return wxLaunchDefaultBrowser(target);
    return wxLaunchDefaultApplication(target);
}

void SystemBeep() {
    wxBell();
}

CStaticLink::Opener& CurrentOpener() {
    static CStaticLink::Opener opener = OpenWithDesktop;
    return opener;
}

std::function<void()>& CurrentFailureSignal() {
    static std::function<void()> signal = SystemBeep;
    return signal;
}

} // namespace

const wxColour CStaticLink::UnvisitedColour(0, 0, 255);
const wxColour CStaticLink::VisitedColour(128, 0, 128);

CStaticLink::CStaticLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxGenericStaticText(parent, id, label, pos, size, style) {
    SetFont(GetFont().Underlined());
    SetForegroundColour(UnvisitedColour);
    SetCursor(wxCursor(wxCURSOR_HAND));
    Bind(wxEVT_LEFT_DOWN, &CStaticLink::OnLeftDown, this);
}

void CStaticLink::OnLeftDown(wxMouseEvent&) {
    Open();
}

void CStaticLink::Open() {
    if (MTarget.empty())
        MTarget = GetLabelText();
    if (MTarget.empty() || !CurrentOpener()(MTarget)) {
        CurrentFailureSignal()();
        return;
    }
    MVisited = true;
    SetForegroundColour(VisitedColour);
    Refresh();
}

CStaticLink::Opener CStaticLink::SetOpener(Opener opener) {
    Opener previous = CurrentOpener();
    CurrentOpener() = opener ? std::move(opener) : Opener(OpenWithDesktop);
    return previous;
}

std::function<void()> CStaticLink::SetFailureSignal(std::function<void()> signal) {
    std::function<void()> previous = CurrentFailureSignal();
    CurrentFailureSignal() = signal ? std::move(signal) : std::function<void()>(SystemBeep);
    return previous;
}
