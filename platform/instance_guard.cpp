// The parts of InstanceGuard that every backend shares: the name moves with the handle and is
// let go on destruction. Acquire() and Release() are the backend's.
#include "platform/instance_guard.h"

#include <utility>

namespace platform {

InstanceGuard::InstanceGuard(InstanceGuard&& other) noexcept
    : Handle(std::exchange(other.Handle, -1)) {}

InstanceGuard& InstanceGuard::operator=(InstanceGuard&& other) noexcept {
    if (this != &other) {
        Release();
        Handle = std::exchange(other.Handle, -1);
    }
    return *this;
}

InstanceGuard::~InstanceGuard() {
    Release();
}

} // namespace platform
