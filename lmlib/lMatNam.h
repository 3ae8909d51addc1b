#pragma once
// Wildcard matching of file names: "*" matches any run of characters, "?" any one character;
// letters a-z and A-Z match either case. An empty pattern or name is an internal error.
#include "lmlib/lString.h"

bool lMatNam(const lString& pattern, const lString& name);
