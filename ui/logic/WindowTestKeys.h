#pragma once
// The keys a test the window runs names in its report: those the window was started with, the
// drive and the test type as the user chose them.

#include <string>
#include <vector>

// startKeys without the program's path; a /Drive: and a /TestMode: among them (in any case, with
// "/" or "-") give way to the chosen ones, which come first.
std::vector<std::string> WindowTestKeys(const std::vector<std::string>& startKeys,
                                        const std::string& driveName, const std::string& modeWord);
