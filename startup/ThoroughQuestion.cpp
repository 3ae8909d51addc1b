/*
 * Measures how fast a drive reads and words the question asked before a thorough quick check.
 * MeasureDriveReadSpeed times reads over the last 8 MiB of the drive. It returns the drive's size
 * even when the timing could not be taken, in which case the speed stays 0. ThoroughQuestionText
 * works out from that size how much data the flush moves, and adds a time estimate only when a
 * speed is known.
 */
#include "startup/ThoroughQuestion.h"

#include "device/lDirIo.h"
#include "engine/AlignedBlock.h"
#include "engine/QuickCheckPlan.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace {

constexpr uint64_t MeasuredBytes = uint64_t{8} << 20;
constexpr uint32_t BlockBytes = 65536;
constexpr double BytesPerMb = 1e6;

// GiB when whole, else MiB.
std::string Gib(uint64_t bytes) {
    constexpr uint64_t GiB = uint64_t{1} << 30;
    return bytes % GiB == 0 ? std::to_string(bytes / GiB) + " GiB"
                            : std::to_string(bytes >> 20) + " MiB";
}

} // namespace

DriveSpeed MeasureDriveReadSpeed(const std::string& driveName) {
    DriveSpeed drive;
    lDirIo device(lString(driveName.c_str()), dioRead | dioNoFatal);
    uint32_t lbnSize = 0;
    const uint64_t lbns = device.ErrCode == 0 ? device.GetSize(lbnSize) : 0;
    // The size is filled in before the checks below, so a drive too small to time still reports
    // its size.
    drive.Bytes = lbns * lbnSize;
    AlignedBlock block(BlockBytes);
    // A sector larger than the block, a drive smaller than the measured span, or a failed
    // allocation all leave the speed at 0.
    if (lbnSize == 0 || lbnSize > BlockBytes || drive.Bytes < MeasuredBytes || !block.Data())
        return drive;
    // With 512-byte sectors count is 128 sectors per read. The first sector is then lbns minus
    // 16384, so 128 reads cover exactly the last 8 MiB.
    const uint32_t count = BlockBytes / lbnSize;
    const uint64_t first = lbns - MeasuredBytes / lbnSize;
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t lbn = first; lbn + count <= lbns; lbn += count)
        if (device.Read(block.Data(), count, lbn) != count)
            return drive;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (spent.count() > 0)
        drive.MbPerSecond = MeasuredBytes / BytesPerMb / spent.count();
    return drive;
}

std::string ThoroughQuestionText(std::string_view driveText, const DriveSpeed& drive,
                                 bool keepData) {
    // The flush covers at most the drive past its first MiB.
    const uint64_t room = drive.Bytes > QuickKeptBytes ? drive.Bytes - QuickKeptBytes : 0;
    // An unknown size (0) uses the full flush amount; otherwise the amount is capped by the room
    // on the drive.
    const uint64_t budget =
        drive.Bytes == 0 ? QuickThoroughFlushBytes : std::min(QuickThoroughFlushBytes, room);
    // The most is twice the budget, capped by the room but never below the budget. When the room
    // is only 1.5 times the budget, the most equals the room.
    const uint64_t most =
        drive.Bytes == 0 ? 2 * budget : std::min(2 * budget, std::max(budget, room));
    // Keeping the data doubles every amount shown, since each place is written and later restored.
    const uint64_t moves = keepData ? 2 : 1;
    std::string text =
        "With /Thorough the quick check flushes a cache of up to 4 GiB on the drive\r\n\t" +
        std::string(driveText) + "\r\nby moving " + Gib(budget * moves) + " (" + Gib(most * moves) +
        " when it finds a cache)";
    if (drive.MbPerSecond > 0) {
        const auto minutes = [&](uint64_t bytes) {
            return std::to_string(static_cast<uint32_t>(
                std::ceil(static_cast<double>(bytes) / BytesPerMb / drive.MbPerSecond / 60)));
        };
        text += ": about " + minutes(budget * moves) + " minute(s), up to " +
                minutes(most * moves) + ", at the " +
                std::to_string(std::lround(drive.MbPerSecond)) +
                " MB/s it reads\r\n(writing is often slower)";
    }
    return text + ". Do you want to continue?";
}
