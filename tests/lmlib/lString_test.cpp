/*
 * Tests lString, a counted string whose length includes embedded zero characters, across
 * construction, comparison, concatenation, appending, assignment, searching, indexing and length
 * syncing. Each test checks the length and capacity a call leaves behind and the operation name
 * the string records. Every misuse case (null text, an index past the length, a write past the
 * buffer, any use of a destroyed string) is expected to end the process with exit code 4 and a
 * message built by the fixture's RunTimeBox or BadObjectBox. The expected capacities are powers of
 * two: 129 and 200 characters give 256, 400 gives 512 and 1000 gives 1024.
 */
#include <cstring>

#include "LibraryFixture.h"
#include "lmlib/lString.h"

namespace {

using ::testing::ExitedWithCode;

class StringTest : public LibraryTest {};

TEST_F(StringTest, ConstructorsSetTheStringLevel) {
    const lString empty;
    const lString fromText("abc");
    const lString fromChar('q');
    const lString copy(fromText);
    // Each of the four constructors must record "lString constructor" as its last operation and
    // carry the tag that HasStringTag checks.
    for (const lString* s : {&empty, &fromText, &fromChar, &copy}) {
        EXPECT_STREQ(s->StringOperation(), "lString constructor");
        EXPECT_TRUE(lString::HasStringTag(s));
    }
    EXPECT_TRUE(fromText == "abc");
    EXPECT_TRUE(copy == "abc");
    EXPECT_TRUE(fromChar == "q");
    // 200 characters are expected to take a 256-character buffer, the same capacity that 129
    // appended characters reach below.
    const lString long200(std::string(200, 'x').c_str());
    EXPECT_EQ(long200.Length(), 200u);
    EXPECT_EQ(long200.Capacity(), 256u);
}

TEST_F(StringTest, ZeroCharacterCountsInTheLength) {
    // A lone zero character still counts as one character, so the string has length 1 and is
    // unequal to "", which has length 0.
    const lString zero(char{0});
    EXPECT_EQ(zero.Length(), 1u);
    EXPECT_TRUE(zero != "");
    EXPECT_FALSE(zero == "");

    lString inner("a");
    inner += char{0};
    inner += 'b';
    // "x" + "a\0b" holds the four bytes "xa\0b". CStr stops at the embedded zero and reads "xa",
    // while the fixture's Text returns all four bytes.
    const lString sum = "x" + inner;
    EXPECT_EQ(sum.Length(), 4u);
    EXPECT_STREQ(sum.CStr(), "xa");
    EXPECT_EQ(Text(sum), std::string("xa\0b", 4));
}

TEST_F(StringTest, ComparisonIsCaseSensitiveAndByLength) {
    struct Case {
        const char* Left;
        const char* Right;
        bool Equal;
    };
    // Equality needs the same length and the same bytes: letter case is not folded, for ASCII or
    // for high bytes, and a prefix is never equal to the longer string.
    for (const Case c :
         {Case{"Abc", "abc", false}, Case{"abc", "abc", true}, Case{"", "", true},
          Case{"ab", "abc", false}, Case{"abc", "ab", false}, Case{"\xE9", "\xC9", false}}) {
        const lString s(c.Left);
        EXPECT_EQ(s == c.Right, c.Equal) << c.Left << " vs " << c.Right;
        EXPECT_EQ(s != c.Right, !c.Equal) << c.Left << " vs " << c.Right;
    }
}

TEST_F(StringTest, ConcatenationSizesOnceAndKeepsBothOperands) {
    const lString a("left-");
    const lString b("right");
    EXPECT_TRUE(a + b == "left-right");
    EXPECT_TRUE(a + "tail" == "left-tail");
    EXPECT_TRUE("head" + b == "headright");
    // Concatenation must leave its left operand as it was.
    EXPECT_TRUE(a == "left-");
    // The result is sized from the summed length, 100 + 100 = 200, which gives a capacity of 256.
    const lString big = lString(std::string(100, 'x').c_str()) + std::string(100, 'y').c_str();
    EXPECT_EQ(big.Length(), 200u);
    EXPECT_EQ(big.Capacity(), 256u);
}

TEST_F(StringTest, AppendsGrowInExactSteps) {
    lString s;
    for (int i = 0; i < 129; ++i) {
        s += 'z';
    }
    EXPECT_EQ(s.Length(), 129u);
    EXPECT_EQ(s.Capacity(), 256u);
    // Appending text after 129 single characters puts it at offset 129 and raises the length to
    // 132.
    s += "abc";
    EXPECT_EQ(s.Length(), 132u);
    EXPECT_STREQ(s.CStr() + 129, "abc");
    s += lString("!");
    // The appended lString lands at index 132, the old length.
    EXPECT_EQ(s[132], '!');
}

TEST_F(StringTest, AppendAndAssignFromInsideTheOwnStorage) {
    lString s(std::string(1000, 'a').c_str());
    s.Chars()[999] = 'b';
    // The source text lies inside the buffer being replaced. 1000 - 600 = 400 characters remain,
    // the capacity drops to 512, and the 'b' written at 999 ends up at 399.
    s = s.CStr() + 600;
    EXPECT_EQ(s.Length(), 400u);
    EXPECT_EQ(s.Capacity(), 512u);
    EXPECT_EQ(s[399], 'b');

    lString t("abc");
    for (int i = 0; i < 6; ++i) {
        // Each pass appends the string's own text, doubling it: 3 × 2^6 = 192 characters, with the
        // last "abc" starting at 189.
        t += t.CStr();
    }
    EXPECT_EQ(t.Length(), 192u);
    EXPECT_STREQ(t.CStr() + 189, "abc");
}

TEST_F(StringTest, AssignmentFollowsTheBufferRule) {
    lString s(std::string(1000, 'a').c_str());
    s = "short";
    EXPECT_TRUE(s == "short");
    // Assigning short text to a heap-backed string returns it to inline storage.
    EXPECT_TRUE(s.IsInline());
    EXPECT_STREQ(s.StringOperation(), "SAssign(S,char*)");
    lString t(std::string(1000, 'a').c_str());
    // 600 characters assigned into the 1024-character buffer keep that buffer, while 400
    // characters (above) moved to 512.
    t = std::string(600, 'b').c_str();
    EXPECT_EQ(t.Capacity(), 1024u);
    EXPECT_EQ(t.Length(), 600u);
}

TEST_F(StringTest, SearchesReadTheZeroTerminatedText) {
    const lString s("abcb");
    // Pos returns the zero-based index of the first match or -1. An empty needle matches at 0.
    EXPECT_EQ(s.Pos("b"), 1);
    EXPECT_EQ(s.Pos("cb"), 2);
    EXPECT_EQ(s.Pos(""), 0);
    EXPECT_EQ(s.Pos("x"), -1);
    EXPECT_EQ(s.BackCh('b'), 3);
    EXPECT_EQ(s.BackCh('x'), -1);
    // BackCh returns the last index of the character. Searching for the zero terminator gives -1,
    // not the length.
    EXPECT_EQ(s.BackCh(0), -1);
    lString cut("ab");
    cut += char{0};
    cut += 'c';
    // Both searches stop at the embedded zero, so the 'c' after it is never found.
    EXPECT_EQ(cut.Pos("c"), -1);
    EXPECT_EQ(cut.BackCh('c'), -1);
}

TEST_F(StringTest, IndexAtLengthIsZeroAndBeyondNamesTheString) {
    lString s("abcde");
    // The index equal to the length reads the terminator. Writing there changes neither the length
    // nor the result of comparison.
    EXPECT_EQ(s[5], 0);
    s[5] = 'x';
    EXPECT_TRUE(s == "abcde");
    // One past the terminator, the process exits with code 4, and the message shows the content,
    // the index and the length.
    EXPECT_EXIT(s[6], ExitedWithCode(4),
                RunTimeBox("lString \"abcde\" index error: Index=6., DataLength=5."));
}

TEST_F(StringTest, SyncLenAfterADirectWrite) {
    lString s;
    // Writing through Chars bypasses the stored length. SSyncLen then recounts it up to the copied
    // zero, giving 10.
    std::memcpy(s.Chars(), "0123456789", 11);
    s.SSyncLen();
    EXPECT_EQ(s.Length(), 10u);
    EXPECT_TRUE(s == "0123456789");
    EXPECT_STREQ(s.StringOperation(), "SSyncLen");
}

TEST_F(StringTest, SyncLenFindsAnOverrun) {
    lString s;
    // The write runs 2 bytes past Capacity(), and SSyncLen must notice the overrun and exit.
    EXPECT_EXIT(
        {
            std::memset(s.Chars(), 'x', s.Capacity() + 2);
            s.SSyncLen();
        },
        ExitedWithCode(4), RunTimeBox("lString allocated area was exceeded"));
}

// Each operation name must match, character for character, the text the string puts in its
// null-usage message.
struct NullUse {
    const char* Operation;
    void (*Use)(lString& s);
};

const NullUse NullUses[] = {
    {"Constructor", [](lString&) { lString built(static_cast<const char*>(nullptr)); }},
    {"Assignment", [](lString& s) { s = static_cast<const char*>(nullptr); }},
    {"Addition past", [](lString& s) { (void)(s + static_cast<const char*>(nullptr)); }},
    {"Addition before", [](lString& s) { (void)(static_cast<const char*>(nullptr) + s); }},
    {"Append", [](lString& s) { s += static_cast<const char*>(nullptr); }},
    {"Comparasion ==", [](lString& s) { (void)(s == static_cast<const char*>(nullptr)); }},
    {"Comparasion !=", [](lString& s) { (void)(s != static_cast<const char*>(nullptr)); }},
};

TEST_F(StringTest, NullTextIsAZeroUsageError) {
    for (const NullUse& use : NullUses) {
        // The constructor reports on the string being built, which is still empty.
        const std::string content = std::strcmp(use.Operation, "Constructor") == 0 ? "" : "xy";
        EXPECT_EXIT(
            {
                lString s("xy");
                use.Use(s);
            },
            ExitedWithCode(4),
            RunTimeBox("NULL or zero usage in the lString = \"" + content +
                       "\" in the operation: " + use.Operation))
            << use.Operation;
    }
}

// Name is the operation that BadObjectBox is expected to report for a use of a destroyed string.
struct DeadUse {
    const char* Name;
    void (*Use)(lString& dead);
};

const DeadUse DeadStringUses[] = {
    {"SAssign(S,char*)", [](lString& d) NO_VPTR_CHECK { d = "x"; }},
    {"SConcat(S,s)", [](lString& d) NO_VPTR_CHECK { (void)(d + lString("x")); }},
    {"SConcat(s,S)", [](lString& d) NO_VPTR_CHECK { (void)(lString("x") + d); }},
    {"SConcat(S,char*)", [](lString& d) NO_VPTR_CHECK { (void)(d + "x"); }},
    {"SConcat(char*,S)", [](lString& d) NO_VPTR_CHECK { (void)("x" + d); }},
    {"SConcat(+=char*)", [](lString& d) NO_VPTR_CHECK { d += "x"; }},
    {"SConcat(+=char)", [](lString& d) NO_VPTR_CHECK { d += 'x'; }},
    {"SCmp == char*", [](lString& d) NO_VPTR_CHECK { (void)(d == "x"); }},
    {"SCmp != char*", [](lString& d) NO_VPTR_CHECK { (void)(d != "x"); }},
    {"SIndex", [](lString& d) NO_VPTR_CHECK { (void)d[0]; }},
    {"SSyncLen", [](lString& d) NO_VPTR_CHECK { d.SSyncLen(); }},
    {"lString::Pos", [](lString& d) NO_VPTR_CHECK { (void)d.Pos("a"); }},
    {"lString::BackCh", [](lString& d) NO_VPTR_CHECK { (void)d.BackCh('a'); }},
    {"DAssign(D,D)", [](lString& d) NO_VPTR_CHECK { d = lString("x"); }},
    {"DConcat(+=S)", [](lString& d) NO_VPTR_CHECK { d += lString("x"); }},
    {"lData destructor", [](lString& d) NO_VPTR_CHECK { d.~lString(); }},
};

// The fixture's Destroyed<lString> supplies a string whose destructor has already run. Each listed
// operation, a second destructor call included, must exit with code 4 and name itself.
TEST_F(StringTest, EveryOperationOnADestroyedStringIsCaught) {
    for (const DeadUse& use : DeadStringUses) {
        EXPECT_EXIT(
            {
                Destroyed<lString> dead("abc");
                use.Use(*dead);
            },
            ExitedWithCode(4), BadObjectBox(use.Name))
            << use.Name;
    }
}

} // namespace
