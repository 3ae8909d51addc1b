// The keys help box lines up the keys' texts in one column, whatever the keys' widths.
#include "ui/ColumnsTextBox.h"
#include "startup/KeysHelp.h"
#include "tests/ui/WxTestHelpers.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>

#include <set>
#include <string>

namespace {

TEST(ColumnsTextBox, KeyTextsStartInOneColumn) {
    const std::string help = ComposeKeysHelp("Undefined key \"/foo\".");
    int keyLines = 0;
    for (size_t at = help.find("\n\t/"); at != std::string::npos; at = help.find("\n\t/", at + 1))
        ++keyLines;
    auto* box = new ColumnsTextBox(nullptr, "drevanta", help);
    PumpEvents();
    std::set<int> textColumns;
    std::set<int> keyColumns;
    int keys = 0;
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
        EXPECT_EQ(text.Find('\t'), wxNOT_FOUND) << text;
    }
    EXPECT_GT(keyLines, 6);
    EXPECT_EQ(keys, keyLines);
    EXPECT_EQ(keyColumns.size(), 1u);
    EXPECT_EQ(textColumns.size(), 1u);
    EXPECT_GT(*textColumns.begin(), *keyColumns.begin());
    box->Destroy();
    PumpEvents();
}

} // namespace
