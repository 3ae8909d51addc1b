/*
 * Maps the engine's kinds of result onto ErrorClass, the class a log line gives a run of LBNs, and
 * names each class. Transfer marks (ClusterState) go through TransferErrorClass, decoded compare
 * content through ContentRun, and the quick check's unit results through UnitRun. Each run builder
 * starts from Corrupted with no source and changes only what its case sets.
 */
#include "engine/ErrorRun.h"

// Corrupted falls out of the switch to the shared return, so any value outside the listed
// enumerators also reads "corrupted".
const char* ErrorClassName(ErrorClass errorClass) {
    switch (errorClass) {
    case ErrorClass::ReadFatal:
        return "read fatal";
    case ErrorClass::ReadRecoverable:
        return "read recoverable";
    case ErrorClass::WriteFatal:
        return "write fatal";
    case ErrorClass::WriteRecoverable:
        return "write recoverable";
    case ErrorClass::HoldsDataOf:
        return "holds data of LBN";
    case ErrorClass::Zeros:
        return "zeros";
    case ErrorClass::Ones:
        return "ff";
    case ErrorClass::Changed:
        return "changed";
    case ErrorClass::Corrupted:
        break;
    }
    return "corrupted";
}

// Only the four transfer-failure states get a class; CompareError and every other state give
// nullopt.
std::optional<ErrorClass> TransferErrorClass(ClusterState state) {
    switch (state) {
    case ClusterState::ReadFatal:
        return ErrorClass::ReadFatal;
    case ClusterState::ReadRecoverable:
        return ErrorClass::ReadRecoverable;
    case ClusterState::WriteFatal:
        return ErrorClass::WriteFatal;
    case ClusterState::WriteRecoverable:
        return ErrorClass::WriteRecoverable;
    default:
        return std::nullopt;
    }
}

// The Corrupted case leaves the run as built: Corrupted with no source.
ErrorRun ContentRun(uint64_t first, uint64_t last, const DecodedLbn& content) {
    ErrorRun run{first, last, ErrorClass::Corrupted, std::nullopt};
    switch (content.Content) {
    case LbnContent::OtherLbn:
        run.Class = ErrorClass::HoldsDataOf;
        // An ambiguous source names one of several LBNs: the log names none, nor does this.
        if (!content.Ambiguous)
            run.Source = content.Source;
        break;
    case LbnContent::Zeros:
        run.Class = ErrorClass::Zeros;
        break;
    case LbnContent::Ones:
        run.Class = ErrorClass::Ones;
        break;
    case LbnContent::Changed:
        run.Class = ErrorClass::Changed;
        break;
    case LbnContent::Corrupted:
        break;
    }
    return run;
}

// Last is the last LBN of the last unit: with 8-LBN units and lastUnitLbn 72, Last is 72 + 8 - 1 =
// 79.
std::optional<ErrorRun> UnitRun(const UnitResult& first, uint64_t lastUnitLbn, uint32_t unitLbns) {
    ErrorRun run{first.Lbn, lastUnitLbn + unitLbns - 1, ErrorClass::Corrupted, std::nullopt};
    switch (first.State) {
    case UnitState::Kept:
        // A kept unit yields no run, so the built run is dropped.
        return std::nullopt;
    case UnitState::OtherLbn:
        run.Class = ErrorClass::HoldsDataOf;
        // Unlike ContentRun, the source is taken here without any check for ambiguity.
        run.Source = first.Source;
        break;
    case UnitState::Zeros:
        run.Class = ErrorClass::Zeros;
        break;
    case UnitState::Ones:
        run.Class = ErrorClass::Ones;
        break;
    case UnitState::Changed:
        run.Class = ErrorClass::Changed;
        break;
    case UnitState::Corrupted:
        break;
    case UnitState::ReadError:
        // A unit that could not be read or written counts as the fatal class of that transfer.
        run.Class = ErrorClass::ReadFatal;
        break;
    case UnitState::WriteError:
        run.Class = ErrorClass::WriteFatal;
        break;
    }
    return run;
}
