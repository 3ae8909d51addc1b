/*
 * Puts kept units back through one aligned buffer sized for the largest unit: it writes each unit,
 * reads it back into the zeroed buffer, compares the bytes and collects the indexes of the units
 * that failed.
 */
#include "engine/UnitWriteBack.h"

#include <algorithm>

WriteBackResult WriteBackUnits(UnitDevice& device, uint32_t lbnSize,
                               const std::vector<UndoUnit>& units,
                               const std::function<void(std::size_t done)>& progress) {
    WriteBackResult result;
    std::size_t largest = 0;
    for (const UndoUnit& unit : units)
        largest = std::max(largest, unit.Data.size());
    AlignedBlock buffer(largest);
    // The test i-- > 0 runs down to index 0 without wrapping the unsigned index, so failures
    // gather in descending order and are reversed at the end.
    for (std::size_t i = units.size(), done = 0; i-- > 0; ++done) {
        progress(done);
        const UndoUnit& unit = units[i];
        const auto count = static_cast<uint32_t>(unit.Data.size() / lbnSize);
        std::copy(unit.Data.begin(), unit.Data.end(), buffer.Data());
        bool back = device.Write(buffer, count, unit.Lbn);
        if (back) {
            // Zeroed so that a read which leaves the buffer untouched cannot pass the compare.
            std::fill_n(buffer.Data(), unit.Data.size(), 0);
            back = device.Read(buffer, count, unit.Lbn) &&
                   std::equal(unit.Data.begin(), unit.Data.end(), buffer.Data());
        }
        if (back)
            ++result.Verified;
        else
            result.NotPutBack.push_back(i);
    }
    std::reverse(result.NotPutBack.begin(), result.NotPutBack.end());
    return result;
}
