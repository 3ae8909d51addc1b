#pragma once
// The library's own format-string engine. Directives: %[0][width] followed by one of
// % c d u X s S C p, and l or q before d/u (q: 64-bit); %Q is 64-bit upper-case hexadecimal.
// A field is right-aligned and never truncated; %p<fill> pads the output to column width.
// Bad text pointers print "<Null>", "<ZeroPageRef>", "<Misaligned>" or "<NonlString>".
// Any other character after '%' prints as itself after '%', consuming no argument.
#include <cstdarg>

#include "lmlib/lString.h"

lString SFormat(const char* format, ...);
lString SFormatV(const char* format, va_list args);
