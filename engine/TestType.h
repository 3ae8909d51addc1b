#pragma once

#include "engine/TestPass.h"

#include <cstdint>
#include <iterator>

// The index of the type's row in TestTypeRows, which is also its entry in the test-type list.
enum TestType : uint32_t {
    TestRead = 0,
    TestWrite = 1,
    TestWriteReadCompare = 2,
    TestQuick = 3,
};

// What the programs know of a test type. A new type is a new row: the window's list, the
// /TestMode: key, its help and the erase question all follow the rows.
struct TestTypeRow {
    const char* ListName; // the entry in the window's test-type list
    const char* ModeWord; // the /TestMode: value (matched in any case), spelt as the help shows it
    uint32_t PassMask;    // bit n set: pass n runs
};

// In the order of the test-type list; the help names the mode words in this order too.
inline constexpr TestTypeRow TestTypeRows[] = {
    {"Read", "Read", 1u << PassRead},
    {"Write", "Write", 1u << PassWrite},
    {"Write, read and compare", "Full", (1u << PassWrite) | (1u << PassCompare)},
    {"Quick check", "Quick", 1u << PassQuick},
};

inline constexpr uint32_t TestTypeCount = std::size(TestTypeRows);

// The type's passes; 0 for a value that is not a type.
uint32_t TestTypePassMask(uint32_t type);
// True when the type changes the drive's data, so the user is asked before it starts.
bool TestTypeWritesToDrive(uint32_t type);
