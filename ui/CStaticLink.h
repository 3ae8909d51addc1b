#pragma once
// A text static that shows itself as a link (underlined, link colour, hand cursor) and opens its
// target with the desktop's default program when clicked: blue until the first successful open,
// purple afterwards; a message saying why when the target cannot be opened.

#include <wx/generic/stattextg.h>

#include <functional>

class CStaticLink : public wxGenericStaticText {
public:
    // Opens a target; false when it could not be opened.
    using Opener = std::function<bool(const wxString& target)>;
    // Tells the user that a link could not be opened, and why.
    using FailureSignal = std::function<void(wxWindow* link, const wxString& message)>;

    static const wxColour UnvisitedColour;
    static const wxColour VisitedColour;

    CStaticLink(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0);

    // An empty target (the default) becomes the link's own text at the first click.
    void SetLinkTarget(const wxString& target) { MTarget = target; }
    const wxString& LinkTarget() const { return MTarget; }
    bool Visited() const { return MVisited; }

    // What a click does.
    void Open();

    // Replace how targets are opened and how a failure is told, for every link; null restores
    // the desktop's default program and the message box. Returns the previous one.
    static Opener SetOpener(Opener opener);
    static FailureSignal SetFailureSignal(FailureSignal signal);

    // Why target could not be opened: no target, no xdg-open to open it with, or no program of
    // the desktop for it.
    static wxString FailureMessage(const wxString& target);

private:
    void OnLeftDown(wxMouseEvent& event);

    wxString MTarget;
    bool MVisited = false;
};
