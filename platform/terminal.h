#pragma once
// Whether a user sits at the standard streams: a console front-end shows a live progress line
// only on a terminal, and asks questions only when one can answer.

namespace platform {

bool StdInIsTerminal();
bool StdOutIsTerminal();

} // namespace platform
