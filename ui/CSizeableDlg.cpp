#include "ui/CSizeableDlg.h"

#include <wx/wupdlock.h>

CSizeableDlg::CSizeableDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                           std::vector<LayoutEntry> map, long style)
    : wxFrame(parent, id, title, wxDefaultPosition, wxDefaultSize, style), m_map(std::move(map)),
      m_winMgr(m_map.data(), *this), m_panel(new wxPanel(this, wxID_ANY)) {
    m_panel->Bind(wxEVT_SIZE, &CSizeableDlg::OnPanelSize, this);
    Bind(wxEVT_SHOW, &CSizeableDlg::OnShow, this);
}

void CSizeableDlg::InitLayout() {
    m_panel->SetSize(GetClientSize());
    m_winMgr.ReadControlRects();
    m_winMgr.TakeFitSizes();
    m_initialised = true;
    LayoutControls();
}

void CSizeableDlg::LayoutControls() {
    const wxSize client = m_panel->GetClientSize();
    m_winMgr.Layout({0, 0, client.GetWidth(), client.GetHeight()});
    UpdateMinSize();
}

void CSizeableDlg::OnPanelSize(wxSizeEvent& event) {
    event.Skip();
    if (!m_initialised)
        return;
    LayoutControls();
    OnLayoutResized();
}

// Hidden controls take space only while the window is hidden, so showing it changes the layout.
void CSizeableDlg::OnShow(wxShowEvent& event) {
    event.Skip();
    if (m_initialised)
        LayoutControls();
}

// The window cannot become smaller than the layout needs; the frame's decorations and menu bar
// are added by the toolkit when it turns the client size into the window size.
void CSizeableDlg::UpdateMinSize() {
    const LayoutSize minimum = m_winMgr.RootSizes().minimum;
    SetMinClientSize(wxSize(minimum.width, minimum.height));
}

bool CSizeableDlg::OnWinMgr(WinMgrNotify&) {
    return false;
}

wxWindow* CSizeableDlg::Control(int32_t controlId) const {
    wxWindow* w = m_panel->FindWindow(controlId);
    return w != m_panel ? w : nullptr;
}

bool CSizeableDlg::ControlExists(int32_t controlId) const {
    return Control(controlId) != nullptr;
}

bool CSizeableDlg::ControlVisible(int32_t controlId) const {
    return Control(controlId)->IsShown();
}

bool CSizeableDlg::DialogVisible() const {
    return IsShown();
}

LayoutRect CSizeableDlg::ControlRect(int32_t controlId) const {
    const wxRect r = Control(controlId)->GetRect();
    return {r.GetLeft(), r.GetTop(), r.GetLeft() + r.GetWidth(), r.GetTop() + r.GetHeight()};
}

bool CSizeableDlg::RequestSizes(WinMgrNotify& request) {
    if (OnWinMgr(request))
        return true;
    auto* control = dynamic_cast<WinMgrControl*>(Control(request.controlId));
    return control != nullptr && control->OnWinMgr(request);
}

void CSizeableDlg::MoveControls(std::span<const ControlMove> moves,
                                std::span<const LayoutRect> blanks) {
    wxWindowUpdateLocker batch(m_panel);
    for (const ControlMove& m : moves) {
        wxWindow* control = Control(m.controlId);
        control->SetSize(m.rect.left, m.rect.top, m.rect.Width(), m.rect.Height(),
                         wxSIZE_ALLOW_MINUS_ONE);
        control->Refresh();
    }
    for (const LayoutRect& r : blanks)
        m_panel->RefreshRect(wxRect(r.left, r.top, r.Width(), r.Height()));
}
