#include "cli/ConsoleDrives.h"

#include "device/lDirIo.h"
#include "lmlib/SFormat.h"

namespace {

// A drive that failed its probe: what to do first, the device's own sentence after it.
constexpr const char* NoAnswerFormat =
    "Drive \"%S\" cannot be used for the test; drevanta-cli /List shows the drives that can.\r\n";
constexpr const char* NotRemovableFormat =
    "Drive \"%S\" is not a removable drive; give /AllDiskTypes to test it.";

DriveDiscoveryOptions OptionsOf(const StartupFlags& flags, DriveTrace* trace) {
    DriveDiscoveryOptions options;
    options.AllDiskTypes = flags.AllDiskTypes != 0;
    options.CmdLineDriveName = flags.CmdLineDriveName.c_str();
    options.Trace = trace;
    return options;
}

} // namespace

std::vector<DriveListEntry> ListConsoleDrives(const StartupFlags& flags, DriveTrace* trace) {
    return DiscoverDrives(OptionsOf(flags, trace));
}

std::optional<DriveListEntry> FindCommandLineDrive(const StartupFlags& flags, DriveTrace* trace,
                                                   std::string& refusal) {
    // Only the named drive is probed: the machine's other disks do not matter here.
    for (DriveListEntry& entry : DiscoverDrives({}, OptionsOf(flags, trace)))
        if (entry.ItemValue == CmdLineDrive)
            return std::move(entry);
    // Left out: say why. Probing again gives the device's own sentence.
    const lString name = flags.CmdLineDriveName.c_str();
    lDirIo device(name, dioRead | dioNoFatal);
    refusal = device.ErrCode != 0 ? (SFormat(NoAnswerFormat, &name) + device.ErrText).CStr()
                                  : SFormat(NotRemovableFormat, &name).CStr();
    return std::nullopt;
}
