/*
 * Measures one pass of the drive. Begin sizes the regions and clears everything. Each Add then
 * sums a block's bytes and device time into its region and into a ring of recent slices. Speeds
 * and MovedBytes feed the free functions, which find slow runs, a fall after a fast start, and
 * shortfalls below a speed class. They share RunsBelow, RunSpeed and MedianOf. The speed class
 * table maps names, classes and minimum speeds.
 */
#include "engine/SpeedProfile.h"

#include "engine/CluStt.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

constexpr double BytesPerMB = 1e6;

// Returns 0 when no time was measured, so an empty region or slice has no division by zero. For
// example, 50,000,000 bytes in 0.5 s give 100 MB/s.
double MBps(uint64_t bytes, std::chrono::nanoseconds time) {
    return time.count() > 0 ? static_cast<double>(bytes) / BytesPerMB /
                                  std::chrono::duration<double>(time).count()
                            : 0;
}

struct ClassRow {
    SpeedClass Class;
    const char* Name;
    uint32_t Minimum;
};

// Name lookups return the first matching row, and SpeedClassNames lists the classes in this order.
constexpr ClassRow ClassRows[] = {
    {SpeedClass::C10, "C10", 10}, {SpeedClass::U1, "U1", 10},   {SpeedClass::U3, "U3", 30},
    {SpeedClass::V10, "V10", 10}, {SpeedClass::V30, "V30", 30}, {SpeedClass::V60, "V60", 60},
    {SpeedClass::V90, "V90", 90},
};

// Changes ASCII letters only. The row names are upper case, so comparing the upper-cased input
// with them ignores case, and digits pass through unchanged.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The runs of consecutive regions whose speed is below limit.
std::vector<RegionRun> RunsBelow(double limit, const std::vector<double>& speeds,
                                 const std::vector<uint64_t>& regionBytes) {
    std::vector<RegionRun> runs;
    const auto n = static_cast<uint32_t>(speeds.size());
    // Each run extends as far as the slow regions continue. With speeds {5,1,1,9,2} and a limit of
    // 3, the runs are regions 1–2 and 4–4.
    for (uint32_t first = 0; first < n;) {
        if (speeds[first] >= limit) {
            ++first;
            continue;
        }
        uint32_t last = first;
        while (last + 1 < n && speeds[last + 1] < limit)
            ++last;
        runs.push_back({first, last, RunSpeed(speeds, regionBytes, first, last)});
        first = last + 1;
    }
    return runs;
}

} // namespace

uint32_t SpeedProfile::RegionsFor(uint64_t lbnCount, uint32_t lbnSize) {
    const uint64_t cells = CluStt::EntriesFor(lbnCount, lbnSize);
    // A region of at least one LBN each.
    const uint64_t regions = std::min({cells, uint64_t{MostRegions}, lbnCount});
    return regions < MinRegions ? 0 : static_cast<uint32_t>(regions);
}

void SpeedProfile::Begin(uint64_t lbnCount, uint32_t lbnSize) {
    LbnCount = lbnCount;
    LbnSize = lbnSize;
    const uint32_t regions = RegionsFor(lbnCount, lbnSize);
    Bytes.assign(regions, 0);
    Times.assign(regions, std::chrono::nanoseconds{0});
    // The slices are cleared too, so the running speed of a new pass does not include the previous
    // one.
    std::fill(std::begin(Recent), std::end(Recent), Slice{});
    Newest = 0;
}

void SpeedProfile::Add(uint64_t lbn, uint32_t count, std::chrono::nanoseconds time) {
    const uint64_t bytes = uint64_t{count} * LbnSize;
    if (!Bytes.empty() && lbn < LbnCount) {
        // 128 bits: LBN times regions outgrows 64 bits on drives of exabytes.
        const auto region =
            static_cast<uint32_t>(static_cast<unsigned __int128>(lbn) * Bytes.size() / LbnCount);
        Bytes[region] += bytes;
        Times[region] += time;
    }
    // A slice is closed once it holds at least RunningSlice of device time. The next slot is then
    // cleared, which overwrites the oldest slice.
    if (Recent[Newest].Time >= RunningSlice) {
        Newest = (Newest + 1) % RunningSlices;
        Recent[Newest] = Slice{};
    }
    Recent[Newest].Bytes += bytes;
    Recent[Newest].Time += time;
}

uint64_t SpeedProfile::RegionStart(uint32_t region) const {
    // Computed in 128 bits, like the region lookup in Add.
    return Bytes.empty() ? 0
                         : static_cast<uint64_t>(static_cast<unsigned __int128>(LbnCount) * region /
                                                 Bytes.size());
}

std::vector<double> SpeedProfile::Speeds() const {
    std::vector<double> speeds(Bytes.size());
    for (size_t region = 0; region < Bytes.size(); ++region)
        speeds[region] = MBps(Bytes[region], Times[region]);
    return speeds;
}

bool SpeedProfile::Complete() const {
    // A pass with no regions is never complete.
    return !Bytes.empty() &&
           std::none_of(Bytes.begin(), Bytes.end(), [](uint64_t bytes) { return bytes == 0; });
}

double SpeedProfile::RunningSpeed() const {
    Slice all;
    // Bytes and times are summed before dividing, so each slice counts by its device time, not as
    // one speed among six.
    for (const Slice& slice : Recent) {
        all.Bytes += slice.Bytes;
        all.Time += slice.Time;
    }
    return MBps(all.Bytes, all.Time);
}

double MedianOf(std::vector<double> speeds) {
    if (speeds.empty())
        return 0;
    const size_t middle = speeds.size() / 2;
    const auto middleAt = speeds.begin() + static_cast<std::ptrdiff_t>(middle);
    // nth_element places the upper middle value. For an even count, the lower middle value is the
    // largest element before it: {4,1,3,2} gives (2 + 3) / 2 = 2.5.
    std::nth_element(speeds.begin(), middleAt, speeds.end());
    if (speeds.size() % 2 != 0)
        return speeds[middle];
    const double upper = speeds[middle];
    return (*std::max_element(speeds.begin(), middleAt) + upper) / 2;
}

double RunSpeed(const std::vector<double>& speeds, const std::vector<uint64_t>& regionBytes,
                uint32_t first, uint32_t last) {
    double bytes = 0;
    double seconds = 0;
    // Each region's time is recovered as bytes / (speed × 10^6). Regions with no speed are
    // skipped. For example, 100 MB at 100 MB/s plus 100 MB at 50 MB/s gives 200 MB in 3 s, which
    // is 66.7 MB/s, not the mean of 75.
    for (uint32_t region = first; region <= last; ++region) {
        if (speeds[region] <= 0)
            continue;
        const auto moved = static_cast<double>(regionBytes[region]);
        bytes += moved;
        seconds += moved / (speeds[region] * BytesPerMB);
    }
    return seconds > 0 ? bytes / BytesPerMB / seconds : 0;
}

std::vector<RegionRun> SlowZonesOf(const std::vector<double>& speeds,
                                   const std::vector<uint64_t>& regionBytes, double median) {
    std::vector<RegionRun> zones = RunsBelow(median / 2, speeds, regionBytes);
    zones.erase(std::remove_if(zones.begin(), zones.end(),
                               [](const RegionRun& run) {
                                   // Runs of a single region are dropped, which needs
                                   // SlowZoneRegions to stay at least 1.
                                   return run.Last - run.First + 1 < SlowZoneRegions;
                               }),
                zones.end());
    return zones;
}

SpeedSummary Summarize(const std::vector<double>& speeds,
                       const std::vector<uint64_t>& regionBytes) {
    SpeedSummary summary;
    if (speeds.empty())
        return summary;
    summary.Median = MedianOf(speeds);
    const auto [low, high] = std::minmax_element(speeds.begin(), speeds.end());
    summary.Minimum = *low;
    summary.Maximum = *high;
    summary.Slowest = static_cast<uint32_t>(low - speeds.begin());
    const std::vector<RegionRun> zones = SlowZonesOf(speeds, regionBytes, summary.Median);
    summary.SlowZones = static_cast<uint32_t>(zones.size());
    if (!zones.empty())
        summary.SlowestZone = *std::min_element(
            zones.begin(), zones.end(),
            [](const RegionRun& a, const RegionRun& b) { return a.Speed < b.Speed; });
    return summary;
}

std::optional<SpeedFall> FallAfterBurst(const std::vector<double>& speeds,
                                        const std::vector<uint64_t>& regionBytes) {
    const auto n = static_cast<uint32_t>(speeds.size());
    // The slow part must cover at least a tenth of the regions and at least one region. With 200
    // regions, splits 1 to 180 are tried.
    const uint32_t shortestRest = std::max(1u, n / 10);
    if (n < 2)
        return std::nullopt;
    // Sums of the speeds and their squares up to every region, for the error of every split.
    std::vector<double> sum(n + 1, 0), squares(n + 1, 0);
    for (uint32_t i = 0; i < n; ++i) {
        sum[i + 1] = sum[i] + speeds[i];
        squares[i + 1] = squares[i] + speeds[i] * speeds[i];
    }
    const auto error = [&](uint32_t from, uint32_t to) {
        const double s = sum[to] - sum[from];
        // Gives the squared deviation from the part's mean, Σx² − (Σx)²/count. For {3,5}, that is
        // 34 − 64/2 = 2.
        return squares[to] - squares[from] - s * s / (to - from);
    };
    uint32_t best = 0;
    double bestError = 0;
    for (uint32_t split = 1; split + shortestRest <= n; ++split) {
        const double e = error(0, split) + error(split, n);
        // The strict comparison means that, of equal errors, the earlier split is kept.
        if (best == 0 || e < bestError) {
            best = split;
            bestError = e;
        }
    }
    if (best == 0)
        return std::nullopt;
    // Medians decide, so that a slow zone within either part does not pass for a fall. The
    // speeds given are each part's bytes over its time: a drive that stalls now and then and
    // catches up after has more fast regions than slow ones, and their median overstates it.
    const double before = MedianOf({speeds.begin(), speeds.begin() + best});
    const double after = MedianOf({speeds.begin() + best, speeds.end()});
    // If the start's median is 90, an after-median of 60 is a fall, but 61 is not.
    if (after > before * FallRatio)
        return std::nullopt;
    return SpeedFall{best, RunSpeed(speeds, regionBytes, 0, best - 1),
                     RunSpeed(speeds, regionBytes, best, n - 1)};
}

SpeedClass SpeedClassNamed(std::string_view name) {
    for (const ClassRow& row : ClassRows) {
        const std::string_view rowName(row.Name);
        // The sizes are compared first, because this form of std::equal reads rowName for as many
        // characters as name holds.
        if (rowName.size() == name.size() &&
            std::equal(name.begin(), name.end(), rowName.begin(),
                       [](char a, char b) { return Upper(a) == b; }))
            return row.Class;
    }
    return SpeedClass::None;
}

const char* SpeedClassName(SpeedClass speedClass) {
    for (const ClassRow& row : ClassRows)
        if (row.Class == speedClass)
            return row.Name;
    // Returns an empty name for None or for a class not in the table.
    return "";
}

std::string SpeedClassNames() {
    std::string names;
    for (const ClassRow& row : ClassRows)
        names += (names.empty() ? "" : ", ") + std::string(row.Name);
    return names;
}

uint32_t SpeedClassMinimum(SpeedClass speedClass) {
    for (const ClassRow& row : ClassRows)
        if (row.Class == speedClass)
            return row.Minimum;
    // Returns 0 for None.
    return 0;
}

ClassShortfall ShortfallBelow(double minimum, const std::vector<double>& speeds,
                              const std::vector<uint64_t>& regionBytes) {
    ClassShortfall shortfall;
    for (const RegionRun& run : RunsBelow(minimum, speeds, regionBytes)) {
        for (uint32_t region = run.First; region <= run.Last; ++region)
            shortfall.SlowBytes += regionBytes[region];
        // The first run fills Longest. After that, only a strictly longer run replaces it, so
        // among equal runs the earliest is kept.
        if (shortfall.SlowRegions == 0 ||
            run.Last - run.First > shortfall.Longest.Last - shortfall.Longest.First)
            shortfall.Longest = run;
        shortfall.SlowRegions += run.Last - run.First + 1;
    }
    return shortfall;
}
