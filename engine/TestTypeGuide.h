#pragma once

#include <cstdint>
#include <string>

// What the window says under the test-type list: what the selected type answers, how long it
// takes on the selected drive at the speed of a typical USB stick, and whether it erases the
// drive.

// A typical USB 2.0 stick, in bytes per second.
inline constexpr uint64_t TypicalWriteBytesPerSecond = 20000000;
inline constexpr uint64_t TypicalReadBytesPerSecond = 30000000;

// "under a minute" (below half a minute), "about a minute", "about 12 min", "about 1 h 30 min" (to
// five minutes).
std::string GuideDurationText(uint64_t seconds);

// Seconds the type takes on a drive of lbnCount LBNs of lbnSize bytes at the typical speeds.
uint64_t TypicalSeconds(uint32_t type, uint64_t lbnCount, uint32_t lbnSize);

// The description of the type (an index of TestTypeRows) on the drive; lbnCount 0 when the size
// is not known. A type that is not one (no selection) with a drive listed suggests the quick
// check.
std::string TestTypeGuide(int type, uint64_t lbnCount, uint32_t lbnSize);

// Beside the map legend while the map shows a quick check: the check marks only the places it
// sampled.
inline constexpr const char* QuickMapNoteText =
    "Quick check: untested = not checked; sampled places are marked.";
// After the error counts of a quick check, which count sampled units rather than LBNs.
inline constexpr const char* QuickCountsSuffix = " (in sampled units)";

// The quick check's "Destructive" box in words.
inline constexpr const char* DestructiveNoteText =
    "Destructive: faster, but the sampled places lose their data.";
