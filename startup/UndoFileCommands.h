#pragma once
// What both front-ends do with a drive's undo file: refuse a test that would write over the data
// it keeps, put that data back, or give it up.

#include "device/DriveDiscovery.h"
#include "device/lDirIo.h"
#include "engine/UndoFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The drive as the opened device answers now, for finding and checking its undo file.
UndoDrive IdentifiedUndoDrive(lDirIo& device, const std::string& name, const std::string& text);

// A drive's undo file, read, ready to be put back or given up.
struct UndoFileCheck {
    std::string Path;            // empty when the drive has none
    UndoDrive FileDrive;         // the drive the file was made for
    std::vector<UndoUnit> Units; // in the order they were kept
    // Why the file cannot be used: made for another drive under the same name, or damaged.
    // Nothing has been written when it is set.
    std::string Refusal;
};

UndoFileCheck CheckUndoFile(const UndoDrive& drive);

// The undo file of the listed drive, opened as device from its entry: empty when the file can be
// put back or given up, else the sentence why not (the drive did not open, has no file, or its
// file is refused). Nothing is written.
std::string CheckDriveUndoFile(lDirIo& device, const DriveListEntry& drive, UndoFileCheck& check);

// The undo files made under one of these drive names, read; a file that cannot be read is left to
// the refusal that names it when the drive is opened.
std::vector<UndoFileCheck> UndoFilesOfDrives(const std::vector<std::string>& driveNames);

// The question that offers to put a file's data back when the window starts.
std::string RestoreOfferText(const UndoFileCheck& check);

// "Drive sdb has no undo file in /home/u/.local/state/drevanta."
std::string NoUndoFileText(const std::string& driveName);

// The refusal of a test of type that writes to a drive with an undo file, naming the file and the
// commands that restore or discard it; empty when the test may start. The drive is opened only to
// be identified, after PrepareDrive.
std::string UndoFileRefusal(const std::string& driveName, const std::string& driveText,
                            uint32_t testType);

struct UndoRestoreResult {
    bool AllBack = false; // every unit written back and read back equal, and the file removed
    std::string Refusal;  // why nothing was put back, from RestoreDriveUndoFile
    std::vector<std::string> Lines;
};

// Writes the file's units back to the device (opened for reading and writing) and verifies them;
// removes the file when all are back, else keeps in it the units that are not. progress(done,
// total) is called before each unit.
UndoRestoreResult
RestoreUndoFile(lDirIo& device, const UndoFileCheck& check,
                const std::function<void(std::size_t done, std::size_t total)>& progress = {});

// The /Restore command on the listed drive: opens it for writing, locked, checks its undo file and
// puts the data back. The access to the drive (PrepareDrive) is the caller's.
UndoRestoreResult
RestoreDriveUndoFile(const DriveListEntry& drive,
                     const std::function<void(std::size_t done, std::size_t total)>& progress = {});

// The question before the file's units are given up.
std::string DiscardUndoQuestionText(const UndoFileCheck& check);

// Removes the file; the sentence that says what was given up, or why it stays in error.
bool DiscardUndoFile(const UndoFileCheck& check, std::string& text);
