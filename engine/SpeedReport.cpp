/*
 * Turns the speed profile of one pass into one-line log texts. These cover the median and the
 * extremes with the slowest slow zone, a drop after an early burst, whether a speed class's
 * minimum holds, and the USB link rate. Each line reads the per-region speeds and moved bytes from
 * the profile and passes them to Summarize, FallAfterBurst or ShortfallBelow. It then turns the
 * regions those return into text through Place, which gives positions as per cent of the LBN count
 * and as decimal GB. Text is built as std::string and becomes an lString only at the end.
 */
#include "engine/SpeedReport.h"

#include <cstdio>
#include <string>

namespace {

constexpr double BytesPerGB = 1e9;

// Formats into a 256-byte stack buffer; snprintf cuts longer output short rather than overrunning
// it, so every format used here must stay well under that length.
template <typename... Args> std::string Printed(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// A speed with one decimal below 100 MB/s, whole above.
std::string Speed(double mbps) {
    // For example, 18.24 gives "18.2 MB/s" and 142.6 gives "143 MB/s".
    return mbps < 100 ? Printed("%.1f MB/s", mbps) : Printed("%.0f MB/s", mbps);
}

// A size in decimal GB, finer than a region of the drive: three decimals below 1 GB, two below 10.
std::string Gigabytes(uint64_t bytes) {
    // For example, 650,000,000 bytes gives "0.650", 6,200,000,000 gives "6.20" and 40,300,000,000
    // gives "40.3".
    const double gb = static_cast<double>(bytes) / BytesPerGB;
    return gb < 1 ? Printed("%.3f", gb) : gb < 10 ? Printed("%.2f", gb) : Printed("%.1f", gb);
}

// "61.0-63.0 % (GB 39.0-40.3)": from the start of the first region to the end of the last.
std::string Place(const SpeedProfile& profile, uint32_t first, uint32_t last) {
    // RegionStart(last + 1) is the first LBN past the last region, so the range includes the whole
    // last region. With 1,000,000 LBNs and regions from LBN 610,000 up to 630,000, the text reads
    // "61.0-63.0 %".
    const auto lbns = static_cast<double>(profile.Lbns());
    const uint64_t lbnSize = profile.LbnBytes();
    const uint64_t from = profile.RegionStart(first);
    const uint64_t to = profile.RegionStart(last + 1);
    return Printed("%.1f-%.1f %% (GB ", 100.0 * static_cast<double>(from) / lbns,
                   100.0 * static_cast<double>(to) / lbns) +
           Gigabytes(from * lbnSize) + "-" + Gigabytes(to * lbnSize) + ")";
}

// The input is in Mbit/s and every test is a strict "less than", so 480 gives "USB 2.0" and 5000
// gives "USB 3.0".
const char* UsbName(double mbps) {
    if (mbps < 12)
        return "USB 1.0 low";
    if (mbps < 480)
        return "USB 1.1 full";
    if (mbps < 5000)
        return "USB 2.0";
    if (mbps < 10000)
        return "USB 3.0";
    if (mbps < 20000)
        return "USB 3.1";
    return "USB 3.2";
}

} // namespace

// The minimum is placed at the single region s.Slowest, so Place gets the same index as first and
// last.
lString SpeedSummaryLine(const char* verb, const SpeedProfile& profile) {
    const std::vector<double> speeds = profile.Speeds();
    const SpeedSummary s = Summarize(speeds, profile.MovedBytes());
    std::string line = std::string(verb) + ": median " + Speed(s.Median) + ", minimum " +
                       Speed(s.Minimum) + " at " + Place(profile, s.Slowest, s.Slowest) +
                       ", maximum " + Speed(s.Maximum) + "; ";
    // The zone count picks the wording: 0 gives "no slow zone", 1 gives "slow zone …", and 3 gives
    // "slowest of 3 slow zones …" followed by that zone's place and speed.
    if (s.SlowZones == 0)
        line += "no slow zone";
    else
        line += (s.SlowZones == 1 ? std::string("slow zone ")
                                  : Printed("slowest of %u slow zones ", s.SlowZones)) +
                Place(profile, s.SlowestZone.First, s.SlowestZone.Last) + " at " +
                Speed(s.SlowestZone.Speed);
    return lString(line.c_str());
}

// Gives no line at all when FallAfterBurst finds no fall.
std::optional<lString> SpeedFallLine(const char* verb, const SpeedProfile& profile) {
    const std::optional<SpeedFall> fall = FallAfterBurst(profile.Speeds(), profile.MovedBytes());
    if (!fall)
        return std::nullopt;
    // These are the bytes before the first slow region. A region starting at LBN 12,109,375 with
    // 512-byte LBNs gives 6,200,000,000 bytes, shown as "6.20 GB".
    const uint64_t bytes = profile.RegionStart(fall->FirstSlow) * profile.LbnBytes();
    const std::string line = std::string(verb) + " fell from " + Speed(fall->Before) + " to " +
                             Speed(fall->After) + " after the first " + Gigabytes(bytes) + " GB";
    return lString(line.c_str());
}

lString SpeedClassLine(SpeedClass speedClass, const SpeedProfile& profile) {
    const std::vector<double> speeds = profile.Speeds();
    const uint32_t minimum = SpeedClassMinimum(speedClass);
    const ClassShortfall shortfall = ShortfallBelow(minimum, speeds, profile.MovedBytes());
    const char* name = SpeedClassName(speedClass);
    // With no slow region, a second Summarize call supplies the overall minimum shown in brackets.
    if (shortfall.SlowRegions == 0)
        return lString(Printed("Keeps %s: every part of the drive writes at %u MB/s or faster "
                               "(slowest %s)",
                               name, minimum,
                               Speed(Summarize(speeds, profile.MovedBytes()).Minimum).c_str())
                           .c_str());
    // The share is slow bytes over the drive's size. For example, 2e9 slow bytes on a 64e9-byte
    // drive gives "3.1 %".
    const double share = 100.0 * static_cast<double>(shortfall.SlowBytes) /
                         static_cast<double>(profile.DriveBytes());
    return lString(
        (Printed("Does not keep %s: %.1f %% of the drive writes slower than %u MB/s, longest at ",
                 name, share, minimum) +
         Place(profile, shortfall.Longest.First, shortfall.Longest.Last) + " at " +
         Speed(shortfall.Longest.Speed))
            .c_str());
}

// A rate of 0 or below gives no line.
std::optional<lString> UsbLinkLine(double mbps) {
    if (mbps <= 0)
        return std::nullopt;
    std::string line = Printed("Connected at %s speed (%g Mbit/s)", UsbName(mbps), mbps);
    // What a link of this speed carries in practice, well below its signalling rate.
    if (mbps <= 480)
        line += Printed(": read speeds above about %g MB/s cannot be seen on this port", mbps / 12);
    return lString(line.c_str());
}
