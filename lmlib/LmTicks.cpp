#include <mutex>

#include "lmlib/LmHelpers.h"
#include "lmlib/LmState.h"

namespace {
constexpr std::uint32_t TopBit = 0x80000000u;
}

std::uint32_t LmState::iReadTickClock() {
    std::uint32_t t = TickSource();
    if ((TickLast & TopBit) != 0 && (t & TopBit) == 0) {
        ++TickWraps;
        TickLast = t;
    } else if (t > TickLast) {
        TickLast = t;
    } else {
        // The clock never goes back.
        t = TickLast;
    }
    const std::uint64_t ms = (static_cast<std::uint64_t>(TickWraps) << 32) + t;
    return static_cast<std::uint32_t>((ms + 5) / 10);
}

void LmState::StartTicks() {
    std::lock_guard<std::mutex> guard(TickLock);
    TickBase = iReadTickClock() - 1u;
}

std::uint32_t LmTicks() {
    LmState* state = LmLib::State();
    if (state == nullptr) {
        return 0;
    }
    // The user-interface and test threads both read the clock: a wrap must be counted once.
    std::lock_guard<std::mutex> guard(state->TickLock);
    return state->iReadTickClock() - state->TickBase;
}
