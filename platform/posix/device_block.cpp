// The block transport: disks that refuse SG_IO answer the same commands from direct reads and
// writes of the node, so a loop device or a built-in SD slot is tested like a USB stick.

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/posix/device_backends.h"
#include "platform/posix/device_sysfs.h"
#include "platform/scsi_emulation.h"

namespace platform::posix {
namespace {

// Sense key and additional sense code RefuseCapacity returns when the node reports zero blocks.
constexpr std::uint8_t kSenseNotReady = 0x02;
constexpr std::uint8_t kAscMediumNotPresent = 0x3A;
// The bounce buffer's start and size are both multiples of this.
constexpr std::size_t kBounceAlignment = 4096;

// The bounce buffer comes from aligned_alloc, so it must be released with free rather than delete.
struct FreeDeleter {
    void operator()(std::uint8_t* p) const { std::free(p); }
};

// Answers commands through the scsi::EmulatedDisk hooks: identity from sysfs, capacity from block
// ioctls, and reads and writes as pread and pwrite at the block's byte offset on the node.
class BlockTransport final : public scsi::EmulatedDisk {
public:
    BlockTransport(std::string path, DeviceFd fd, bool claimed, DiskIdentity id)
        : Path(std::move(path)), Fd(std::move(fd)), Claimed(claimed), Id(std::move(id)) {
        // A failure here is ignored; RefuseCapacity reads the geometry again, so a medium that
        // appears later is seen at the next capacity query.
        ReadGeometry();
    }

    // Without a grant, the node is opened a second time with O_EXCL and that descriptor is kept in
    // Claim until Close.
    int Lock() override { return Claimed ? 0 : ClaimExclusive(Path.c_str(), Fd, Claim); }
    std::vector<std::string> MountPoints() override { return MountPointsOf(Fd.Get()); }
    const char* Transport() const override { return "block"; }

    // The claim is released before the data descriptor; both are released even on error, and the
    // data descriptor's error wins.
    int Close() override {
        const int claimError = Claim.Close();
        const int error = Fd.Close();
        return error != 0 ? error : claimError;
    }

protected:
    // The only refusal is a descriptor already closed, reported as EBADF; otherwise the command
    // goes on.
    std::optional<ScsiResult> Refuse(const ScsiCommand&) override {
        if (!Fd.Valid())
            return scsi::SystemFailure(EBADF);
        return std::nullopt;
    }

    ScsiResult Inquiry(const ScsiCommand& command) override {
        return AnswerInquiry(
            command, scsi::Identity{0, Id.Vendor, Id.Product, Id.Revision, Id.Serial, Id.Serial});
    }

    // An empty card slot or an unbound loop device has no medium.
    std::optional<ScsiResult> RefuseCapacity() override {
        // Reading geometry anew makes capacity follow the current medium; an ioctl failure is
        // mapped like a failed transfer.
        if (const int error = ReadGeometry(); error != 0)
            return Failure(error);
        if (Geometry.LbnCount == 0)
            return scsi::CheckCondition(kSenseNotReady, kAscMediumNotPresent);
        return std::nullopt;
    }

    Geometry GetGeometry() override { return Geometry; }

    // CheckRange runs first, so the loop below only sees blocks inside the geometry.
    ScsiResult Transfer(const scsi::BlockTransfer& t, const ScsiCommand& command) override {
        if (auto bad = CheckRange(t, command, Geometry))
            return *bad;
        std::uint8_t* data = static_cast<std::uint8_t*>(command.Buffer);
        // Alignment is judged against the logical block size: with 512-byte blocks a buffer at an
        // address ending in 0x10 goes through the bounce buffer, writes copying in before and
        // reads copying out after.
        const bool aligned =
            Geometry.LbnSize != 0 && reinterpret_cast<std::uintptr_t>(data) % Geometry.LbnSize == 0;
        if (!aligned) {
            if (!EnsureBounce(command.Length))
                return scsi::SystemFailure(ENOMEM);
            if (t.Write)
                std::memcpy(Bounce.get(), data, command.Length);
            data = Bounce.get();
        }
        // Block 8 of 512 bytes starts at byte 4096.
        const off_t offset = static_cast<off_t>(t.Lbn * Geometry.LbnSize);
        std::uint32_t done = 0;
        // Short reads and writes are continued from where they stopped and EINTR is retried; a
        // zero count means the end of the device was hit, reported as out of range.
        while (done < command.Length) {
            const ssize_t n =
                t.Write ? ::pwrite(Fd.Get(), data + done, command.Length - done, offset + done)
                        : ::pread(Fd.Get(), data + done, command.Length - done, offset + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return Failure(errno, t.Write);
            if (n == 0)
                return scsi::CheckCondition(scsi::kSenseIllegalRequest, scsi::kAscLbaOutOfRange);
            done += static_cast<std::uint32_t>(n);
        }
        if (!aligned && !t.Write)
            std::memcpy(command.Buffer, data, command.Length);
        ScsiResult result;
        result.Transferred = done;
        return result;
    }

private:
    // A failed read or write is the device's failure, like a bad SCSI status.
    static ScsiResult Failure(int error, bool write = false) {
        // Gone for a vanished device, a system failure for memory, address, argument or descriptor
        // errors, and a medium error for anything else such as EIO.
        if (error == ENODEV || error == ENXIO)
            return scsi::Gone();
        if (error == ENOMEM || error == EFAULT || error == EINVAL || error == EBADF)
            return scsi::SystemFailure(error);
        return scsi::CheckCondition(scsi::kSenseMediumError,
                                    write ? scsi::kAscWriteError : scsi::kAscUnrecoveredReadError);
    }

    // On failure Geometry keeps its old values and errno is returned.
    int ReadGeometry() {
        std::uint64_t bytes = 0;
        int sector = 0;
        if (::ioctl(Fd.Get(), BLKGETSIZE64, &bytes) != 0 ||
            ::ioctl(Fd.Get(), BLKSSZGET, &sector) != 0)
            return errno;
        Geometry.LbnSize = static_cast<std::uint32_t>(sector);
        // For example 8589934592 bytes in 512-byte sectors give 16777216 blocks; a zero sector
        // size gives zero blocks instead of a division by zero.
        Geometry.LbnCount = sector > 0 ? bytes / static_cast<std::uint32_t>(sector) : 0;
        return 0;
    }

    // Caller buffers that O_DIRECT cannot take go through one aligned buffer kept for the handle.
    bool EnsureBounce(std::uint32_t length) {
        // The buffer only grows: a request of 5000 bytes allocates 8192, and later smaller
        // requests reuse it.
        if (length <= BounceSize)
            return true;
        const std::size_t size =
            (length + kBounceAlignment - 1) / kBounceAlignment * kBounceAlignment;
        Bounce.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kBounceAlignment, size)));
        // If allocation fails the old buffer is freed too and the size drops to zero.
        BounceSize = Bounce ? size : 0;
        return Bounce != nullptr;
    }

    const std::string Path;
    DeviceFd Fd;
    const bool Claimed;
    DeviceFd Claim;
    const DiskIdentity Id;
    Geometry Geometry;
    std::unique_ptr<std::uint8_t, FreeDeleter> Bounce;
    std::size_t BounceSize = 0;
};

} // namespace

// Only a block device is accepted (ENOTTY otherwise); without a grant the probe is closed on
// return and replaced by a new read-write O_DIRECT descriptor, and identity comes from the whole
// disk, so a partition reports its disk's maker and serial.
int MakeBlockTransport(const std::string& path, DeviceFd probe, bool claimed,
                       std::unique_ptr<DeviceBackend>& out) {
    struct stat st {};
    if (::fstat(probe.Get(), &st) != 0)
        return errno;
    if (!S_ISBLK(st.st_mode))
        return ENOTTY;
    // A granted descriptor was opened uncached already; the node is not the user's to open.
    DeviceFd fd =
        claimed ? std::move(probe) : DeviceFd(::open(path.c_str(), O_RDWR | O_DIRECT | O_CLOEXEC));
    if (!fd.Valid())
        return errno;
    out = std::make_unique<BlockTransport>(path, std::move(fd), claimed,
                                           IdentityOf(WholeDiskDir(st.st_rdev)));
    return 0;
}

} // namespace platform::posix
