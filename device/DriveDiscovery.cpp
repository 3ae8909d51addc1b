/*
 * Builds the drive list by probing each disk the platform lists, then any drive named on the
 * command line, opening each for reading with fatal errors turned off. A drive that opens is sized
 * and identified from its own answers. One that refuses access is described from what the system
 * knows, so it can still be chosen and opened when a test starts. Any other failure leaves the
 * drive out. Trace lines go to the optional DriveTrace.
 */
#include "device/DriveDiscovery.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "device/DriveIdentify.h"
#include "device/ScsiAnswers.h"
#include "device/lDirIo.h"
#include "lmlib/LmHelpers.h"
#include "lmlib/SFormat.h"
#include "platform/device.h"
#include "platform/scsi_emulation.h"

namespace {

constexpr const char* MaskTraceForm = "Existing drives mask = %08Xh";
constexpr const char* DetectedText = "Detected, ";
constexpr const char* NotOpenedText = "Described without opening, ";
constexpr const char* SizeTraceForm = "%qu:%u, ";
constexpr const char* EntryForm = "%S %quMB, \"%S\", %ub";
// Without dioNoFatal a failed open would end the program through LmFatal; with it the failure
// stays in ErrCode and ErrText for Probe to read.
constexpr std::uint32_t ProbeFlags = dioRead | dioNoFatal;
// Drive indexes a 32-bit mask can show.
constexpr std::uint32_t MaskBits = 32;

void Log(const DriveDiscoveryOptions& options, const lString& line) {
    if (options.Trace != nullptr) {
        options.Trace->DebugLog(line);
    }
}

// Megabytes are whole 1048576-byte units, truncated: 3911680 LBNs of 512 bytes are 2002780160
// bytes, shifted right by 20 to 1910.
lString EntryText(const lString& name, std::uint64_t lbnCount, std::uint32_t lbnSize,
                  const lString& identity) {
    const auto megabytes = static_cast<unsigned long long>((lbnCount * lbnSize) >> 20);
    return SFormat(EntryForm, &name, megabytes, &identity, lbnSize);
}

// A drive the user may open only once a test starts (and the system asks for access then), as
// the system describes it; nothing when the system does not know it either.
std::optional<DriveListEntry> Described(const lString& name, std::uint32_t itemValue,
                                        const lString& trace,
                                        const DriveDiscoveryOptions& options) {
    const std::optional<platform::DiskDescription> disk =
        platform::DescribeDisk(std::string_view(name.CStr(), name.Length()));
    // A description with no size gives nothing to test, so such a drive is not listed.
    if (!disk || disk->LbnCount == 0) {
        return std::nullopt;
    }
    // The same identity text the drive's INQUIRY answer gives once it is opened.
    std::uint8_t encoded[InquiryAllocation] = {};
    platform::scsi::EncodeInquiry(
        {0, disk->Vendor, disk->Product, disk->Revision, disk->Serial, {}}, encoded);
    // InquiryIdentity takes an array one byte longer than the answer; that last byte stays zero
    // after the copy.
    std::uint8_t inquiry[InquiryAllocation + 1] = {};
    std::memcpy(inquiry, encoded, sizeof encoded);
    const lString identity = CaretStr(InquiryIdentity(inquiry));
    Log(options,
        trace + NotOpenedText +
            SFormat(SizeTraceForm, static_cast<unsigned long long>(disk->LbnCount), disk->LbnSize) +
            "\"" + identity + "\"");
    return DriveListEntry{EntryText(name, disk->LbnCount, disk->LbnSize, identity),
                          itemValue,
                          name,
                          disk->Identity,
                          disk->LbnCount,
                          disk->LbnSize,
                          DescribedIdentity(*disk, name)};
}

// Opens and identifies one drive; its entry, or nothing when it does not answer.
std::optional<DriveListEntry> Probe(const lString& name, platform::DriveKind kind,
                                    std::uint32_t itemValue, const DriveDiscoveryOptions& options) {
    // Only removable drives are probed unless AllDiskTypes is set, and this holds for the
    // command-line drive too.
    if (!options.AllDiskTypes && kind != platform::DriveKind::Removable) {
        return std::nullopt;
    }
    lString trace = lString(DriveTypeName(kind)) + " " + name + ", ";
    lDirIo device(name, ProbeFlags);
    // Access denied still lists the drive from the system's description, so the user can pick it
    // and grant access when the test opens it.
    if (device.ErrCode == static_cast<std::uint32_t>(platform::kErrAccessDenied)) {
        Log(options, trace + device.ErrText);
        return Described(name, itemValue, trace, options);
    }
    if (device.ErrCode != 0) {
        Log(options, trace + device.ErrText);
        return std::nullopt;
    }
    trace += DetectedText;
    std::uint32_t lbnSize = 0;
    const std::uint64_t lbnCount = device.GetSize(lbnSize);
    trace += SFormat(SizeTraceForm, static_cast<unsigned long long>(lbnCount), lbnSize);
    const lString identity = CaretStr(device.GetInqInfo());
    Log(options, trace + "\"" + identity + "\"");

    // Keeping device.Identity() lets a later test on this entry refuse a name that now leads
    // elsewhere; IdentifyDrive also asks the drive for its unit serial now.
    return DriveListEntry{EntryText(name, lbnCount, lbnSize, identity),
                          itemValue,
                          name,
                          device.Identity(),
                          lbnCount,
                          lbnSize,
                          IdentifyDrive(device, name)};
}

} // namespace

// Unknown, and any value outside the listed kinds, falls through to "Unknown".
const char* DriveTypeName(platform::DriveKind kind) {
    switch (kind) {
    case platform::DriveKind::Removable:
        return "Removable";
    case platform::DriveKind::Fixed:
        return "Fixed";
    case platform::DriveKind::Network:
        return "Network";
    case platform::DriveKind::CdRom:
        return "CD-ROM";
    case platform::DriveKind::Unknown:
        break;
    }
    return "Unknown";
}

std::vector<DriveListEntry> DiscoverDrives(const DriveDiscoveryOptions& options) {
    return DiscoverDrives(platform::ListWholeDisks(), options);
}

std::vector<DriveListEntry> DiscoverDrives(const std::vector<platform::DiskEntry>& disks,
                                           const DriveDiscoveryOptions& options) {
    // Bit n marks drive index n, from 1 up to at most 31, so bit 0 is never set: three disks give
    // 0000000Eh. The mask is only traced.
    std::uint32_t mask = 0;
    for (std::uint32_t index = 1; index <= disks.size() && index < MaskBits; ++index) {
        mask |= 1u << index;
    }
    Log(options, SFormat(MaskTraceForm, mask));

    std::vector<DriveListEntry> entries;
    for (std::uint32_t i = 0; i < disks.size(); ++i) {
        if (auto entry = Probe(lString(disks[i].Name.c_str()), disks[i].Kind, i + 1, options)) {
            entries.push_back(std::move(*entry));
        }
    }
    // The named drive is probed even if the listed disks already include it, and its entry carries
    // CmdLineDrive in place of an index.
    if (options.CmdLineDriveName.Length() != 0) {
        const lString& name = options.CmdLineDriveName;
        const platform::DriveKind kind =
            platform::KindOfDevice(std::string_view(name.CStr(), name.Length()));
        if (auto entry = Probe(name, kind, CmdLineDrive, options)) {
            entries.push_back(std::move(*entry));
        }
    }
    // May be empty; no NoDriveFoundText entry is added here.
    return entries;
}
