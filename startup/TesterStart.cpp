/*
 * Starts every front-end: it opens the runtime library, names the program and hands the arguments
 * to CommandLineKeys. The two single-instance helpers act only when /Mult was not given, so the
 * keys must be applied first.
 */
#include "startup/TesterStart.h"

#include "lmlib/LmState.h"
#include "startup/SingleInstance.h"

#include <string>
#include <vector>

namespace {

constexpr const char* ProgramDisplayName = "Drevanta";

// The arguments without the program path.
std::vector<std::string> Arguments(const LmState& state) {
    std::vector<std::string> arguments;
    // Index 0 is the program path, so copying starts at 1.
    for (uint32_t i = 1; i < state.ArgC; ++i)
        arguments.emplace_back(state.Arg(i).CStr());
    return arguments;
}

} // namespace

KeyResult StartTester(CommandLineKeys& keys) {
    // LmInit must come before LmLib::State, since the state it returns is set up there.
    LmLib::LmInit();
    LmState& state = *LmLib::State();
    // A test may run for hours: no general task time-out.
    state.GeneralTimeout = 0;
    state.ProgramName = ProgramDisplayName;
    // The program name has to be set before the key results, because the single-instance refusal
    // uses it.
    return keys.ApplyAll(Arguments(state));
}

void RefuseSecondInstance(const StartupFlags& flags) {
    if (flags.MultiInstance == 0)
        TrRefuseIfRun(LmLib::State()->ProgramName);
}

void RegisterSingleInstance(const StartupFlags& flags) {
    if (flags.MultiInstance == 0)
        TrRegister(LmLib::State()->ProgramName);
}
