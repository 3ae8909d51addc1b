#pragma once
// The process's console: whether there is one, and raw writes to the standard streams.
#include <cstddef>

namespace platform {

// A console is present when standard error is a terminal.
bool StdErrIsConsole();

// The error of a write to a pipe that nobody reads any more.
extern const int kErrBrokenPipe;

// Writes the whole run of bytes with as few system calls as possible; returns 0 or the system
// error code of the write that failed.
int WriteStdOut(const void* bytes, std::size_t count);
// No result: a report that cannot be written has nowhere else to go.
void WriteStdErr(const void* bytes, std::size_t count);

// Stops the C stream of standard output from holding text back.
void MakeStdOutUnbuffered();

} // namespace platform
