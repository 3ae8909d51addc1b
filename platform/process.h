#pragma once
// The running program: its path, its command line, code locations and the end of the process.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Full path of the program file; empty when the system cannot tell.
std::string ProgramPath();

// The program's version as "major.minor.patch": the program file's own version information where
// the system keeps one, else the version it was built as; empty when it cannot be read.
std::string ProgramVersion();

// The arguments the process was started with, argv[0] first.
std::vector<std::string> ProgramArguments();

// Joins arguments back into one command line: an argument holding a blank (space or tab), or an
// empty one, is put between double quotes; the others are copied as they are.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// The process's command line: JoinCommandLine(ProgramArguments()).
std::string CommandLineText();

// A 32-bit code location for messages: the address's offset inside the module that holds it, so
// the same place prints the same way on every run and can be looked up in the program file.
std::uint32_t CodeLocation(const void* address);

// Stops in an attached debugger; does nothing when none is attached.
void BreakIntoDebugger();

// What a finished child program left behind.
struct ChildResult {
    int Error = 0;      // system error code when the program could not be run, else 0
    int ExitCode = -1;  // its exit code; -1 when it did not exit normally (a signal)
    std::string Output; // everything it wrote to standard output
};

// Runs the program arguments[0] (a path) with arguments, standard error shared with this
// process, and waits for it to end.
ChildResult RunProgram(const std::vector<std::string>& arguments);

// Ends the process at once with code (no static destructors, no exit handlers); standard output
// is written through unbuffered, so nothing is lost.
[[noreturn]] void ExitProcess(std::uint32_t code);

} // namespace platform
