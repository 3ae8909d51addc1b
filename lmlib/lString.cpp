/*
 * Implements lString on top of lData storage. Most operations first pass SCheck, with Enter for
 * changes and Test for reads, so that work on a destroyed string is caught. A null argument is
 * rejected through iZeroUsage. Sums are checked against AppendLimit in 64-bit arithmetic before
 * any storage is sized with iAlloc. Zero-terminated input is copied together with its terminator,
 * and the length is then set through iSetLength.
 */
#include "lmlib/lString.h"

#include <cstring>

#include "lmlib/LmHelpers.h"
#include "lmlib/LmReport.h"
#include "lmlib/SFormat.h"

namespace {

constexpr const char* NameConstructor = "lString constructor";
constexpr const char* NameDestructor = "lData destructor";
constexpr const char* NameAssign = "SAssign(S,char*)";
constexpr const char* NameSumLeft = "SConcat(S,s)";
constexpr const char* NameSumRight = "SConcat(s,S)";
constexpr const char* NameSumPast = "SConcat(S,char*)";
constexpr const char* NameSumBefore = "SConcat(char*,S)";
constexpr const char* NameAppend = "SConcat(+=char*)";
constexpr const char* NameAppendChar = "SConcat(+=char)";
constexpr const char* NameEqual = "SCmp == char*";
constexpr const char* NameNotEqual = "SCmp != char*";
constexpr const char* NameIndex = "SIndex";
constexpr const char* NameSyncLen = "SSyncLen";
constexpr const char* NamePos = "lString::Pos";
constexpr const char* NameBackCh = "lString::BackCh";
constexpr const char* NameZeroUsage = "iZeroUsage";

// Operation texts of the null-argument check.
constexpr const char* ZeroConstructor = "Constructor";
constexpr const char* ZeroAssignment = "Assignment";
constexpr const char* ZeroAdditionPast = "Addition past";
constexpr const char* ZeroAdditionBefore = "Addition before";
constexpr const char* ZeroAppend = "Append";
constexpr const char* ZeroEqual = "Comparasion ==";
constexpr const char* ZeroNotEqual = "Comparasion !=";

constexpr const char* SumOverflow =
    "lString sum overflow: first operand size = %u., second operand size = %u.";
constexpr const char* SumPastOverflow =
    "lString sum overflow: 1st operand size = %u., 2nd operand size = %u.";
constexpr const char* SumBeforeOverflow =
    "lString sum overflow: 1st operand size = %u., second operand size = %u.";
constexpr const char* AppendOverflow =
    "lString append overflow: current size = %u., append size = %u.";
constexpr const char* CharAppendOverflow = "Char append overflow: current size = %u.";
constexpr const char* AreaExceeded = "lString allocated area was exceeded";

std::uint32_t TextLength(const char* text) {
    return static_cast<std::uint32_t>(std::strlen(text));
}

// The total arrives as 64 bits, so two 32-bit lengths cannot wrap before the comparison; reaching
// the limit already counts as overflow.
bool TooLong(std::uint64_t total) {
    return total >= lData::AppendLimit;
}

} // namespace

lString::lString() noexcept : Tag(StringTag), SCheck(NameConstructor) {}

lString::lString(const lString& source) : lData(source), Tag(StringTag), SCheck(NameConstructor) {}

lString::lString(const lData& source) : lData(source), Tag(StringTag), SCheck(NameConstructor) {}

lString::lString(char c) : lString() {
    // A zero char still gives length 1: the string holds an embedded zero, and CStr reads it as
    // empty.
    Bytes()[0] = static_cast<unsigned char>(c);
    iSetLength(1);
}

lString::lString(const char* text) : lString() {
    if (text == nullptr) {
        iZeroUsage(ZeroConstructor, LM_CALLER());
    }
    const std::uint32_t n = TextLength(text);
    if (n > InlineCapacity) {
        iAlloc(n, false, LM_CALLER());
    }
    // The copy takes n + 1 bytes so that the terminator comes along.
    std::memcpy(Bytes(), text, n + 1u);
    iSetLength(n);
}

lString::~lString() {
    SCheck.Kill(NameDestructor, LM_CALLER());
}

void lString::iZeroUsage(const char* operation, const void* caller) const {
    SCheck.Test(NameZeroUsage, caller);
    LmRunTimeError(lString("NULL or zero usage in the lString = \"") + *this +
                       "\" in the operation: " + operation,
                   LmCodeWhere(caller));
}

lString& lString::operator=(const char* text) {
    SCheck.Enter(NameAssign, LM_CALLER());
    if (text == nullptr) {
        iZeroUsage(ZeroAssignment, LM_CALLER());
    }
    const unsigned char* own = Bytes();
    // The range runs up to own + Capacity() inclusive, so a pointer to the terminator slot also
    // counts as a part of this string.
    if (reinterpret_cast<const unsigned char*>(text) >= own &&
        reinterpret_cast<const unsigned char*>(text) <= own + Capacity()) {
        // A part of this string: the reallocation below would free it before the copy.
        return *this = lString(text);
    }
    const std::uint32_t n = TextLength(text);
    // Storage is replaced when it is too small, and also when it is allocated and the new text is
    // under half the current length. For example, length 100 and a 40-character text give 50 > 40,
    // so storage is reallocated for 40; inline storage is never shrunk.
    if (n > Capacity() || (!IsInline() && Length() / 2 > n)) {
        iAlloc(n, false, LM_CALLER());
    }
    std::memcpy(Bytes(), text, n + 1u);
    iSetLength(n);
    return *this;
}

lString& lString::operator=(const lString& source) {
    lData::operator=(source);
    return *this;
}

lString lString::iSum(const char* a, std::uint32_t la, const char* b, std::uint32_t lb) {
    lString sum;
    // Callers run the TooLong check first, so this 32-bit sum cannot wrap.
    const std::uint32_t total = la + lb;
    if (total > InlineCapacity) {
        sum.iAlloc(total, false, LM_CALLER());
    }
    sum.iSetLength(total);
    std::memcpy(sum.Bytes(), a, la);
    std::memcpy(sum.Bytes() + la, b, lb);
    return sum;
}

lString operator+(const lString& a, const lString& b) {
    a.SCheck.Test(NameSumLeft, LM_CALLER());
    b.SCheck.Test(NameSumRight, LM_CALLER());
    // Both lengths are widened before adding, so two lengths near 2^32 cannot wrap into a small
    // total that passes the check.
    if (TooLong(static_cast<std::uint64_t>(a.Length()) + b.Length())) {
        LmRunTimeError(SFormat(SumOverflow, a.Length(), b.Length()), LmCodeWhere(LM_CALLER()));
    }
    return lString::iSum(a.CStr(), a.Length(), b.CStr(), b.Length());
}

lString operator+(const lString& a, const char* b) {
    a.SCheck.Test(NameSumPast, LM_CALLER());
    if (b == nullptr) {
        a.iZeroUsage(ZeroAdditionPast, LM_CALLER());
    }
    const std::uint32_t lb = TextLength(b);
    if (TooLong(static_cast<std::uint64_t>(a.Length()) + lb)) {
        LmRunTimeError(SFormat(SumPastOverflow, a.Length(), lb), LmCodeWhere(LM_CALLER()));
    }
    return lString::iSum(a.CStr(), a.Length(), b, lb);
}

lString operator+(const char* a, const lString& b) {
    b.SCheck.Test(NameSumBefore, LM_CALLER());
    if (a == nullptr) {
        b.iZeroUsage(ZeroAdditionBefore, LM_CALLER());
    }
    const std::uint32_t la = TextLength(a);
    if (TooLong(static_cast<std::uint64_t>(la) + b.Length())) {
        LmRunTimeError(SFormat(SumBeforeOverflow, la, b.Length()), LmCodeWhere(LM_CALLER()));
    }
    return lString::iSum(a, la, b.CStr(), b.Length());
}

lString& lString::operator+=(const char* text) {
    SCheck.Enter(NameAppend, LM_CALLER());
    if (text == nullptr) {
        iZeroUsage(ZeroAppend, LM_CALLER());
    }
    const unsigned char* own = Bytes();
    if (reinterpret_cast<const unsigned char*>(text) >= own &&
        reinterpret_cast<const unsigned char*>(text) <= own + Capacity()) {
        // A part of this string: the growth below would free it before the copy.
        return *this += lString(text);
    }
    const std::uint32_t n = TextLength(text);
    const std::uint64_t total = static_cast<std::uint64_t>(Length()) + n;
    if (TooLong(total)) {
        LmRunTimeError(SFormat(AppendOverflow, Length(), n), LmCodeWhere(LM_CALLER()));
    }
    if (total > Capacity()) {
        // Growth passes true here and in the char append, where the existing characters stay in
        // place; the paths that overwrite everything pass false.
        iAlloc(static_cast<std::uint32_t>(total), true, LM_CALLER());
    }
    // The text is written at the old length, with its terminator, before the length is raised.
    std::memcpy(Bytes() + Length(), text, n + 1u);
    iSetLength(static_cast<std::uint32_t>(total));
    return *this;
}

lString& lString::operator+=(char c) {
    SCheck.Enter(NameAppendChar, LM_CALLER());
    const std::uint32_t n = Length();
    // A current length at the limit means the extra character would pass it. For example, n =
    // AppendLimit - 1 is accepted and gives a length of exactly AppendLimit.
    if (TooLong(n)) {
        LmRunTimeError(SFormat(CharAppendOverflow, n), LmCodeWhere(LM_CALLER()));
    }
    if (n + 1u > Capacity()) {
        iAlloc(n + 1u, true, LM_CALLER());
    }
    Bytes()[n] = static_cast<unsigned char>(c);
    iSetLength(n + 1u);
    return *this;
}

lString& lString::operator+=(const lData& source) {
    lData::operator+=(source);
    return *this;
}

bool lString::operator==(const char* text) const {
    SCheck.Test(NameEqual, LM_CALLER());
    if (text == nullptr) {
        iZeroUsage(ZeroEqual, LM_CALLER());
    }
    const std::uint32_t n = TextLength(text);
    // memcmp runs only when the lengths agree; a string holding an embedded zero never equals
    // text, whose strlen stops at the zero.
    return n == Length() && std::memcmp(Bytes(), text, n) == 0;
}

bool lString::operator!=(const char* text) const {
    SCheck.Test(NameNotEqual, LM_CALLER());
    if (text == nullptr) {
        iZeroUsage(ZeroNotEqual, LM_CALLER());
    }
    const std::uint32_t n = TextLength(text);
    return n != Length() || std::memcmp(Bytes(), text, n) != 0;
}

char& lString::operator[](std::uint32_t index) {
    SCheck.Test(NameIndex, LM_CALLER());
    // index == Length() is allowed and reaches the terminator slot; only indexes past it fail.
    if (index > Length()) {
        LmRunTimeError(lString("lString \"") + *this + "\" index error: Index=" + DecStr(index) +
                           "., DataLength=" + DecStr(Length()) + ".",
                       LmCodeWhere(LM_CALLER()));
    }
    return reinterpret_cast<char&>(iCell(index));
}

char lString::operator[](std::uint32_t index) const {
    // The const version reuses the checked non-const one and returns the character by value.
    return const_cast<lString&>(*this)[index];
}

lString& lString::SSyncLen() {
    SCheck.Enter(NameSyncLen, LM_CALLER());
    // The search stays inside the storage; a zero found only past the capacity, or none at
    // all, means that whoever wrote there overran it.
    const std::uint32_t room = Capacity() + 1u;
    const void* zero = std::memchr(Bytes(), 0, room);
    if (zero == nullptr) {
        LmRunTimeError(AreaExceeded, LmCodeWhere(LM_CALLER()));
    }
    iSetLength(static_cast<std::uint32_t>(static_cast<const unsigned char*>(zero) - Bytes()));
    return *this;
}

std::int64_t lString::Pos(const lString& sub) const {
    SCheck.Test(NamePos, LM_CALLER());
    // strstr stops at the first zero on either side, so an embedded zero cuts the search short,
    // and an empty sub returns 0.
    const char* hit = std::strstr(CStr(), sub.CStr());
    return hit != nullptr ? hit - CStr() : -1;
}

std::int64_t lString::BackCh(char c) const {
    SCheck.Test(NameBackCh, LM_CALLER());
    // Zero is answered with -1 because strrchr would otherwise find the terminator.
    if (c == 0) {
        return -1;
    }
    const char* hit = std::strrchr(CStr(), c);
    return hit != nullptr ? hit - CStr() : -1;
}

// Reads the tag of memory that may be anything: the vptr check of the sanitizer would object
// to exactly the case this function exists to recognise.
__attribute__((no_sanitize("vptr"))) bool lString::HasStringTag(const void* p) {
    // The volatile access makes the compiler really load the tag byte from p.
    return static_cast<const volatile lString*>(p)->Tag == StringTag;
}
