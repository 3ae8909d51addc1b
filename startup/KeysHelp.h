#pragma once

#include <string>
#include <string_view>

// The list of keys shown by /Help and after every key error; it names the test modes of the
// test-type table.
const std::string& KeysHelpText();

// The test modes' words in the table's order, each between quote, separated by ", " and the
// last one by lastSeparator: ("", " or ") gives Read, Write, Full or Quick.
std::string TestModeWords(std::string_view quote, std::string_view lastSeparator);

// Shown when /TestMode: came without a drive; the program then opens without starting a test.
inline constexpr std::string_view MissingDriveText =
    "Can't start testing without non-empty drive name,\r\nwhich defines by \"/Drive\" key.";

// The text of the help box: the message (if any), a blank line, then the help text. A front-end
// with keys of its own passes its longer help text.
std::string ComposeKeysHelp(std::string_view message, std::string_view helpText = KeysHelpText());
