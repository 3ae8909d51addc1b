// The main dialog's map applied to real controls in a resizable window.

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tests/ui/WxTestHelpers.h"
#include "ui/CSizeableDlg.h"
#include "ui/logic/DrevantaDlgIds.h"
#include "ui/logic/MainDlgLayout.h"

namespace {

// The main dialog's controls at their template places, laid out by the main dialog's map.
class TemplateDlg : public CSizeableDlg {
public:
    TemplateDlg() : CSizeableDlg(nullptr, wxID_ANY, "Layout", MainDlgLayoutMap()) {
        wxPanel* panel = ClientPanel();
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
                w = new wxCheckBox(panel, c.Id, c.Text, pos, size);
                break;
            case DlgControlKind::DropList:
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
            }
            if (c.Hidden)
                w->Hide();
        }
        InitLayout();
        minSizes.Take(WinMgr());
    }

    bool OnWinMgr(WinMgrNotify& request) override { return minSizes.Answer(request); }
    void OnLayoutResized() override { ++resizedLayouts; }

    wxRect Rect(int id) const { return ClientPanel()->FindWindow(id)->GetRect(); }

    MainDlgMinSizes minSizes;
    int resizedLayouts = 0;
};

class SizeableDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        dlg = new TemplateDlg;
        dlg->Show();
        ASSERT_TRUE(PumpUntil([this] { return dlg->IsShownOnScreen(); }));
        PumpEvents();
        templateClient = dlg->GetClientSize();
        for (const DlgControl& c : DrevantaDlgTemplate)
            initial[c.Id] = dlg->Rect(c.Id);
    }
    void TearDown() override {
        dlg->Destroy();
        PumpEvents();
    }

    bool ResizeClient(wxSize size) {
        dlg->SetClientSize(size);
        return PumpUntil([&] { return dlg->ClientPanel()->GetSize() == dlg->GetClientSize(); });
    }

    TemplateDlg* dlg = nullptr;
    wxSize templateClient;
    std::map<int, wxRect> initial;
};

TEST_F(SizeableDlgTest, WideningMovesButtonsAndStretchesFields) {
    const int extra = 200;
    ASSERT_TRUE(ResizeClient(templateClient + wxSize(extra, 0)));
    ASSERT_EQ(dlg->GetClientSize().x, templateClient.x + extra);
    EXPECT_GT(dlg->resizedLayouts, 0);
    for (int id : {IDC_DRIVE_COMBO, IDC_LOG_FILE_EDIT, IDC_LOG_EDIT, IDC_CURRENT_OPERATION,
                   IDC_LAST_ERROR, IDC_ERROR_COUNT, IDC_MAP})
        EXPECT_EQ(dlg->Rect(id).width, initial[id].width + extra) << id;
    for (int id : {IDC_START_BUTTON, IDC_STOP_BUTTON, IDC_REFRESH_BUTTON, IDC_BROWSE_BUTTON,
                   IDC_CLEAR_LOG_BUTTON}) {
        EXPECT_EQ(dlg->Rect(id).GetSize(), initial[id].GetSize()) << id;
        EXPECT_EQ(dlg->Rect(id).x, initial[id].x + extra) << id;
    }
    EXPECT_EQ(dlg->Rect(IDC_MAP_LABEL).width, 123);
}

TEST_F(SizeableDlgTest, HeighteningGoesToTheLogPane) {
    const int extra = 150;
    ASSERT_TRUE(ResizeClient(templateClient + wxSize(0, extra)));
    EXPECT_EQ(dlg->Rect(IDC_LOG_EDIT).height, initial[IDC_LOG_EDIT].height + extra);
    EXPECT_EQ(dlg->Rect(IDC_MAP).y, initial[IDC_MAP].y + extra);
    EXPECT_EQ(dlg->Rect(IDC_START_BUTTON), initial[IDC_START_BUTTON]);
}

TEST_F(SizeableDlgTest, WindowCannotShrinkBelowTheLayoutMinimum) {
    const LayoutSize minimum = dlg->WinMgr().RootSizes().minimum;
    EXPECT_EQ(dlg->GetMinClientSize(), wxSize(minimum.width, minimum.height));
    EXPECT_LT(minimum.width, templateClient.x);
    EXPECT_LT(minimum.height, templateClient.y);

    dlg->SetClientSize(wxSize(100, 100));
    PumpUntil([&] { return dlg->ClientPanel()->GetSize() == dlg->GetClientSize(); });
    EXPECT_EQ(dlg->GetClientSize(), wxSize(minimum.width, minimum.height));
    // Buttons stay whole; one in a row with a taller control takes the row's height.
    for (int id : {IDC_START_BUTTON, IDC_STOP_BUTTON, IDC_REFRESH_BUTTON, IDC_BROWSE_BUTTON,
                   IDC_CLEAR_LOG_BUTTON}) {
        EXPECT_EQ(dlg->Rect(id).width, initial[IDC_START_BUTTON].width) << id;
        EXPECT_GE(dlg->Rect(id).height, initial[IDC_START_BUTTON].height) << id;
    }
}

} // namespace
