#include "cli/ConsoleDrives.h"

#include "device/lDirIo.h"
#include "lmlib/LmHelpers.h"
#include "lmlib/SFormat.h"
#include "platform/drives.h"

namespace {

constexpr const char* EntryFormat = "%S %uMB, \"%S\", %ub";
constexpr const char* NotRemovableFormat =
    "Drive \"%S\" is not a removable drive; give /AllDiskTypes to test it.";

// Opens the drive without locking it and builds its entry; nothing when it does not answer,
// with its error sentence in error.
std::optional<ConsoleDrive> Probe(const lString& name, lString& error) {
    lDirIo device(name, dioRead | dioNoFatal);
    uint32_t lbnSize = 0;
    const uint64_t lbnCount = device.GetSize(lbnSize);
    const lString identity = CaretStr(device.GetInqInfo());
    if (device.ErrCode != 0) {
        error = device.ErrText;
        return std::nullopt;
    }
    const auto mib = static_cast<uint32_t>((lbnCount * lbnSize) >> 20);
    return ConsoleDrive{name, SFormat(EntryFormat, &name, mib, &identity, lbnSize)};
}

bool Listed(platform::DriveKind kind, const StartupFlags& flags) {
    return flags.AllDiskTypes || kind == platform::DriveKind::Removable;
}

} // namespace

std::vector<ConsoleDrive> ListConsoleDrives(const StartupFlags& flags) {
    std::vector<ConsoleDrive> drives;
    lString error;
    for (const platform::DiskEntry& disk : platform::ListWholeDisks()) {
        if (!Listed(disk.kind, flags))
            continue;
        if (auto drive = Probe(disk.name.c_str(), error))
            drives.push_back(std::move(*drive));
    }
    if (!flags.CmdLineDriveName.empty()) {
        std::string ignored;
        if (auto drive = FindCommandLineDrive(flags, ignored))
            drives.push_back(std::move(*drive));
    }
    return drives;
}

std::optional<ConsoleDrive> FindCommandLineDrive(const StartupFlags& flags, std::string& refusal) {
    const lString name = flags.CmdLineDriveName.c_str();
    lString error;
    std::optional<ConsoleDrive> drive = Probe(name, error);
    if (!drive) {
        refusal = error.CStr();
    } else if (!Listed(platform::KindOfDevice(flags.CmdLineDriveName), flags)) {
        refusal = SFormat(NotRemovableFormat, &name).CStr();
        drive.reset();
    }
    return drive;
}
