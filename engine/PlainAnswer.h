#pragma once

#include "engine/TestVerdict.h"

#include <cstdint>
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
    // What to do now, one line: "Next: claim a refund; ..."
    std::string NextStep;
};

// What the engine knows of an ended test, for its answer.
struct AnswerFacts {
    VerdictClass Class = VerdictClass::Inconclusive;
    uint32_t PassMask = 0; // the test type's passes
    uint64_t ClaimedBytes = 0;
    // What the drive stores when it stores less than it claims, and whether its addresses wrap
    // past that (else what was written there was lost).
    uint64_t UsableBytes = 0;
    bool Wraps = false;
    // The places where the drive lost or refused data, or needed retries, and their bytes.
    uint64_t BadPlaces = 0;
    uint64_t BadBytes = 0;
    // Every error found was recovered by a retry: no data was lost.
    bool OnlyRecovered = false;
    // Every error found was one of writing.
    bool OnlyWrites = false;
    // The quick check: units judged, units that failed, bytes it wrote, and whether a write
    // cache may have hidden more than its flush reached.
    uint64_t UnitsChecked = 0;
    uint64_t UnitsFailed = 0;
    uint64_t WrittenBytes = 0;
    bool CacheMayHide = false;
    // A test that ended early (stopped, or the drive went away): the pass it was in and the
    // bytes of that pass done before.
    uint32_t EndPass = 0;
    uint64_t DoneBytes = 0;
};

PlainAnswer AnswerOf(const AnswerFacts& facts);

// The answer as the lines a log gets: headline, sentences, next step.
std::vector<std::string> AnswerLines(const PlainAnswer& answer);
