#pragma once
// A resizable dialog window whose controls move and stretch after a layout map. It is a frame
// (GTK dialogs carry no menu bar); derived dialogs create their controls on ClientPanel(), call
// InitLayout() once they exist, and answer size requests in OnWinMgr().

#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

#include "ui/logic/CWinMgr.h"
#include "ui/logic/LayoutEntry.h"
#include "ui/logic/WinMgrHost.h"

// A control that answers size requests itself, after the dialog has not.
class WinMgrControl {
public:
    virtual ~WinMgrControl() = default;
    virtual bool OnWinMgr(WinMgrNotify& request) = 0;
};

class CSizeableDlg : public wxFrame, private WinMgrHost {
public:
    CSizeableDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                 std::vector<LayoutEntry> map, long style = wxDEFAULT_FRAME_STYLE);

    // The client area; the dialog's controls are its children.
    wxPanel* ClientPanel() const { return MPanel; }
    CWinMgr& WinMgr() { return MWinMgr; }

protected:
    // The dialog initialisation: the controls' current rectangles become their template sizes and
    // the map is laid out once at the current client size.
    void InitLayout();
    // Lays out the map at the current client size and updates the window's minimum size.
    void LayoutControls();
    // The window's minimum size from the map; layouts and showing the window update it, and a
    // dialog whose answers to size requests change calls it.
    void UpdateMinSize();
    // Size request for one control; true when the sizes it cares about were filled.
    virtual bool OnWinMgr(WinMgrNotify& request);
    // Runs after every layout caused by a change of the window's size.
    virtual void OnLayoutResized() {}

private:
    void OnPanelSize(wxSizeEvent& event);
    void OnShow(wxShowEvent& event);
    wxWindow* Control(int32_t controlId) const;

    bool ControlExists(int32_t controlId) const override;
    bool ControlVisible(int32_t controlId) const override;
    bool DialogVisible() const override;
    LayoutRect ControlRect(int32_t controlId) const override;
    bool RequestSizes(WinMgrNotify& request) override;
    void MoveControls(std::span<const ControlMove> moves,
                      std::span<const LayoutRect> blanks) override;

    std::vector<LayoutEntry> MMap;
    CWinMgr MWinMgr;
    wxPanel* MPanel;
    bool MInitialised = false;
};
