/*
 * Matches a name against a wildcard pattern in one forward scan with a single backtrack point.
 * After a star, the scan jumps to the next occurrence of the character that follows the star. On a
 * later mismatch it restarts one place past that occurrence.
 */
#include "lmlib/lMatNam.h"

#include "lmlib/LmReport.h"

namespace {

// A character of s, or -1 past its end.
int At(const lString& s, std::uint32_t i) {
    return i < s.Length() ? static_cast<unsigned char>(s[i]) : -1;
}

int Fold(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

bool Same(int a, int b) {
    return Fold(a) == Fold(b);
}

} // namespace

bool lMatNam(const lString& pattern, const lString& candidate) {
    if (pattern.Length() == 0 || candidate.Length() == 0)
        LmInternal("lMatNam: Zero pattern = \"" + pattern + "\" or candidate = \"" + candidate +
                   "\" size");
    // A name without extension still matches a pattern that asks for one, as in "*.*".
    lString name = candidate;
    // For example, pattern "*.*" with name "README" matches as "README.".
    if (pattern.PosCh('.') >= 0 && name.PosCh('.') < 0)
        name += '.';

    const std::uint32_t patternEnd = pattern.Length();
    std::uint32_t i = 0;
    std::uint32_t j = 0;
    bool starSeen = false;
    std::uint32_t star = 0;
    std::uint32_t resume = 0; // where the search after the star last succeeded
    for (;;) {
        if (At(pattern, j) == '*') {
            starSeen = true;
            star = j;
            while (At(pattern, j) == '*' || At(pattern, j) == '?')
                ++j;
            if (j == patternEnd)
                return true;
            const int c = At(pattern, j);
            while (At(name, i) >= 0 && !Same(At(name, i), c))
                ++i;
            if (At(name, i) < 0)
                return false;
            resume = i;
        } else if (At(pattern, j) != '?' && !Same(At(name, i), At(pattern, j))) {
            if (!starSeen)
                return false;
            // Trace of "*ab" against "aab": the star finds 'a' at 0, then 'b' fails against 'a' at
            // 1. The scan retries from 1, finds 'a' there, matches 'b' at 2, and both ends meet,
            // giving true.
            i = resume + 1;
            j = star;
            continue;
        }
        // The end markers are both -1 and compare as the same, so the scan reaches this point only
        // when both strings end together or the name runs out first.
        if (At(name, i) < 0)
            return At(pattern, j) < 0;
        ++i;
        ++j;
    }
}
