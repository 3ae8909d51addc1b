#pragma once
// The lines of a text file written with CR LF line ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// Each line without its CR LF; text after the last CR LF fails the calling test.
inline std::vector<std::string> CrLfLines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(content.substr(start, end - start));
    EXPECT_EQ(content.size(), start) << "text after the last CR LF";
    return lines;
}

} // namespace testsupport
