#pragma once
// The steps between the user's go-ahead and a test of a real drive: the file systems mounted on
// it are unmounted, and a user who may not open the drive asks the system for access, which is
// held for the whole test.

#include <memory>
#include <string>
#include <vector>

#include "platform/device_access.h"

// "Drive sdb has mounted partitions: /media/user/STICK. Unmount them and test?"
std::string UnmountQuestionText(const std::string& driveName,
                                const std::vector<std::string>& mountPoints);

// The mount points joined for a sentence: "/media/a, /media/b".
std::string JoinedMountPoints(const std::vector<std::string>& mountPoints);

// Unmounts the drive's file systems and gets access to it, which `grant` then holds (empty when
// the program opens the drive itself). Empty on success, else the sentence that says why the
// test cannot start; nothing has been written to the drive either way.
std::string PrepareDrive(const std::string& driveName,
                         std::unique_ptr<platform::DeviceGrant>& grant);
