#pragma once

#include <cstdint>

// A KiB figure as the logs print it: whole MiB, a point, and the KiB left over (at most 999)
// in three digits. The digits are KiB, not thousandths: 3584 KiB shows as 3.512.
struct MbFigure {
    explicit MbFigure(uint64_t kib)
        : Whole(kib >> 10), Frac((kib & 1023) < 999 ? static_cast<uint32_t>(kib & 1023) : 999) {}
    uint64_t Whole;
    uint32_t Frac;
};
