// The split of the command line into arguments: none may crash, every argument comes out
// trimmed and non-empty, and arguments joined the way the platform joins the process's own
// come back as they went in.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "lmlib/LmCommandLine.h"
#include "lmlib/LmHelpers.h"
#include "lmlib/LmState.h"
#include "platform/process.h"

namespace {

using fuzzsupport::Require;
using fuzzsupport::Std;
using fuzzsupport::Text;

std::vector<std::string> Split(const std::string& commandLine) {
    std::vector<std::string> arguments;
    for (const lString& a : LmSplitArguments(LmArgumentText(Text(commandLine))))
        arguments.push_back(Std(a));
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LmLib::LmInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    // Command lines are C strings.
    if (all.find('\0') != std::string::npos)
        return 0;

    const lString rest = LmArgumentText(Text(all));
    Require(Std(Trim(rest)) == Std(rest));
    for (const lString& argument : LmSplitArguments(rest))
        Require(argument.Length() != 0 && Std(Trim(argument)) == Std(argument));

    // The input's lines as the program name and its arguments. The splitter knows no escape for
    // a double quote, so only texts without one come back whole; each comes back trimmed, and
    // an empty one ends the list.
    if (all.find('"') != std::string::npos)
        return 0;
    std::vector<std::string> argv;
    for (std::size_t start = 0;;) {
        const std::size_t end = all.find('\n', start);
        argv.push_back(all.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<std::string> expected;
    for (std::size_t i = 1; i < argv.size(); ++i) {
        const std::string trimmed = Std(Trim(Text(argv[i])));
        if (trimmed.empty())
            break;
        expected.push_back(trimmed);
    }
    Require(Split(platform::JoinCommandLine(argv)) == expected);
    return 0;
}
