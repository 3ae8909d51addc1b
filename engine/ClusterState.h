#pragma once

#include <cstdint>

// What happened to one 64 KiB cluster of the device. The numeric order is the order of severity:
// a map entry only ever rises.
enum class ClusterState : uint32_t {
    Untested = 0,
    Good = 1,
    CompareError = 2,
    WriteRecoverable = 3,
    ReadRecoverable = 4,
    WriteFatal = 5,
    ReadFatal = 6,
};

inline constexpr uint32_t ClusterStateCount = 7;

struct ClusterColour {
    uint8_t Red;
    uint8_t Green;
    uint8_t Blue;
};

// Colour of the state on the device map and on its legend swatch.
ClusterColour ClusterStateColour(ClusterState state);
// Two-letter code of the state ("Un", "Go", ...).
const char* ClusterStateCode(ClusterState state);
// Label beside the legend swatch ("Untested:", ...).
const char* ClusterStateLabel(ClusterState state);

inline constexpr uint32_t StateIndex(ClusterState state) {
    return static_cast<uint32_t>(state);
}
