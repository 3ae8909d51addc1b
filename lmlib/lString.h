#pragma once
// lString: the library's text type, an lData read as 8-bit characters. Plain bytes: no locale,
// no case folding. A null zero-terminated argument, an overflow or an index beyond the end
// ends the process with a run-time error report.
#include <cstdint>

#include "lmlib/lData.h"

class lString : public lData {
public:
    static constexpr char StringTag = 'S';

    lString() noexcept;
    lString(const lString& source);
    lString(const lData& source);
    explicit lString(char c);
    lString(const char* text);
    // Marks the string level dead as well, so string operations on a destroyed string fail
    // their check.
    ~lString() override;

    lString& operator=(const char* text);
    lString& operator=(const lString& source);

    lString& operator+=(const char* text);
    lString& operator+=(char c);
    lString& operator+=(const lData& source);

    // Compare with a zero-terminated string: case-sensitive, lengths must match.
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const;

    char& operator[](std::uint32_t index);
    char operator[](std::uint32_t index) const;

    // Sets the length to the first zero byte, after something wrote into the storage directly.
    lString& SSyncLen();

    // Index of the first occurrence of sub / of the last c in the zero-terminated text, or -1.
    std::int64_t Pos(const lString& sub) const;
    std::int64_t BackCh(char c) const;

    // The content as zero-terminated text (stops at an embedded zero).
    const char* CStr() const { return reinterpret_cast<const char*>(Bytes()); }
    char* Chars() { return reinterpret_cast<char*>(Bytes()); }

    // Whether p points at memory that carries the tag of a constructed lString. p must be
    // readable for sizeof(lString) bytes.
    static bool HasStringTag(const void* p);

    const char* StringOperation() const { return SCheck.Operation(); }

private:
    friend lString operator+(const lString& a, const lString& b);
    friend lString operator+(const lString& a, const char* b);
    friend lString operator+(const char* a, const lString& b);

    [[noreturn]] void iZeroUsage(const char* operation, const void* caller) const;
    // The new string a + b (lengths la, lb), sized once.
    static lString iSum(const char* a, std::uint32_t la, const char* b, std::uint32_t lb);

    char Tag;
    lCheck SCheck;
};

lString operator+(const lString& a, const lString& b);
lString operator+(const lString& a, const char* b);
lString operator+(const char* a, const lString& b);
