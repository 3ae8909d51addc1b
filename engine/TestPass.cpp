/*
 * Maps a pass number to its display name in TestPass order, or to null from TestPassCount on.
 */
#include "engine/TestPass.h"

namespace {
constexpr const char* PassNames[TestPassCount] = {
    "Writing test data",
    "Reading test data",
    "Reading and comparing data",
    "Quick check",
};
} // namespace

const char* PassName(uint32_t pass) {
    return pass < TestPassCount ? PassNames[pass] : nullptr;
}
