/*
 * Splits a kernel device event at NULs and accepts it only if its fields name the block subsystem,
 * a whole disk, and an add, remove or change.
 */
#include "platform/drive_watch.h"

namespace platform {

bool IsDiskEvent(std::string_view message) {
    bool block = false, disk = false, action = false;
    while (!message.empty()) {
        const size_t end = message.find('\0');
        const std::string_view field = message.substr(0, end);
        if (field == "SUBSYSTEM=block")
            block = true;
        else if (field == "DEVTYPE=disk")
            disk = true;
        else if (field == "ACTION=add" || field == "ACTION=remove" || field == "ACTION=change")
            action = true;
        // A last field without its own NUL is still tested before the loop ends.
        if (end == std::string_view::npos)
            break;
        message.remove_prefix(end + 1);
    }
    return block && disk && action;
}

} // namespace platform
