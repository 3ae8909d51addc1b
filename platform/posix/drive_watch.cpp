// Disk changes from the kernel's device events: the same messages udev starts from, read without
// needing udevd, which containers and minimal systems lack. The kernel creates a device's node
// before it sends the event, so a disk announced here can be probed at once.
#include "platform/drive_watch.h"

#include <fcntl.h>
#include <linux/netlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

#include "platform/threads.h"

namespace platform {
namespace {

// The kernel's multicast group of device events.
constexpr unsigned KernelEventGroup = 1;
// How long a burst of events must have been quiet before the watch reports it.
constexpr int SettleMs = 300;

} // namespace

class DriveWatchBackend {
public:
    DriveWatchBackend(int socket, int stopRead, int stopWrite, std::function<void()> onChange)
        : Socket(socket), StopRead(stopRead), StopWrite(stopWrite), OnChange(std::move(onChange)) {}
    ~DriveWatchBackend() {
        const char stop = 0;
        if (write(StopWrite, &stop, 1) == 1)
            Watcher.Join();
        close(Socket);
        close(StopRead);
        close(StopWrite);
    }
    DriveWatchBackend(const DriveWatchBackend&) = delete;
    DriveWatchBackend& operator=(const DriveWatchBackend&) = delete;

    bool Start() {
        return Watcher.Start([this] { Run(); }) == 0;
    }

private:
    // Reads every waiting message; true when one of them tells of a disk.
    bool DrainEvents() {
        bool disk = false;
        std::array<char, 8192> buffer;
        for (;;) {
            sockaddr_nl sender{};
            iovec part{buffer.data(), buffer.size()};
            msghdr header{};
            header.msg_name = &sender;
            header.msg_namelen = sizeof sender;
            header.msg_iov = &part;
            header.msg_iovlen = 1;
            const ssize_t length = recvmsg(Socket, &header, MSG_DONTWAIT);
            if (length <= 0)
                return disk;
            // Only the kernel speaks for the devices; anyone else on the group is ignored.
            if (sender.nl_pid == 0 &&
                IsDiskEvent(std::string_view(buffer.data(), static_cast<size_t>(length))))
                disk = true;
        }
    }

    void Run() {
        bool pending = false;
        for (;;) {
            std::array<pollfd, 2> waits{{{Socket, POLLIN, 0}, {StopRead, POLLIN, 0}}};
            const int ready = poll(waits.data(), waits.size(), pending ? SettleMs : -1);
            if (ready < 0)
                continue;
            if (waits[1].revents != 0)
                return;
            if (ready == 0) {
                pending = false;
                OnChange();
                continue;
            }
            if (DrainEvents())
                pending = true;
        }
    }

    int Socket, StopRead, StopWrite;
    std::function<void()> OnChange;
    Thread Watcher;
};

DriveWatch::DriveWatch(std::function<void()> onChange) {
    const int socket = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (socket < 0)
        return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = KernelEventGroup;
    std::array<int, 2> stop{};
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        pipe2(stop.data(), O_CLOEXEC) != 0) {
        close(socket);
        return;
    }
    auto backend =
        std::make_unique<DriveWatchBackend>(socket, stop[0], stop[1], std::move(onChange));
    if (backend->Start())
        Backend = std::move(backend);
}

DriveWatch::~DriveWatch() = default;

} // namespace platform
