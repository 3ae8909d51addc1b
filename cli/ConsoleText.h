#pragma once

#include <string>
#include <string_view>

// The system's texts break lines with "\r\n"; a console line ends with "\n" alone.
std::string ConsoleText(std::string_view text);
