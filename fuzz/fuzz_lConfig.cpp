// Any bytes as a settings file: parsing never crashes and never ends the process, and whatever
// parses is stored and reads back with the same values.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "lmlib/LmState.h"
#include "lmlib/lConfig.h"

namespace {

// Two instances give a parse and its reparse separate storage, so their values can be compared
// field by field.
struct Values {
    std::int32_t PosX = 0;
    std::uint32_t Width = 0;
    lString Name;
    std::uint32_t Enable = 0;
    std::uint32_t Flag = 0;
    std::uint32_t Repeat = 0;

    // Each entry binds to this instance's own fields, so a copy of Values would still point at the
    // original; the all-null entry ends the table, and Item, bound to nothing, is left out of
    // operator==.
    const lCfgDef Table[8] = {
        {"WinPosX", &PosX, cfgSigned, static_cast<std::uint32_t>(-2147483647), 2147483647, "100",
         "x", 0},
        {"WinWidth", &Width, 0, 0, 4294967295u, "800", "w", 0},
        {"LogFn", &Name, cfgString, 0, 260, "", "name", 0},
        {"LogEnable", &Enable, 0, 0, 1, "0", "on", 0},
        {"Flag", &Flag, cfgFlagOnly, 0, 1, "0", "flag", 0},
        {"Item", nullptr, cfgString | cfgList, 1, 40, "-", "list", 0},
        {"Level", &Repeat, cfgRepeat | cfgSigned, static_cast<std::uint32_t>(-5), 5, "1", "lvl", 0},
        {nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0},
    };

    bool operator==(const Values& o) const {
        return PosX == o.PosX && Width == o.Width && Name == o.Name && Enable == o.Enable &&
               Flag == o.Flag && Repeat == o.Repeat;
    }
};

// Adding the function's address gives processes loaded at different addresses different files.
std::string TempName(const char* what) {
    return "/tmp/drevanta-fuzz-" + std::to_string(reinterpret_cast<std::uintptr_t>(&TempName)) +
           "-" + what + ".Ini";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LmLib::LmInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once per process; every input overwrites the same two files.
    static const std::string input = TempName("in");
    static const std::string stored = TempName("out");
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Values first;
    lConfig config(first.Table, "");
    // A non-empty error text means the input did not parse; only clean parses reach the round
    // trip.
    if (config.ParseFile(input.c_str()).Length() != 0)
        return 0;
    // Any error or differing value when reparsing the stored file aborts as a finding.
    config.StoreFile(stored.c_str());

    Values second;
    lConfig again(second.Table, "");
    if (again.ParseFile(stored.c_str()).Length() != 0 || !(first == second))
        std::abort();
    return 0;
}
