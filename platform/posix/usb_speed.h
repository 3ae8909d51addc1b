#pragma once

#include <string>

namespace platform::posix {

// The "speed" attribute of the USB device above a disk's sysfs folder (links resolved), in
// Mbit/s; 0 when no USB device is above it.
double UsbSpeedAbove(const std::string& diskPath);

} // namespace platform::posix
