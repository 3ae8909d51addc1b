#pragma once

#include <cstdint>

// One sweep over the whole device. Passes of a test always run in ascending order.
enum TestPass : uint32_t {
    PassWrite = 0,
    PassRead = 1,
    PassCompare = 2,
};

inline constexpr uint32_t TestPassCount = 3;

// The pass's name as the messages show it ("Writing test data", ...); null outside 0 to 2.
const char* PassName(uint32_t pass);
