#pragma once

#include "engine/ClusterState.h"
#include "engine/CompareDecoder.h"
#include "engine/QuickVerdict.h"

#include <cstdint>
#include <optional>

// What went wrong in a run of LBNs that a log line names: a transfer that failed (at last, or
// until a retry), or data read back that was not the data written.
enum class ErrorClass : uint8_t {
    ReadFatal,
    ReadRecoverable,
    WriteFatal,
    WriteRecoverable,
    HoldsDataOf, // the words of other LBNs
    Zeros,
    Ones, // FFh bytes
    Changed,
    Corrupted,
};

// "read fatal", ..., "holds data of LBN", "zeros", "ff", "changed", "corrupted".
const char* ErrorClassName(ErrorClass errorClass);

struct ErrorRun {
    uint64_t First = 0;
    uint64_t Last = 0;
    ErrorClass Class = ErrorClass::Corrupted;
    // HoldsDataOf: the LBN whose data the run's first LBN holds, when it can be told.
    std::optional<uint64_t> Source;
};

// The class of a failed transfer's mark; nullopt for a state that is no transfer error.
std::optional<ErrorClass> TransferErrorClass(ClusterState state);
// The run of LBNs first..last whose first LBN holds content.
ErrorRun ContentRun(uint64_t first, uint64_t last, const DecodedLbn& content);
// The run of the quick check's failing units from the unit at first to the one at last, each
// unitLbns long, in the state of the first; nullopt for units that kept their data.
std::optional<ErrorRun> UnitRun(const UnitResult& first, uint64_t lastUnitLbn, uint32_t unitLbns);
