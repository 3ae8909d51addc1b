/*
 * Lays out a frame's controls with a CWinMgr over a panel that fills the client area. The manager
 * reads the controls' rectangles through the host methods here and moves them back through
 * MoveControls. InitLayout must run once, after the derived dialog has created its controls; until
 * then size and show events lay out nothing. Size requests go to the dialog first, then to the
 * control itself when it is a WinMgrControl.
 */
#include "ui/CSizeableDlg.h"

#include <wx/wupdlock.h>

CSizeableDlg::CSizeableDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                           std::vector<LayoutEntry> map, long style)
    : wxFrame(parent, id, title, wxDefaultPosition, wxDefaultSize, style), MMap(std::move(map)),
      MWinMgr(MMap.data(), *this), MPanel(new wxPanel(this, wxID_ANY)) {
    MPanel->Bind(wxEVT_SIZE, &CSizeableDlg::OnPanelSize, this);
    Bind(wxEVT_SHOW, &CSizeableDlg::OnShow, this);
}

void CSizeableDlg::InitLayout() {
    // The panel is made to fill the client size before its controls' rectangles are read as
    // templates.
    MPanel->SetSize(GetClientSize());
    MWinMgr.ReadControlRects();
    MWinMgr.TakeFitSizes();
    MInitialised = true;
    LayoutControls();
}

void CSizeableDlg::LayoutControls() {
    const wxSize client = MPanel->GetClientSize();
    MWinMgr.Layout({0, 0, client.GetWidth(), client.GetHeight()});
    UpdateMinSize();
}

void CSizeableDlg::OnPanelSize(wxSizeEvent& event) {
    // Skip lets the default size handling of the panel run as well.
    event.Skip();
    if (!MInitialised)
        return;
    LayoutControls();
    OnLayoutResized();
}

// Hidden controls take space only while the window is hidden, so showing it changes the layout.
void CSizeableDlg::OnShow(wxShowEvent& event) {
    event.Skip();
    if (MInitialised)
        LayoutControls();
}

// The window cannot become smaller than the layout needs; the frame's decorations and menu bar
// are added by the toolkit when it turns the client size into the window size.
void CSizeableDlg::UpdateMinSize() {
    const LayoutSize minimum = MWinMgr.RootSizes().Minimum;
    SetMinClientSize(wxSize(minimum.Width, minimum.Height));
}

bool CSizeableDlg::OnWinMgr(WinMgrNotify&) {
    return false;
}

wxWindow* CSizeableDlg::Control(int32_t controlId) const {
    wxWindow* w = MPanel->FindWindow(controlId);
    // FindWindow also matches the panel's own id; that result is treated as no control.
    return w != MPanel ? w : nullptr;
}

bool CSizeableDlg::ControlExists(int32_t controlId) const {
    return Control(controlId) != nullptr;
}

bool CSizeableDlg::ControlVisible(int32_t controlId) const {
    // This dereferences without a check, so the id must name an existing control.
    return Control(controlId)->IsShown();
}

bool CSizeableDlg::DialogVisible() const {
    return IsShown();
}

LayoutRect CSizeableDlg::ControlRect(int32_t controlId) const {
    const wxRect r = Control(controlId)->GetRect();
    // Width and height become a right and bottom edge: left 10 with width 30 gives right 40.
    return {r.GetLeft(), r.GetTop(), r.GetLeft() + r.GetWidth(), r.GetTop() + r.GetHeight()};
}

bool CSizeableDlg::RequestSizes(WinMgrNotify& request) {
    if (OnWinMgr(request))
        return true;
    // Only controls that derive from WinMgrControl are asked; any other control leaves the request
    // unanswered.
    auto* control = dynamic_cast<WinMgrControl*>(Control(request.ControlId));
    return control != nullptr && control->OnWinMgr(request);
}

void CSizeableDlg::MoveControls(std::span<const ControlMove> moves,
                                std::span<const LayoutRect> blanks) {
    // Redrawing of the panel is held until the locker goes out of scope, so all moves show at
    // once.
    wxWindowUpdateLocker batch(MPanel);
    for (const ControlMove& m : moves) {
        wxWindow* control = Control(m.ControlId);
        // With wxSIZE_ALLOW_MINUS_ONE, a -1 coordinate or size is applied as given rather than
        // keeping the current value.
        control->SetSize(m.Rect.Left, m.Rect.Top, m.Rect.Width(), m.Rect.Height(),
                         wxSIZE_ALLOW_MINUS_ONE);
        control->Refresh();
    }
    // The blank rectangles are areas the moves left empty; they are repainted so that no old
    // control image stays.
    for (const LayoutRect& r : blanks)
        MPanel->RefreshRect(wxRect(r.Left, r.Top, r.Width(), r.Height()));
}
