#pragma once
// lData: the library's growable byte buffer. Length-counted, always followed by one zero byte,
// short content (up to 128 bytes) inside the object, heap capacity in exact 128-byte steps.
// Every operation checks that the object is alive and that sizes and indexes are in range and
// ends the process with a run-time error report when they are not: it never returns an error.
#include <cstdint>

#include "lmlib/lCheck.h"

class lString;

// The library's pointer-width value: in this system, routines without arguments or result
// (the close routines of the library state).
using lTValue = void (*)();

class lData {
public:
    static constexpr std::uint32_t InlineCapacity = 128;
    // A count meaning "all the rest".
    static constexpr std::uint32_t All = 0xFFFFFFFFu;
    // Lengths at or above this make an append report an overflow.
    static constexpr std::uint32_t AppendLimit = 4294967285u;

    lData() noexcept;
    lData(const lData& source);
    virtual ~lData();

    // Sets the capacity for size bytes (rounded up to 128). keep false also empties the buffer.
    void DAlloc(std::uint32_t size, bool keep);

    lData& operator=(const lData& source);
    lData& operator+=(const lData& source);
    lData& operator+=(lTValue value);
    lData& operator+=(const void* pointer);

    // i < length: the byte at i. i == length: a past-end cell reading 0, whose writes never reach
    // the content or its terminator. i > length: index error report.
    unsigned char& operator[](std::uint32_t index);
    unsigned char operator[](std::uint32_t index) const;

    // Sets the length to n; new bytes are zero.
    void DExpand(std::uint32_t n);

    // Index of the first byte equal to c (at or after from), or -1.
    std::int64_t PosCh(unsigned char c) const;
    std::int64_t NextCh(unsigned char c, std::uint32_t from) const;

    // This buffer becomes bytes [start, start + count) of source, clipped to source's length.
    lData& Copy(const lData& source, std::uint32_t start, std::uint32_t count);
    // The same bytes of this buffer as a new string.
    lString Copy(std::uint32_t start, std::uint32_t count = All) const;

    void Delete(std::uint32_t start, std::uint32_t count);
    // Empties the buffer and gives a heap block back.
    void Clear();
    // Replaces every content byte b by table[b] (table has 256 entries).
    void Translate(const unsigned char* table);

    // Entries of a list built with += lTValue or += pointer, read back at their own stride.
    std::uint32_t EntryCount() const;
    lTValue TValueAt(std::uint32_t entry) const;
    void* PointerAt(std::uint32_t entry) const;
    void SetTValueAt(std::uint32_t entry, lTValue value);
    void SetPointerAt(std::uint32_t entry, const void* pointer);

    std::uint32_t Length() const { return Len; }
    std::uint32_t Capacity() const { return Cap; }
    bool IsInline() const { return Store == Inline; }
    // The storage: Length() content bytes and the terminator, or room up to Capacity() for
    // direct writes after DExpand.
    unsigned char* Bytes() { return Store; }
    const unsigned char* Bytes() const { return Store; }
    // The name of the last operation that passed the check.
    const char* Operation() const { return Check.Operation(); }

protected:
    const lCheck& DataCheck() const { return Check; }
    // The capacity rule of DAlloc without the object check.
    void iAlloc(std::uint32_t size, bool keep, const void* caller);
    // Sets the length and stores the terminator; callers guarantee n <= capacity.
    void iSetLength(std::uint32_t n);
    // The byte at index, or for index == length the past-end cell (set to 0).
    unsigned char& iCell(std::uint32_t index) const;

private:
    void iAppendValue(const void* value, const char* name, const char* overflowText,
                      const void* caller);
    void iEntryCheck(std::uint32_t entry, const void* caller) const;
    [[noreturn]] void iIndexError(std::uint32_t index, const void* caller) const;

    std::uint32_t Cap;
    // Aligned for lists of pointer-sized entries, so leak checkers and debuggers see them.
    alignas(void*) unsigned char Inline[InlineCapacity + 4];
    unsigned char* Store;
    std::uint32_t Len;
    mutable unsigned char PastEnd;
    lCheck Check;

public:
    // A caller's value kept with the content; no buffer operation reads or changes it, and a
    // copy starts with 0.
    std::uint32_t AuxValue = 0;
};

// Contents differ (length or any byte). Neither buffer is checked.
bool operator!=(const lData& a, const lData& b);
bool operator==(const lData& a, const lData& b);
