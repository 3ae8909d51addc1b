/*
 * Checks the directory listing against a temporary directory whose entries the test makes itself.
 * ListAll drains an opened listing into a map keyed by name, and the tests compare each entry's
 * attribute bits and size with what was written. Open must return 0 before Next yields entries.
 * Next returns 0 for each entry, then kErrNoMoreFiles, and keeps returning it. A missing directory
 * fails Open with kErrPathNotFound and leaves the listing closed, and after Close, Next no longer
 * returns 0.
 */
#include "platform/dirlist.h"

#include "platform/files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using platform::DirEntry;
using platform::DirListing;
namespace fs = std::filesystem;

// Keying by name drops order and would hide a name seen twice, so the caller compares the entry
// count separately. The extra Next after the end must report kErrNoMoreFiles again rather than
// start over.
std::map<std::string, DirEntry> ListAll(const std::string& dir) {
    DirListing listing;
    EXPECT_EQ(0, listing.Open(dir));
    std::map<std::string, DirEntry> entries;
    DirEntry e;
    int rc;
    while ((rc = listing.Next(e)) == 0)
        entries[e.Name] = e;
    EXPECT_EQ(platform::kErrNoMoreFiles, rc);
    EXPECT_EQ(platform::kErrNoMoreFiles, listing.Next(e));
    return entries;
}

TEST(PlatformDirListing, AttributesAndSizes) {
    testsupport::TempDir dir;
    dir.Write("plain.log", "12345");
    dir.Write(".hidden.log", "x");
    dir.Write("locked.log", "");
    // Removing every write bit is what the listing must report as kAttrReadOnly.
    fs::permissions(dir / "locked.log",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directory(dir / "sub.log");
    // The link points at a name that is never created, so it dangles; it is expected to be listed
    // with kAttrSystem and size 0.
    fs::create_symlink(dir / "nowhere", dir / "dangling");

    const auto entries = ListAll(dir.Path().string());
    struct Expect {
        const char* Name;
        std::uint32_t Attributes;
        std::uint64_t Size;
    };
    // Every name starting with a dot, "." and ".." included, carries kAttrHidden. Sizes count the
    // bytes written, so "12345" gives 5.
    const Expect expected[] = {
        {".", platform::kAttrHidden | platform::kAttrDirectory, 0},
        {"..", platform::kAttrHidden | platform::kAttrDirectory, 0},
        {"plain.log", 0, 5},
        {".hidden.log", platform::kAttrHidden, 1},
        {"locked.log", platform::kAttrReadOnly, 0},
        {"sub.log", platform::kAttrDirectory, 0},
        {"dangling", platform::kAttrSystem, 0},
    };
    EXPECT_EQ(std::size(expected), entries.size());
    for (const auto& x : expected) {
        SCOPED_TRACE(x.Name);
        const auto it = entries.find(x.Name);
        ASSERT_NE(entries.end(), it);
        EXPECT_EQ(x.Attributes, it->second.Attributes);
        EXPECT_EQ(x.Size, it->second.Size);
    }
}

TEST(PlatformDirListing, MissingDirectoryIsPathNotFound) {
    testsupport::TempDir dir;
    DirListing listing;
    EXPECT_EQ(platform::kErrPathNotFound, listing.Open(dir / "missing"));
    EXPECT_FALSE(listing.IsOpen());
}

TEST(PlatformDirListing, CloseEndsTheListing) {
    testsupport::TempDir dir;
    DirListing listing;
    ASSERT_EQ(0, listing.Open(dir.Path().string()));
    EXPECT_EQ(0, listing.Close());
    EXPECT_FALSE(listing.IsOpen());
    DirEntry e;
    EXPECT_NE(0, listing.Next(e));
}

} // namespace
