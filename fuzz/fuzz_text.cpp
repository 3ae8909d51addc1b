// The text helpers that read outside input: number parsing, wildcard matching and line tidying.
// None may crash; each keeps the properties its callers rely on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "lmlib/LmHelpers.h"
#include "lmlib/LmState.h"
#include "lmlib/lMatNam.h"

namespace {

using fuzzsupport::Require;
using fuzzsupport::Text;

bool HasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LmLib::LmInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string all(reinterpret_cast<const char*>(data), size);

    std::uint32_t value = 0;
    const lString number = Text(all);
    if (StrToNum(number, value) && !all.empty() &&
        all.find_first_not_of("0123456789") == std::string::npos)
        Require(value == std::strtoull(all.c_str(), nullptr, 10));

    lString line = number;
    if (MeaningfulLine(line)) {
        lString twice = line;
        Require(MeaningfulLine(twice) && twice == line);
        Require(line.PosCh(';') < 0 && line.PosCh('\t') < 0);
    }

    // Pattern and name, split at the first newline; the matcher refuses empty ones by design.
    const std::size_t cut = all.find('\n');
    if (cut == std::string::npos || cut == 0 || cut + 1 >= all.size())
        return 0;
    const std::string pattern = all.substr(0, cut);
    const std::string name = all.substr(cut + 1);
    if (pattern.find('\0') != std::string::npos || name.find('\0') != std::string::npos)
        return 0;
    const bool matched = lMatNam(Text(pattern), Text(name));
    if (!HasWildcard(name)) {
        Require(lMatNam(Text(name), Text(name)));
        Require(lMatNam(UpperStr(Text(name)), Text(name)));
        Require(lMatNam("*", Text(name)));
    }
    if (pattern == name && !HasWildcard(pattern))
        Require(matched);
    return 0;
}
