#include "startup/ProgramVersion.h"

#include "lmlib/SFormat.h"

#include <cstdlib>

namespace {

// The version CMake compiles in ("major.minor.patch").
#ifdef DREVANTA_VERSION
constexpr const char* BuiltVersion = DREVANTA_VERSION;
#else
constexpr const char* BuiltVersion = "0.0";
#endif

} // namespace

lString ProgramVersionText() {
    char* rest = nullptr;
    const unsigned long major = std::strtoul(BuiltVersion, &rest, 10);
    const unsigned long minor = *rest == '.' ? std::strtoul(rest + 1, nullptr, 10) : 0;
    return SFormat("%u.%02u", static_cast<unsigned>(major & 0xFFFF),
                   static_cast<unsigned>(minor & 0xFFFF));
}
