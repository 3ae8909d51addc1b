#include "platform/usb_link.h"

namespace platform {

// Windows tells the link speed only through the USB hub's driver, asked port by port.
double UsbLinkMbps(const std::string&) {
    return 0;
}

} // namespace platform
