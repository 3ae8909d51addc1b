#pragma once

#include <cstdint>

// One sweep over the whole device, or the quick check's sample of it. Passes of a test always
// run in ascending order.
enum TestPass : uint32_t {
    PassWrite = 0,
    PassRead = 1,
    PassCompare = 2,
    // Samples the device instead of sweeping it: writes, reads and judges a few hundred units.
    PassQuick = 3,
};

inline constexpr uint32_t TestPassCount = 4;

// The pass's name as the messages show it ("Writing test data", ...); null outside 0 to 3.
const char* PassName(uint32_t pass);
