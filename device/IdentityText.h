#pragma once
// Who a drive is, as short lines for people: the log's start of a test, the console's drive list
// and the window's drive list.

#include <vector>

#include "lmlib/lString.h"
#include "platform/drive_identity.h"

// `Drive: "vendor" "product" "revision", serial "..."` and
// `USB: vvvv:pppp "manufacturer" "product", serial "...", port ...` (or `Port: ...` for a drive
// not on USB) and `USB controller: usb2 at 0000:00:14.0`, each with only the parts that are known;
// no line when nothing is.
std::vector<lString> IdentityLines(const platform::DriveIdentity& id);
