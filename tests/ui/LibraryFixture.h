#pragma once
// The runtime library opened once for the window tests, with the program's name, and what its
// reports showed.

#include <string>
#include <vector>

// Opens the library on first use (program name "Drevanta") and returns the reports shown since
// the last call, each as the text the report printed (caption, kind and message).
std::vector<std::string> TakeReports();
// Opens the library when it is not yet open.
void EnsureLibraryOpen();
