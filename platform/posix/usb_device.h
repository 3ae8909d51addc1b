#pragma once

#include <string>

namespace platform::posix {

// The USB device above a disk's sysfs folder (links resolved): the first folder up that names its
// maker, which the device's interfaces do not; empty when the disk is not on USB.
std::string UsbDeviceAbove(const std::string& diskPath);

// The "speed" attribute of a USB device's folder, in Mbit/s; 0 when it is not told.
double UsbSpeedOf(const std::string& usbDevice);

} // namespace platform::posix
