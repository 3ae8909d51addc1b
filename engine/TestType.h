#pragma once

#include <cstdint>

// The index of the entry in the test-type list.
enum TestType : uint32_t {
    TestRead = 0,
    TestWrite = 1,
    TestWriteReadCompare = 2,
};

inline constexpr uint32_t TestTypeCount = 3;

// Name in the test-type list ("Read", "Write", "Write, read and compare"); null outside 0 to 2.
const char* TestTypeName(uint32_t type);
// Passes the type runs: bit n set means pass n runs. 0 outside 0 to 2.
uint32_t TestTypePassMask(uint32_t type);
