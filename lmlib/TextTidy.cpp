/*
 * Small text helpers: trimming, ASCII case mapping, padding, tab expansion and caret display of
 * control characters. MeaningfulLine combines tab expansion, trimming and cutting at a ';' comment
 * to decide whether a line holds anything.
 */
#include <cstring>

#include "lmlib/LmHelpers.h"

namespace {

constexpr std::uint32_t TabStop = 8;
constexpr char CommentMark = ';';
constexpr unsigned char FirstPrintable = 0x20;
constexpr char CaretShift = 0x40;

// Zero bytes count as blank as well, so Trim strips them at either end.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == 0;
}

lString MapLetters(const lString& s, char from, char to) {
    lString out = s;
    for (std::uint32_t i = 0; i < out.Length(); ++i) {
        const char c = out[i];
        // Only the 26 letters starting at from are moved; every other byte, non-ASCII included,
        // stays as it is.
        if (c >= from && c <= static_cast<char>(from + 25)) {
            out[i] = static_cast<char>(c - from + to);
        }
    }
    return out;
}

} // namespace

lString Trim(const lString& s) {
    std::uint32_t start = 0;
    std::uint32_t end = s.Length();
    while (start < end && IsBlank(s[start])) {
        ++start;
    }
    while (end > start && IsBlank(s[end - 1])) {
        --end;
    }
    return s.Copy(start, end - start);
}

lString UpperStr(const lString& s) {
    return MapLetters(s, 'a', 'A');
}

lString LowerStr(const lString& s) {
    return MapLetters(s, 'A', 'a');
}

lString PadRight(const lString& s, std::uint32_t width, char ch) {
    return s.Length() >= width ? s : s + CharStr(ch, width - s.Length());
}

lString CharStr(char ch, std::uint32_t n) {
    lString out;
    // DExpand sets the length, and memset then overwrites every byte with ch.
    out.DExpand(n);
    std::memset(out.Bytes(), static_cast<unsigned char>(ch), n);
    return out;
}

lString ExpandTabs(const lString& s) {
    lString out;
    for (std::uint32_t i = 0; i < s.Length(); ++i) {
        if (s[i] != '\t') {
            out += s[i];
            continue;
        }
        // Tab stops fall every 8 columns of the output, and a tab always adds at least one space:
        // ab, tab, c gives ab, six spaces and c.
        do {
            out += ' ';
        } while (out.Length() % TabStop != 0);
    }
    return out;
}

lString CaretStr(const lString& s) {
    lString out;
    for (std::uint32_t i = 0; i < s.Length(); ++i) {
        const char c = s[i];
        // Bytes below 0x20 print as ^ plus the byte shifted by 0x40, so byte 1 shows as ^A.
        // Because of the unsigned cast, bytes from 0x80 count as printable.
        if (static_cast<unsigned char>(c) < FirstPrintable) {
            out += '^';
            out += static_cast<char>(c + CaretShift);
        } else {
            out += c;
        }
    }
    return out;
}

lString StrOrEmpty(const char* p) {
    return p != nullptr ? lString(p) : lString();
}

bool MeaningfulLine(lString& line) {
    if (line.PosCh('\t') >= 0) {
        line = ExpandTabs(line);
    }
    line = Trim(line);
    // Everything from the first ';' on is comment, so a kept line can never contain one.
    const std::int64_t comment = line.PosCh(CommentMark);
    if (comment >= 0) {
        line = Trim(line.Copy(0, static_cast<std::uint32_t>(comment)));
    }
    return line.Length() > 0;
}
