/*
 * Checks that IsDiskEvent accepts kernel device messages that add, change or remove a whole disk
 * in the block subsystem. It must reject partitions, other subsystems, move actions, a subsystem
 * field that only starts with "block", and an empty message. A final field that lacks its closing
 * NUL must still be read.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/drive_watch.h"

namespace platform {
namespace {

using namespace std::string_literals;

// Message is built with the s literal, so the embedded NULs between fields stay in the
// std::string. Disk is the expected answer.
struct EventCase {
    const char* What;
    std::string Message;
    bool Disk;
};

// Messages as the kernel sends them: a header, then fields each ended by a NUL.
const EventCase EventCases[] = {
    {"a stick's disk arrives",
     "add@/devices/pci0000:00/usb1/1-1/host6/target6:0:0/6:0:0:0/block/sdb\0ACTION=add\0"
     "DEVPATH=/devices/pci0000:00/usb1/1-1/host6/target6:0:0/6:0:0:0/block/sdb\0"
     "SUBSYSTEM=block\0MAJOR=8\0MINOR=16\0DEVNAME=sdb\0DEVTYPE=disk\0SEQNUM=4711\0"s,
     true},
    {"a card is put into a reader",
     "change@/devices/virtual/block/sdc\0ACTION=change\0SUBSYSTEM=block\0DISK_MEDIA_CHANGE=1\0"
     "DEVNAME=sdc\0DEVTYPE=disk\0"s,
     true},
    {"the disk goes",
     "remove@/devices/virtual/block/sdb\0ACTION=remove\0SUBSYSTEM=block\0DEVTYPE=disk\0"s, true},
    {"a partition of it", "add@/block/sdb/sdb1\0ACTION=add\0SUBSYSTEM=block\0DEVTYPE=partition\0"s,
     false},
    {"another subsystem", "add@/devices/usb1/1-1\0ACTION=add\0SUBSYSTEM=usb\0DEVTYPE=usb_device\0"s,
     false},
    {"a disk that only moved", "move@/block/sdb\0ACTION=move\0SUBSYSTEM=block\0DEVTYPE=disk\0"s,
     false},
    {"a field that only begins like one", "add@x\0ACTION=add\0SUBSYSTEM=blockx\0DEVTYPE=disk\0"s,
     false},
    {"the last field without its NUL", "add@x\0ACTION=add\0SUBSYSTEM=block\0DEVTYPE=disk"s, true},
    {"nothing", ""s, false},
};

// Each case is reported by its description, so a failure names the message kind that went wrong.
TEST(DriveWatch, TellsDiskEventsFromOthers) {
    for (const EventCase& c : EventCases)
        EXPECT_EQ(IsDiskEvent(c.Message), c.Disk) << c.What;
}

} // namespace
} // namespace platform
