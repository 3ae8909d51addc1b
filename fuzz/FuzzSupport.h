#pragma once
// What the fuzz programs share: a failed property ends the run as a finding, and conversions
// between the library's strings and the standard ones (byte for byte, NULs included).
#include <cstdlib>
#include <string>

#include "lmlib/lString.h"

namespace fuzzsupport {

inline void Require(bool condition) {
    if (!condition)
        std::abort();
}

inline lString Text(const std::string& s) {
    lString out;
    for (const char c : s)
        out += c;
    return out;
}

inline std::string Std(const lString& s) {
    return std::string(s.CStr(), s.Length());
}

} // namespace fuzzsupport
