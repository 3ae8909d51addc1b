/*
 * A growable byte buffer that starts in inline storage, moves to a heap block sized in
 * InlineCapacity steps once it outgrows it, and keeps a zero byte after the content after each
 * operation. Most operations first run the object's lCheck, and the caller's return address is
 * passed down so that every error report names the calling code. Besides bytes, the buffer can
 * hold a list of pointer-sized entries, appended with += and read or written by entry index.
 */
#include "lmlib/lData.h"

#include <cstdlib>
#include <cstring>

#include "lmlib/LmHelpers.h"
#include "lmlib/LmReport.h"
#include "lmlib/lString.h"

namespace {

constexpr const char* NameConstructor = "lData constructor";
constexpr const char* NameDestructor = "lData destructor";
constexpr const char* NameAlloc = "DAlloc";
constexpr const char* NameAssign = "DAssign(D,D)";
constexpr const char* NameConcat = "DConcat(+=S)";
constexpr const char* NameConcatValue = "DConcat(+=lTValue)";
constexpr const char* NameConcatPointer = "DConcat(+=pointer)";
constexpr const char* NameIndex = "DIndex";
constexpr const char* NameExpand = "DExpand";
constexpr const char* NamePosCh = "lData::PosCh";
constexpr const char* NameNextCh = "lData::NextCh";
constexpr const char* NameCopy = "lData::Copy";
constexpr const char* NameDelete = "lData::Delete";
constexpr const char* NameClear = "lData::Clear";
constexpr const char* NameTranslate = "lData::Translate";

constexpr const char* ValueOverflowText = "Data lTValue append overflow: current size=";
constexpr const char* PointerOverflowText = "Data pointer append overflow: current size=";

// A heap block holds the capacity plus room for the terminator.
constexpr std::uint32_t BlockReserve = 4;
// The largest capacity that a 32-bit count can hold in 128-byte steps.
constexpr std::uint64_t MaxCapacity = 0xFFFFFF80u;

// Rounds up to a multiple of InlineCapacity in 64 bits, so sizes near the 32-bit limit cannot
// wrap. One byte past InlineCapacity rounds up to twice it.
std::uint64_t RoundedCapacity(std::uint32_t size) {
    constexpr std::uint64_t step = lData::InlineCapacity;
    return (static_cast<std::uint64_t>(size) + step - 1) / step * step;
}

unsigned char* NewBlock(std::uint64_t capacity, const void* caller) {
    // Requests beyond MaxCapacity and failed allocations both go to LmRunTimeError with the
    // caller's location.
    if (capacity > MaxCapacity) {
        LmRunTimeError(lString("Data allocation overflow: requested size=") +
                           DecStr(static_cast<std::uint32_t>(capacity)) + ".",
                       LmCodeWhere(caller));
    }
    void* block = std::malloc(static_cast<std::size_t>(capacity) + BlockReserve);
    if (block == nullptr) {
        LmRunTimeError(lString("Data allocation failure: requested size=") +
                           DecStr(static_cast<std::uint32_t>(capacity)) + ".",
                       LmCodeWhere(caller));
    }
    return static_cast<unsigned char*>(block);
}

} // namespace

lData::lData() noexcept
    : Cap(InlineCapacity), Store(Inline), Len(0), PastEnd(0), Check(NameConstructor) {
    Inline[0] = 0;
}

// Starts as an empty inline buffer and moves to the heap only when the source's content does not
// fit inline. Copying Len + 1 bytes brings the terminator along.
lData::lData(const lData& source) : lData() {
    // A destroyed source has no storage left to copy from.
    source.Check.Test(NameConstructor, LM_CALLER());
    if (source.Len > InlineCapacity) {
        iAlloc(source.Len, false, LM_CALLER());
    }
    Len = source.Len;
    std::memcpy(Store, source.Store, Len + 1u);
}

lData::~lData() {
    Check.Kill(NameDestructor, LM_CALLER());
    Inline[0] = 'x';
    if (Store != Inline) {
        std::free(Store);
    }
    Store = nullptr;
}

// Capacity follows the rounded size. Larger means a new heap block; smaller, and only on the heap,
// means inline storage or a smaller block. keep carries the content over; without it the buffer
// ends empty either way.
void lData::iAlloc(std::uint32_t size, bool keep, const void* caller) {
    const std::uint64_t wanted = RoundedCapacity(size);
    if (wanted > Cap) {
        unsigned char* block = NewBlock(wanted, caller);
        if (keep) {
            std::memcpy(block, Store, Len + 1u);
        }
        if (Store != Inline) {
            std::free(Store);
        }
        Store = block;
        Cap = static_cast<std::uint32_t>(wanted);
    } else if (wanted < Cap && Store != Inline) {
        unsigned char* old = Store;
        if (wanted <= InlineCapacity) {
            Store = Inline;
            Cap = InlineCapacity;
        } else {
            Store = NewBlock(wanted, caller);
            Cap = static_cast<std::uint32_t>(wanted);
        }
        if (keep) {
            // On shrinking, only the new capacity is copied and longer content is cut there, so
            // kept content never exceeds the rounded size asked for.
            std::memcpy(Store, old, Cap);
        }
        std::free(old);
        if (Len >= Cap) {
            Len = Cap;
            Store[Len] = 0;
        }
    }
    if (!keep) {
        Len = 0;
        Store[0] = 0;
    }
}

void lData::DAlloc(std::uint32_t size, bool keep) {
    Check.Enter(NameAlloc, LM_CALLER());
    iAlloc(size, keep, LM_CALLER());
}

// Requires n <= Cap. The byte at n takes the terminator, and heap blocks have room for it through
// BlockReserve.
void lData::iSetLength(std::uint32_t n) {
    Len = n;
    Store[n] = 0;
}

lData& lData::operator=(const lData& source) {
    Check.Enter(NameAssign, LM_CALLER());
    source.Check.Test(NameAssign, LM_CALLER());
    // Self-assignment returns before any reallocation could drop the content.
    if (&source == this) {
        return *this;
    }
    const std::uint32_t n = source.Len;
    // A heap buffer gives memory back when it is assigned less than half its content.
    if (n > Cap || (Store != Inline && Len / 2 > n)) {
        // Reallocating without keep is enough, because the content is overwritten next. Example:
        // 1000 bytes on the heap assigned 400 gives 500 > 400, so the block shrinks to the rounded
        // 400.
        iAlloc(n, false, LM_CALLER());
    }
    Len = n;
    std::memcpy(Store, source.Store, n + 1u);
    return *this;
}

lData& lData::operator+=(const lData& source) {
    Check.Test(NameConcat, LM_CALLER());
    source.Check.Test(NameConcat, LM_CALLER());
    const std::uint32_t n = source.Len;
    const std::uint64_t total = static_cast<std::uint64_t>(Len) + n;
    // The sum is taken in 64 bits, so two large lengths cannot wrap past AppendLimit.
    if (total >= AppendLimit) {
        LmRunTimeError(lString("Data append overflow: current size=") + DecStr(Len) +
                           "., append size=" + DecStr(n) + ".",
                       LmCodeWhere(LM_CALLER()));
    }
    if (total > Cap) {
        iAlloc(static_cast<std::uint32_t>(total), true, LM_CALLER());
    }
    // Read the source after the growth: appending a buffer to itself reads the new storage.
    std::memmove(Store + Len, source.Store, n);
    iSetLength(static_cast<std::uint32_t>(total));
    return *this;
}

void lData::iAppendValue(const void* value, const char* name, const char* overflowText,
                         const void* caller) {
    Check.Enter(name, caller);
    if (Len >= AppendLimit) {
        LmRunTimeError(lString(overflowText) + DecStr(Len) + ".", LmCodeWhere(caller));
    }
    const std::uint32_t total = Len + static_cast<std::uint32_t>(sizeof(void*));
    if (total > Cap) {
        iAlloc(total, true, caller);
    }
    // memcpy writes the value at any byte offset, so entries need no alignment within Store.
    std::memcpy(Store + Len, value, sizeof(void*));
    iSetLength(total);
}

lData& lData::operator+=(lTValue value) {
    static_assert(sizeof(lTValue) == sizeof(void*), "list entries are pointer-sized");
    iAppendValue(&value, NameConcatValue, ValueOverflowText, LM_CALLER());
    return *this;
}

lData& lData::operator+=(const void* pointer) {
    iAppendValue(&pointer, NameConcatPointer, PointerOverflowText, LM_CALLER());
    return *this;
}

unsigned char& lData::iCell(std::uint32_t index) const {
    if (index < Len) {
        return Store[index];
    }
    // Index Len yields PastEnd, reset to 0 on each call. Reads there see 0 like the terminator,
    // and writes land in PastEnd rather than moving the real terminator.
    PastEnd = 0;
    return PastEnd;
}

void lData::iIndexError(std::uint32_t index, const void* caller) const {
    LmRunTimeError(lString("Data index error: Index=") + DecStr(index) +
                       "., DataLength=" + DecStr(Len) + ".",
                   LmCodeWhere(caller));
}

unsigned char& lData::operator[](std::uint32_t index) {
    Check.Enter(NameIndex, LM_CALLER());
    // Index Len is allowed and reaches the terminator position through iCell; anything beyond it
    // is an index error.
    if (index > Len) {
        iIndexError(index, LM_CALLER());
    }
    return iCell(index);
}

unsigned char lData::operator[](std::uint32_t index) const {
    Check.Enter(NameIndex, LM_CALLER());
    if (index > Len) {
        iIndexError(index, LM_CALLER());
    }
    return iCell(index);
}

void lData::DExpand(std::uint32_t n) {
    Check.Enter(NameExpand, LM_CALLER());
    // Growth zero-fills the new bytes: ab expanded to 5 is a, b and three zeros. A smaller n just
    // cuts the content and leaves the capacity.
    if (n > Len) {
        iAlloc(n, true, LM_CALLER());
        std::memset(Store + Len, 0, n - Len);
    }
    iSetLength(n);
}

std::int64_t lData::PosCh(unsigned char c) const {
    Check.Test(NamePosCh, LM_CALLER());
    // Searches only the content, never the terminator; the result is an offset from the start.
    const void* hit = std::memchr(Store, c, Len);
    return hit != nullptr ? static_cast<const unsigned char*>(hit) - Store : -1;
}

std::int64_t lData::NextCh(unsigned char c, std::uint32_t from) const {
    Check.Test(NameNextCh, LM_CALLER());
    // from counts from the buffer start, and so does the result; from at or past Len gives -1.
    if (from >= Len) {
        return -1;
    }
    const void* hit = std::memchr(Store + from, c, Len - from);
    return hit != nullptr ? static_cast<const unsigned char*>(hit) - Store : -1;
}

lData& lData::Copy(const lData& source, std::uint32_t start, std::uint32_t count) {
    Check.Test(NameCopy, LM_CALLER());
    source.Check.Test(NameCopy, LM_CALLER());
    // A start past the end copies nothing, and a range running past the end is cut there, with the
    // sum taken in 64 bits. Copying hello from 3 for 10 gives lo.
    if (start > source.Len) {
        count = 0;
    } else if (static_cast<std::uint64_t>(start) + count > source.Len) {
        count = source.Len - start;
    }
    // Copying a part of this buffer into itself never needs more room.
    if (count > Cap) {
        iAlloc(count, false, LM_CALLER());
    }
    // memmove is used because source may be this very buffer. With count 0 the offset is 0, so no
    // pointer is formed past a short source.
    std::memmove(Store, source.Store + (count > 0 ? start : 0), count);
    iSetLength(count);
    return *this;
}

lString lData::Copy(std::uint32_t start, std::uint32_t count) const {
    lString part;
    part.Copy(*this, start, count);
    return part;
}

void lData::Delete(std::uint32_t start, std::uint32_t count) {
    Check.Enter(NameDelete, LM_CALLER());
    // count is clamped first, then a start past the end deletes nothing. From abcdef, deleting 2
    // at 1 gives adef and deleting 10 at 4 gives abcd. Capacity is never reduced.
    if (count > Len) {
        count = Len;
    }
    if (start > Len) {
        return;
    }
    if (static_cast<std::uint64_t>(start) + count < Len) {
        std::memmove(Store + start, Store + start + count, Len - start - count);
        iSetLength(Len - count);
    } else {
        iSetLength(start);
    }
}

// iAlloc(0) without keep returns a heap buffer to inline storage and empties it.
void lData::Clear() {
    Check.Enter(NameClear, LM_CALLER());
    iAlloc(0, false, LM_CALLER());
}

// table needs an entry for every byte value that occurs, indexed by that byte; the terminator is
// left as it is.
void lData::Translate(const unsigned char* table) {
    Check.Enter(NameTranslate, LM_CALLER());
    for (std::uint32_t i = 0; i < Len; ++i) {
        Store[i] = table[Store[i]];
    }
}

// Bytes past the last whole entry are not counted.
std::uint32_t lData::EntryCount() const {
    return Len / static_cast<std::uint32_t>(sizeof(void*));
}

void lData::iEntryCheck(std::uint32_t entry, const void* caller) const {
    Check.Enter(NameIndex, caller);
    // The error reports the entry's byte offset, that is the entry times the pointer size.
    if (entry >= EntryCount()) {
        iIndexError(entry * static_cast<std::uint32_t>(sizeof(void*)), caller);
    }
}

lTValue lData::TValueAt(std::uint32_t entry) const {
    iEntryCheck(entry, LM_CALLER());
    lTValue value;
    std::memcpy(&value, Store + entry * sizeof(void*), sizeof(void*));
    return value;
}

void* lData::PointerAt(std::uint32_t entry) const {
    iEntryCheck(entry, LM_CALLER());
    void* pointer;
    std::memcpy(&pointer, Store + entry * sizeof(void*), sizeof(void*));
    return pointer;
}

void lData::SetTValueAt(std::uint32_t entry, lTValue value) {
    iEntryCheck(entry, LM_CALLER());
    std::memcpy(Store + entry * sizeof(void*), &value, sizeof(void*));
}

void lData::SetPointerAt(std::uint32_t entry, const void* pointer) {
    iEntryCheck(entry, LM_CALLER());
    std::memcpy(Store + entry * sizeof(void*), &pointer, sizeof(void*));
}

// Compares lengths first, then the content bytes; two empty buffers compare equal.
bool operator!=(const lData& a, const lData& b) {
    return a.Length() != b.Length() || std::memcmp(a.Bytes(), b.Bytes(), a.Length()) != 0;
}

bool operator==(const lData& a, const lData& b) {
    return !(a != b);
}
