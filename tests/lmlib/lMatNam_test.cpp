#include "lmlib/lMatNam.h"

#include "tests/lmlib/LibraryFixture.h"

namespace {

using LMatNam = LibraryTest;

TEST_F(LMatNam, MatchesWildcardsWithoutRegardToLetterCase) {
    const struct {
        const char* Pattern;
        const char* Name;
        bool Match;
    } cases[] = {
        {"*.txt", "A.B.TXT", true},
        {"*.*", "README", true}, // a name without extension gets a dot for "*.*"
        {"*.txt", "README", false},
        {"a?c", "ac", false},
        {"a?c", "abc", true},
        {"a*?", "a", true}, // "?" inside a run of stars matches nothing
        {"*", "anything at all", true},
        {"?", "ab", false},
        {"?", "a", true},
        {"*ab", "xaab", true}, // found by retrying the star one place further on
        {"*ab", "xaac", false},
        {"x.log", "X.LOG", true},
        {"x.log", "x.log1", false},
        {"x.log", "x.lo", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"[1]", "[1]", true},
        {"\xE4*", "\xC4x", false}, // only a-z and A-Z fold
        {"*z", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Pattern) + " / " + c.Name);
        EXPECT_EQ(c.Match, lMatNam(c.Pattern, c.Name));
    }
}

TEST_F(LMatNam, EmptyPatternOrNameIsAnInternalError) {
    EXPECT_EXIT(lMatNam("", "name"), testing::ExitedWithCode(3),
                "lMatNam: Zero pattern = \"\" or candidate = \"name\" size");
    EXPECT_EXIT(lMatNam("*", ""), testing::ExitedWithCode(3),
                "lMatNam: Zero pattern = \"\\*\" or candidate = \"\" size");
}

} // namespace
