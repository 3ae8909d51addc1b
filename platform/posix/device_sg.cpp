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
constexpr unsigned kHostBadTarget = 0x04;
// The driver status flag that only says sense data came back.
constexpr unsigned kDriverSense = 0x08;

bool DeviceGoneErrno(int error) {
    return error == ENODEV || error == ENXIO;
}

// The sysfs entry of the open node; it disappears when the device is unplugged.
std::string SysfsEntryOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return std::string(S_ISBLK(st.st_mode) ? "/sys/dev/block/" : "/sys/dev/char/") +
           std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
}

class PassThrough final : public DeviceBackend {
public:
    PassThrough(std::string path, DeviceFd fd)
        : path_(std::move(path)), fd_(std::move(fd)), sysfsEntry_(SysfsEntryOf(fd_.Get())) {}

    ScsiResult Execute(const ScsiCommand& command) override {
        ScsiResult result;
        sg_io_hdr_t io{};
        io.interface_id = 'S';
        io.dxfer_direction = command.length == 0                              ? SG_DXFER_NONE
                             : command.direction == DataDirection::FromDevice ? SG_DXFER_FROM_DEV
                             : command.direction == DataDirection::ToDevice   ? SG_DXFER_TO_DEV
                                                                              : SG_DXFER_NONE;
        io.cmd_len = static_cast<unsigned char>(command.cdb.size());
        io.cmdp = const_cast<unsigned char*>(command.cdb.data());
        io.dxfer_len = command.length;
        io.dxferp = command.buffer;
        io.mx_sb_len = static_cast<unsigned char>(result.sense.size());
        io.sbp = result.sense.data();
        io.timeout = kScsiTimeoutMs;

        if (!fd_.Valid()) {
            result.outcome = ScsiOutcome::SystemError;
            result.systemError = EBADF;
            return result;
        }
        if (::ioctl(fd_.Get(), SG_IO, &io) < 0) {
            result.systemError = errno;
            result.outcome = DeviceGoneErrno(result.systemError) || Unplugged()
                                 ? ScsiOutcome::DeviceGone
                                 : ScsiOutcome::SystemError;
            return result;
        }
        result.status = io.status;
        result.hostStatus = io.host_status;
        result.driverStatus = io.driver_status;
        result.senseLength = io.sb_len_wr;
        const std::uint32_t resid = io.resid > 0 ? static_cast<std::uint32_t>(io.resid) : 0;
        result.transferred = command.length - std::min(resid, command.length);

        if (io.host_status != 0 || (io.driver_status & ~kDriverSense) != 0) {
            // A USB stick pulled mid-command shows as a host error while its node is being removed.
            if (io.host_status == kHostNoConnect || io.host_status == kHostBadTarget ||
                Unplugged()) {
                result.outcome = ScsiOutcome::DeviceGone;
                result.systemError = ENODEV;
            } else {
                result.outcome = ScsiOutcome::Transport;
            }
            result.transferred = 0; // the residual count means nothing after a host failure
        } else if (io.status != 0) {
            // A refused command moves nothing, so its residual says nothing more.
            result.outcome = ScsiOutcome::ScsiStatus;
        } else if (resid != 0 && !command.shortAnswerAllowed) {
            result.outcome = ScsiOutcome::Transport;
        }
        return result;
    }

    int Lock() override { return ClaimExclusive(path_.c_str(), claim_); }

    bool Unplugged() const {
        return !sysfsEntry_.empty() && ::access(sysfsEntry_.c_str(), F_OK) != 0;
    }

    int Close() override {
        const int claimError = claim_.Close();
        const int error = fd_.Close();
        return error != 0 ? error : claimError;
    }

private:
    const std::string path_;
    DeviceFd fd_;
    DeviceFd claim_;
    const std::string sysfsEntry_;
};

} // namespace

bool SupportsPassThrough(int fd) {
    int version = 0;
    return ::ioctl(fd, SG_GET_VERSION_NUM, &version) == 0;
}

std::unique_ptr<DeviceBackend> MakePassThrough(std::string path, DeviceFd fd) {
    return std::make_unique<PassThrough>(std::move(path), std::move(fd));
}

} // namespace platform::posix
