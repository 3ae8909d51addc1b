#pragma once

#include "device/lDirIo.h"
#include "lmlib/lString.h"
#include "platform/files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The undo file of a test that keeps the drive's data: what it is about to overwrite, written
// and synced before the first write to the drive, removed only after a verified write-back. It
// lives in the user's state folder, so a crash, a kill, power loss or an unplugged drive leave
// a way back: `drevanta-cli /Drive:NAME /Restore`.

// One unit of the drive's data as it was before the test wrote there.
struct UndoUnit {
    uint64_t Lbn = 0;
    std::vector<unsigned char> Data; // whole LBNs
};

// The drive the data belongs to: the identity every reopen checks, its geometry and what it
// answers to INQUIRY (vendor, product, revision, serial), so another drive in the same port is
// refused.
struct UndoDrive {
    lString Name; // as the drive was opened ("sdb", "/dev/sdb", "sim:...")
    lString Text; // its list entry, for sentences
    DriveFingerprint Fingerprint;
    lString Inquiry;
};

// Whether the two name the same drive: identity, geometry and INQUIRY text all equal.
bool SameUndoDrive(const UndoDrive& a, const UndoDrive& b);

// The folder of the undo files: $XDG_STATE_HOME/drevanta (~/.local/state/drevanta by default;
// %LOCALAPPDATA%\drevanta on Windows).
std::string UndoFolder();

// Where the undo file of drive goes: named after the drive's name and a hash of its identity.
std::string UndoFilePath(const UndoDrive& drive);

// An undo file being written: a header naming the drive, then records of units, each with a
// checksum. Every Append is on the medium (the file and its folder synced) when it returns true.
class UndoFileWriter {
public:
    UndoFileWriter() = default;
    ~UndoFileWriter();
    UndoFileWriter(const UndoFileWriter&) = delete;
    UndoFileWriter& operator=(const UndoFileWriter&) = delete;

    // Creates the folder (owner only) and the file; refuses to replace an existing one.
    bool Create(const std::string& path, const UndoDrive& drive, lString& error);
    bool Append(const std::vector<UndoUnit>& units, lString& error);
    const std::string& Path() const { return FilePath; }
    bool IsOpen() const;
    void Close();

private:
    std::string FilePath;
    platform::File Out;
    uint64_t End = 0; // where the next record goes
};

// Reads an undo file: the drive and the units in the order they were kept. A record cut short
// at the end (the program died while appending it, before anything of it was written to the
// drive) is dropped; any other damage fails with a sentence naming the file.
bool ReadUndoFile(const std::string& path, UndoDrive& drive, std::vector<UndoUnit>& units,
                  lString& error);

// Replaces the file atomically with these units (the ones a write-back could not put back).
bool ReplaceUndoFile(const std::string& path, const UndoDrive& drive,
                     const std::vector<UndoUnit>& units, lString& error);

bool RemoveUndoFile(const std::string& path, lString& error);

// Every undo file in UndoFolder(), in no particular order.
std::vector<std::string> UndoFilesInFolder();

// The undo file of this drive in UndoFolder(), if any: one whose drive is the same
// (SameUndoDrive), else one made under the same name for another drive (the caller refuses it).
std::optional<std::string> FindUndoFile(const UndoDrive& drive);
