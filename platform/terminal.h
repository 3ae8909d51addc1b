#pragma once
// Whether a user sits at the standard streams: a console front-end shows a live progress line
// only on a terminal, and asks questions only when one can answer.

namespace platform {

bool StdInIsTerminal();
bool StdOutIsTerminal();

// The width in columns of the terminal on standard output as it is now (the user may resize
// it at any time); 0 when standard output is no terminal or the system cannot tell.
int StdOutColumns();

// Whether the user's terminal says it takes no escape sequences (TERM=dumb): only a carriage
// return and spaces can take text back on it.
bool TerminalIsDumb();

} // namespace platform
