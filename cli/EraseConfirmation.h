#pragma once

#include "startup/EraseWarning.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Without a terminal nobody can answer; the test is refused rather than started unasked. A quick
// check that puts the data back erases nothing, so the words fit every test that writes.
inline constexpr std::string_view NoTerminalToConfirmText =
    "This test writes over data on the drive, and there is no terminal to confirm it on: give "
    "/NoWriteWarning to test without confirmation.";

// Without a terminal and without /Unmount, mounted file systems are left alone and the test is
// refused, naming them.
std::string UnmountRefusalText(const std::string& driveName,
                               const std::vector<std::string>& mountPoints);

// Shows the question (the erase question names the drive by its drive-list entry) and reads one
// line of answer; only "y" or "yes", in any case, say yes. The end of the input says no; its line
// is ended, so what follows does not stand beside the question.
bool AskYesNo(std::istream& in, std::ostream& out, std::string_view question);
