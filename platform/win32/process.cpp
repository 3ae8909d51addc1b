/*
 * Helpers for the running Windows process: its executable path, its arguments, its product
 * version, code offsets within a module, a debugger break, and an exit that flushes first.
 * RunProgram runs a child program and captures its standard output. It joins the arguments with
 * QuoteArgument into one command line and hands the child a pipe's write end as stdout, while
 * stdin and stderr are passed on. It reads the pipe until every writer has closed and only then
 * waits for the exit code.
 */
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32/win32.h"

namespace platform {

namespace {

// CreateProcess takes one command line; each argument is quoted the way the C runtime of the
// child splits it again.
std::string QuoteArgument(const std::string& argument) {
    // Plain arguments pass unchanged. An empty one becomes "" so that it still counts as an
    // argument.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back and doubled only before a quote, with one more added to escape
        // it. For a\"b the three backslashes give "a\\\"b", which the child reads back as a\"b.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // Trailing backslashes are doubled so they do not escape the closing quote, so `my dir\`
    // becomes "my dir\\".
    quoted.append(backslashes * 2, '\\');
    return quoted + '"';
}

} // namespace

std::string ProgramPath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        // A result as long as the buffer means the path was cut short, so the buffer doubles from
        // MAX_PATH and the call is repeated.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::vector<std::string> ProgramArguments() {
    // The C runtime has split the command line already, for console and window programs alike.
    std::vector<std::string> arguments;
    // __argc and __argv are the C runtime's own copy of the split command line.
    for (int i = 0; i < __argc; ++i)
        arguments.emplace_back(__argv[i]);
    return arguments;
}

std::uint32_t CodeLocation(const void* address) {
    HMODULE module = nullptr;
    const auto raw = reinterpret_cast<std::uintptr_t>(address);
    // The unchanged-refcount flag means no module reference is taken, so none has to be freed.
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<const char*>(address), &module) != 0)
        return static_cast<std::uint32_t>(raw - reinterpret_cast<std::uintptr_t>(module));
    // If the address lies in no module, its raw value cut to 32 bits is returned.
    return static_cast<std::uint32_t>(raw);
}

ChildResult RunProgram(const std::vector<std::string>& arguments) {
    ChildResult result;
    std::string line;
    for (const std::string& argument : arguments)
        line += (line.empty() ? "" : " ") + QuoteArgument(argument);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        result.Error = win32::LastCode();
        return result;
    }
    // Only the child's end is inherited.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    // The first argument names the program file itself and also starts the command line.
    const std::string program = arguments.empty() ? std::string() : arguments.front();
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &child))
        result.Error = win32::LastCode();
    // The parent closes its copy of the write end before reading. While that copy stays open,
    // ReadFile would never see the pipe end.
    CloseHandle(writeEnd);
    // If creation failed, Output stays empty and ExitCode keeps its default.
    if (result.Error == 0) {
        char chunk[4096];
        DWORD n = 0;
        // Output is drained before the wait, so a child that fills the pipe cannot block forever.
        // The loop stops when ReadFile fails at pipe end or returns nothing.
        while (ReadFile(readEnd, chunk, sizeof chunk, &n, nullptr) && n != 0)
            result.Output.append(chunk, n);
        WaitForSingleObject(child.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(child.hProcess, &code);
        result.ExitCode = static_cast<int>(code);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    CloseHandle(readEnd);
    return result;
}

void BreakIntoDebugger() {
    // Without an attached debugger the call does nothing, so the program simply goes on.
    if (IsDebuggerPresent())
        DebugBreak();
}

void ExitProcess(std::uint32_t code) {
    // Every C stream is flushed so that buffered output reaches its destination before the process
    // ends.
    std::fflush(nullptr);
    ::ExitProcess(code);
}

std::string ProgramVersion() {
    const std::string path = ProgramPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0)
        return {};
    std::string block(size, '\0');
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The "\\" query, a single backslash, asks for the root block that holds VS_FIXEDFILEINFO.
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data()) ||
        !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ||
        fixed == nullptr || length < sizeof *fixed)
        return {};
    // The result is major.minor.build, and the fourth part is dropped. For MS 0x00020005 and LS
    // 0x00030000 it gives "2.5.3".
    return std::to_string(HIWORD(fixed->dwProductVersionMS)) + "." +
           std::to_string(LOWORD(fixed->dwProductVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwProductVersionLS));
}

} // namespace platform
