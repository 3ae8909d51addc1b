#pragma once
// File names: taking them apart, putting them together and resolving them to a full path.
// The separators are the platform's (platform/pathsep.h); letters are never folded here.
#include <cstdint>

#include "lmlib/lString.h"

// Everything up to and including the last separator; "." + separator when there is none.
lString FileDir(const lString& name);
// Everything after the last separator; the whole name when there is none.
lString FileNameOf(const lString& name);
// Position of the extension dot: the last "." after the last separator.
bool FindExtDot(const lString& name, std::uint32_t& position);
// The text after the extension dot; empty when there is none.
lString FileExtOf(const lString& name);
// The text before the extension dot; the whole name when there is none.
lString FileNoExt(const lString& name);
// The name itself when it has an extension dot (even with nothing after it), else name.ext.
lString DefaultExt(const lString& name, const lString& ext);
// The name with a separator at its end (an empty name stays empty).
lString AddBackslash(const lString& name);

// The absolute form of name. A failure without error ends the process; with error, the message
// goes there (its AuxValue the system code) and the result is the marker "???FExpand_ERROR???".
lString FExpand(const lString& name, lString* error = nullptr);
