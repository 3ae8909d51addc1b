#pragma once

#include <cstdint>
#include <string>

// Sizes as packaging prints them: decimal, one decimal place, "68.7 GB" (or "8.4 MB" below a
// gigabyte, "65.5 kB" below a megabyte), rounded down so a drive never reads larger than it is.
std::string DecimalSizeText(uint64_t bytes);

// The binary size beside it: "8 GiB", "7.5 GiB", "256 MiB", "64 KiB"; one decimal, without ".0".
std::string BinarySizeText(uint64_t bytes);

// The drive list entry as the window shows it: the "<n>MB" size of an entry of a gigabyte or
// more ("sdb 65536MB, \"<identity>\", 512b") becomes the decimal size of its bytes ("sdb 68.7 GB,
// ..."); any other entry, or one whose size is not known, is shown as it is.
std::string DriveListShownText(const std::string& entry, uint64_t bytes);
