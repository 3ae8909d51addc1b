#pragma once

#include <cstdint>

// Hundredths of a second as the logs print a time: whole hours (a 30-hour test shows 30:00:00),
// minutes and seconds.
struct Hms {
    explicit Hms(uint64_t centiseconds)
        : Hours(centiseconds / 100 / 3600),
          Minutes(static_cast<uint32_t>(centiseconds / 100 / 60 % 60)),
          Seconds(static_cast<uint32_t>(centiseconds / 100 % 60)) {}
    uint64_t Hours;
    uint32_t Minutes;
    uint32_t Seconds;
};
