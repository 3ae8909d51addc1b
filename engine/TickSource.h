#pragma once

#include <cstdint>
#include <functional>

// The clock of the progress figures: hundredths of a second (LmTicks in the product, a
// controllable clock in tests).
using TickSource = std::function<uint32_t()>;
