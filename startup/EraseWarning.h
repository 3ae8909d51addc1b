#pragma once

#include <string>
#include <string_view>

// Asked before a test that writes, unless /NoWriteWarning was given; each front-end shows it its
// own way.
inline constexpr std::string_view EraseWarningText =
    "This test will erase all existing data on this flash drive/card.\r\n"
    "                 Do you want to continue?";

// The same question naming the drive by its drive-list entry (name, size and identity), for a
// front-end that has room for it: a slip in the drive's name is seen before anything is erased.
inline std::string EraseDriveWarningText(std::string_view driveText) {
    return "This test will erase all existing data on the drive\r\n\t" + std::string(driveText) +
           "\r\nDo you want to continue?";
}
