#pragma once

#include "engine/TestType.h"

#include <cstdint>
#include <string>
#include <string_view>

// Whether the quick check's own question is asked instead of the erase question.
inline bool QuickCheckKeepsData(uint32_t type, bool destructive) {
    return type == TestQuick && !destructive;
}

// Asked before a test that writes, unless /NoWriteWarning was given; each front-end shows it its
// own way. It names the drive by its drive-list entry (name, size and identity): a slip in the
// drive's name is seen before anything is erased.
inline std::string EraseDriveWarningText(std::string_view driveText) {
    return "This test will erase all existing data on the drive\r\n\t" + std::string(driveText) +
           "\r\nDo you want to continue?";
}

// Asked instead before a quick check that keeps the data: it erases nothing on a sound drive, but
// a counterfeit stores what it writes over other data, and past its real size nothing can be put
// back.
inline std::string QuickCheckDriveWarningText(std::string_view driveText) {
    return "The quick check writes to sampled places on the drive\r\n\t" + std::string(driveText) +
           "\r\nand puts their data back afterwards; on a drive that is not what it claims,\r\n"
           "some data may be lost. Do you want to continue?";
}
