// The version in the window caption and the About box reads as the project's version.
#include "startup/ProgramVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramVersion, MajorAndMinorAsWritten) {
    const struct {
        const char* Version;
        const char* Shown;
    } cases[] = {
        {"0.1.0", "0.1"}, {"1.14.0", "1.14"}, {"1.5.2", "1.5"},
        {"2", "2.0"},     {"", "0.0"},        {"x.1", "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(VersionText(c.Version).CStr(), c.Shown) << c.Version;
    EXPECT_STREQ(ProgramVersionText().CStr(), VersionText(DREVANTA_VERSION).CStr());
}

} // namespace
