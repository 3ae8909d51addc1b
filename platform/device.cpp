// The handle that owns a device backend, and the choice between simulated and system devices.

#include "platform/device.h"

#include "platform/sim/sim.h"
#include "platform/sim/sim_name.h"
#include "platform/system_devices.h"

namespace platform {

Device& Device::operator=(Device&& other) noexcept {
    if (this != &other) {
        // The self-check matters because without it Close would destroy the backend before it is
        // moved; any error from closing the previous device is dropped.
        Close();
        Backend = std::move(other.Backend);
        Id = other.Id;
    }
    return *this;
}

Device::~Device() {
    Close();
}

int Device::Lock() {
    // Without a backend, Lock, like Execute below, answers kErrDeviceNotOpen instead of
    // dereferencing null.
    return Backend ? Backend->Lock() : kErrDeviceNotOpen;
}

ScsiResult Device::Execute(const ScsiCommand& command) {
    if (Backend)
        return Backend->Execute(command);
    ScsiResult result;
    result.Outcome = ScsiOutcome::SystemError;
    result.SystemError = kErrDeviceNotOpen;
    return result;
}

int Device::Close() {
    if (!Backend)
        return 0;
    const int error = Backend->Close();
    // The backend is released whatever Close returned, so a second Close finds none and returns 0.
    Backend.reset();
    return error;
}

DeviceOpenResult OpenDevice(std::string_view name) {
    // Simulated names are recognised first and never reach the system's name handling.
    if (sim::IsSimName(name))
        return sim::Open(name);
    return OpenSystemDevice(name);
}

std::string ResolveDeviceName(std::string_view name) {
    if (sim::IsSimName(name))
        return std::string(name);
    return ResolveSystemDeviceName(name);
}

} // namespace platform
