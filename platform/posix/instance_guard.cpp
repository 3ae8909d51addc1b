#include "platform/instance_guard.h"

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// An abstract-namespace socket: no file to clean up, and the kernel drops the name with the last
// descriptor, so a crashed holder never blocks the next start. The user id makes it per user.
std::string AbstractName(std::string_view name) {
    std::string key = "drevanta-instance." + std::to_string(getuid()) + ".";
    const std::size_t room = sizeof(sockaddr_un::sun_path) - 1 - key.size();
    if (name.size() <= room)
        key += name;
    else // very long program names: a hash keeps the key unique enough and within the limit
        key += std::to_string(std::hash<std::string_view>{}(name));
    return key;
}

// Binds a new socket to the name: the descriptor on success, or -1 with errno set.
int BindName(std::string_view name) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string key = AbstractName(name);
    // sun_path[0] stays 0: that is what makes the name abstract.
    key.copy(address.sun_path + 1, key.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + key.size());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

GuardResult FromBindError(int error) {
    if (error == EADDRINUSE)
        return {GuardState::Running, 0};
    return {GuardState::Failed, error};
}

} // namespace

GuardResult ProbeInstanceGuard(std::string_view name) {
    const int fd = BindName(name);
    if (fd < 0)
        return FromBindError(errno);
    close(fd);
    return {GuardState::NotRunning, 0};
}

GuardResult InstanceGuard::Acquire(std::string_view name) {
    Release();
    const int fd = BindName(name);
    if (fd < 0)
        return FromBindError(errno);
    Handle = fd;
    return {GuardState::NotRunning, 0};
}

void InstanceGuard::Release() {
    if (Handle >= 0)
        close(std::exchange(Handle, -1));
}

} // namespace platform
