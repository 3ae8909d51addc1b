/*
 * Turns a simulated device's name into a SimSpec, or refuses it with a reason that names the wrong
 * part. ParseSimSpec lowers everything after the prefix, takes the first comma-separated item as
 * the size and hands each later NAME=VALUE item to Option. Option dispatches to small parsers
 * (Size, Range, Flaky, Fault, Zone, Burst) that share one out-string, why, for their refusal text.
 * Mount points and the serial are read from the name as written, so they keep their case. Checks
 * that tie options to each other run only after every item has been read, so the order of the
 * options does not matter.
 */
#include "platform/sim/sim_name.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace platform::sim {
namespace {

constexpr std::uint32_t kMaxLbnSize = 1u << 20;
constexpr std::uint64_t kMaxFlakyLbns = 1u << 20; // attempt counters are kept per LBN
constexpr std::uint32_t kMaxSlowMs = 60000;
constexpr std::uint32_t kMaxSpeedMiBps = 100000;
// The cache's memory is taken as it fills; a bound keeps a typo from filling the machine.
constexpr std::uint64_t kMaxCacheBytes = 4ull << 30;

// Lowers ASCII letters only and leaves every other byte as it is, whatever the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: a sign, blank or trailing letter leaves end short, and a
    // value beyond 64 bits sets ec to result_out_of_range.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Digits with an optional binary suffix k, m, g or t.
std::optional<std::uint64_t> Size(std::string_view text, std::string& why) {
    // Set up front so that every refusal below carries it; only the overflow case replaces it.
    why = "a size is a number of bytes with an optional k, m, g or t";
    if (text.empty())
        return std::nullopt;
    int shift = 0;
    // Only lowercase suffixes are matched, which works because ParseSimSpec lowers the name first:
    // "64G" arrives as "64g" and gives 64 << 30 = 68719476736.
    switch (text.back()) {
    case 'k':
        shift = 10;
        break;
    case 'm':
        shift = 20;
        break;
    case 'g':
        shift = 30;
        break;
    case 't':
        shift = 40;
        break;
    }
    if (shift != 0)
        text.remove_suffix(1);
    auto value = Number(text);
    // The shifted value must still fit in 64 bits; for "t" the limit is UINT64_MAX >> 40 =
    // 16777215, so "16777216t" (2^64 bytes) is refused.
    if (value && *value > (UINT64_MAX >> shift))
        why = "the size is too large";
    if (!value || *value > (UINT64_MAX >> shift))
        return std::nullopt;
    return *value << shift;
}

std::optional<LbnRange> Range(std::string_view text, std::string& why) {
    // Without a dash, substr(0, npos) is the whole text and the range is that one LBN; "1000-1100"
    // gives 1000 to 1100, both ends included.
    const auto dash = text.find('-');
    auto first = Number(text.substr(0, dash));
    auto last = dash == std::string_view::npos ? first : Number(text.substr(dash + 1));
    if (!first || !last) {
        why = "a range is an LBN or two joined by '-'";
        return std::nullopt;
    }
    if (*last < *first) {
        why =
            "range end " + std::to_string(*last) + " is below its start " + std::to_string(*first);
        return std::nullopt;
    }
    return LbnRange{*first, *last};
}

// A range followed by "x" and the number of failing attempts (1 when left out).
std::optional<FlakyRange> Flaky(std::string_view text, std::string& why) {
    // Digits never contain 'x', so the first one splits it: "2000-2009x2" makes each of those ten
    // LBNs fail twice.
    const auto x = text.find('x');
    auto range = Range(text.substr(0, x), why);
    if (!range)
        return std::nullopt;
    auto failures =
        x == std::string_view::npos ? std::optional<std::uint64_t>(1) : Number(text.substr(x + 1));
    // A count of 0 would never fail, and the count must fit the 32-bit attempt counters.
    if (!failures || *failures == 0 || *failures > UINT32_MAX) {
        why = "the count after 'x' is a number of attempts from 1 to 4294967295";
        return std::nullopt;
    }
    // Last - First is one less than the LBN count, so exactly kMaxFlakyLbns LBNs (0-1048575) pass
    // and 0-1048576 is refused; adding 1 instead could wrap to 0 when the range ends at
    // UINT64_MAX.
    if (range->Last - range->First >= kMaxFlakyLbns) {
        why = "a flaky range has at most " + std::to_string(kMaxFlakyLbns) + " LBNs";
        return std::nullopt;
    }
    return FlakyRange{*range, static_cast<std::uint32_t>(*failures)};
}

std::optional<CommandFault> Fault(std::string_view text, std::string& why) {
    const auto colon = text.find(':');
    const std::string_view what = text.substr(0, colon);
    // With no colon the kind is status: "read" fails reads with a status, "write:transport" fails
    // writes as a transport error.
    const std::string_view kind =
        colon == std::string_view::npos ? std::string_view("status") : text.substr(colon + 1);
    CommandFault fault{};
    if (what == "inquiry")
        fault.Failing = Command::Inquiry;
    else if (what == "capacity")
        fault.Failing = Command::Capacity;
    else if (what == "read")
        fault.Failing = Command::Read;
    else if (what == "write")
        fault.Failing = Command::Write;
    else if (what == "close")
        fault.Failing = Command::Close;
    else {
        why = "the command is inquiry, capacity, read, write or close";
        return std::nullopt;
    }
    if (kind == "status")
        fault.Kind = FaultKind::Status;
    else if (kind == "transport")
        fault.Kind = FaultKind::Transport;
    else if (kind == "system")
        fault.Kind = FaultKind::System;
    else {
        why = "the kind of failure is status, transport or system";
        return std::nullopt;
    }
    return fault;
}

std::optional<std::uint32_t> Speed(std::string_view text, std::string& why) {
    auto speed = Number(text);
    // 0 is refused here, unlike the bare speed option, whose 0 means memory speed.
    if (!speed || *speed == 0 || *speed > kMaxSpeedMiBps) {
        why = "a speed is a number of MiB/s from 1 to " + std::to_string(kMaxSpeedMiBps);
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*speed);
}

// A range, ":" and its speed.
std::optional<SpeedZone> Zone(std::string_view text, std::string& why) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        why = "a zone is a range, ':' and its speed";
        return std::nullopt;
    }
    auto range = Range(text.substr(0, colon), why);
    if (!range)
        return std::nullopt;
    auto speed = Speed(text.substr(colon + 1), why);
    if (!speed)
        return std::nullopt;
    return SpeedZone{*range, *speed};
}

// A size, ":" and the speed of the bytes written first.
bool Burst(SimSpec& spec, std::string_view text, std::string& why) {
    // "1g:200" makes the first 1 GiB written move at 200 MiB/s; spec is changed only once both
    // halves parse.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        why = "a burst is a size, ':' and its speed";
        return false;
    }
    auto size = Size(text.substr(0, colon), why);
    if (!size)
        return false;
    auto speed = Speed(text.substr(colon + 1), why);
    if (!speed)
        return false;
    spec.BurstBytes = *size;
    spec.BurstMiBps = *speed;
    return true;
}

// Printable characters without blanks, as a drive's serial number is written.
bool Serial(std::string_view text, std::string& why) {
    why = "a serial number is 1 to " + std::to_string(kMaxSerialChars) +
          " printable characters without blanks";
    // Only bytes strictly between blank and DEL pass; a byte of 80h or above fails one of the two
    // tests whether char is signed or not.
    return !text.empty() && text.size() <= kMaxSerialChars &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// Returns whether the item parsed, so Option can return it directly while why already holds the
// parser's reason.
template <typename T> bool Append(std::vector<T>& list, std::optional<T> item) {
    if (item)
        list.push_back(*item);
    return item.has_value();
}

// False with the reason in why.
bool Option(SimSpec& spec, std::string_view key, std::string_view value, std::string& why) {
    // Only a size above 0 is checked here; whether it fits the device's size is checked once all
    // options are read.
    if (key == "real") {
        auto size = Size(value, why);
        if (size && *size == 0)
            why = "the real size is above 0";
        if (!size || *size == 0)
            return false;
        spec.RealBytes = *size;
        return true;
    }
    if (key == "lost") {
        // Only the lowercased spellings are compared; "FF" in a name arrives here as "ff".
        if (value == "zeros")
            spec.Lost = LostWrites::Zeros;
        else if (value == "ff")
            spec.Lost = LostWrites::Ones;
        else {
            why = "lost is zeros or ff";
            return false;
        }
        return true;
    }
    if (key == "bad")
        return Append(spec.Bad, Range(value, why));
    if (key == "badread")
        return Append(spec.BadRead, Range(value, why));
    if (key == "badwrite")
        return Append(spec.BadWrite, Range(value, why));
    if (key == "stall")
        return Append(spec.Stall, Range(value, why));
    if (key == "zone")
        return Append(spec.Zones, Zone(value, why));
    if (key == "burst")
        return Burst(spec, value, why);
    if (key == "flaky")
        return Append(spec.Flaky, Flaky(value, why));
    if (key == "flakyread")
        return Append(spec.FlakyRead, Flaky(value, why));
    if (key == "flakywrite")
        return Append(spec.FlakyWrite, Flaky(value, why));
    if (key == "flip") {
        // Number sets no reason of its own, so it is set before the call; the LBN is not checked
        // against the device's size here.
        why = "flip takes one LBN";
        return Append(spec.Flips, Number(value));
    }
    if (key == "fail")
        return Append(spec.Faults, Fault(value, why));
    if (key == "vanish") {
        // The optional is assigned even when parsing fails; "vanish=0" is accepted as zero bytes.
        spec.VanishAfterBytes = Size(value, why);
        return spec.VanishAfterBytes.has_value();
    }
    if (key == "cache") {
        // The relation to real= is checked after all options are read.
        auto size = Size(value, why);
        if (size && *size > kMaxCacheBytes)
            why = "the cache holds at most 4g";
        if (!size || *size > kMaxCacheBytes)
            return false;
        spec.CacheBytes = *size;
        return true;
    }
    // The remaining numeric options share one range check: the key picks its bounds, an unknown
    // key is refused before its value is read, and a second dispatch stores the value. Example:
    // "type=256" is refused with "from 0 to 255".
    std::uint64_t low = 0;
    std::uint64_t limit = 0;
    if (key == "slow")
        limit = kMaxSlowMs;
    else if (key == "speed") {
        low = 1;
        limit = kMaxSpeedMiBps;
    } else if (key == "unburned")
        limit = 1000;
    else if (key == "lbn")
        limit = kMaxLbnSize;
    else if (key == "type")
        limit = 0xFF;
    else {
        why = "no such option";
        return false;
    }
    auto number = Number(value);
    if (!number || *number < low || *number > limit) {
        why = "the value is a number from " + std::to_string(low) + " to " + std::to_string(limit);
        return false;
    }
    // Only the five keys given a limit above reach this point, so the final else is type.
    if (key == "slow")
        spec.SlowMs = static_cast<std::uint32_t>(*number);
    else if (key == "speed")
        spec.SpeedMiBps = static_cast<std::uint32_t>(*number);
    else if (key == "unburned")
        spec.UnburnedPermille = static_cast<std::uint32_t>(*number);
    else if (key == "lbn")
        spec.LbnSize = static_cast<std::uint32_t>(*number);
    else
        spec.DeviceType = static_cast<std::uint8_t>(*number);
    return true;
}

} // namespace

// kSimPrefix is lowercase, so "SIM:" and "Sim:" match as well.
bool IsSimName(std::string_view name) {
    if (name.size() < kSimPrefix.size())
        return false;
    for (std::size_t i = 0; i < kSimPrefix.size(); ++i)
        if (Lower(name[i]) != kSimPrefix[i])
            return false;
    return true;
}

std::optional<SimSpec> ParseSimSpec(std::string_view name, std::string* reason) {
    std::string why;
    // Prefixes the reason with the offending item; an empty part is for faults of the name as a
    // whole. The returned nullopt converts to the optional<SimSpec> result.
    const auto refuse = [&](std::string_view part) {
        if (reason != nullptr)
            *reason = part.empty() ? why : std::string(part) + ": " + why;
        return std::nullopt;
    };
    if (!IsSimName(name)) {
        why = "a simulated drive's name starts with \"sim:\"";
        return refuse({});
    }
    // A lowered copy; name keeps the original case for the values read as written.
    std::string text(name.substr(kSimPrefix.size()));
    for (char& c : text)
        c = Lower(c);

    SimSpec spec;
    std::string_view rest = text;
    bool first = true;
    // Each pass takes the text up to the next comma: "sim:64g," leaves an empty second item,
    // refused as a missing option, and an empty first item fails Size.
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        if (first) {
            auto size = Size(item, why);
            if (!size)
                return refuse(item);
            spec.SizeBytes = *size;
            first = false;
        } else {
            const auto eq = item.find('=');
            if (eq == std::string_view::npos) {
                why = item.empty() ? "an option is missing after a comma"
                                   : "an option is written NAME=VALUE";
                return refuse(item);
            }
            const std::string_view key = item.substr(0, eq);
            // The value as written: the rest of the name was lowered letter for letter.
            const std::size_t at = static_cast<std::size_t>(item.data() - text.data()) + eq + 1;
            const std::string_view written =
                name.substr(kSimPrefix.size() + at, item.size() - eq - 1);
            // mounted= may repeat, each adding a path; a later serial= replaces an earlier one.
            if (key == "mounted") {
                why = "a mount point is an absolute path";
                if (written.empty() || written.front() != '/')
                    return refuse(item);
                spec.Mounted.emplace_back(written);
            } else if (key == "serial") {
                if (!Serial(written, why))
                    return refuse(item);
                spec.Serial = written;
            } else if (!Option(spec, key, item.substr(eq + 1), why)) {
                return refuse(item);
            }
        }
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }

    // An LBN size of 0 counts as one byte here; with the default 512, "sim:256" is refused.
    const std::uint64_t unit = spec.LbnSize != 0 ? spec.LbnSize : 1;
    if (spec.SizeBytes < unit) {
        why = "the size is smaller than one LBN of " + std::to_string(unit) + " bytes";
        return refuse({});
    }
    // A real size of 0 means all of the device's size, so only a given one is bounded.
    if (spec.RealBytes != 0 && (spec.RealBytes < unit || spec.RealBytes > spec.SizeBytes)) {
        why = "the real size is from one LBN up to the size";
        return refuse({});
    }
    // Lost stays Wrap unless lost= was given, and it only matters with a real size below the
    // device's size.
    if (spec.Lost != LostWrites::Wrap && spec.RealBytes == 0) {
        why = "lost= needs real=";
        return refuse({});
    }
    if (spec.CacheBytes != 0 && spec.RealBytes == 0) {
        why = "cache= needs real=";
        return refuse({});
    }
    return spec;
}

} // namespace platform::sim
