#include "startup/ProgramVersion.h"

#include "lmlib/SFormat.h"

#include "platform/process.h"

#include <cstdlib>

lString VersionText(const char* version) {
    char* rest = nullptr;
    const unsigned long major = std::strtoul(version, &rest, 10);
    const unsigned long minor = *rest == '.' ? std::strtoul(rest + 1, nullptr, 10) : 0;
    // The minor number as it is written: a two-digit "%02u" would turn 0.1 into 0.01.
    return SFormat("%u.%u", static_cast<unsigned>(major & 0xFFFF),
                   static_cast<unsigned>(minor & 0xFFFF));
}

lString ProgramVersionText() {
    return VersionText(platform::ProgramVersion().c_str());
}
