/*
 * Reports facts about the running program from /proc, runs another program while capturing its
 * standard output, stops in a debugger only when one is attached, and ends the process at once.
 */
#include "platform/process.h"
#include "platform/posix/read_text.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* SelfExe = "/proc/self/exe";
constexpr const char* SelfCmdLine = "/proc/self/cmdline";
constexpr const char* SelfStatus = "/proc/self/status";
constexpr const char* TracerField = "TracerPid:";

bool DebuggerAttached() {
    // A nonzero id after "TracerPid:" means a tracer is attached; an unreadable file or a missing
    // field means none.
    std::istringstream status(posix::ReadWholeFile(SelfStatus));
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

std::string ProgramPath() {
    std::string path(4096, '\0');
    const ssize_t n = readlink(SelfExe, path.data(), path.size());
    // readlink writes no NUL and truncates silently, so a result that fills the buffer may be cut
    // short; it gives an empty path, as failure does.
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) {
        return {};
    }
    path.resize(static_cast<std::size_t>(n));
    return path;
}

// Linux program files carry no version information: the version is compiled in.
std::string ProgramVersion() {
    return DREVANTA_VERSION;
}

std::vector<std::string> ProgramArguments() {
    const std::string all = posix::ReadWholeFile(SelfCmdLine);
    std::vector<std::string> arguments;
    std::size_t start = 0;
    // Each argument ends with a NUL: "prog", NUL, "-v", NUL gives {"prog", "-v"}.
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

std::uint32_t CodeLocation(const void* address) {
    Dl_info info{};
    const auto raw = reinterpret_cast<std::uintptr_t>(address);
    if (dladdr(address, &info) != 0 && info.dli_fbase != nullptr) {
        // Gives the offset from the module's base: base 0x7f0000000000 and address 0x7f0000001234
        // give 0x1234. Without a module, the raw address is cut to its low 32 bits.
        return static_cast<std::uint32_t>(raw - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
    }
    return static_cast<std::uint32_t>(raw);
}

ChildResult RunProgram(const std::vector<std::string>& arguments) {
    ChildResult result;
    // arguments[0] is used as the program's path with no PATH search, so arguments must not be
    // empty.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        result.Error = errno;
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // In the child, the write end becomes standard output without close-on-exec, and both original
    // ends are closed; standard error is inherited.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = 0;
    result.Error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Without this close, read would never see end of file.
    close(pipeEnds[1]);
    if (result.Error == 0) {
        char chunk[4096];
        ssize_t n;
        while ((n = read(pipeEnds[0], chunk, sizeof chunk)) != 0) {
            if (n > 0) {
                result.Output.append(chunk, static_cast<std::size_t>(n));
            } else if (errno != EINTR) {
                break;
            }
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(pipeEnds[0]);
    return result;
}

void BreakIntoDebugger() {
    if (DebuggerAttached()) {
        // Without a tracer, SIGTRAP's default action would end the process.
        std::raise(SIGTRAP);
    }
}

void ExitProcess(std::uint32_t code) {
    std::fflush(nullptr);
    // _exit skips stdio flushing, hence the flush first; the exit status keeps only the low 8 bits
    // of code, so 256 reads as 0.
    _exit(static_cast<int>(code));
}

} // namespace platform
