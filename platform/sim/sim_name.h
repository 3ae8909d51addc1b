#pragma once
// The text that names a simulated device: "sim:" + size + options, for example
// "sim:64g,real=8g" or "sim:256m,bad=1000-1100,flaky=2000-2009x2". Letters in any case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sim {

struct LbnRange {
    std::uint64_t First = 0;
    std::uint64_t Last = 0; // inclusive

    bool Overlaps(std::uint64_t lbn, std::uint32_t count) const {
        return count != 0 && lbn <= Last && First <= lbn + count - 1;
    }
};

// A range whose LBNs each fail their first `failures` attempts.
struct FlakyRange {
    LbnRange Range;
    std::uint32_t Failures = 0;
};

// LBNs that move at a speed of their own.
struct SpeedZone {
    LbnRange Range;
    std::uint32_t MiBps = 0;
};

enum class Command { Inquiry, Capacity, Read, Write, Close };
enum class FaultKind { Status, Transport, System };

struct CommandFault {
    Command Failing;
    FaultKind Kind;
};

// What a counterfeit does with the writes beyond its real size.
enum class LostWrites {
    Wrap,  // they land at the address modulo the real size, over earlier data
    Zeros, // they vanish; those addresses read back as zero bytes
    Ones,  // they vanish; those addresses read back as FFh bytes
};

struct SimSpec {
    std::uint64_t SizeBytes = 0;
    std::uint64_t RealBytes = 0; // storage behind the reported size; 0 = all of it
    LostWrites Lost = LostWrites::Wrap;
    // A write cache in front of a counterfeit: the last CacheBytes written beyond the real size
    // read back as written until newer writes push them out. 0 = none.
    std::uint64_t CacheBytes = 0;
    // Of every 1000 units of kUnburnedUnitBytes of storage, about this many keep no data.
    std::uint32_t UnburnedPermille = 0;
    std::uint32_t LbnSize = 512;
    std::uint8_t DeviceType = 0;
    std::vector<LbnRange> Bad, BadRead, BadWrite;
    // Transfers touching these do not come back for a minute.
    std::vector<LbnRange> Stall;
    std::vector<FlakyRange> Flaky, FlakyRead, FlakyWrite;
    std::vector<std::uint64_t> Flips;
    std::optional<std::uint64_t> VanishAfterBytes;
    std::uint32_t SlowMs = 0;
    // Transfer rate of READ and WRITE in MiB/s; 0 = as fast as memory.
    std::uint32_t SpeedMiBps = 0;
    // Ranges at a speed of their own, in place of SpeedMiBps; the first listed wins.
    std::vector<SpeedZone> Zones;
    // The first BurstBytes written after the disk was made move at BurstMiBps (outside the zones).
    std::uint64_t BurstBytes = 0;
    std::uint32_t BurstMiBps = 0;
    std::vector<CommandFault> Faults;
    // Where its file systems are mounted until unmounted; the paths keep their case.
    std::vector<std::string> Mounted;
    // The unit serial number it answers, as written; empty: it has none.
    std::string Serial;
};

inline constexpr std::string_view kSimPrefix = "sim:";
inline constexpr std::uint64_t kUnburnedUnitBytes = 4096;
inline constexpr std::size_t kMaxSerialChars = 64;

// True when the name starts with "sim:" in any case.
bool IsSimName(std::string_view name);

// The whole name, "sim:" included; nothing when it does not follow the grammar, and then the
// reason, which names the wrong part, in `reason` when given.
std::optional<SimSpec> ParseSimSpec(std::string_view name, std::string* reason = nullptr);

} // namespace platform::sim
