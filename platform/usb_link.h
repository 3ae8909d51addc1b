#pragma once
// The USB link a drive sits on, where the system tells.

#include <string>

namespace platform {

// The speed the drive's USB link was negotiated at, in Mbit/s (1.5, 12, 480, 5000, ...); 0 when
// the system does not tell: not a USB drive, a simulated one, or a system that is not asked.
double UsbLinkMbps(const std::string& driveName);

} // namespace platform
