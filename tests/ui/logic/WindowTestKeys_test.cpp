// The keys a window's test names in its report.

#include "ui/logic/WindowTestKeys.h"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<std::string>;

TEST(WindowTestKeys, TheChosenDriveAndTestTakeThePlaceOfTheStartKeys) {
    struct Case {
        Keys Start;
        Keys Expected;
    } const cases[] = {
        {{}, {"/Drive:sdb", "/TestMode:Full"}},
        {{"/Mult", "/drive:sdc", "-TESTMODE:Read", "/Report:r.json"},
         {"/Drive:sdb", "/TestMode:Full", "/Mult", "/Report:r.json"}},
        // A value that only holds a key's name is no such key.
        {{"/Report:/tmp/drive:1", "/Drive"},
         {"/Drive:sdb", "/TestMode:Full", "/Report:/tmp/drive:1", "/Drive"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowTestKeys(c.Start, "sdb", "Full"), c.Expected);
}

} // namespace
