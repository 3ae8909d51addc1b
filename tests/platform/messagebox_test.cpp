/*
 * Checks that ShowMessageBox hands its arguments to an installed handler and, once the handler is
 * removed, writes caption and text on separate lines to standard error. SetMessageBoxHandler
 * returns the previous handler.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/messagebox.h"

namespace {

std::string Seen;

// Record folds every argument into Seen, the icon as its integer value, so that a single
// comparison checks them all.
void Record(void* owner, const char* caption, const char* text, platform::MessageIcon icon) {
    Seen = std::string(caption) + "|" + text + "|" + std::to_string(static_cast<int>(icon)) +
           (owner != nullptr ? "|owned" : "");
}

TEST(MessageBox, InstalledHandlerReplacesStandardError) {
    int owner = 0;
    EXPECT_EQ(platform::SetMessageBoxHandler(Record), nullptr);
    platform::ShowMessageBox(&owner, "Cap", "Body", platform::MessageIcon::Error);
    EXPECT_EQ(Seen, "Cap|Body|2|owned");
    EXPECT_EQ(platform::SetMessageBoxHandler(nullptr), Record);

    testing::internal::CaptureStderr();
    platform::ShowMessageBox(nullptr, "Cap", "Body", platform::MessageIcon::Warning);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cap\nBody\n");
}

} // namespace
