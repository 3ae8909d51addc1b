#include "lmlib/SFormat.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr const char* MarkNull = "<Null>";
constexpr const char* MarkZeroPage = "<ZeroPageRef>";
constexpr const char* MarkMisaligned = "<Misaligned>";
constexpr const char* MarkNotString = "<NonlString>";

// Pointers below this are taken for null pointers plus an offset, never dereferenced.
constexpr std::uintptr_t ZeroPageEnd = 4096;
constexpr std::uintptr_t StringAlignment = 4;

// One directive after its '%': pad character and width.
struct Field {
    char Pad = ' ';
    std::uint32_t Width = 0;
};

void PadTo(lString& out, std::uint32_t have, std::uint32_t width, char pad) {
    for (std::uint32_t i = have; i < width; ++i) {
        out += pad;
    }
}

// Texts are right-aligned and padded with spaces, whatever the pad character.
void PutText(lString& out, const char* text, std::uint32_t length, const Field& field) {
    PadTo(out, length, field.Width, ' ');
    for (std::uint32_t i = 0; i < length; ++i) {
        out += text[i];
    }
}

void PutText(lString& out, const char* text, const Field& field) {
    PutText(out, text, static_cast<std::uint32_t>(std::strlen(text)), field);
}

void PutNumber(lString& out, std::uint64_t magnitude, bool negative, unsigned base,
               const Field& field) {
    constexpr const char* digitChars = "0123456789ABCDEF";
    char digits[24];
    std::uint32_t count = 0;
    do {
        digits[count++] = digitChars[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    const std::uint32_t fieldLength = count + (negative ? 1u : 0u);
    if (negative && field.Pad == '0') {
        out += '-';
    }
    PadTo(out, fieldLength, field.Width, field.Pad);
    if (negative && field.Pad == ' ') {
        out += '-';
    }
    while (count > 0) {
        out += digits[--count];
    }
}

void PutSigned(lString& out, std::int64_t value, const Field& field) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    PutNumber(out, magnitude, negative, 10, field);
}

void PutString(lString& out, const lString* s, const Field& field) {
    const auto address = reinterpret_cast<std::uintptr_t>(s);
    if (s == nullptr) {
        PutText(out, MarkNull, field);
    } else if (address < ZeroPageEnd) {
        PutText(out, MarkZeroPage, field);
    } else if (address % StringAlignment != 0) {
        PutText(out, MarkMisaligned, field);
    } else if (!lString::HasStringTag(s)) {
        PutText(out, MarkNotString, field);
    } else {
        // The append checks the string: a destroyed one ends the process there.
        PadTo(out, s->Length(), field.Width, ' ');
        out += *s;
    }
}

// Up to four characters packed most significant first; leading zero bytes are skipped and the
// text ends at the next zero byte.
void PutPacked(lString& out, std::uint32_t value, const Field& field) {
    char text[5];
    std::uint32_t length = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((value >> shift) & 0xFFu);
        if (c == 0 && length == 0) {
            continue;
        }
        if (c == 0) {
            break;
        }
        text[length++] = c;
    }
    PutText(out, text, length, field);
}

} // namespace

lString SFormatV(const char* format, va_list args) {
    lString out;
    const char* p = format;
    while (*p != 0) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        ++p;
        Field field;
        if (*p == '0') {
            field.Pad = '0';
        }
        while (*p >= '0' && *p <= '9') {
            field.Width = field.Width * 10u + static_cast<std::uint32_t>(*p - '0');
            ++p;
        }
        char conversion = *p;
        if (conversion == 0) {
            // A directive cut off by the end of the format prints nothing.
            break;
        }
        bool wide = false;
        if ((conversion == 'l' || conversion == 'q') && (p[1] == 'd' || p[1] == 'u')) {
            wide = conversion == 'q';
            conversion = *++p;
        }
        ++p;
        // Branches that differ only in the type va_arg reads look identical to the clone check.
        // NOLINTBEGIN(bugprone-branch-clone)
        switch (conversion) {
        case '%':
            out += '%';
            break;
        case 'c':
            out += static_cast<char>(va_arg(args, int));
            break;
        case 'd':
            if (wide) {
                PutSigned(out, va_arg(args, long long), field);
            } else {
                PutSigned(out, va_arg(args, int), field);
            }
            break;
        case 'u':
            if (wide) {
                PutNumber(out, va_arg(args, unsigned long long), false, 10, field);
            } else {
                PutNumber(out, va_arg(args, unsigned int), false, 10, field);
            }
            break;
        case 'X':
            PutNumber(out, va_arg(args, unsigned int), false, 16, field);
            break;
        case 'Q':
            PutNumber(out, va_arg(args, unsigned long long), false, 16, field);
            break;
        case 's': {
            const char* text = va_arg(args, const char*);
            if (text == nullptr) {
                PutText(out, MarkNull, field);
            } else if (reinterpret_cast<std::uintptr_t>(text) < ZeroPageEnd) {
                PutText(out, MarkZeroPage, field);
            } else {
                PutText(out, text, field);
            }
            break;
        }
        case 'S':
            PutString(out, va_arg(args, const lString*), field);
            break;
        case 'C':
            PutPacked(out, va_arg(args, unsigned int), field);
            break;
        case 'p': {
            // The character after 'p' is the fill; at the end of the format it is a zero.
            const char fill = *p;
            if (fill != 0) {
                ++p;
            }
            PadTo(out, out.Length(), field.Width, fill);
            break;
        }
        default:
            // Not a directive: '%' and the character itself, the width dropped.
            out += '%';
            out += conversion;
            break;
        }
        // NOLINTEND(bugprone-branch-clone)
    }
    return out;
}

lString SFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    lString out = SFormatV(format, args);
    va_end(args);
    return out;
}
