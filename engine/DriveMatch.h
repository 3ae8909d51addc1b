#pragma once
// Whether an earlier report was made of the drive in hand, and how sure that is.

#include "platform/drive_identity.h"

#include <cstdint>
#include <string>
#include <string_view>

// What a drive is known by: its name, what it says of itself and its size.
struct DriveKey {
    std::string Name;
    platform::DriveIdentity Identity;
    uint64_t CapacityBytes = 0;
};

// From the surest match to the weakest.
enum class DriveMatch : uint8_t {
    None,
    Serial,       // the same serial number
    SimName,      // a simulated drive of the same name: the name is all it is
    ModelAndSize, // no serial on one side: vendor, product, revision and size agree
    NameAndSize,  // no model on one side: the device name and size agree
};

// How earlier is matched to now. A serial decides when both have one (the drive's own, else the
// USB device's); else the model and size when both tell a model; else the name and size.
// Simulated drives (transport "sim" or a name starting "sim:") match only by name.
DriveMatch MatchDrive(const DriveKey& now, const DriveKey& earlier);

// Words for a match weaker than a serial ("by model and size, not by serial"); empty for one
// that is not.
std::string_view WeakMatchText(DriveMatch match);
