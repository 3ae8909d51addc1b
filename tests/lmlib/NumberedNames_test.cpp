/*
 * Checks NextNumberedExt and NextNumberedName, which count a file name up using digits 0-9 and
 * then letters, and return false when the counter cannot grow. Each table case applies one step to
 * a starting name and compares both the result and the changed name.
 */
#include "lmlib/NumberedNames.h"

#include "tests/lmlib/LibraryFixture.h"

namespace {

using NumberedNames = LibraryTest;

// The extension is a three-character counter. A name with no extension starts at ".001", "ZZZ"
// wraps to "000" with false, and a dot inside a directory part is not taken as an extension.
TEST_F(NumberedNames, NextNumberedExtCounts) {
    const struct {
        const char* Before;
        const char* After;
        bool Result;
    } cases[] = {
        {"name", "name.001", true},     {"name.009", "name.00A", true},
        {"name.00Y", "name.00Z", true}, {"name.00Z", "name.010", true},
        {"name.0zz", "name.100", true}, {"a.txt", "a.txu", true},
        {"a.t-", "a.t1", true},         {"name.ZZZ", "name.000", false},
        {"name.", "name.", false},      {"/d.x/f", "/d.x/f.001", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Before);
        lString name = c.Before;
        EXPECT_EQ(c.Result, NextNumberedExt(name));
        EXPECT_STREQ(c.After, name.CStr());
    }
}

// The counter follows the last "_" and grows from one to three characters: "Z" becomes "10", "ZZ"
// becomes "100", and "ZZZ" stays unchanged with false. A name with no short counter gets "_0"
// before its extension.
TEST_F(NumberedNames, NextNumberedNameCounts) {
    const struct {
        const char* Before;
        const char* After;
        bool Result;
    } cases[] = {
        {"/Logs/test.log", "/Logs/test_0.log", true},
        {"/Logs/test_0.log", "/Logs/test_1.log", true},
        {"/Logs/test_9.log", "/Logs/test_A.log", true},
        {"/Logs/test_Z.log", "/Logs/test_10.log", true},
        {"/Logs/test_1Z.log", "/Logs/test_20.log", true},
        {"/Logs/test_19.log", "/Logs/test_1A.log", true},
        {"/Logs/test_ZZ.log", "/Logs/test_100.log", true},
        {"/Logs/test_ZZZ.log", "/Logs/test_ZZZ.log", false},
        {"test_a", "test_b", true},
        {"test_z", "test_10", true},
        {"my_file.txt", "my_file_0.txt", true}, // more than three characters after "_"
        {"run_", "run_0", true},
        {"x_-", "x_0", true},
        {"noext", "noext_0", true},
        {"dot.", "dot_0.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Before);
        lString name = c.Before;
        EXPECT_EQ(c.Result, NextNumberedName(name));
        EXPECT_STREQ(c.After, name.CStr());
    }
}

TEST_F(NumberedNames, NextNumberedNameRunsThroughEveryName) {
    lString name = "/Logs/test.log";
    unsigned count = 0;
    // Counts steps until false: 36 + 1260 + 45360 = 46656, which is 36 cubed.
    while (NextNumberedName(name))
        ++count;
    EXPECT_STREQ("/Logs/test_ZZZ.log", name.CStr());
    EXPECT_EQ(36u * 36u * 36u,
              count); // 36 one-, 35 x 36 two- and 35 x 36 x 36 three-character counters
}

} // namespace
