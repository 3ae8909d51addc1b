#pragma once
// The question before a quick check with /Thorough: its cache flush may move gigabytes, so the
// user is told how long that takes at the speed the drive shows.

#include <cstdint>
#include <string>
#include <string_view>

struct DriveSpeed {
    uint64_t Bytes = 0;     // the drive's size; 0 when it could not be opened
    double MbPerSecond = 0; // 10^6 bytes; 0 when it could not be measured
};

// The drive's size and the speed at which it read 8 MiB at its top, where the flush starts.
DriveSpeed MeasureDriveReadSpeed(const std::string& driveName);

// The question, with the flush's volume on a drive of that size (the whole budget when it is not
// known) and its time at that speed (none when not measured); keepData: every flushed block is
// read and written back, twice the moves of /Destructive.
std::string ThoroughQuestionText(std::string_view driveText, const DriveSpeed& drive,
                                 bool keepData);
