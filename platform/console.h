#pragma once
// The process's console: whether there is one, and raw writes to the standard streams.
#include <cstddef>

namespace platform {

// A console is present when standard error is a terminal.
bool StdErrIsConsole();

// Writes the whole run of bytes with as few system calls as possible; results are not reported
// (a report that cannot be written has nowhere else to go).
void WriteStdOut(const void* bytes, std::size_t count);
void WriteStdErr(const void* bytes, std::size_t count);

// Stops the C stream of standard output from holding text back.
void MakeStdOutUnbuffered();

} // namespace platform
