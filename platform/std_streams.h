#pragma once
// The standard streams and the signals of a program started from a shell.

namespace platform {

// Opens standard input, output and error on the null device where they were closed, so that no
// file or drive the program opens later takes their place and receives its text. Call it first
// thing in main().
void OpenMissingStdStreams();

// A write to a pipe without a reader fails with kErrBrokenPipe instead of ending the process.
void IgnoreBrokenPipe();

// Ctrl+C, termination and the terminal closing call onStop from the signal handler (it may only
// use lock-free atomics). When it returns false, the default action of all three is put back,
// so the next one ends the process; while it returns true, every one is caught.
void CatchStopSignals(bool (*onStop)());
// The default actions again.
void ReleaseStopSignals();

} // namespace platform
