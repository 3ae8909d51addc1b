#include "platform/process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* SelfExe = "/proc/self/exe";
constexpr const char* SelfCmdLine = "/proc/self/cmdline";
constexpr const char* SelfStatus = "/proc/self/status";
constexpr const char* TracerField = "TracerPid:";

bool NeedsQuotes(const std::string& argument)
{
    return argument.empty() || argument.find_first_of(" \t") != std::string::npos;
}

bool DebuggerAttached()
{
    std::ifstream status(SelfStatus);
    std::string word;
    while (status >> word) {
        if (word == TracerField) {
            long tracer = 0;
            status >> tracer;
            return tracer != 0;
        }
    }
    return false;
}

} // namespace

std::string ProgramPath()
{
    std::string path(4096, '\0');
    const ssize_t n = readlink(SelfExe, path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) {
        return {};
    }
    path.resize(static_cast<std::size_t>(n));
    return path;
}

std::vector<std::string> ProgramArguments()
{
    std::ifstream file(SelfCmdLine, std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

std::string JoinCommandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) {
            line += ' ';
        }
        if (NeedsQuotes(argument)) {
            line += '"' + argument + '"';
        } else {
            line += argument;
        }
    }
    return line;
}

std::string CommandLineText() { return JoinCommandLine(ProgramArguments()); }

std::uint32_t CodeLocation(const void* address)
{
    Dl_info info{};
    const auto raw = reinterpret_cast<std::uintptr_t>(address);
    if (dladdr(address, &info) != 0 && info.dli_fbase != nullptr) {
        return static_cast<std::uint32_t>(raw - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
    }
    return static_cast<std::uint32_t>(raw);
}

void BreakIntoDebugger()
{
    if (DebuggerAttached()) {
        std::raise(SIGTRAP);
    }
}

void ExitProcess(std::uint32_t code)
{
    std::fflush(nullptr);
    _exit(static_cast<int>(code));
}

} // namespace platform
