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
        range->last - range->first >= kMaxFlakyLbns)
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
        fault.command = Command::Inquiry;
    else if (what == "capacity")
        fault.command = Command::Capacity;
    else if (what == "read")
        fault.command = Command::Read;
    else if (what == "write")
        fault.command = Command::Write;
    else if (what == "close")
        fault.command = Command::Close;
    else
        return std::nullopt;
    if (kind == "status")
        fault.kind = FaultKind::Status;
    else if (kind == "transport")
        fault.kind = FaultKind::Transport;
    else if (kind == "system")
        fault.kind = FaultKind::System;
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
        spec.realBytes = *size;
        return true;
    }
    if (key == "bad")
        return Append(spec.bad, Range(value));
    if (key == "badread")
        return Append(spec.badRead, Range(value));
    if (key == "badwrite")
        return Append(spec.badWrite, Range(value));
    if (key == "flaky")
        return Append(spec.flaky, Flaky(value));
    if (key == "flakyread")
        return Append(spec.flakyRead, Flaky(value));
    if (key == "flakywrite")
        return Append(spec.flakyWrite, Flaky(value));
    if (key == "flip")
        return Append(spec.flips, Number(value));
    if (key == "fail")
        return Append(spec.faults, Fault(value));
    if (key == "vanish") {
        spec.vanishAfterBytes = Size(value);
        return spec.vanishAfterBytes.has_value();
    }
    auto number = Number(value);
    if (!number)
        return false;
    if (key == "slow" && *number <= kMaxSlowMs)
        spec.slowMs = static_cast<std::uint32_t>(*number);
    else if (key == "lbn" && *number <= kMaxLbnSize)
        spec.lbnSize = static_cast<std::uint32_t>(*number);
    else if (key == "type" && *number <= 0xFF)
        spec.deviceType = static_cast<std::uint8_t>(*number);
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
            spec.sizeBytes = *size;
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

    const std::uint64_t unit = spec.lbnSize != 0 ? spec.lbnSize : 1;
    if (spec.sizeBytes < unit)
        return std::nullopt;
    if (spec.realBytes != 0 && (spec.realBytes < unit || spec.realBytes > spec.sizeBytes))
        return std::nullopt;
    return spec;
}

} // namespace platform::sim
