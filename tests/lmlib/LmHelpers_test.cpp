/*
 * Tests the library's text helpers. It covers number formatting, StrToNum parsing, date, time and
 * elapsed-time texts, trimming and case changes, tab and control-character expansion, and
 * MeaningfulLine, which reduces a settings line to its content in place. The tick tests replace
 * the state's tick source with a counter they set themselves. They reset the wrap count and the
 * last reading in SetUp, and restore the real source and restart the ticks in TearDown, so later
 * tests see the real clock again.
 */
#include "LibraryFixture.h"
#include "lmlib/LmHelpers.h"

namespace {

class HelpersTest : public LibraryTest {};

// Sets only the date fields; the time fields keep the defaults of lTime.
lTime Date(std::uint32_t day, std::uint32_t month, std::uint32_t year) {
    lTime t;
    t.Day = day;
    t.Month = month;
    t.Year = year;
    return t;
}

lTime Clock(std::uint32_t hour, std::uint32_t minute, std::uint32_t second, std::uint32_t ms) {
    lTime t;
    t.Hour = hour;
    t.Minute = minute;
    t.Second = second;
    t.Millisecond = ms;
    return t;
}

TEST_F(HelpersTest, Numbers) {
    struct Case {
        lString Got;
        const char* Want;
    };
    for (const Case& c : {
             Case{DecStr(0), "0"},
             Case{DecStr(5, 2), "05"},
             Case{DecStr(123, 2), "123"},
             Case{DecStr(7, 5), "00007"},
             Case{DecStr(4294967295u), "4294967295"},
             Case{SDecStr(-2147483647 - 1), "-2147483648"},
             Case{SDecStr(-5), "-5"},
             Case{SDecStr(42), "42"},
             Case{HexStr8(0x1A2B), "00001A2B"},
             Case{HexStr8(0xFFFFFFFFu), "FFFFFFFF"},
         }) {
        EXPECT_STREQ(c.Got.CStr(), c.Want);
    }
}

TEST_F(HelpersTest, StrToNum) {
    struct Case {
        const char* Text;
        bool Ok;
        std::uint32_t Value;
    };
    for (const Case c : {
             // A trailing 'h' or a leading "0x" means hex, but not both at once. A trailing dot
             // means decimal, and plain letters without a hex marker are refused. A negative value
             // wraps into the unsigned range (-12 gives 4294967284), and the range runs from
             // -2147483648 to 4294967295. An empty text and a lone '-' succeed with 0.
             Case{"", true, 0},
             Case{"0", true, 0},
             Case{"1Fh", true, 31},
             Case{"1FH", true, 31},
             Case{"0x1f", true, 31},
             Case{"0X1F", true, 31},
             Case{"12.", true, 12},
             Case{"4294967295", true, 4294967295u},
             Case{"-12", true, 0u - 12u},
             Case{"-", true, 0},
             Case{"-2147483647", true, 0u - 2147483647u},
             Case{"0x1Fh", false, 0},
             Case{"4294967296", false, 0},
             Case{"-2147483649", false, 0},
             Case{"12a", false, 0},
             Case{"1 2", false, 0},
             Case{"ffh", true, 255},
             Case{"ff", false, 0},
         }) {
        // The value starts at 99, and is checked only when parsing succeeds.
        std::uint32_t value = 99;
        EXPECT_EQ(StrToNum(c.Text, value), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(value, c.Value) << c.Text;
        }
    }
}

TEST_F(HelpersTest, StrToNumKeepsWhatWasComputedOnFailure) {
    std::uint32_t value = 0;
    EXPECT_FALSE(StrToNum("12a", value));
    // A failed parse still leaves the digits read before the bad character: "12a" leaves 12.
    EXPECT_EQ(value, 12u);
}

TEST_F(HelpersTest, Dates) {
    struct Case {
        lTime Time;
        char Pad;
        const char* Want;
    };
    for (const Case& c : {
             Case{Date(5, 6, 2009), 0, "5-Jun-09"},
             Case{Date(5, 6, 2009), '0', "05-Jun-09"},
             Case{Date(5, 6, 2009), ' ', " 5-Jun-09"},
             Case{Date(15, 6, 2009), 0, "15-Jun-09"},
             Case{Date(15, 6, 2009), '0', "15-Jun-09"},
             Case{Date(1, 0, 2000), 0, "1-\?\?\?-00"},
             Case{Date(31, 13, 2107), 0, "31-\?\?\?-07"},
             Case{Date(1, 12, 1999), 0, "1-Dec-99"},
         }) {
        EXPECT_STREQ(DateStr(c.Time, c.Pad).CStr(), c.Want);
    }
}

TEST_F(HelpersTest, Times) {
    struct Case {
        lTime Time;
        std::uint32_t Digits;
        const char* Want;
    };
    for (const Case& c : {
             // Milliseconds are cut, not rounded: 987 with one digit gives ".9". Asking for 4
             // digits leaves only the dot, and NoMilliseconds drops the fraction entirely.
             Case{Clock(1, 2, 3, 987), 0, "01:02:03"},
             Case{Clock(1, 2, 3, 987), 1, "01:02:03.9"},
             Case{Clock(1, 2, 3, 987), 2, "01:02:03.98"},
             Case{Clock(23, 59, 59, 7), 3, "23:59:59.007"},
             Case{Clock(23, 59, 59, 7), 2, "23:59:59.00"},
             Case{Clock(0, 0, 0, 5), 4, "00:00:00."},
             Case{Clock(0, 0, 0, lTime::NoMilliseconds), 3, "00:00:00"},
         }) {
        EXPECT_STREQ(TimeStr(c.Time, c.Digits).CStr(), c.Want);
    }
}

TEST_F(HelpersTest, Elapsed) {
    struct Case {
        std::uint32_t Hundredths;
        const char* Want;
    };
    for (const Case c : {
             // 20 × 6000 + 3456 = 123456 hundredths: 20 minutes and 34.56 seconds. Hours grow past
             // two digits, so 36,000,000 hundredths give "100:00:00.00".
             Case{0, "00:00:00.00"},
             Case{20 * 6000 + 3456, "00:20:34.56"},
             Case{100u * 360000u, "100:00:00.00"},
             Case{360000 + 59 * 6000 + 5999, "01:59:59.99"},
         }) {
        EXPECT_STREQ(ElapsedStr(c.Hundredths).CStr(), c.Want);
    }
}

TEST_F(HelpersTest, NowTextsHaveTheirFixedForms) {
    // Only the shape is checked, since the current date and time change between runs.
    EXPECT_THAT(NowDateStr('0').CStr(),
                ::testing::MatchesRegex("[0-9][0-9]-[A-S][a-y][a-z]-[0-9][0-9]"));
    EXPECT_THAT(NowTimeStr(2).CStr(),
                ::testing::MatchesRegex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\\.[0-9][0-9]"));
}

TEST_F(HelpersTest, TextTidying) {
    // withNul is " a" followed by a NUL byte, which Trim must drop along with the space.
    lString withNul(" a");
    withNul += char{0};
    struct Case {
        lString Got;
        const char* Want;
    };
    for (const Case& c : {
             // Case changes touch ASCII letters only. Tabs expand to stops every 8 columns, so
             // "abcdefgh\t" gets a full 8 spaces. CaretStr writes control bytes as '^' plus a
             // letter (ESC becomes "^[") and leaves 0x80 as it is.
             Case{Trim(" \t abc \t"), "abc"},
             Case{Trim(" \t  "), ""},
             Case{Trim(withNul), "a"},
             Case{Trim("a b"), "a b"},
             Case{UpperStr("abz-AZ\xE9"), "ABZ-AZ\xE9"},
             Case{LowerStr("ABZ-az\xC9"), "abz-az\xC9"},
             Case{PadRight("ab", 5, '.'), "ab..."},
             Case{PadRight("abcdef", 5, '.'), "abcdef"},
             Case{CharStr('x', 3), "xxx"},
             Case{CharStr('x', 0), ""},
             Case{ExpandTabs("\t"), "        "},
             Case{ExpandTabs("ab\t"), "ab      "},
             Case{ExpandTabs("abcdefgh\t"), "abcdefgh        "},
             Case{ExpandTabs("a\tb\tc"), "a       b       c"},
             Case{CaretStr("A\r\n\t"), "A^M^J^I"},
             Case{CaretStr("\x1B\x80"), "^[\x80"},
             Case{StrOrEmpty(nullptr), ""},
             Case{StrOrEmpty("p"), "p"},
         }) {
        EXPECT_STREQ(c.Got.CStr(), c.Want);
    }
    // A NUL cannot appear in the const char* table above, so its caret form "^@" is checked here.
    const lString caretZero = CaretStr(lString(char{0}));
    EXPECT_TRUE(caretZero == "^@");
}

TEST_F(HelpersTest, MeaningfulLines) {
    struct Case {
        const char* Line;
        bool Meaningful;
        const char* Want;
    };
    for (const Case c : {
             // Text from the first ';' on is dropped, tabs are expanded and the rest trimmed. In
             // "\tkey\t= 6", the tab after "key" reaches column 16, which leaves 5 spaces once the
             // 8 leading ones are trimmed. Blank and comment-only lines return false and leave an
             // empty line.
             Case{"", false, ""},
             Case{" \t ", false, ""},
             Case{"; comment", false, ""},
             Case{"   ;comment", false, ""},
             Case{"key = 5 ; note", true, "key = 5"},
             Case{"\tkey\t= 6", true, "key     = 6"},
             Case{"a;b;c", true, "a"},
         }) {
        lString line(c.Line);
        EXPECT_EQ(MeaningfulLine(line), c.Meaningful) << c.Line;
        EXPECT_STREQ(line.CStr(), c.Want) << c.Line;
    }
}

// Drives LmTicks from a counter the test sets.
std::uint32_t FakeCounter = 0;
// A plain function that LmTicks can call through State().TickSource; it returns whatever the test
// stored last.
std::uint32_t ReadFakeCounter() {
    return FakeCounter;
}

class TicksTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Saved = State().TickSource;
        State().TickSource = ReadFakeCounter;
        State().TickWraps = 0;
        State().TickLast = 0;
    }
    void TearDown() override {
        State().TickSource = Saved;
        State().TickWraps = 0;
        State().TickLast = 0;
        State().StartTicks();
    }
    LmTickSource Saved = nullptr;
};

TEST_F(TicksTest, FirstReadingAfterTheStartIsOne) {
    FakeCounter = 123456;
    State().StartTicks();
    // Ticks are the counter divided by 10, rounded, less a base set by StartTicks so the first
    // reading is 1. With 123456 the base is 12345; adding 1000 gives 12446 − 12345 = 101.
    EXPECT_EQ(LmTicks(), 1u);
    FakeCounter += 1000;
    EXPECT_EQ(LmTicks(), 101u);
}

TEST_F(TicksTest, KeepsRisingAcrossAWrapOfTheCounter) {
    FakeCounter = 0;
    State().StartTicks();
    const std::uint32_t base = State().TickBase;
    // Starting at 0 sets the base; the counter then sits just below 2^32.
    FakeCounter = 0xFFFFFFF0u;
    const std::uint32_t before = LmTicks();
    EXPECT_EQ(before, (0xFFFFFFF0u + 5u) / 10u - base);
    // A drop from 0xFFFFFFF0 to 0x20 counts as one wrap, so 2^32 is added before dividing by 10
    // and the ticks keep rising.
    FakeCounter = 0x20u;
    const std::uint32_t after = LmTicks();
    const std::uint64_t withWrap = ((std::uint64_t{1} << 32) + 0x20u + 5u) / 10u;
    EXPECT_EQ(after, static_cast<std::uint32_t>(withWrap - base));
    EXPECT_GT(after, before);
    EXPECT_EQ(State().TickWraps, 1u);
}

TEST_F(TicksTest, NeverGoesBack) {
    FakeCounter = 50000;
    State().StartTicks();
    FakeCounter = 60000;
    const std::uint32_t later = LmTicks();
    // A counter that falls from 60000 to 55000 leaves the ticks at their last reading instead of
    // lowering them.
    FakeCounter = 55000;
    EXPECT_EQ(LmTicks(), later);
}

} // namespace
