/*
 * Keeps the user's original units while a test overwrites them. Add records each LBN once in
 * Units, with its position in Index; Commit appends the units not yet in the undo file, creating
 * the file at its first real call; Touched marks units a write reached; WriteBack restores the
 * touched ones and then removes the undo file or rewrites it with what is left. Committed counts
 * the units already in the file, Left whether a file is on the medium.
 */
#include "engine/KeptUnits.h"

#include <algorithm>

void KeptUnits::Add(uint64_t lbn, const unsigned char* data, std::size_t bytes) {
    // The first copy wins: a later Add at the same LBN keeps the data read before the first write.
    if (Holds(lbn))
        return;
    Index[lbn] = Units.size();
    Units.push_back(Unit{UndoUnit{lbn, std::vector<unsigned char>(data, data + bytes)}});
}

bool KeptUnits::Commit(lString& error) {
    // With nothing new since the last commit this returns true without creating a file.
    if (Committed == Units.size())
        return true;
    if (!Writer.IsOpen()) {
        Path = UndoFilePath(Drive);
        if (!Writer.Create(Path, Drive, error))
            return false;
    }
    // Left is set once the file exists, even if the append below fails.
    Left = true;
    std::vector<UndoUnit> added;
    for (std::size_t i = Committed; i < Units.size(); ++i)
        added.push_back(Units[i].Data);
    if (!Writer.Append(added, error))
        return false;
    // On a failed append Committed stays, so the next Commit sends the same units again.
    Committed = Units.size();
    return true;
}

void KeptUnits::Touched(uint64_t lbn) {
    if (const auto at = Index.find(lbn); at != Index.end())
        Units[at->second].Touched = true;
}

std::size_t KeptUnits::Pending() const {
    return static_cast<std::size_t>(
        std::count_if(Units.begin(), Units.end(), [](const Unit& unit) { return unit.Touched; }));
}

const std::vector<unsigned char>* KeptUnits::Data(uint64_t lbn) const {
    const auto at = Index.find(lbn);
    return at == Index.end() ? nullptr : &Units[at->second].Data.Data;
}

KeptUnits::Outcome
KeptUnits::WriteBack(UnitDevice& device,
                     const std::function<void(std::size_t done, std::size_t all)>& progress) {
    std::vector<UndoUnit> touched;
    for (const Unit& unit : Units)
        if (unit.Touched)
            touched.push_back(unit.Data);
    const WriteBackResult result = WriteBackUnits(
        device, LbnSize, touched, [&](std::size_t done) { progress(done, touched.size()); });
    Outcome outcome;
    outcome.Verified = result.Verified;
    outcome.Held = result.Held;
    std::vector<UndoUnit> left;
    for (std::size_t i : result.NotPutBack) {
        outcome.NotPutBack.push_back(touched[i].Lbn);
        left.push_back(touched[i]);
    }
    // All marks are cleared, then set again below for the units not put back, so Pending counts
    // only those.
    for (Unit& unit : Units)
        unit.Touched = false;
    if (!Left)
        return outcome;
    Writer.Close();
    lString error;
    // What could not be put back stays in the file for /Restore; the rest is done with. A file
    // that cannot be replaced stays whole, and restoring all of it again does no harm.
    if (left.empty())
        Left = !RemoveUndoFile(Path, error);
    else
        ReplaceUndoFile(Path, Drive, left, error);
    for (const UndoUnit& unit : left)
        Units[Index[unit.Lbn]].Touched = true;
    return outcome;
}
