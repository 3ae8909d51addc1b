// SCSI pass-through: one SG_IO request per command.

#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/posix/device_backends.h"

namespace platform::posix {
namespace {

// Host statuses meaning the device is no longer there.
constexpr unsigned kHostNoConnect = 0x01;
// Together with kHostNoConnect, these host statuses make a failed command count as a gone device.
constexpr unsigned kHostBadTarget = 0x04;
// The driver status flag that only says sense data came back.
constexpr unsigned kDriverSense = 0x08;

// errno values of the SG_IO call that mean the device vanished.
bool DeviceGoneErrno(int error) {
    return error == ENODEV || error == ENXIO;
}

// The sysfs entry of the open node; it disappears when the device is unplugged.
std::string SysfsEntryOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    // Major 8, minor 16 of a block node gives /sys/dev/block/8:16; sg nodes are character devices.
    // An empty result makes Unplugged always false.
    return std::string(S_ISBLK(st.st_mode) ? "/sys/dev/block/" : "/sys/dev/char/") +
           std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
}

// Each Execute sends exactly one SG_IO request; the sysfs entry is taken at construction so that
// its later disappearance can explain a failure.
class PassThrough final : public DeviceBackend {
public:
    PassThrough(std::string path, DeviceFd fd, bool claimed)
        : Path(std::move(path)), Fd(std::move(fd)), Claimed(claimed),
          SysfsEntry(SysfsEntryOf(Fd.Get())) {}

    const char* Transport() const override { return "scsi"; }

    ScsiResult Execute(const ScsiCommand& command) override {
        ScsiResult result;
        sg_io_hdr_t io{};
        io.interface_id = 'S';
        // No data phase when the length is zero or the direction is neither way.
        io.dxfer_direction = command.Length == 0                              ? SG_DXFER_NONE
                             : command.Direction == DataDirection::FromDevice ? SG_DXFER_FROM_DEV
                             : command.Direction == DataDirection::ToDevice   ? SG_DXFER_TO_DEV
                                                                              : SG_DXFER_NONE;
        io.cmd_len = static_cast<unsigned char>(command.Cdb.size());
        io.cmdp = const_cast<unsigned char*>(command.Cdb.data());
        io.dxfer_len = command.Length;
        io.dxferp = command.Buffer;
        // Sense data is written by the kernel straight into the result, capped at the array's
        // size.
        io.mx_sb_len = static_cast<unsigned char>(result.Sense.size());
        io.sbp = result.Sense.data();
        io.timeout = kScsiTimeoutMs;

        // The header is filled before this check, but nothing is sent once the descriptor is
        // closed.
        if (!Fd.Valid()) {
            result.Outcome = ScsiOutcome::SystemError;
            result.SystemError = EBADF;
            return result;
        }
        // An ioctl failure counts as a gone device when errno says so or the sysfs entry has
        // vanished, otherwise as a system error.
        if (::ioctl(Fd.Get(), SG_IO, &io) < 0) {
            result.SystemError = errno;
            result.Outcome = DeviceGoneErrno(result.SystemError) || Unplugged()
                                 ? ScsiOutcome::DeviceGone
                                 : ScsiOutcome::SystemError;
            return result;
        }
        result.Status = io.status;
        result.HostStatus = io.host_status;
        result.DriverStatus = io.driver_status;
        result.SenseLength = io.sb_len_wr;
        // A negative residual counts as zero; with a length of 4096 and a residual of 512, 3584
        // bytes moved, and a residual beyond the length gives zero.
        const std::uint32_t resid = io.resid > 0 ? static_cast<std::uint32_t>(io.resid) : 0;
        result.Transferred = command.Length - std::min(resid, command.Length);

        // A driver status carrying only the sense flag is not a failure by itself.
        if (io.host_status != 0 || (io.driver_status & ~kDriverSense) != 0) {
            // A USB stick pulled mid-command shows as a host error while its node is being removed.
            if (io.host_status == kHostNoConnect || io.host_status == kHostBadTarget ||
                Unplugged()) {
                result.Outcome = ScsiOutcome::DeviceGone;
                result.SystemError = ENODEV;
            } else {
                result.Outcome = ScsiOutcome::Transport;
            }
            result.Transferred = 0; // the residual count means nothing after a host failure
        } else if (io.status != 0) {
            // A refused command moves nothing, so its residual says nothing more.
            result.Outcome = ScsiOutcome::ScsiStatus;
        } else if (resid != 0 && !command.ShortAnswerAllowed) {
            // A short answer the command did not allow is a transport failure, though Transferred
            // still gives the bytes that did move.
            result.Outcome = ScsiOutcome::Transport;
        }
        return result;
    }

    int Lock() override { return Claimed ? 0 : ClaimExclusive(Path.c_str(), Fd, Claim); }
    std::vector<std::string> MountPoints() override { return MountPointsOf(Fd.Get()); }

    bool Unplugged() const {
        // An unknown entry never reports unplugged.
        return !SysfsEntry.empty() && ::access(SysfsEntry.c_str(), F_OK) != 0;
    }

    int Close() override {
        const int claimError = Claim.Close();
        const int error = Fd.Close();
        return error != 0 ? error : claimError;
    }

private:
    const std::string Path;
    DeviceFd Fd;
    const bool Claimed;
    DeviceFd Claim;
    const std::string SysfsEntry;
};

} // namespace

// The version query succeeds only on nodes that answer the SG interface.
bool SupportsPassThrough(int fd) {
    int version = 0;
    return ::ioctl(fd, SG_GET_VERSION_NUM, &version) == 0;
}

std::unique_ptr<DeviceBackend> MakePassThrough(std::string path, DeviceFd fd, bool claimed) {
    return std::make_unique<PassThrough>(std::move(path), std::move(fd), claimed);
}

} // namespace platform::posix
