// The simulated drive's name, as typed on the command line: none may crash, and every name that
// parses describes a device the simulator can hold, the same in any letter case.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sim/sim_name.h"

namespace {

using namespace platform::sim;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Everything a spec holds, as text, so two specs compare in one step.
std::string Describe(const SimSpec& s) {
    std::string d = std::to_string(s.sizeBytes) + " " + std::to_string(s.realBytes) + " " +
                    std::to_string(s.lbnSize) + " " + std::to_string(s.deviceType) + " " +
                    std::to_string(s.slowMs) + " " +
                    (s.vanishAfterBytes ? std::to_string(*s.vanishAfterBytes) : "-");
    for (const auto* list : {&s.bad, &s.badRead, &s.badWrite}) {
        d += " |";
        for (const LbnRange& r : *list)
            d += " " + std::to_string(r.first) + "-" + std::to_string(r.last);
    }
    for (const auto* list : {&s.flaky, &s.flakyRead, &s.flakyWrite}) {
        d += " |";
        for (const FlakyRange& f : *list)
            d += " " + std::to_string(f.range.first) + "-" + std::to_string(f.range.last) + "x" +
                 std::to_string(f.failures);
    }
    d += " |";
    for (const std::uint64_t flip : s.flips)
        d += " " + std::to_string(flip);
    d += " |";
    for (const CommandFault& f : s.faults)
        d += " " + std::to_string(static_cast<int>(f.command)) + ":" +
             std::to_string(static_cast<int>(f.kind));
    return d;
}

void RequireWellFormed(const SimSpec& s) {
    const std::uint64_t unit = s.lbnSize != 0 ? s.lbnSize : 1;
    Require(s.lbnSize <= (1u << 20));
    Require(s.sizeBytes >= unit);
    Require(s.realBytes == 0 || (s.realBytes >= unit && s.realBytes <= s.sizeBytes));
    Require(s.slowMs <= 60000);
    for (const auto* list : {&s.bad, &s.badRead, &s.badWrite})
        for (const LbnRange& r : *list)
            Require(r.first <= r.last);
    // The simulator keeps an attempt counter per flaky LBN: a range is bounded.
    for (const auto* list : {&s.flaky, &s.flakyRead, &s.flakyWrite})
        for (const FlakyRange& f : *list)
            Require(f.range.first <= f.range.last && f.range.last - f.range.first < (1u << 20) &&
                    f.failures >= 1);
}

std::string WithCase(std::string text, bool upper) {
    for (char& c : text)
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::optional<SimSpec> spec = ParseSimSpec(name);
    for (const bool upper : {false, true}) {
        const std::optional<SimSpec> other = ParseSimSpec(WithCase(name, upper));
        Require(spec.has_value() == other.has_value());
        if (spec)
            Require(Describe(*spec) == Describe(*other));
    }
    if (!spec)
        return 0;
    Require(IsSimName(name));
    RequireWellFormed(*spec);

    // Options add to a name without changing what it said before.
    const std::optional<SimSpec> more = ParseSimSpec(name + ",bad=0,flip=7");
    Require(more.has_value());
    SimSpec expected = *spec;
    expected.bad.push_back({0, 0});
    expected.flips.push_back(7);
    Require(Describe(*more) == Describe(expected));
    return 0;
}
