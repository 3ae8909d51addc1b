/*
 * Checks that FullPath builds an absolute path from the text alone. It puts the working directory
 * before a relative name, drops "." parts and doubled slashes, and lets ".." remove the previous
 * part but never climb above the root. A trailing slash is kept. A failure returns an errno value
 * and clears the output string.
 */
#include "platform/fullpath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

TEST(PlatformFullPath, ResolvesLexically) {
    const std::string cwd = std::filesystem::current_path().string();
    const struct {
        std::string Name;
        std::string Expected;
    } cases[] = {
        {"/a/b/c.txt", "/a/b/c.txt"},
        {"/a/./b//c/../d", "/a/b/d"},
        {"/../..", "/"},
        {"/", "/"},
        {"/a/b/", "/a/b/"},
        {"/a/b/.", "/a/b"},
        {"file.log", cwd + "/file.log"},
        {"./x/../y", cwd + "/y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string out;
        EXPECT_EQ(0, platform::FullPath(c.Name, out));
        EXPECT_EQ(c.Expected, out);
    }
}

TEST(PlatformFullPath, FailuresLeaveNoPath) {
    // The longest accepted result is limit - 1 characters: a name of limit characters fails with
    // ENAMETOOLONG, while one of limit - 1 passes.
    const std::size_t limit = platform::kFullPathBufferSize;
    const struct {
        std::string Name;
        int Error;
    } cases[] = {
        {"", EINVAL},
        {std::string("/a\0b", 4), EINVAL},
        {"/" + std::string(limit - 1, 'x'), ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(c.Error, platform::FullPath(c.Name, out));
        EXPECT_TRUE(out.empty());
    }
    std::string out;
    EXPECT_EQ(0, platform::FullPath("/" + std::string(limit - 2, 'x'), out));
    EXPECT_EQ(limit - 1, out.size());
}

} // namespace
