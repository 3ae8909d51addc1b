// The simulated drive's name, as typed on the command line: none may crash, and every name that
// parses describes a device the simulator can hold, the same in any letter case.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/sim/sim_name.h"

namespace {

using fuzzsupport::Require;

using namespace platform::sim;

std::string WithCase(std::string text, bool upper);

// Everything a spec holds, as text, so two specs compare in one step.
std::string Describe(const SimSpec& s) {
    std::string d = std::to_string(s.SizeBytes) + " " + std::to_string(s.RealBytes) + " " +
                    std::to_string(s.LbnSize) + " " + std::to_string(s.DeviceType) + " " +
                    std::to_string(s.SlowMs) + " " + std::to_string(s.SpeedMiBps) + " " +
                    std::to_string(s.CacheBytes) + " " + std::to_string(s.UnburnedPermille) + " " +
                    std::to_string(static_cast<int>(s.Lost)) + " " +
                    (s.VanishAfterBytes ? std::to_string(*s.VanishAfterBytes) : "-");
    for (const auto* list : {&s.Bad, &s.BadRead, &s.BadWrite}) {
        d += " |";
        for (const LbnRange& r : *list)
            d += " " + std::to_string(r.First) + "-" + std::to_string(r.Last);
    }
    for (const auto* list : {&s.Flaky, &s.FlakyRead, &s.FlakyWrite}) {
        d += " |";
        for (const FlakyRange& f : *list)
            d += " " + std::to_string(f.Range.First) + "-" + std::to_string(f.Range.Last) + "x" +
                 std::to_string(f.Failures);
    }
    d += " |";
    for (const std::uint64_t flip : s.Flips)
        d += " " + std::to_string(flip);
    d += " |";
    for (const CommandFault& f : s.Faults)
        d += " " + std::to_string(static_cast<int>(f.Failing)) + ":" +
             std::to_string(static_cast<int>(f.Kind));
    // Mount points keep the case they were written in; only their letters may differ.
    d += " |";
    for (const std::string& point : s.Mounted)
        d += " " + WithCase(point, false);
    return d;
}

void RequireWellFormed(const SimSpec& s) {
    const std::uint64_t unit = s.LbnSize != 0 ? s.LbnSize : 1;
    Require(s.LbnSize <= (1u << 20));
    Require(s.SizeBytes >= unit);
    Require(s.RealBytes == 0 || (s.RealBytes >= unit && s.RealBytes <= s.SizeBytes));
    Require(s.Lost == LostWrites::Wrap || s.RealBytes != 0);
    Require(s.SlowMs <= 60000);
    Require(s.SpeedMiBps <= 100000);
    Require(s.UnburnedPermille <= 1000);
    // The cache fills only from writes beyond the real size, and its memory is bounded.
    Require(s.CacheBytes == 0 || s.RealBytes != 0);
    Require(s.CacheBytes <= (4ull << 30));
    for (const auto* list : {&s.Bad, &s.BadRead, &s.BadWrite})
        for (const LbnRange& r : *list)
            Require(r.First <= r.Last);
    // The simulator keeps an attempt counter per flaky LBN: a range is bounded.
    for (const auto* list : {&s.Flaky, &s.FlakyRead, &s.FlakyWrite})
        for (const FlakyRange& f : *list)
            Require(f.Range.First <= f.Range.Last && f.Range.Last - f.Range.First < (1u << 20) &&
                    f.Failures >= 1);
    for (const std::string& point : s.Mounted)
        Require(!point.empty() && point.front() == '/' && point.find(',') == std::string::npos);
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
    expected.Bad.push_back({0, 0});
    expected.Flips.push_back(7);
    Require(Describe(*more) == Describe(expected));
    return 0;
}
