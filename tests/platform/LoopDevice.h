#pragma once
// A real loop device over a file in /dev/shm, for tests that need the kernel's block layer.
// Needs root and a kernel that allows loop devices; Available() is false otherwise.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::testing {

class LoopDevice {
public:
    explicit LoopDevice(unsigned megabytes) {
        Image = "/dev/shm/drevanta-test-" + std::to_string(::getpid()) + "-" +
                std::to_string(Counter()++) + ".img";
        if (Run("truncate -s " + std::to_string(megabytes) + "M " + Image) != 0)
            return;
        FILE* out = ::popen(("losetup -f --show " + Image + " 2>/dev/null").c_str(), "r");
        if (out == nullptr)
            return;
        char line[64] = {};
        if (std::fgets(line, sizeof line, out) != nullptr)
            Path = line;
        ::pclose(out);
        while (!Path.empty() && (Path.back() == '\n' || Path.back() == ' '))
            Path.pop_back();
    }
    ~LoopDevice() {
        Unmount();
        Detach();
        std::remove(Image.c_str());
    }
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    bool Available() const { return Path.rfind("/dev/loop", 0) == 0; }
    static const char* SkipReason() {
        return "no loop device could be set up (needs root and losetup); the block transport is "
               "not tested here";
    }
    const std::string& path() const { return Path; }
    std::string name() const { return Path.substr(5); } // "loopN"
    const std::string& mountPoint() const { return MountPoint; }

    // Unbinds the file: the node stays, with no medium behind it.
    void Detach() {
        if (!Path.empty())
            Run("losetup -d " + Path);
    }

    // Puts a file system on the device and mounts it at the image's name followed by `suffix`
    // (no single quote in it); false when that is not permitted.
    bool Mount(const std::string& suffix = ".mnt") {
        MountPoint = Image + suffix;
        return Run("mkfs.ext2 -q " + Path + " && mkdir -p '" + MountPoint + "' && mount " + Path +
                   " '" + MountPoint + "'") == 0;
    }

private:
    static int Run(const std::string& command) {
        return std::system((command + " >/dev/null 2>&1").c_str());
    }
    static unsigned& Counter() {
        static unsigned counter = 0;
        return counter;
    }
    void Unmount() {
        if (MountPoint.empty())
            return;
        Run("umount '" + MountPoint + "'");
        Run("rmdir '" + MountPoint + "'");
    }

    std::string Image;
    std::string Path;
    std::string MountPoint;
};

} // namespace platform::testing
