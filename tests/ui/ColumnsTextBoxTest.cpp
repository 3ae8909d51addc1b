// The keys help box lines up the keys' texts in one column, whatever the keys' widths.
#include "ui/ColumnsTextBox.h"
#include "startup/KeysHelp.h"
#include "tests/ui/WxTestHelpers.h"

#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <set>
#include <string>

namespace {

TEST(ColumnsTextBox, KeyTextsStartInOneColumn) {
    const std::string help = ComposeKeysHelp("Undefined key \"/foo\".");
    int keyLines = 0;
    // Each key line starts with a newline, a tab and "/". The search resumes one past each match,
    // so every key line is counted once.
    for (size_t at = help.find("\n\t/"); at != std::string::npos; at = help.find("\n\t/", at + 1))
        ++keyLines;
    auto* box = new ColumnsTextBox(nullptr, "drevanta", help, BoxIcon::Warning);
    PumpEvents();
    std::set<int> textColumns;
    std::set<int> keyColumns;
    int keys = 0;
    // Each key and each description is its own static text. Collecting their x positions in sets
    // means that one value per set is one column.
    for (wxWindow* child : box->GetChildren()) {
        const auto* label = dynamic_cast<wxStaticText*>(child);
        if (label == nullptr)
            continue;
        const wxString text = label->GetLabelText();
        if (text.StartsWith("/")) {
            ++keys;
            keyColumns.insert(label->GetPosition().x);
        } else if (text.StartsWith("- ")) {
            textColumns.insert(label->GetPosition().x);
        }
        // No label may show a tab, because the box turns the help's tabs into columns.
        EXPECT_EQ(text.Find('\t'), wxNOT_FOUND) << text;
    }
    // More than six key lines are required so that a single column can't be a coincidence of two
    // or three labels.
    EXPECT_GT(keyLines, 6);
    EXPECT_EQ(keys, keyLines);
    EXPECT_EQ(keyColumns.size(), 1u);
    EXPECT_EQ(textColumns.size(), 1u);
    // The descriptions' column lies to the right of the keys' column.
    EXPECT_GT(*textColumns.begin(), *keyColumns.begin());
    box->Destroy();
    PumpEvents();
}

// Pixels, so that two icons of one size are told apart by what they show.
std::string PixelsOf(const wxBitmap& bitmap) {
    const wxImage image = bitmap.ConvertToImage();
    // wxImage data holds three bytes per pixel, RGB, row by row, so it is width × height × 3 bytes
    // and any alpha is ignored.
    return {reinterpret_cast<const char*>(image.GetData()),
            static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3};
}

// Help asked for is no warning; a key error is.
TEST(ColumnsTextBox, ShowsTheIconItIsGiven) {
    const std::string information =
        PixelsOf(wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX));
    const std::string warning =
        PixelsOf(wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX));
    // When the theme draws both icons alike, the pixels cannot show which icon the box chose, so
    // the test stops here.
    ASSERT_NE(information, warning) << "the theme draws both alike";
    const struct {
        BoxIcon Icon;
        // These are references to the two strings above, which outlive the loop.
        const std::string& Pixels;
    } cases[] = {{BoxIcon::Information, information}, {BoxIcon::Warning, warning}};
    for (const auto& c : cases) {
        auto* box = new ColumnsTextBox(nullptr, "drevanta", KeysHelpText(), c.Icon);
        int icons = 0;
        for (wxWindow* child : box->GetChildren())
            if (const auto* icon = dynamic_cast<wxStaticBitmap*>(child)) {
                ++icons;
                EXPECT_EQ(PixelsOf(icon->GetBitmap()), c.Pixels) << static_cast<int>(c.Icon);
            }
        // Exactly one bitmap child is expected, and it must match the given icon's pixels.
        EXPECT_EQ(icons, 1);
        box->Destroy();
        PumpEvents();
    }
}

} // namespace
