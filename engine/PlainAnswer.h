#pragma once

#include "engine/TestVerdict.h"

#include <string>
#include <vector>

// The answer of an ended test in words a buyer reads, sizes in decimal GB as printed on the
// packaging with the binary size beside them. Both front-ends show it: the console as its last
// lines, the window in its result panel; the log keeps it after the detailed lines.
struct PlainAnswer {
    VerdictClass Class = VerdictClass::Inconclusive;
    // The first sentence, which the window shows in large type: "Fake: this drive says 128.0 GB
    // but stores 8.6 GB (8 GiB)."
    std::string Headline;
    // One or two sentences that follow: "Files written past the first 8.6 GB are lost."
    std::vector<std::string> Sentences;
    // What to do now, one line: "Next: claim a refund; use only the first 8.6 GB ..."
    std::string NextStep;
};
