// Where a disk or one of its partitions is mounted, for the sentence that refuses its lock.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/posix/device_backends.h"
#include "platform/posix/device_sysfs.h"

namespace platform::posix {
namespace {

std::string Canonical(const std::string& dir) {
    std::error_code ec;
    return std::filesystem::canonical(dir, ec).string();
}

} // namespace

std::vector<std::string> MountPointsOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISBLK(st.st_mode))
        return {};
    const std::string disk = Canonical(WholeDiskDir(st.st_rdev));
    if (disk.empty())
        return {};
    // Each line: mount id, parent id, MAJOR:MINOR, root, mount point, ...
    std::ifstream in("/proc/self/mountinfo");
    std::vector<std::string> points;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, numbers, root, point;
        unsigned majorNumber = 0, minorNumber = 0;
        if (!(fields >> id >> parent >> numbers >> root >> point) ||
            std::sscanf(numbers.c_str(), "%u:%u", &majorNumber, &minorNumber) != 2)
            continue;
        if (Canonical(WholeDiskDir(makedev(majorNumber, minorNumber))) == disk)
            points.push_back(point);
    }
    return points;
}

} // namespace platform::posix
