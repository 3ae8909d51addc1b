#pragma once
// Small helpers: the elapsed-time clock, fixed forms of times, dates and numbers, number
// parsing and text tidying. Failures inside them are those of lString.
#include <cstdint>

#include "lmlib/lString.h"

class lFile;

// Broken-down local time.
struct lTime {
    static constexpr std::uint32_t NoMilliseconds = 0xFFFFFFFFu;
    std::uint32_t Day = 0;   // 1..31
    std::uint32_t Month = 0; // 1..12
    std::uint32_t Year = 0;  // four digits
    std::uint32_t Hour = 0;  // 0..23
    std::uint32_t Minute = 0;
    std::uint32_t Second = 0;
    std::uint32_t Millisecond = NoMilliseconds;
};

// Hundredths of a second since LmLib::LmInit (1 right after it); keeps rising across a wrap of
// the platform's 32-bit millisecond counter and never goes back.
std::uint32_t LmTicks();

lTime LmNow();
// Month name for 1..12, "???" otherwise.
const char* MonthName(std::uint32_t month);
// "5-Jun-09"; a one-digit day gets pad in front unless pad is 0.
lString DateStr(const lTime& time, char pad);
// "hh:mm:ss", then "." and 1..3 fraction digits when asked and the milliseconds are known.
lString TimeStr(const lTime& time, std::uint32_t fractionDigits);
lString NowDateStr(char pad);
lString NowTimeStr(std::uint32_t fractionDigits);
// "hh:mm:ss.hh" of hundredths; hours are not reduced (100 hours show as 100).
lString ElapsedStr(std::uint32_t hundredths);

// Decimal digits, zero-filled on the left to at least width.
lString DecStr(std::uint32_t value, std::uint32_t width = 0);
lString SDecStr(std::int32_t value);
// Exactly 8 upper-case hexadecimal digits.
lString HexStr8(std::uint32_t value);
// Decimal, "0x" hexadecimal or "h"-suffixed hexadecimal, optional "-" and "." suffix.
// On failure value holds whatever was computed so far.
bool StrToNum(const lString& text, std::uint32_t& value);

// Without leading and trailing spaces, tabs and NUL characters.
lString Trim(const lString& s);
lString UpperStr(const lString& s);
lString LowerStr(const lString& s);
lString PadRight(const lString& s, std::uint32_t width, char ch);
lString CharStr(char ch, std::uint32_t n);
// Tabs become spaces up to the next multiple of 8 (always at least one space).
lString ExpandTabs(const lString& s);
// Characters below 0x20 become "^" and the character plus 0x40.
lString CaretStr(const lString& s);
lString StrOrEmpty(const char* p);

// One line as configuration readers see it: tabs expanded, trimmed, a ";" comment cut off and
// trimmed again. True when something meaningful is left.
bool MeaningfulLine(lString& line);
// The next meaningful line of file; false at the end of the file.
bool ReadMeaningfulLine(lFile& file, lString& line);

// Formats by SFormat's rules and writes the text to standard output with one write.
void ConsolePrintf(const char* format, ...);
