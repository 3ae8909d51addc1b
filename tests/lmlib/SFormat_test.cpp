/*
 * Tests SFormat, a printf-like formatter that returns an lString, one directive kind at a time:
 * numbers, texts, characters, fill to a column, strings by pointer, and directives cut off at the
 * end. Directives it does not know are copied into the output as written and take no argument.
 * ExpectAll compares each result with its expected text and names a failing case by its index.
 */
#include <cstdint>

#include "LibraryFixture.h"
#include "lmlib/SFormat.h"

namespace {

using ::testing::ExitedWithCode;

class FormatTest : public LibraryTest {};

struct Case {
    lString Got;
    std::string Want;
};

void ExpectAll(const std::vector<Case>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Compared as std::string, so embedded zero characters are checked too.
        EXPECT_EQ(Text(cases[i].Got), cases[i].Want) << "case " << i;
    }
}

// "%5%" gives a single "%", and the width is ignored.
TEST_F(FormatTest, PlainTextAndPercent) {
    ExpectAll({
        {SFormat(""), ""},
        {SFormat("no directives here"), "no directives here"},
        {SFormat("%u%%", 50u), "50%"},
        {SFormat("%5%"), "%"},
    });
}

// A width pads with spaces, or with zeros after the sign when it starts with 0, so "%05d" of -42
// gives "-0042". A wider value is never cut, so "%03u" of 1234 keeps all four digits. q marks
// 64-bit values, and X and Q print upper-case hex.
TEST_F(FormatTest, Numbers) {
    ExpectAll({
        {SFormat("%u", 0u), "0"},
        {SFormat("%u", 4294967295u), "4294967295"},
        {SFormat("%02u", 5u), "05"},
        {SFormat("%2u", 5u), " 5"},
        {SFormat("%03u", 1234u), "1234"},
        {SFormat("%d", -2147483647 - 1), "-2147483648"},
        {SFormat("%05d", -42), "-0042"},
        {SFormat("%5d", -42), "  -42"},
        {SFormat("%ld|%lu", -7, 7u), "-7|7"},
        {SFormat("%X", 2748u), "ABC"},
        {SFormat("%08X", 255u), "000000FF"},
        {SFormat("%qu", std::uint64_t{18446744073709551615u}), "18446744073709551615"},
        {SFormat("%qd", std::int64_t{-1}), "-1"},
        {SFormat("%qd", -(std::int64_t{1} << 60)), "-1152921504606846976"},
        {SFormat("%qd", INT64_MIN), "-9223372036854775808"},
        {SFormat("%16Q", std::uint64_t{1234}), "             4D2"},
        {SFormat("%Q", std::uint64_t{0xFEDCBA9876543210u}), "FEDCBA9876543210"},
    });
}

// "%-5u" is not understood, so it prints itself and 9 goes to the following "%u".
TEST_F(FormatTest, NonDirectivesPrintThemselvesAndKeepTheirArgument) {
    ExpectAll({
        {SFormat("%x", 1u), "%x"},
        {SFormat("%3y"), "%y"},
        {SFormat("%-5u|%u", 9u), "%-5u|9"},
        {SFormat("%.2f"), "%.2f"},
        {SFormat("%lx"), "%lx"},
    });
}

// A 0 flag has no effect on "%s". Null and very small pointers print marker texts instead of being
// read.
TEST_F(FormatTest, TextsAreRightAligned) {
    ExpectAll({
        {SFormat("%5s", "abc"), "  abc"},
        {SFormat("%05s", "abc"), "  abc"},
        {SFormat("%2s", "abcd"), "abcd"},
        {SFormat("%s", static_cast<const char*>(nullptr)), "<Null>"},
        {SFormat("%s", reinterpret_cast<const char*>(16)), "<ZeroPageRef>"},
        {SFormat("[%8s]", static_cast<const char*>(nullptr)), "[  <Null>]"},
    });
}

// "%c" ignores the width and can insert a zero character. "%C" prints the bytes of a 32-bit value
// from high to low, skipping leading zero bytes and stopping at the next zero byte, so 0x41004243
// gives only "A".
TEST_F(FormatTest, Characters) {
    const lString zero = SFormat("a%cb", 0);
    ExpectAll({
        {SFormat("%5c", 'A'), "A"},
        {zero, std::string("a\0b", 3)},
        {SFormat("%C", 0x41424344u), "ABCD"},
        {SFormat("%C", 0x00004142u), "AB"},
        {SFormat("%C", 0x41004243u), "A"},
        {SFormat("[%C]", 0u), "[]"},
        {SFormat("%4C", 0x4142u), "  AB"},
    });
}

// "%Np" repeats the next character up to column N and adds nothing if the text is already past it.
// "%u%6p %u" gives "12", then four spaces to reach column 6, then "3".
TEST_F(FormatTest, FillToAColumn) {
    ExpectAll({
        {SFormat("ab%10p."), "ab........"},
        {SFormat("abcdef%3p."), "abcdef"},
        {SFormat("%4p-x"), "----x"},
        {SFormat("%u%6p %u", 12u, 3u), "12    3"},
    });
    // With no character after p, the fill is made of zero characters.
    const lString endsInP = SFormat("ab%4p");
    EXPECT_EQ(Text(endsInP), std::string("ab\0\0", 4));
}

TEST_F(FormatTest, StringsByPointer) {
    const lString s("text");
    lString withZero("a");
    withZero += char{0};
    withZero += 'b';
    // Zeroed storage with the size and alignment of an lString that was never constructed, plus a
    // buffer whose address plus one is misaligned.
    alignas(lString) unsigned char notAString[sizeof(lString)] = {};
    alignas(8) static const char aligned[16] = {};
    ExpectAll({
        {SFormat("%S", &s), "text"},
        {SFormat("%6S", &s), "  text"},
        {SFormat("%S", &withZero), std::string("a\0b", 3)},
        {SFormat("%S", static_cast<const lString*>(nullptr)), "<Null>"},
        {SFormat("%S", reinterpret_cast<const lString*>(64)), "<ZeroPageRef>"},
        {SFormat("%S", reinterpret_cast<const lString*>(aligned + 1)), "<Misaligned>"},
        {SFormat("%S", reinterpret_cast<const lString*>(notAString)), "<NonlString>"},
    });
}

TEST_F(FormatTest, DestroyedStringEndsAtTheAppendCheck) {
    Destroyed<lString> dead("gone");
    // Formatting a destroyed string ends at the append's object check with exit code 4.
    EXPECT_EXIT(SFormat("%S", &*dead), ExitedWithCode(4), BadObjectBox("DConcat(+=S)"));
}

// A directive cut off by the end of the format adds nothing.
TEST_F(FormatTest, CutOffDirectiveStopsAtTheEnd) {
    ExpectAll({
        {SFormat("abc%"), "abc"},
        {SFormat("abc%12"), "abc"},
    });
}

TEST_F(FormatTest, TypicalStatusLine) {
    const lString line =
        SFormat("Write: %3u%% %qu of %qu LBN, %u.%02u MB/s, %08X", 42u, std::uint64_t{123456789},
                std::uint64_t{987654321}, 12u, 5u, 0xBEEFu);
    // "%3u" of 42 gives " 42", and "%02u" of 5 gives "05" after the decimal point.
    EXPECT_TRUE(line == "Write:  42% 123456789 of 987654321 LBN, 12.05 MB/s, 0000BEEF");
}

} // namespace
