#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The speed of one pass over the whole drive, region by region: the device time of every block
// is summed into the region of its first LBN, so the speed of a region is its bytes over the time
// the drive spent moving them, without the time the program spent between commands. Speeds are
// in decimal MB per second (10^6 bytes), as the speed classes of memory cards are.
class SpeedProfile {
public:
    // A pass is profiled in this many regions, or in one per cell of the cluster map when the map
    // has fewer; a drive whose map has fewer than MinRegions cells moves too little to profile.
    static constexpr uint32_t MostRegions = 200;
    static constexpr uint32_t MinRegions = 100;
    // The running speed: the transfers of the last few seconds of device time.
    static constexpr std::chrono::milliseconds RunningSlice{500};
    static constexpr uint32_t RunningSlices = 6;

    // The regions of a drive of lbnCount LBNs of lbnSize bytes; 0 when it is too small.
    static uint32_t RegionsFor(uint64_t lbnCount, uint32_t lbnSize);

    // Starts a pass over lbnCount LBNs of lbnSize bytes; everything measured before is dropped.
    void Begin(uint64_t lbnCount, uint32_t lbnSize);
    // The count LBNs from lbn took the drive time to move.
    void Add(uint64_t lbn, uint32_t count, std::chrono::nanoseconds time);

    uint32_t Regions() const { return static_cast<uint32_t>(Bytes.size()); }
    // The first LBN of a region; region Regions() gives the drive's LBN count.
    uint64_t RegionStart(uint32_t region) const;
    // MB/s of every region, 0 for a region nothing was measured in.
    std::vector<double> Speeds() const;
    // The bytes measured in every region.
    const std::vector<uint64_t>& MovedBytes() const { return Bytes; }
    // Whether every region was measured: only a whole pass is summed up.
    bool Complete() const;
    // MB/s over the last few seconds of device time; 0 before anything was measured.
    double RunningSpeed() const;
    uint64_t Lbns() const { return LbnCount; }
    uint32_t LbnBytes() const { return LbnSize; }
    uint64_t DriveBytes() const { return LbnCount * LbnSize; }

private:
    uint64_t LbnCount = 0;
    uint32_t LbnSize = 0;
    std::vector<uint64_t> Bytes;
    std::vector<std::chrono::nanoseconds> Times;
    struct Slice {
        uint64_t Bytes = 0;
        std::chrono::nanoseconds Time{0};
    };
    Slice Recent[RunningSlices];
    uint32_t Newest = 0;
};

// A run of consecutive regions, first to last inclusive, and their speed over the whole run.
struct RegionRun {
    uint32_t First = 0;
    uint32_t Last = 0;
    double Speed = 0;
};

inline constexpr uint32_t SlowZoneRegions = 2;

// What a pass's speeds say: the figures of its one summary line.
struct SpeedSummary {
    double Median = 0;
    double Minimum = 0;
    double Maximum = 0;
    // The region of the minimum.
    uint32_t Slowest = 0;
    // Slow zones: runs of at least SlowZoneRegions regions slower than half the median, so that one
    // command the system held up does not make one. The slowest of them by its speed.
    uint32_t SlowZones = 0;
    RegionRun SlowestZone;
};

// The median of the speeds; of an even count, the mean of the two in the middle.
double MedianOf(std::vector<double> speeds);
// The speed of a run of regions: its bytes over its time, from the per-region speeds and sizes.
double RunSpeed(const std::vector<double>& speeds, const std::vector<uint64_t>& regionBytes,
                uint32_t first, uint32_t last);
// The slow zones of the speeds whose median is median, in drive order.
std::vector<RegionRun> SlowZonesOf(const std::vector<double>& speeds,
                                   const std::vector<uint64_t>& regionBytes, double median);
SpeedSummary Summarize(const std::vector<double>& speeds, const std::vector<uint64_t>& regionBytes);

// A drive that is fast for its first regions and slow for the rest: the regions before
// FirstSlow and those from it, each at its bytes over its time.
struct SpeedFall {
    uint32_t FirstSlow = 0;
    double Before = 0;
    double After = 0;
};
// The step that splits the speeds best into a fast start and a slow rest (least squares), when
// the rest covers at least a tenth of the regions and its median is at most FallRatio of the
// start's.
inline constexpr double FallRatio = 2.0 / 3.0;
std::optional<SpeedFall> FallAfterBurst(const std::vector<double>& speeds,
                                        const std::vector<uint64_t>& regionBytes);

// The speed classes a card may claim, with the sustained write speed each promises.
enum class SpeedClass : uint32_t { None, C10, U1, U3, V10, V30, V60, V90 };
// The class of a name in any case ("v30"), or None.
SpeedClass SpeedClassNamed(std::string_view name);
const char* SpeedClassName(SpeedClass speedClass);
// The names, "C10, U1, ..., V90", for the refusal of an unknown one.
std::string SpeedClassNames();
// Decimal MB per second.
uint32_t SpeedClassMinimum(SpeedClass speedClass);

// Where a pass writes slower than a class's minimum: the bytes below it and the longest run of
// such regions.
struct ClassShortfall {
    uint64_t SlowBytes = 0;
    uint32_t SlowRegions = 0;
    RegionRun Longest;
};
ClassShortfall ShortfallBelow(double minimum, const std::vector<double>& speeds,
                              const std::vector<uint64_t>& regionBytes);
