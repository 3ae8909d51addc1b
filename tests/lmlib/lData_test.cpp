/*
 * Tests lData, a growable byte buffer. The buffer has a 128-byte inline store, grows on the heap
 * in 128-byte steps, and keeps a zero byte just past its content. Filled and OfLength build sample
 * buffers for the cases. The tests cover copy and assignment rules, range operations that clip to
 * the content, byte searches and translation, lists of pointer-sized entries, and the name of the
 * last checked operation. Misuse, such as a bad index or a destroyed object, runs as a death test
 * that must exit with code 4 and print the matching box text.
 */
#include <cstring>

#include "LibraryFixture.h"
#include "lmlib/lData.h"
#include "lmlib/lString.h"

namespace {

using ::testing::ExitedWithCode;

class DataTest : public LibraryTest {};

// Returns a buffer whose content is exactly the bytes of text, appended through the lString
// overload of +=.
lData Filled(const char* text) {
    lData d;
    d += lString(text);
    return d;
}

// DExpand sets the length to n with zeroed bytes and enough capacity, so memset may then overwrite
// all n of them with 'a'.
lData OfLength(std::uint32_t n) {
    lData d;
    d.DExpand(n);
    std::memset(d.Bytes(), 'a', n);
    return d;
}

// A default buffer has no content, the inline capacity of 128, a zero terminator in cell 0 and
// AuxValue 0, and it records its constructor as the last operation.
TEST_F(DataTest, NewBufferIsEmptyInline) {
    const lData d;
    EXPECT_EQ(d.Length(), 0u);
    EXPECT_EQ(d.Capacity(), 128u);
    EXPECT_TRUE(d.IsInline());
    EXPECT_EQ(d.Bytes()[0], 0);
    EXPECT_EQ(d.AuxValue, 0u);
    EXPECT_STREQ(d.Operation(), "lData constructor");
}

TEST_F(DataTest, CapacityFollowsContentIn128ByteSteps) {
    struct Case {
        std::uint32_t Size;
        std::uint32_t Capacity;
    };
    // Capacity is the size rounded up to a multiple of 128, with 128 as the least value. For
    // example, 129 gives 256, 257 gives 384, and 1000 gives 8*128 = 1024. Only a capacity of 128
    // keeps the buffer inline.
    for (const Case c : {Case{0, 128}, Case{1, 128}, Case{128, 128}, Case{129, 256}, Case{256, 256},
                         Case{257, 384}, Case{1000, 1024}}) {
        lData d;
        d.DAlloc(c.Size, false);
        EXPECT_EQ(d.Capacity(), c.Capacity) << c.Size;
        EXPECT_EQ(d.IsInline(), c.Capacity == 128) << c.Size;
    }
}

TEST_F(DataTest, AppendingPast128MovesToHeapAndClearReturnsInline) {
    // 128 bytes fill the inline store exactly. The appended byte needs 129, so the content moves
    // to a 256-byte heap block and the terminator sits at 129. Clear then returns the buffer to
    // the inline store.
    lData d = OfLength(128);
    EXPECT_TRUE(d.IsInline());
    d += Filled("b");
    EXPECT_EQ(d.Length(), 129u);
    EXPECT_EQ(d.Capacity(), 256u);
    EXPECT_FALSE(d.IsInline());
    EXPECT_EQ(d[128], 'b');
    EXPECT_EQ(d.Bytes()[129], 0);
    d.Clear();
    EXPECT_EQ(d.Length(), 0u);
    EXPECT_EQ(d.Capacity(), 128u);
    EXPECT_TRUE(d.IsInline());
}

TEST_F(DataTest, DAllocShrinksHeapAndKeepsWhatFits) {
    lData d = OfLength(1000);
    // Shrinking 1000 bytes with keep set to true rounds 300 up to 384 and keeps the first 384
    // bytes, so the length becomes the capacity, not the requested 300.
    d.DAlloc(300, true);
    EXPECT_EQ(d.Capacity(), 384u);
    EXPECT_EQ(d.Length(), 384u);
    EXPECT_EQ(d.Bytes()[384], 0);
    EXPECT_EQ(d[383], 'a');
    // A request of 10 fits the inline store, so the block is given back and 128 of the 'a' bytes
    // survive.
    d.DAlloc(10, true);
    EXPECT_TRUE(d.IsInline());
    EXPECT_EQ(d.Length(), 128u);
    EXPECT_EQ(d[127], 'a');
    EXPECT_EQ(d.Bytes()[128], 0);
    // With keep set to false the content is dropped: the length is 0 and the capacity is the
    // inline 128.
    d.DAlloc(5, false);
    EXPECT_EQ(d.Length(), 0u);
    EXPECT_EQ(d.Capacity(), 128u);
}

// Assigning 10 bytes into a 1024-byte block drops back to inline, because 10 is under half of
// 1024. 600 is over 512, so the 1024 block is kept.
TEST_F(DataTest, AssignmentGivesMemoryBackOnlyBelowHalf) {
    lData big = OfLength(1000);
    big = OfLength(10);
    EXPECT_EQ(big.Capacity(), 128u);
    EXPECT_TRUE(big.IsInline());
    EXPECT_EQ(Text(big), std::string(10, 'a'));

    lData other = OfLength(1000);
    other = OfLength(600);
    EXPECT_EQ(other.Capacity(), 1024u);
    EXPECT_EQ(other.Length(), 600u);

    lData self = Filled("abc");
    // Self-assignment must leave the content as it was.
    self = self;
    EXPECT_EQ(Text(self), "abc");
}

// The copy constructor gets its own block sized for the content (300 rounds up to 384) and starts
// AuxValue at 0. Assignment copies the bytes but keeps the target's AuxValue, so c still holds 9.
TEST_F(DataTest, CopiesAreDeepAndAuxValueStaysWithItsBuffer) {
    lData a = OfLength(300);
    a.AuxValue = 7;
    lData b(a);
    EXPECT_EQ(b.AuxValue, 0u);
    EXPECT_EQ(b.Capacity(), 384u);
    b[0] = 'z';
    EXPECT_EQ(a[0], 'a');
    lData c;
    c.AuxValue = 9;
    c = a;
    EXPECT_EQ(c.AuxValue, 9u);
    EXPECT_TRUE(c == a);
    EXPECT_NE(c.Bytes(), a.Bytes());
}

// The source of the append is the target itself, so the appended bytes must read as the original
// content. For example, 100 bytes become 200, in a capacity of 256.
TEST_F(DataTest, AppendToItselfDoublesContent) {
    lData d = Filled("abc");
    d += d;
    EXPECT_EQ(Text(d), "abcabc");
    lData big = OfLength(100);
    big += big;
    EXPECT_EQ(big.Length(), 200u);
    EXPECT_EQ(big.Capacity(), 256u);
    EXPECT_EQ(big[199], 'a');
}

// Growing fills the new bytes with zeros. Shrinking from 200 to 5 keeps the 256 capacity and moves
// the terminator to cell 5.
TEST_F(DataTest, DExpandZeroFillsAndTruncatesWithoutReallocating) {
    lData d;
    d.DExpand(200);
    EXPECT_EQ(d.Length(), 200u);
    EXPECT_EQ(d.Capacity(), 256u);
    for (std::uint32_t i = 0; i < 200; ++i) {
        ASSERT_EQ(d[i], 0) << i;
    }
    d.DExpand(5);
    EXPECT_EQ(d.Length(), 5u);
    EXPECT_EQ(d.Capacity(), 256u);
    EXPECT_EQ(d.Bytes()[5], 0);
}

// Index 5 equals the length, so it names the terminator cell. It reads 0, and a write through it
// is not kept, since the content and the terminator are unchanged afterwards.
TEST_F(DataTest, PastEndCellReadsZeroAndAbsorbsWrites) {
    lData d = Filled("abcde");
    EXPECT_EQ(d[5], 0);
    d[5] = 'X';
    EXPECT_EQ(Text(d), "abcde");
    EXPECT_EQ(d.Bytes()[5], 0);
    EXPECT_EQ(d[5], 0);
}

TEST_F(DataTest, IndexBeyondLengthIsARunTimeError) {
    lData d = Filled("abcde");
    // Index 6 is past the terminator cell, so the check ends the program with code 4 and a message
    // that gives both the index and the length.
    EXPECT_EXIT(d[6], ExitedWithCode(4), RunTimeBox("Data index error: Index=6., DataLength=5."));
}

TEST_F(DataTest, CopyClipsToSource) {
    struct Case {
        std::uint32_t Start;
        std::uint32_t Count;
        const char* Want;
    };
    const lData source = Filled("abcdef");
    // Start and Count are clipped to the source. Start 4 with Count 10 gives the two bytes left,
    // Start 6 (the length) and Start 7 both give empty, and lData::All runs to the end. The
    // earlier content of the target is replaced, and source.Copy, which returns a new buffer, must
    // give the same bytes.
    for (const Case c : {Case{3, lData::All, "def"}, Case{0, 2, "ab"}, Case{4, 10, "ef"},
                         Case{6, 1, ""}, Case{7, lData::All, ""}, Case{0, lData::All, "abcdef"}}) {
        lData d = Filled("previous");
        d.Copy(source, c.Start, c.Count);
        EXPECT_EQ(Text(d), c.Want) << c.Start << "," << c.Count;
        EXPECT_EQ(d.Bytes()[d.Length()], 0);
        EXPECT_EQ(Text(source.Copy(c.Start, c.Count)), c.Want);
    }
}

TEST_F(DataTest, CopyOfItsOwnTailMovesBytesDown) {
    lData d = Filled("abcdef");
    // Source and target are the same buffer, so the three bytes from offset 2 move down over the
    // start.
    d.Copy(d, 2, 3);
    EXPECT_EQ(Text(d), "cde");
}

TEST_F(DataTest, CopyIntoSmallBufferGrowsToFit) {
    const lData source = OfLength(500);
    lData d;
    // An empty inline target grows to fit: 500 bytes give a capacity of 512.
    d.Copy(source, 0, lData::All);
    EXPECT_EQ(d.Length(), 500u);
    EXPECT_EQ(d.Capacity(), 512u);
}

TEST_F(DataTest, DeleteMovesTailDownAndKeepsCapacity) {
    struct Case {
        std::uint32_t Start;
        std::uint32_t Count;
        const char* Want;
    };
    // Delete clips the same way as Copy. A start at or past the length, or a count of 0, changes
    // nothing, and lData::All removes the whole tail. The terminator always follows the shortened
    // content.
    for (const Case c : {Case{2, 2, "abef"}, Case{4, lData::All, "abcd"}, Case{7, 2, "abcdef"},
                         Case{0, 6, ""}, Case{0, 0, "abcdef"}, Case{6, 3, "abcdef"}}) {
        lData d = Filled("abcdef");
        d.Delete(c.Start, c.Count);
        EXPECT_EQ(Text(d), c.Want) << c.Start << "," << c.Count;
        EXPECT_EQ(d.Bytes()[d.Length()], 0);
    }
    // Deleting never gives memory back: 10 bytes stay in the 1024-byte block.
    lData big = OfLength(1000);
    big.Delete(0, 990);
    EXPECT_EQ(big.Capacity(), 1024u);
}

TEST_F(DataTest, ByteSearches) {
    lData d = Filled("abca");
    // Appending an empty buffer changes nothing. PosCh gives the first index or -1. NextCh
    // searches from its start inclusive, so a start of 0 finds index 0, and a start of 4 (the
    // length) finds nothing.
    d += lData(OfLength(0));
    EXPECT_EQ(d.PosCh('c'), 2);
    EXPECT_EQ(d.PosCh('z'), -1);
    EXPECT_EQ(d.NextCh('a', 1), 3);
    EXPECT_EQ(d.NextCh('a', 4), -1);
    EXPECT_EQ(d.NextCh('a', 0), 0);
    // Searches look at the content bytes, zeros included, so PosCh(0) finds the first zeroed byte
    // at 0.
    lData withZero;
    withZero.DExpand(3);
    withZero[2] = 'q';
    EXPECT_EQ(withZero.PosCh('q'), 2);
    EXPECT_EQ(withZero.PosCh(0), 0);
}

TEST_F(DataTest, TranslateMapsEveryContentByte) {
    // The table maps 'a' to 'z' onto their capitals by subtracting 32 and leaves every other byte
    // as it is. Translate applies it to the four content bytes only, so the terminator stays 0.
    unsigned char table[256];
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 32 : i);
    }
    lData d = Filled("ab-c");
    d.Translate(table);
    EXPECT_EQ(Text(d), "AB-C");
    EXPECT_EQ(d.Bytes()[4], 0);
}

// Buffers differ when their lengths differ or any byte differs. The 0xFF byte against a 0 byte
// shows the whole byte value takes part.
TEST_F(DataTest, InequalityComparesLengthAndBytes) {
    EXPECT_FALSE(lData() != lData());
    EXPECT_TRUE(Filled("ab") != Filled("abc"));
    EXPECT_TRUE(Filled("abc") != Filled("abd"));
    EXPECT_FALSE(Filled("abc") != Filled("abc"));
    lData high;
    high.DExpand(1);
    high[0] = 0xFF;
    lData low;
    low.DExpand(1);
    EXPECT_TRUE(high != low);
}

TEST_F(DataTest, ListsOfPointerSizedEntries) {
    // calls is static, so the lambda needs no capture and can become an lTValue.
    static int calls = 0;
    const lTValue hook = [] { ++calls; };
    int target = 0;
    lData list;
    list += hook;
    list += static_cast<const void*>(&target);
    // Each += of an lTValue or of a pointer appends sizeof(void*) bytes, and entry i is read back
    // at byte offset i*sizeof(void*).
    EXPECT_EQ(list.Length(), 2 * sizeof(void*));
    EXPECT_EQ(list.EntryCount(), 2u);
    list.TValueAt(0)();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list.PointerAt(1), &target);
    list.SetTValueAt(0, nullptr);
    EXPECT_EQ(list.TValueAt(0), nullptr);
    // Reading entry 2 of a two-entry list fails the index check. The reported index and length are
    // both byte counts, 2*sizeof(void*).
    EXPECT_EXIT(list.PointerAt(2), ExitedWithCode(4),
                RunTimeBox("Data index error: Index=" + std::to_string(2 * sizeof(void*)) +
                           "., DataLength=" + std::to_string(2 * sizeof(void*)) + "."));
}

// Delete stores its name as the operation. PosCh and NextCh do not change it, and neither does d
// being read as the source of Copy or +=. DExpand and operator[] store "DExpand" and "DIndex".
TEST_F(DataTest, OperationNameIsStoredOnlyWhereTheCheckStoresIt) {
    lData d = Filled("abc");
    d.Delete(0, 0);
    EXPECT_STREQ(d.Operation(), "lData::Delete");
    (void)d.PosCh('a');
    (void)d.NextCh('a', 0);
    lData other;
    other.Copy(d, 0, 1);
    other += d;
    EXPECT_STREQ(d.Operation(), "lData::Delete");
    d.DExpand(2);
    EXPECT_STREQ(d.Operation(), "DExpand");
    (void)d[0];
    EXPECT_STREQ(d.Operation(), "DIndex");
}

// Pairs the operation name expected in the bad-object box with a call that uses a destroyed
// buffer.
struct DeadUse {
    const char* Name;
    void (*Use)(lData& dead);
};

// Some names appear twice, because the same check runs whether the dead buffer is the target or
// the source of assignment and +=.
const DeadUse DeadDataUses[] = {
    {"DAlloc", [](lData& d) NO_VPTR_CHECK { d.DAlloc(10, true); }},
    {"DAssign(D,D)", [](lData& d) NO_VPTR_CHECK { d = lData(); }},
    {"DAssign(D,D)",
     [](lData& d) NO_VPTR_CHECK {
         lData live;
         live = d;
     }},
    {"DConcat(+=S)", [](lData& d) NO_VPTR_CHECK { d += lData(); }},
    {"DConcat(+=S)",
     [](lData& d) NO_VPTR_CHECK {
         lData live;
         live += d;
     }},
    {"DConcat(+=lTValue)", [](lData& d) NO_VPTR_CHECK { d += lTValue{nullptr}; }},
    {"DConcat(+=pointer)", [](lData& d) NO_VPTR_CHECK { d += static_cast<const void*>(&d); }},
    {"DIndex", [](lData& d) NO_VPTR_CHECK { (void)d[0]; }},
    {"DExpand", [](lData& d) NO_VPTR_CHECK { d.DExpand(4); }},
    {"lData::PosCh", [](lData& d) NO_VPTR_CHECK { (void)d.PosCh('a'); }},
    {"lData::NextCh", [](lData& d) NO_VPTR_CHECK { (void)d.NextCh('a', 0); }},
    {"lData::Copy",
     [](lData& d) NO_VPTR_CHECK {
         lData live;
         live.Copy(d, 0, 1);
     }},
    {"lData::Delete", [](lData& d) NO_VPTR_CHECK { d.Delete(0, 1); }},
    {"lData::Clear", [](lData& d) NO_VPTR_CHECK { d.Clear(); }},
    {"lData::Translate", [](lData& d) NO_VPTR_CHECK { d.Translate(nullptr); }},
    {"lData destructor", [](lData& d) NO_VPTR_CHECK { d.~lData(); }},
};

// Each use runs in a child process on a Destroyed<lData>, and must exit with code 4 and show the
// box naming that operation. use.Name labels any failure.
TEST_F(DataTest, EveryOperationOnADestroyedBufferIsCaught) {
    for (const DeadUse& use : DeadDataUses) {
        EXPECT_EXIT(
            {
                Destroyed<lData> dead;
                use.Use(*dead);
            },
            ExitedWithCode(4), BadObjectBox(use.Name))
            << use.Name;
    }
}

} // namespace
