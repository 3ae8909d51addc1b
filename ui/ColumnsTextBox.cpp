/*
 * Builds a modal box from help text that SplitHelpColumns breaks into lines, each with an optional
 * key. Consecutive keyed lines share one two-column grid, and every other line is a label of its
 * own. The lines sit to the right of an information or warning icon, with an OK button below them.
 */
#include "ui/ColumnsTextBox.h"

#include "ui/TextConversion.h"
#include "ui/logic/HelpColumns.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

constexpr int Gap = 10;
constexpr int ColumnGap = 16;

} // namespace

ColumnsTextBox::ColumnsTextBox(wxWindow* owner, const wxString& caption, const std::string& text,
                               BoxIcon icon)
    : wxDialog(owner, wxID_ANY, caption) {
    auto* lines = new wxBoxSizer(wxVERTICAL);
    wxFlexGridSizer* keys = nullptr;
    // An unkeyed line clears the grid pointer, so the next keyed line opens a fresh grid indented
    // by ColumnGap.
    for (const HelpLine& line : SplitHelpColumns(text)) {
        const auto label = [this](const std::string& part) {
            // EscapeMnemonics makes an "&" in the help text show as itself instead of marking an
            // accelerator.
            return new wxStaticText(
                this, wxID_ANY, wxControl::EscapeMnemonics(ToWxDisplay(std::string_view(part))));
        };
        if (line.Key.empty()) {
            keys = nullptr;
            // A blank line gets a single space so its label still takes up a line's height as a
            // gap.
            lines->Add(label(line.Text.empty() ? std::string(" ") : line.Text));
            continue;
        }
        // Consecutive keys share one grid, so their texts start in one column.
        if (keys == nullptr) {
            keys = new wxFlexGridSizer(2, 0, ColumnGap);
            lines->Add(keys, 0, wxLEFT, ColumnGap);
        }
        keys->Add(label(line.Key));
        keys->Add(label(line.Text));
    }
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(
        new wxStaticBitmap(this, wxID_ANY,
                           wxArtProvider::GetBitmap(icon == BoxIcon::Information ? wxART_INFORMATION
                                                                                 : wxART_WARNING,
                                                    wxART_MESSAGE_BOX)),
        0, wxALL, Gap);
    body->Add(lines, 1, wxTOP | wxRIGHT | wxBOTTOM, Gap);
    auto* whole = new wxBoxSizer(wxVERTICAL);
    whole->Add(body, 1, wxEXPAND);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    whole->Add(ok, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, Gap);
    // The dialog is sized to fit its sizers before it is centred, so the centring uses the final
    // size.
    SetSizerAndFit(whole);
    CentreOnScreen();
}
