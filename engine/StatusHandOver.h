#pragma once

#include "lmlib/lString.h"

#include <atomic>
#include <cstdint>

// Hands the "Current operation" text from the test thread to the window's timer without either
// side ever waiting: each side raises its own flag, then looks at the other's, and goes on only
// if that one is lowered. A text that meets the reader is dropped; the next one replaces it.
class StatusHandOver {
public:
    // Test thread side. Returns false when the text was dropped.
    bool Offer(const lString& text);
    // Timer side. When a text newer than lastShown is there, copies it into text, sets
    // lastShown to its version and returns true.
    bool Take(uint32_t& lastShown, lString& text);

private:
    lString StatusText;
    // Sequentially consistent, so raising one's own flag is ordered before reading the other's.
    std::atomic<uint32_t> StatusVersion{0};
    std::atomic<bool> ThreadWriting{false};
    std::atomic<bool> WindowReading{false};
};
