/*
 * Steps a file name to its next numbered variant, counting either in the extension or in up to
 * three characters after the last underscore of the base name. Both counters run through 0 to 9,
 * then A to Z, and carry leftward past a Z.
 */
#include "lmlib/NumberedNames.h"

#include "lmlib/FileNames.h"
#include "lmlib/LmHelpers.h"

namespace {

constexpr std::uint32_t MaxNameCounter = 3;

bool IsDigitOrLetterBeforeZ(char upper) {
    return (upper >= '0' && upper <= '8') || (upper >= 'A' && upper <= 'Y');
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool NextNumberedExt(lString& name) {
    name = DefaultExt(name, "000");
    std::uint32_t dot = 0;
    FindExtDot(name, dot);
    // Walks leftward from the last extension character. A Z (either case) becomes 0 and carries,
    // so .0AZ becomes .0B0, while lower-case letters stay lower case as they are advanced.
    for (std::uint32_t i = name.Length(); i > dot + 1; --i) {
        char& c = name[i - 1];
        if ((c >= '0' && c <= '8') || (c >= 'A' && c <= 'Y') || (c >= 'a' && c <= 'y')) {
            ++c;
            return true;
        }
        if (c == '9') {
            c = 'A';
            return true;
        }
        // Any character that is neither digit nor letter restarts that position at 1.
        if (c != 'Z' && c != 'z') {
            c = '1';
            return true;
        }
        c = '0';
    }
    return false;
}

bool NextNumberedName(lString& name) {
    lString n = FileNoExt(FileNameOf(name));
    const std::int64_t underscore = n.BackCh('_');
    const std::uint32_t counterLength =
        underscore < 0 ? 0 : n.Length() - static_cast<std::uint32_t>(underscore) - 1;
    if (underscore < 0 || counterLength > MaxNameCounter) {
        n += "_0";
    } else if (counterLength == 0) {
        n += "0";
    } else {
        const auto first = static_cast<std::uint32_t>(underscore) + 1;
        bool counted = false;
        // Finds the rightmost character that is not a Z in either case, advances it and zeroes the
        // Z's to its right: log_AZ becomes log_B0 and log_9 becomes log_A.
        for (std::uint32_t i = n.Length(); i > first && !counted; --i) {
            char& c = n[i - 1];
            const char upper = Upper(c);
            if (upper == 'Z')
                continue;
            counted = true;
            const bool resetRight = IsDigitOrLetterBeforeZ(upper) || upper == '9';
            c = IsDigitOrLetterBeforeZ(upper) ? static_cast<char>(c + 1) : upper == '9' ? 'A' : '0';
            for (std::uint32_t j = i; resetRight && j < n.Length(); ++j)
                n[j] = '0';
        }
        if (!counted) {
            if (counterLength == MaxNameCounter)
                return false;
            // When every counter character is Z, the counter widens by one character, so log_ZZ
            // becomes log_100. At three characters the name is left untouched instead.
            n = n.Copy(0, first) + "1" + CharStr('0', counterLength);
        }
    }
    // The directory and extension were split off at the start and are put back around the new base
    // name.
    if (FileNameOf(name) != name)
        n = AddBackslash(FileDir(name)) + n;
    std::uint32_t dot = 0;
    if (FindExtDot(name, dot))
        n += "." + FileExtOf(name);
    name = n;
    return true;
}
