/*
 * Formats printf-style arguments into an lString and writes exactly its Length bytes to standard
 * output.
 */
#include <cstdarg>

#include "lmlib/LmHelpers.h"
#include "lmlib/SFormat.h"
#include "platform/console.h"

void ConsolePrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const lString text = SFormatV(format, args);
    va_end(args);
    platform::WriteStdOut(text.Bytes(), text.Length());
}
