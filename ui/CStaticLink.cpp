/*
 * Draws a clickable link and, on a click, hands its target to a replaceable opener. The opener and
 * the failure signal are held in function-local statics shared by every link, so replacing one
 * affects all links. A failed open or an empty target sends the text from FailureMessage to the
 * failure signal.
 */
#include "ui/CStaticLink.h"

#include "lmlib/LmState.h"
#include "ui/MessageBox.h"
#include "ui/TextConversion.h"

#include <wx/cursor.h>
#include <wx/filefn.h>
#include <wx/utils.h>

namespace {

// Web addresses go to the browser; files and folders to the program the desktop has for them.
bool OpenWithDesktop(const wxString& target) {
    // Anything containing "://" is treated as a web address.
    if (target.Contains("://"))
        return wxLaunchDefaultBrowser(target);
    return wxLaunchDefaultApplication(target);
}

// This name is used only to search PATH when a failure is explained.
constexpr const char* DesktopOpener = "xdg-open";

void ShowFailure(wxWindow* link, const wxString& message) {
    // The message box takes the program file name as its title.
    ShowMessageBox(wxGetTopLevelParent(link), message, ToWx(LmLib::State()->ProgramFileName),
                   wxOK | wxICON_WARNING);
}

CStaticLink::Opener& CurrentOpener() {
    // Created on first use, so this holds the default until SetOpener replaces it.
    static CStaticLink::Opener opener = OpenWithDesktop;
    return opener;
}

CStaticLink::FailureSignal& CurrentFailureSignal() {
    static CStaticLink::FailureSignal signal = ShowFailure;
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
    // The label text is taken once and kept as the target for later clicks.
    if (MTarget.empty())
        MTarget = GetLabelText();
    // On failure the link keeps its colour and visited state.
    if (MTarget.empty() || !CurrentOpener()(MTarget)) {
        CurrentFailureSignal()(this, FailureMessage(MTarget));
        return;
    }
    MVisited = true;
    SetForegroundColour(VisitedColour);
    Refresh();
}

CStaticLink::Opener CStaticLink::SetOpener(Opener opener) {
    Opener previous = CurrentOpener();
    // A null opener restores the default; the previous one is returned so the caller can put it
    // back.
    CurrentOpener() = opener ? std::move(opener) : Opener(OpenWithDesktop);
    return previous;
}

CStaticLink::FailureSignal CStaticLink::SetFailureSignal(FailureSignal signal) {
    FailureSignal previous = CurrentFailureSignal();
    CurrentFailureSignal() = signal ? std::move(signal) : FailureSignal(ShowFailure);
    return previous;
}

wxString CStaticLink::FailureMessage(const wxString& target) {
    if (target.empty())
        return "This link names nothing to open.";
    wxPathList path;
    path.AddEnvList("PATH");
    // The missing-program text is used only for non-web targets when xdg-open is not found on
    // PATH.
    if (!target.Contains("://") && path.FindAbsoluteValidPath(DesktopOpener).empty())
        return "Could not open " + target + ".\n\nThe program " + DesktopOpener +
               ", which opens files with the desktop's programs, is not installed\n(Debian "
               "package xdg-utils). Open the file with a program of your choice.";
    return "Could not open " + target + ":\nthe desktop has no program to open it with.";
}
