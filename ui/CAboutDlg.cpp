/*
 * Builds the About box in its constructor: an icon, a column of text and links, and a picture, all
 * laid out with box sizers. The version and build-date labels start empty. OnInitDialog fills
 * them, sets the caption and refits the dialog, so it must run after the sizer is set. The
 * log-folder link shows the folder of the given log file name, or of the program's default log.
 */
#include "ui/CAboutDlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "lmlib/FileNames.h"
#include "lmlib/LmState.h"
#include "startup/ProgramVersion.h"
#include "ui/AboutPicture.h"
#include "ui/CStaticLink.h"
#include "ui/TextConversion.h"
#include "ui/logic/DocumentationPath.h"
#include "ui/logic/ProgramFilesBase.h"

namespace {

constexpr const char* CaptionPrefix = "About ";
constexpr const char* NameSuffix = " V";
constexpr const char* ProgramNotice =
    "Tests USB flash drives and memory cards: writes every block, reads it back and compares.";
constexpr const char* DocumentationLead = "Usage, keys and simulated drives:";
constexpr const char* LibraryNotice =
    "Built on LmLib, its own runtime library of buffers, strings, files, log and settings.";
constexpr const char* LogFolderLead = "Log files:";
constexpr const char* DefaultLogExtension = ".Log";
constexpr const char* MissingDocumentation = "README.md (not installed)";

// Size of the picture in dialog units.
constexpr int PictureWidth = 120;
constexpr int PictureHeight = 90;
// Gap is in pixels and is used for sizer borders and spacers; half of it separates a lead text
// from its link.
constexpr int Gap = 10;

// The folder that holds the log file, or would hold the default one.
lString LogFolder(const lString& logFileName) {
    // An empty name stands for the default log, the program files base plus ".Log". If FExpand
    // reports an error, the unexpanded name is used, so a folder is still shown.
    const lString name =
        logFileName.Length() != 0 ? logFileName : ProgramFilesBase() + DefaultLogExtension;
    lString error;
    const lString full = FExpand(name, &error);
    return FileDir(error.Length() == 0 ? full : name);
}

wxIcon ProgramIcon(wxWindow* parent) {
    // Reuses the parent's icon when the parent is a top-level window with a valid icon; any other
    // parent, or none, gets the stock hard-disk icon.
    auto* frame = dynamic_cast<wxTopLevelWindow*>(parent);
    if (frame != nullptr && frame->GetIcon().IsOk())
        return frame->GetIcon();
    return wxArtProvider::GetIcon(wxART_HARDDISK, wxART_MESSAGE_BOX);
}

} // namespace

lString CAboutDlg::BuildDateText() {
    return lString("(") + __DATE__ + ")";
}

CAboutDlg::CAboutDlg(wxWindow* parent, const lString& captionSuffix, const lString& logFileName)
    : wxDialog(parent, wxID_ANY, wxString()) {
    const lString documentation = DocumentationPath();

    auto* text = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxBoxSizer(wxHORIZONTAL);
    title->Add(new wxStaticText(this, wxID_ANY, ToWx(LmLib::State()->ProgramName + NameSuffix)));
    title->Add(new wxStaticText(this, VersionId, wxString()));
    title->AddSpacer(Gap);
    title->Add(new wxStaticText(this, BuildDateId, wxString()));
    text->Add(title);
    text->AddSpacer(Gap);
    text->Add(new wxStaticText(this, wxID_ANY, ProgramNotice));
    auto* docs = new wxBoxSizer(wxHORIZONTAL);
    docs->Add(new wxStaticText(this, wxID_ANY, DocumentationLead));
    docs->AddSpacer(Gap / 2);
    docs->Add(new CStaticLink(this, DocumentationLinkId,
                              documentation.Length() != 0
                                  ? wxControl::EscapeMnemonics(ToWx(documentation))
                                  : wxString(MissingDocumentation)));
    text->Add(docs);
    text->AddSpacer(Gap);
    text->Add(new wxStaticText(this, wxID_ANY, LibraryNotice));
    text->AddSpacer(2 * Gap);
    auto* logs = new wxBoxSizer(wxHORIZONTAL);
    logs->Add(new wxStaticText(this, wxID_ANY, LogFolderLead));
    logs->AddSpacer(Gap / 2);
    logs->Add(new CStaticLink(this, LogFolderLinkId,
                              wxControl::EscapeMnemonics(ToWx(LogFolder(logFileName)))));
    text->Add(logs);
    // Pushes OK to the bottom of the column when the picture makes the row taller than the text.
    text->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    text->Add(ok, 0, wxTOP, Gap);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(new wxStaticBitmap(this, wxID_ANY, ProgramIcon(parent)), 0, wxALL, Gap);
    body->Add(text, 1, wxEXPAND | wxTOP | wxBOTTOM, Gap);
    // The picture's size is converted from dialog units to pixels, so it scales with the dialog
    // font.
    body->Add(new wxStaticBitmap(
                  this, wxID_ANY,
                  AboutPicture(ConvertDialogToPixels(wxSize(PictureWidth, PictureHeight)))),
              0, wxALL, Gap);
    SetSizerAndFit(body);
    // Its Fit must run before CentreOnParent, which centres the box using its final size.
    OnInitDialog(captionSuffix);
    CentreOnParent();
}

void CAboutDlg::OnInitDialog(const lString& captionSuffix) {
    FindWindow(VersionId)->SetLabel(ToWx(ProgramVersionText()));
    FindWindow(BuildDateId)->SetLabel(ToWx(BuildDateText()));
    SetTitle(ToWx(CaptionPrefix + LmLib::State()->ProgramName + " v" + ProgramVersionText() +
                  captionSuffix));
    Layout();
    Fit();
}
