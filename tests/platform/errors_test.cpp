#include <gtest/gtest.h>

#include "platform/errors.h"

namespace {

TEST(ErrorText, SystemTextThenCode) {
    struct Case {
        int Code;
        const char* Want;
    };
    for (const Case c : {
             Case{2, "No such file or directory(2.)"},
             Case{13, "Permission denied(13.)"},
             Case{16, "Device or resource busy(16.)"},
             Case{1234, "Unresolved error code 1234.(1234.)"},
         }) {
        EXPECT_EQ(platform::ErrorText(c.Code), c.Want);
    }
    EXPECT_EQ(platform::SystemMessage(1234), "");
}

TEST(LastError, IsTheThreadsErrorCode) {
    platform::SetLastError(5);
    EXPECT_EQ(platform::LastError(), 5);
}

} // namespace
