#pragma once

#include "engine/QuickCheckPlan.h"
#include "engine/TestEnd.h"
#include "lmlib/lString.h"

#include <cstdint>
#include <vector>

// What one sampled unit held when it was read back.
enum class UnitState : uint8_t {
    Kept,       // its own words, salted
    OtherLbn,   // the words of another LBN of the drive (Source)
    Zeros,      // nothing but zero bytes
    Ones,       // nothing but FFh bytes
    Changed,    // its own words with a few bits flipped
    Corrupted,  // anything else
    ReadError,  // every attempt to read it failed
    WriteError, // every attempt to write it failed
};

struct UnitResult {
    uint64_t Lbn = 0; // the unit's first LBN
    UnitState State = UnitState::Kept;
    uint64_t FirstBadLbn = 0; // the unit's first LBN that did not hold its words
    uint64_t Source = 0;      // OtherLbn: the LBN whose words that LBN held
};

// The quick check's words: the test words of each LBN, every 32-bit word XORed with salt, so
// data of another run or another program never passes as this run's.
void FillSaltedPattern(void* buffer, uint64_t lbn, uint32_t count, uint32_t lbnSize, uint32_t salt);

// Takes the salt off (or puts it on) every 32-bit word of size bytes.
void UnsaltWords(unsigned char* bytes, std::size_t size, uint32_t salt);

// Classifies the unit of `geometry` at lbn read back into data; scratch holds as many bytes.
// Contents are judged by the comparison decoder on the data with the salt taken off, so a unit
// holding another LBN's salted words names that LBN.
UnitResult ClassifyUnit(const unsigned char* data, uint64_t lbn, const QuickGeometry& geometry,
                        uint32_t salt, unsigned char* scratch);

inline bool Failed(const UnitResult& unit) {
    return unit.State != UnitState::Kept;
}

// A boundary needs this many failing units at and above it: one or two bad units at the very
// top of the drive are bad spots, which the refinement cannot tell from a size when no unit lies
// between them and the last good one.
inline constexpr uint64_t MinBoundaryFailures = 3;

// Where the kept data ends, from the units in ascending order.
struct QuickFindings {
    // The lowest failing unit at and above which at least 90% of the units fail; units.size()
    // when there is none.
    std::size_t Boundary = 0;
    // The highest kept unit below the boundary; units.size() when there is none.
    std::size_t LastGood = 0;
    // Failing units at and above the boundary.
    uint64_t Failing = 0;
    // Failing units that are bad spots, not a smaller size: those below the boundary, or all of
    // them when the boundary has too few failing units to stand.
    uint64_t Scattered = 0;

    // A boundary was found, to be refined below.
    bool Bounded(const std::vector<UnitResult>& units) const { return Boundary < units.size(); }
    bool Fake(const std::vector<UnitResult>& units) const {
        return Bounded(units) && Failing >= MinBoundaryFailures;
    }
};

QuickFindings JudgeUnits(const std::vector<UnitResult>& units);

// Up to `count` units evenly spread strictly between the units at lastGood and firstBad (first
// LBNs), ascending: the next round of refinement. Empty when the two are neighbours.
std::vector<uint64_t> RefineUnits(uint64_t lastGood, uint64_t firstBad,
                                  const QuickGeometry& geometry, uint32_t count);

// What the cache flush saw of a cache in front of the drive.
struct CacheFinding {
    enum Kind {
        NotMeasured, // the check ended before the flush (the addresses wrap)
        None,        // the units failed before anything was flushed
        Between,     // they failed once more than LowBytes and at most HighBytes were flushed
        NotSeen,     // nothing failed within the whole budget of HighBytes: no fake cache that size
    };
    Kind Seen = NotMeasured;
    uint64_t LowBytes = 0;
    uint64_t HighBytes = 0;
    // The drive had no room left to flush one step past where the units failed: more data may
    // still sit in the cache.
    bool BudgetFilled = false;
};

// A drive that is not fake may have this many scattered bad units and still be good; one more
// and it is failing.
inline constexpr uint64_t ScatteredAllowance = 1;

// Everything the verdict line says.
struct QuickVerdictFacts {
    bool Fake = false;
    // Not fake, with more scattered bad units than ScatteredAllowance.
    bool Failing = false;
    uint64_t Checked = 0; // the units judged
    uint64_t UsableBytes = 0;
    bool HasLastGood = false;
    uint64_t LastGoodLbn = 0;
    bool HasFirstBad = false;
    uint64_t FirstBadLbn = 0;
    uint64_t WrapLbns = 0; // 0: no wrap found
    CacheFinding Cache;
    uint64_t Scattered = 0;
};

// The facts of a sample judged by JudgeUnits.
QuickVerdictFacts FactsOf(const std::vector<UnitResult>& units, const QuickFindings& findings,
                          const QuickGeometry& geometry, const CacheFinding& cache);

// "Verdict: good, ..." or "Verdict: fake, ...": usable size in MB, last good and first bad LBN,
// the cache estimate and the count of scattered bad units. "Verdict: failing, ...": how many of
// the units checked did not keep their data and their share, the first bad LBN and the cache
// estimate. When the cache may have hidden more than the flush reached, the full test is advised.
// Nothing in it depends on time, so a drive gets the same line on every run.
lString QuickVerdictLine(const QuickVerdictFacts& facts);

// How the quick check ends with that verdict.
TestEnd QuickVerdictEnd(const QuickVerdictFacts& facts);

// The text of a failing unit's content for the log ("read back as zeros", ...).
lString UnitStateText(const UnitResult& unit);
