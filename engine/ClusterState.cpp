/*
 * Maps each cluster state to its colour, two-letter code and legend label through one table
 * indexed by the enum value. The three public getters all read it through LookOf.
 */
#include "engine/ClusterState.h"

#include <array>

namespace {

struct StateLook {
    ClusterColour Colour;
    const char* Code;
    const char* Label;
};

// Indexed by the state value. "Comparsion" is the legend's established spelling.
constexpr std::array<StateLook, ClusterStateCount> StateLooks{{
    {{128, 128, 128}, "Un", "Untested:"},
    {{0, 192, 0}, "Go", "Good:"},
    {{192, 0, 192}, "Co", "Comparsion error:"},
    {{192, 192, 0}, "Wr", "Recoverable write error:"},
    {{255, 255, 72}, "Rr", "Recoverable read error:"},
    {{192, 0, 0}, "Wu", "Fatal write error:"},
    {{255, 64, 0}, "Ru", "Fatal read error:"},
}};

const StateLook& LookOf(ClusterState state) {
    const uint32_t i = StateIndex(state);
    // A value outside the seven states falls back to the Untested row instead of reading past the
    // table. For example, index 9 gives grey and "Un".
    return StateLooks[i < ClusterStateCount ? i : 0];
}

} // namespace

ClusterColour ClusterStateColour(ClusterState state) {
    return LookOf(state).Colour;
}
const char* ClusterStateCode(ClusterState state) {
    return LookOf(state).Code;
}
const char* ClusterStateLabel(ClusterState state) {
    return LookOf(state).Label;
}
