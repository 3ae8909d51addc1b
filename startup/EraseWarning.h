#pragma once

#include <string_view>

// Asked before a test that writes, unless /NoWriteWarning was given; each front-end shows it its
// own way.
inline constexpr std::string_view EraseWarningText =
    "This test will erase all existing data on this flash drive/card.\r\n"
    "                 Do you want to continue?";
