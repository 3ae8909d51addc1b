/*
 * Finds, checks, puts back and gives up a drive's undo file, and words what the user is told about
 * it. A drive is first identified from its opened device by IdentifiedUndoDrive. CheckUndoFile
 * then finds and reads its file, and refuses one that cannot be read or whose recorded drive does
 * not match. UndoFileRefusal uses that check to stop a test that writes. RestoreUndoFile writes
 * the kept units back through DirIoUnits, which lets WriteBackUnits drive an lDirIo, and then
 * removes the file or rewrites it with the units still missing.
 */
#include "startup/UndoFileCommands.h"

#include "engine/TestType.h"
#include "engine/UnitWriteBack.h"

#include <algorithm>

namespace {

// The drive is opened for reading only, just to be identified; a failed open shows in ErrCode.
constexpr uint32_t IdentifyFlags = dioRead | dioNoFatal;

std::string Text(const lString& text) {
    return {text.CStr(), text.Length()};
}

std::string Units(std::size_t count) {
    // Units(1) gives "1 unit" and Units(3) gives "3 units".
    return std::to_string(count) + (count == 1 ? " unit" : " units");
}

std::string Commands(const std::string& driveName) {
    return "`drevanta-cli /Drive:" + driveName +
           " /Restore` puts its data back, `drevanta-cli /Drive:" + driveName +
           " /DiscardUndo` gives it up";
}

// The drive the device is, through the calls of a UnitDevice.
class DirIoUnits : public UnitDevice {
public:
    explicit DirIoUnits(lDirIo& device) : Device(device) {}
    // Write counts any non-zero return as done, while Read needs exactly count blocks back.
    bool Write(AlignedBlock& block, uint32_t count, uint64_t lbn) override {
        return Device.Write(block.Data(), count, lbn) != 0;
    }
    bool Read(AlignedBlock& block, uint32_t count, uint64_t lbn) override {
        return Device.Read(block.Data(), count, lbn) == count;
    }

private:
    lDirIo& Device;
};

} // namespace

UndoDrive IdentifiedUndoDrive(lDirIo& device, const std::string& name, const std::string& text) {
    UndoDrive drive;
    drive.Name = name.c_str();
    drive.Text = text.c_str();
    uint32_t lbnSize = 0;
    // GetSize returns the LBN count and fills lbnSize; with the identity they make the fingerprint
    // that is compared with the one stored in the file.
    const uint64_t lbnCount = device.GetSize(lbnSize);
    drive.Fingerprint = {device.Identity(), lbnCount, lbnSize};
    drive.Inquiry = device.GetInqInfo();
    return drive;
}

UndoFileCheck CheckUndoFile(const UndoDrive& drive) {
    UndoFileCheck check;
    const std::optional<std::string> path = FindUndoFile(drive);
    // With no file, Path and Refusal both stay empty, which callers read as "no undo file".
    if (!path)
        return check;
    check.Path = *path;
    lString error;
    // A file that cannot be read keeps its Path and gets a Refusal, so it still blocks a writing
    // test.
    if (!ReadUndoFile(check.Path, check.FileDrive, check.Units, error)) {
        check.Refusal = Text(error) +
                        " Nothing was written to the drive; remove the file by hand " +
                        "to give its data up.";
        return check;
    }
    // The file's drive and units stay filled even when refused.
    if (!SameUndoDrive(check.FileDrive, drive))
        check.Refusal = "The undo file " + check.Path + " was made for drive " +
                        Text(check.FileDrive.Text) + ", not for drive " + Text(drive.Text) +
                        ", which now has the same name: nothing was written to either.";
    return check;
}

std::string CheckDriveUndoFile(lDirIo& device, const DriveListEntry& drive, UndoFileCheck& check) {
    // An open failure returns the device's own text and leaves check untouched.
    if (device.ErrCode != 0)
        return Text(device.ErrText);
    const std::string name = Text(drive.DriveName);
    check = CheckUndoFile(IdentifiedUndoDrive(device, name, Text(drive.Text)));
    // The result is empty only when a file was found and not refused.
    if (check.Path.empty())
        return NoUndoFileText(name);
    return check.Refusal;
}

std::vector<UndoFileCheck> UndoFilesOfDrives(const std::vector<std::string>& driveNames) {
    std::vector<UndoFileCheck> files;
    // Files that cannot be read are skipped here, and files are matched by drive name only.
    for (const std::string& path : UndoFilesInFolder()) {
        UndoFileCheck file;
        file.Path = path;
        lString error;
        if (ReadUndoFile(path, file.FileDrive, file.Units, error) &&
            std::find(driveNames.begin(), driveNames.end(), Text(file.FileDrive.Name)) !=
                driveNames.end())
            files.push_back(std::move(file));
    }
    return files;
}

std::string RestoreOfferText(const UndoFileCheck& check) {
    return "A quick check did not put back the data of " + Units(check.Units.size()) +
           " of drive\r\n\t" + Text(check.FileDrive.Text) + "\r\n(undo file " + check.Path +
           ").\r\nPut it back now?";
}

std::string NoUndoFileText(const std::string& driveName) {
    return "Drive " + driveName + " has no undo file in " + UndoFolder() + ".";
}

std::string UndoFileRefusal(const std::string& driveName, const std::string& driveText,
                            uint32_t testType) {
    // Tests that only read are never refused.
    if (!TestTypeWritesToDrive(testType))
        return {};
    lDirIo device(lString(driveName.c_str()), IdentifyFlags);
    // A drive that does not open now is reported by the test's own open.
    if (device.ErrCode != 0)
        return {};
    const UndoFileCheck check = CheckUndoFile(IdentifiedUndoDrive(device, driveName, driveText));
    // A refused file still has a Path, so a damaged file or one made for another drive also blocks
    // the test.
    if (check.Path.empty())
        return {};
    return "The test would write over data of drive " + driveName + " kept in the undo file " +
           check.Path + " by a quick check that did not end: " + Commands(driveName) + ".";
}

UndoRestoreResult
RestoreUndoFile(lDirIo& device, const UndoFileCheck& check,
                const std::function<void(std::size_t done, std::size_t total)>& progress) {
    DirIoUnits units(device);
    // The block size comes from the file's fingerprint, not from the device, and the callback adds
    // the total to WriteBackUnits's done count.
    const WriteBackResult written = WriteBackUnits(units, check.FileDrive.Fingerprint.LbnSize,
                                                   check.Units, [&](std::size_t done) {
                                                       if (progress)
                                                           progress(done, check.Units.size());
                                                   });
    UndoRestoreResult result;
    result.Lines.push_back(std::to_string(written.Verified) + " of " + Units(check.Units.size()) +
                           " put back and verified from " + check.Path + ".");
    std::vector<UndoUnit> left;
    // NotPutBack holds indexes into check.Units; those units, in their order, are what the
    // rewritten file keeps.
    for (const std::size_t index : written.NotPutBack) {
        const UndoUnit& unit = check.Units[index];
        result.Lines.push_back("Could not put back the unit at LBN " + std::to_string(unit.Lbn) +
                               ".");
        left.push_back(unit);
    }
    lString error;
    // AllBack is set only when every unit is back and the file is gone; a failed removal or
    // rewrite leaves its message in error for the last line.
    if (left.empty()) {
        result.AllBack = RemoveUndoFile(check.Path, error);
    } else if (ReplaceUndoFile(check.Path, check.FileDrive, left, error)) {
        result.Lines.push_back("The undo file keeps the " + Units(left.size()) +
                               " not put back; /Restore tries them again.");
    }
    if (error.Length() != 0)
        result.Lines.push_back(Text(error));
    return result;
}

UndoRestoreResult
RestoreDriveUndoFile(const DriveListEntry& drive,
                     const std::function<void(std::size_t done, std::size_t total)>& progress) {
    // The device is opened for writing and locked, under the identity from the drive list entry.
    lDirIo device(drive.DriveName, dioRead | dioWrite | dioLockVolume | dioNoFatal,
                  DriveFingerprint{drive.Identity});
    UndoFileCheck check;
    // Any refusal, whether the open failed, there is no file, or the file is refused, returns
    // before anything is written.
    if (std::string refusal = CheckDriveUndoFile(device, drive, check); !refusal.empty()) {
        UndoRestoreResult result;
        result.Refusal = std::move(refusal);
        return result;
    }
    return RestoreUndoFile(device, check, progress);
}

std::string DiscardUndoQuestionText(const UndoFileCheck& check) {
    return "The undo file " + check.Path + " keeps the data of " + Units(check.Units.size()) +
           " of drive\r\n\t" + Text(check.FileDrive.Text) +
           "\r\nthat a quick check wrote over. Give it up for good?";
}

bool DiscardUndoFile(const UndoFileCheck& check, std::string& text) {
    lString error;
    // On failure the file stays and text holds the error.
    if (!RemoveUndoFile(check.Path, error)) {
        text = Text(error);
        return false;
    }
    text = "Removed the undo file " + check.Path + ": the data of " + Units(check.Units.size()) +
           " of drive " + Text(check.FileDrive.Name) + " is given up.";
    return true;
}
