#pragma once

#include "engine/AlignedBlock.h"
#include "engine/UndoFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Where kept units go back to: the quick check's retrying device, or a drive opened to restore an
// undo file.
class UnitDevice {
public:
    virtual ~UnitDevice() = default;
    // count LBNs at lbn from or into block; false when the transfer failed.
    virtual bool Write(AlignedBlock& block, uint32_t count, uint64_t lbn) = 0;
    virtual bool Read(AlignedBlock& block, uint32_t count, uint64_t lbn) = 0;
};

struct WriteBackResult {
    uint32_t Verified = 0;              // written and read back equal
    std::vector<std::size_t> NotPutBack; // indexes into the units, ascending
};

// Writes units (in the order they were kept) back last first: where two units reach the same
// storage (addresses that wrap), the one kept first holds what was there before the test wrote
// anything, and it is written last. Each unit is read back at once and compared. progress(done)
// is called before each unit.
WriteBackResult WriteBackUnits(UnitDevice& device, uint32_t lbnSize,
                               const std::vector<UndoUnit>& units,
                               const std::function<void(std::size_t done)>& progress);
