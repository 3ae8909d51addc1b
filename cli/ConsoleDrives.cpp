/*
 * Finds the drives that the console commands work on by passing options built from the startup
 * flags to drive discovery. It can return the whole list, the machine's disks minus the skipped
 * names, or one named drive. When discovery leaves a named drive out, that drive is opened once
 * more for reading. The refusal then carries the device's own error text, or a hint about
 * /AllDiskTypes when it opened.
 */
#include "cli/ConsoleDrives.h"

#include "device/lDirIo.h"
#include "lmlib/SFormat.h"

#include <algorithm>

namespace {

// A drive that failed its probe: what to do first, the device's own sentence after it.
constexpr const char* NoAnswerFormat =
    "Drive \"%S\" cannot be used for the test; drevanta-cli /List shows the drives that can.\r\n";
// Used when the drive opened without error but discovery still left it out.
constexpr const char* NotRemovableFormat =
    "Drive \"%S\" is not a removable drive; give /AllDiskTypes to test it.";

// All three lookups start from these options; each caller then sets or clears the drive name.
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

std::vector<DriveListEntry> ListMachineDrives(const StartupFlags& flags, DriveTrace* trace,
                                              const std::vector<std::string>& skipped) {
    std::vector<platform::DiskEntry> disks = platform::ListWholeDisks();
    // Skipped names are removed before any probing, so a drive listed there is never opened.
    disks.erase(std::remove_if(disks.begin(), disks.end(),
                               [&skipped](const platform::DiskEntry& disk) {
                                   return std::find(skipped.begin(), skipped.end(), disk.Name) !=
                                          skipped.end();
                               }),
                disks.end());
    DriveDiscoveryOptions options = OptionsOf(flags, trace);
    // A cleared name keeps discovery from adding the /Drive: drive, so only the listed disks
    // appear.
    options.CmdLineDriveName = lString();
    return DiscoverDrives(disks, options);
}

std::optional<DriveListEntry> FindCommandLineDrive(const StartupFlags& flags, DriveTrace* trace,
                                                   std::string& refusal) {
    return FindNamedDrive(flags.CmdLineDriveName, flags, trace, refusal);
}

std::optional<DriveListEntry> FindNamedDrive(const std::string& driveName,
                                             const StartupFlags& flags, DriveTrace* trace,
                                             std::string& refusal) {
    DriveDiscoveryOptions options = OptionsOf(flags, trace);
    options.CmdLineDriveName = driveName.c_str();
    // Only the named drive is probed: the machine's other disks do not matter here.
    for (DriveListEntry& entry : DiscoverDrives({}, options))
        if (entry.ItemValue == CmdLineDrive)
            return std::move(entry);
    // Left out: say why. Probing again gives the device's own sentence.
    const lString name = driveName.c_str();
    // A nonzero ErrCode means the drive would not open or identify, and its text follows the /List
    // hint. Otherwise it answered, so it was left out for not being removable.
    lDirIo device(name, dioRead | dioNoFatal);
    refusal = device.ErrCode != 0 ? (SFormat(NoAnswerFormat, &name) + device.ErrText).CStr()
                                  : SFormat(NotRemovableFormat, &name).CStr();
    return std::nullopt;
}
