#pragma once

#include <string>
#include <string_view>

// The list of keys shown by /Help and after every key error.
inline constexpr std::string_view KeysHelpText =
    "Available command line keys:\r\n"
    "\t/Mult\t\t\t- Multi instance mode;\r\n"
    "\t/Debug\t\t\t- Logging state of all removable devices;\r\n"
    "\t/AllDiskTypes\t\t- Don't isolate removable drives;\r\n"
    "\t/Drive:<drive name>\t- Select specified drive, D: for example;\r\n"
    "\t/TestMode:<mode>\t- Start test with specified drive and mode: Read, Write or Full;\r\n"
    "\t/NoWriteWarning\t- No erase data confirmation;\r\n"
    "\t/Help\t\t\t- Show this message.";

// Shown when /TestMode: came without a drive; the program then opens without starting a test.
inline constexpr std::string_view MissingDriveText =
    "Can't start testing without non-empty drive name,\r\nwhich defines by \"/Drive\" key.";

// The text of the help box: the message (if any), a blank line, then the help text. A front-end
// with keys of its own passes its longer help text.
std::string ComposeKeysHelp(std::string_view message, std::string_view helpText = KeysHelpText);
