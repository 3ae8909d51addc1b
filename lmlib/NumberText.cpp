/*
 * Formats numbers through SFormat and parses text into 32-bit values. StrToNum removes an optional
 * sign, picks the base from an "h" suffix or "0x" prefix, adds up digits in 64 bits so that
 * overflow past 32 bits is caught, and returns a negative as its two's complement.
 */
#include "lmlib/LmHelpers.h"
#include "lmlib/SFormat.h"

namespace {
constexpr std::uint64_t Max32 = 0xFFFFFFFFu;
constexpr std::uint32_t MaxNegated = 2147483647u;
} // namespace

lString DecStr(std::uint32_t value, std::uint32_t width) {
    const lString digits = SFormat("%u", value);
    if (digits.Length() >= width) {
        return digits;
    }
    // DecStr(42, 5): "42" is shorter than 5, so "000" + "42" gives "00042".
    return CharStr('0', width - digits.Length()) + digits;
}

lString SDecStr(std::int32_t value) {
    return SFormat("%d", value);
}

lString HexStr8(std::uint32_t value) {
    return SFormat("%08X", value);
}

bool StrToNum(const lString& text, std::uint32_t& value) {
    value = 0;
    lString rest = text;
    // Both empty text and a lone "-" succeed with 0.
    if (rest.Length() == 0) {
        return true;
    }
    const bool negative = rest[0] == '-';
    if (negative) {
        rest.Delete(0, 1);
        if (rest.Length() == 0) {
            return true;
        }
    }
    unsigned base = 10;
    const char last = rest[rest.Length() - 1];
    // The suffix is checked before the prefix, so "0x1Fh" leaves "0x1F", and 'x' then fails as a
    // digit. A "." is removed only when there is no hex marker: "12." gives 12.
    if (last == 'H' || last == 'h') {
        rest.Delete(rest.Length() - 1, 1);
        base = 16;
    } else if (rest.Length() >= 2 && rest[0] == '0' && (rest[1] == 'X' || rest[1] == 'x')) {
        rest.Delete(0, 2);
        base = 16;
    } else if (last == '.') {
        rest.Delete(rest.Length() - 1, 1);
    }
    for (std::uint32_t i = 0; i < rest.Length(); ++i) {
        const char c = rest[i];
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        // "FFFFFFFFh" reaches 4294967295, which is accepted; one more digit goes past Max32 and
        // fails.
        const std::uint64_t next = static_cast<std::uint64_t>(value) * base + digit;
        if (next > Max32) {
            return false;
        }
        value = static_cast<std::uint32_t>(next);
    }
    if (negative) {
        // "-2147483648" is rejected; "-5" gives 0xFFFFFFFB.
        if (value > MaxNegated) {
            return false;
        }
        value = 0u - value;
    }
    return true;
}
