#pragma once

#include "engine/UndoFile.h"
#include "engine/UnitWriteBack.h"
#include "lmlib/lString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// The user's data at the places a test overwrites: read before the first write, in the undo
// file (on the medium) before any of those places is written, written back and verified at the
// end. Where a unit is written a second time it stays kept once, as first read.
class KeptUnits {
public:
    KeptUnits(UndoDrive drive, uint32_t lbnSize) : Drive(std::move(drive)), LbnSize(lbnSize) {}

    // The unit at lbn as read before this test wrote there; ignored when it is kept already.
    void Add(uint64_t lbn, const unsigned char* data, std::size_t bytes);
    bool Holds(uint64_t lbn) const { return Index.count(lbn) != 0; }
    // Puts every unit added since the last call in the undo file, created at the first; false,
    // with the sentence in error, when it could not be written: nothing may be written then.
    bool Commit(lString& error);
    // A write to the unit at lbn was sent: it must be written back.
    void Touched(uint64_t lbn);
    // Units written to and not yet put back.
    std::size_t Pending() const;
    // The same unit as read at the start (for units never written, such as the first MiB).
    const std::vector<unsigned char>* Data(uint64_t lbn) const;

    struct Outcome {
        uint32_t Verified = 0;
        uint32_t Held = 0;                // refused the write-back, but still held their data
        std::vector<uint64_t> NotPutBack; // LBNs, in the order they were kept
    };
    // Writes back every touched unit and reads it back; removes the undo file when all were
    // verified, else leaves in it only the units not put back. progress(done, all) comes before
    // each unit.
    Outcome WriteBack(UnitDevice& device,
                      const std::function<void(std::size_t done, std::size_t all)>& progress);

    // The undo file, once created, and whether it is still there.
    const std::string& UndoPath() const { return Path; }
    bool UndoLeft() const { return Left; }

private:
    struct Unit {
        UndoUnit Data;
        bool Touched = false;
    };
    UndoDrive Drive;
    uint32_t LbnSize;
    std::vector<Unit> Units; // as they were kept
    std::map<uint64_t, std::size_t> Index;
    std::size_t Committed = 0;
    UndoFileWriter Writer;
    std::string Path;
    bool Left = false;
};
