#pragma once
// Single-instance guard: a per-user marker keyed by a name, held by the process that acquired it
// and gone as soon as that process ends in any way (also when it crashes).

#include <string_view>

namespace platform {

enum class GuardState {
    NotRunning, // nobody holds the name (after Acquire: this object holds it now)
    Running,    // another holder, in this or another process, has the name
    Failed,     // the system refused; Error holds the system error code
};

struct GuardResult {
    GuardState State = GuardState::Failed;
    int Error = 0;
};

// Whether a holder of the name is running; holds nothing itself.
GuardResult ProbeInstanceGuard(std::string_view name);

// Holds the name from a successful Acquire until Release or destruction. Move-only.
class InstanceGuard {
public:
    InstanceGuard() = default;
    InstanceGuard(InstanceGuard&& other) noexcept;
    InstanceGuard& operator=(InstanceGuard&& other) noexcept;
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;
    ~InstanceGuard();

    // Check and creation are one step: of two copies started at once only one gets NotRunning.
    GuardResult Acquire(std::string_view name);
    void Release();
    bool Held() const { return Handle >= 0; }

private:
    int Handle = -1;
};

} // namespace platform
