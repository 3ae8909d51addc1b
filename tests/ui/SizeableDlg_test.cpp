// The main dialog's map applied to real controls in a resizable window.

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tests/ui/WxTestHelpers.h"
#include "ui/CSizeableDlg.h"
#include "ui/TemplateCheckBox.h"
#include "ui/logic/DrevantaDlgIds.h"
#include "ui/logic/MainDlgLayout.h"

namespace {

// The main dialog's controls at their template places, laid out by the main dialog's map.
class TemplateDlg : public CSizeableDlg {
public:
    // Every control of DrevantaDlgTemplate is built on the client panel, with its dialog-unit
    // place and size turned into pixels by the panel. The layout map is given to the base class
    // before any control exists.
    TemplateDlg() : CSizeableDlg(nullptr, wxID_ANY, "Layout", MainDlgLayoutMap()) {
        wxPanel* panel = ClientPanel();
        // The client area is first set to the template's own width and height, so the rectangles
        // that SetUp records are the template layout before any resize.
        SetClientSize(panel->ConvertDialogToPixels(wxSize(DrevantaDlgWidth, DrevantaDlgHeight)));
        for (const DlgControl& c : DrevantaDlgTemplate) {
            const wxPoint pos = panel->ConvertDialogToPixels(wxPoint(c.X, c.Y));
            wxSize size = panel->ConvertDialogToPixels(wxSize(c.Width, c.Height));
            wxWindow* w = nullptr;
            switch (c.Kind) {
            case DlgControlKind::Button:
                w = new wxButton(panel, c.Id, c.Text, pos, size);
                break;
            case DlgControlKind::CheckBox:
                w = NewTemplateCheckBox(panel, c.Id, c.Text, pos, size);
                break;
            case DlgControlKind::DropList:
                // A drop list keeps the template width, but its height is left to the choice
                // control itself.
                w = new wxChoice(panel, c.Id, pos, wxSize(size.x, wxDefaultCoord));
                break;
            case DlgControlKind::Edit:
                w = new wxTextCtrl(panel, c.Id, c.Text, pos, size);
                break;
            case DlgControlKind::LogPane:
                w = new wxTextCtrl(panel, c.Id, c.Text, pos, size,
                                   wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
                break;
            case DlgControlKind::Label:
                w = new wxStaticText(panel, c.Id, c.Text, pos, size, wxST_NO_AUTORESIZE);
                break;
            case DlgControlKind::Field:
                w = new wxStaticText(panel, c.Id, c.Text, pos, size,
                                     wxST_NO_AUTORESIZE | wxBORDER_SUNKEN);
                break;
            // The three custom kinds are plain windows here, with only an id, a place and a size,
            // which is all the layout map works with.
            case DlgControlKind::ResultPanel:
            case DlgControlKind::SpeedGraph:
            case DlgControlKind::StationRows:
                w = new wxWindow(panel, c.Id, pos, size);
                break;
            }
            // Hidden controls are still created, so every template id can be found by FindWindow
            // and Rect.
            if (c.Hidden)
                w->Hide();
        }
        // The layout is started only after every control exists, and MinSizes takes the layout
        // manager only after that.
        InitLayout();
        MinSizes.Take(WinMgr());
    }

    // The layout manager's minimum-size requests are answered by MinSizes.
    bool OnWinMgr(WinMgrNotify& request) override { return MinSizes.Answer(request); }
    // Counts layout passes, so a test can tell that a resize reached the layout.
    void OnLayoutResized() override { ++ResizedLayouts; }

    // Controls are children of the client panel, so this rectangle is in client-panel coordinates.
    wxRect Rect(int id) const { return ClientPanel()->FindWindow(id)->GetRect(); }

    MainDlgMinSizes MinSizes;
    int ResizedLayouts = 0;
};

class SizeableDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialog is made with new and ended in TearDown by Destroy, followed by a pump of
        // events.
        Dlg = new TemplateDlg;
        Dlg->Show();
        // Rectangles are recorded only once the window is on screen and pending events have run,
        // so Initial holds the laid-out places.
        ASSERT_TRUE(PumpUntil([this] { return Dlg->IsShownOnScreen(); }));
        PumpEvents();
        TemplateClient = Dlg->GetClientSize();
        for (const DlgControl& c : DrevantaDlgTemplate)
            Initial[c.Id] = Dlg->Rect(c.Id);
    }
    void TearDown() override {
        Dlg->Destroy();
        PumpEvents();
    }

    // Returns whether the client panel caught up with the new client size before PumpUntil gave
    // up.
    bool ResizeClient(wxSize size) {
        Dlg->SetClientSize(size);
        return PumpUntil([&] { return Dlg->ClientPanel()->GetSize() == Dlg->GetClientSize(); });
    }

    TemplateDlg* Dlg = nullptr;
    wxSize TemplateClient;
    std::map<int, wxRect> Initial;
};

TEST_F(SizeableDlgTest, WideningMovesButtonsAndStretchesFields) {
    const int extra = 200;
    ASSERT_TRUE(ResizeClient(TemplateClient + wxSize(extra, 0)));
    ASSERT_EQ(Dlg->GetClientSize().x, TemplateClient.x + extra);
    EXPECT_GT(Dlg->ResizedLayouts, 0);
    for (int id : {IDC_DRIVE_COMBO, IDC_LOG_FILE_EDIT, IDC_LOG_EDIT, IDC_CURRENT_OPERATION,
                   IDC_LAST_ERROR, IDC_ERROR_COUNT, IDC_MAP})
        EXPECT_EQ(Dlg->Rect(id).width, Initial[id].width + extra) << id;
    // With 200 more pixels, each button keeps its size and moves right by exactly 200, while each
    // listed field above widens by 200.
    for (int id : {IDC_START_BUTTON, IDC_STOP_BUTTON, IDC_REFRESH_BUTTON, IDC_BROWSE_BUTTON,
                   IDC_CLEAR_LOG_BUTTON}) {
        EXPECT_EQ(Dlg->Rect(id).GetSize(), Initial[id].GetSize()) << id;
        EXPECT_EQ(Dlg->Rect(id).x, Initial[id].x + extra) << id;
    }
    // The map label keeps a width of 123 pixels whatever the window's width.
    EXPECT_EQ(Dlg->Rect(IDC_MAP_LABEL).width, 123);
}

TEST_F(SizeableDlgTest, HeighteningGoesToTheLogPane) {
    const int extra = 150;
    ASSERT_TRUE(ResizeClient(TemplateClient + wxSize(0, extra)));
    // All 150 extra pixels go to the log pane. The map below it moves down by 150, and the start
    // button stays where it was.
    EXPECT_EQ(Dlg->Rect(IDC_LOG_EDIT).height, Initial[IDC_LOG_EDIT].height + extra);
    EXPECT_EQ(Dlg->Rect(IDC_MAP).y, Initial[IDC_MAP].y + extra);
    EXPECT_EQ(Dlg->Rect(IDC_START_BUTTON), Initial[IDC_START_BUTTON]);
}

TEST_F(SizeableDlgTest, WindowCannotShrinkBelowTheLayoutMinimum) {
    const LayoutSize minimum = Dlg->WinMgr().RootSizes().Minimum;
    EXPECT_EQ(Dlg->GetMinClientSize(), wxSize(minimum.Width, minimum.Height));
    EXPECT_LT(minimum.Width, TemplateClient.x);
    EXPECT_LT(minimum.Height, TemplateClient.y);

    // A 100×100 request is below the minimum, so the client size should be clamped to the root
    // layout minimum.
    Dlg->SetClientSize(wxSize(100, 100));
    PumpUntil([&] { return Dlg->ClientPanel()->GetSize() == Dlg->GetClientSize(); });
    EXPECT_EQ(Dlg->GetClientSize(), wxSize(minimum.Width, minimum.Height));
    // Buttons stay whole; one in a row with a taller control takes the row's height.
    for (int id : {IDC_START_BUTTON, IDC_STOP_BUTTON, IDC_REFRESH_BUTTON, IDC_BROWSE_BUTTON,
                   IDC_CLEAR_LOG_BUTTON}) {
        // Every button is held to the start button's template width and at least its template
        // height.
        EXPECT_EQ(Dlg->Rect(id).width, Initial[IDC_START_BUTTON].width) << id;
        EXPECT_GE(Dlg->Rect(id).height, Initial[IDC_START_BUTTON].height) << id;
    }
}

} // namespace
