#pragma once
// The split of the process command line into arguments.
// The program name is skipped (up to the closing double quote when it begins with one, else up
// to the first space after its first character) and the rest trimmed; then arguments are
// separated by spaces, or run from a double quote to the next one. Tabs do not separate; an
// unclosed double quote runs to the end; an empty argument ends the list.
#include <vector>

#include "lmlib/lString.h"

// The text after the program name, trimmed; empty when there are no arguments.
lString LmArgumentText(const lString& commandLine);

// The arguments of the text after the program name, in order.
std::vector<lString> LmSplitArguments(const lString& argumentText);
