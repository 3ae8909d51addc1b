// Where a disk or one of its partitions is mounted, from the kernel's mount table as this process
// sees it: exactly the mounts that make an exclusive open of the disk fail busy.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/posix/device_backends.h"
#include "platform/posix/device_sysfs.h"

namespace platform::posix {
namespace {

// The table writes a blank, tab, newline and backslash of a path as \ and three octal digits.
std::string Unescaped(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const bool octal = i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
                           field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' &&
                           field[i + 3] <= '7';
        if (field[i] == '\\' && octal) {
            text += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

} // namespace

std::vector<std::string> MountPointsOfDisk(dev_t device) {
    const std::string disk = WholeDiskPath(device);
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
        if (WholeDiskPath(makedev(majorNumber, minorNumber)) == disk)
            points.push_back(Unescaped(point));
    }
    return points;
}

std::vector<std::string> MountPointsOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISBLK(st.st_mode))
        return {};
    return MountPointsOfDisk(st.st_rdev);
}

} // namespace platform::posix
