#include "platform/sim/sim_name.h"

#include <charconv>
#include <string>

namespace platform::sim {
namespace {

constexpr std::uint32_t kMaxLbnSize = 1u << 20;
constexpr std::uint64_t kMaxFlakyLbns = 1u << 20; // attempt counters are kept per LBN
constexpr std::uint32_t kMaxSlowMs = 60000;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Digits with an optional binary suffix k, m, g or t.
std::optional<std::uint64_t> Size(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    int shift = 0;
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
    if (!value || *value > (UINT64_MAX >> shift))
        return std::nullopt;
    return *value << shift;
}

std::optional<LbnRange> Range(std::string_view text) {
    const auto dash = text.find('-');
    auto first = Number(text.substr(0, dash));
    auto last = dash == std::string_view::npos ? first : Number(text.substr(dash + 1));
    if (!first || !last || *last < *first)
        return std::nullopt;
    return LbnRange{*first, *last};
}

// A range followed by "x" and the number of failing attempts (1 when left out).
std::optional<FlakyRange> Flaky(std::string_view text) {
    const auto x = text.find('x');
    auto range = Range(text.substr(0, x));
    auto failures =
        x == std::string_view::npos ? std::optional<std::uint64_t>(1) : Number(text.substr(x + 1));
    if (!range || !failures || *failures == 0 || *failures > UINT32_MAX ||
        range->Last - range->First >= kMaxFlakyLbns)
        return std::nullopt;
    return FlakyRange{*range, static_cast<std::uint32_t>(*failures)};
}

std::optional<CommandFault> Fault(std::string_view text) {
    const auto colon = text.find(':');
    const std::string_view what = text.substr(0, colon);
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
    else
        return std::nullopt;
    if (kind == "status")
        fault.Kind = FaultKind::Status;
    else if (kind == "transport")
        fault.Kind = FaultKind::Transport;
    else if (kind == "system")
        fault.Kind = FaultKind::System;
    else
        return std::nullopt;
    return fault;
}

template <typename T> bool Append(std::vector<T>& list, std::optional<T> item) {
    if (item)
        list.push_back(*item);
    return item.has_value();
}

bool Option(SimSpec& spec, std::string_view key, std::string_view value) {
    if (key == "real") {
        auto size = Size(value);
        if (!size || *size == 0)
            return false;
        spec.RealBytes = *size;
        return true;
    }
    if (key == "bad")
        return Append(spec.Bad, Range(value));
    if (key == "badread")
        return Append(spec.BadRead, Range(value));
    if (key == "badwrite")
        return Append(spec.BadWrite, Range(value));
    if (key == "flaky")
        return Append(spec.Flaky, Flaky(value));
    if (key == "flakyread")
        return Append(spec.FlakyRead, Flaky(value));
    if (key == "flakywrite")
        return Append(spec.FlakyWrite, Flaky(value));
    if (key == "flip")
        return Append(spec.Flips, Number(value));
    if (key == "fail")
        return Append(spec.Faults, Fault(value));
    if (key == "vanish") {
        spec.VanishAfterBytes = Size(value);
        return spec.VanishAfterBytes.has_value();
    }
    auto number = Number(value);
    if (!number)
        return false;
    if (key == "slow" && *number <= kMaxSlowMs)
        spec.SlowMs = static_cast<std::uint32_t>(*number);
    else if (key == "lbn" && *number <= kMaxLbnSize)
        spec.LbnSize = static_cast<std::uint32_t>(*number);
    else if (key == "type" && *number <= 0xFF)
        spec.DeviceType = static_cast<std::uint8_t>(*number);
    else
        return false;
    return true;
}

} // namespace

bool IsSimName(std::string_view name) {
    if (name.size() < kSimPrefix.size())
        return false;
    for (std::size_t i = 0; i < kSimPrefix.size(); ++i)
        if (Lower(name[i]) != kSimPrefix[i])
            return false;
    return true;
}

std::optional<SimSpec> ParseSimSpec(std::string_view name) {
    if (!IsSimName(name))
        return std::nullopt;
    std::string text(name.substr(kSimPrefix.size()));
    for (char& c : text)
        c = Lower(c);

    SimSpec spec;
    std::string_view rest = text;
    bool first = true;
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        if (first) {
            auto size = Size(item);
            if (!size)
                return std::nullopt;
            spec.SizeBytes = *size;
            first = false;
        } else {
            const auto eq = item.find('=');
            if (eq == std::string_view::npos ||
                !Option(spec, item.substr(0, eq), item.substr(eq + 1)))
                return std::nullopt;
        }
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }

    const std::uint64_t unit = spec.LbnSize != 0 ? spec.LbnSize : 1;
    if (spec.SizeBytes < unit)
        return std::nullopt;
    if (spec.RealBytes != 0 && (spec.RealBytes < unit || spec.RealBytes > spec.SizeBytes))
        return std::nullopt;
    return spec;
}

} // namespace platform::sim
