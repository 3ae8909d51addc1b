/*
 * Exercises platform::File and the directory helpers, each test in a fresh temporary directory. It
 * covers open dispositions, the error codes for missing paths and bad names, and the
 * hidden-until-closed write that replaces its target only at Publish. It also covers offsets past
 * 4 GiB, a write cut short, delete-on-close, and creating, renaming and deleting directories and
 * files. Request builds a read-write OpenRequest, WriteAll asserts that a write completed in full,
 * and EntryCount proves that no stray temporary or target is left behind. The hidden-file tests go
 * Open, writes, Close, then Publish.
 */
#include "platform/files.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>

namespace {

using platform::Disposition;
using platform::File;
using platform::OpenRequest;
using testsupport::TempDir;

OpenRequest Request(Disposition d, bool hidden = false) {
    OpenRequest r;
    r.Read = true;
    r.Write = true;
    r.OpenMode = d;
    r.HiddenUntilClosed = hidden;
    return r;
}

void WriteAll(File& f, const std::string& s, std::uint64_t pos = 0) {
    std::uint32_t done = 0;
    ASSERT_EQ(0, f.WriteAt(pos, s.data(), static_cast<std::uint32_t>(s.size()), done));
    ASSERT_EQ(s.size(), done);
}

std::size_t EntryCount(const TempDir& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                                  std::filesystem::directory_iterator()));
}

struct DispositionCase {
    Disposition OpenMode;
    bool Exists;
    int Error;
    const char* ContentAfterOpen; // nullptr: the file is still missing
};

TEST(PlatformFiles, DispositionsOnExistingAndMissingFiles) {
    const DispositionCase cases[] = {
        {Disposition::OpenAlways, true, 0, "old"},
        {Disposition::OpenAlways, false, 0, ""},
        {Disposition::CreateAlways, true, 0, ""},
        {Disposition::CreateAlways, false, 0, ""},
        {Disposition::CreateNew, true, platform::kErrFileExists, "old"},
        {Disposition::CreateNew, false, 0, ""},
        {Disposition::TruncateExisting, true, 0, ""},
        {Disposition::TruncateExisting, false, platform::kErrPathNotFound, nullptr},
        {Disposition::OpenExisting, true, 0, "old"},
        {Disposition::OpenExisting, false, platform::kErrPathNotFound, nullptr},
    };
    // Each case gets its own directory, so a file one case creates cannot turn another case's
    // missing file into an existing one.
    for (const auto& c : cases) {
        // The trace packs both inputs into one number, the mode's value times ten plus 1 for an
        // existing file, so a failing case can be told apart.
        SCOPED_TRACE(static_cast<int>(c.OpenMode) * 10 + c.Exists);
        TempDir dir;
        if (c.Exists)
            dir.Write("f", "old");
        File f;
        EXPECT_EQ(c.Error, f.Open(dir / "f", Request(c.OpenMode)));
        // The file counts as open exactly when Open returned 0.
        EXPECT_EQ(c.Error == 0, f.IsOpen());
        if (c.ContentAfterOpen == nullptr)
            EXPECT_FALSE(std::filesystem::exists(dir / "f"));
        else
            EXPECT_EQ(c.ContentAfterOpen, dir.Read("f"));
    }
}

TEST(PlatformFiles, MissingDirectoryIsPathNotFound) {
    TempDir dir;
    File f;
    // Both a plain open and a hidden create must report kErrPathNotFound for a missing
    // intermediate directory instead of creating it.
    EXPECT_EQ(platform::kErrPathNotFound,
              f.Open(dir / "no/such/f", Request(Disposition::OpenAlways)));
    EXPECT_EQ(platform::kErrPathNotFound,
              f.Open(dir / "no/f", Request(Disposition::CreateAlways, true)));
}

TEST(PlatformFiles, NameWithNulByteIsRefused) {
    TempDir dir;
    File f;
    // The embedded NUL would cut the name short at the system call, so Open must refuse it with
    // EINVAL; an entry count of zero shows that nothing was created under either name.
    EXPECT_EQ(EINVAL, f.Open(dir / std::string("a\0b", 3), Request(Disposition::CreateAlways)));
    EXPECT_EQ(0u, EntryCount(dir));
}

TEST(PlatformFiles, HiddenUntilClosedReplacesTheTargetOnlyAtPublish) {
    TempDir dir;
    dir.Write("settings.Ini", "previous");
    File f;
    ASSERT_EQ(0, f.Open(dir / "settings.Ini", Request(Disposition::CreateAlways, true)));
    WriteAll(f, "new content");
    // While the hidden file is open, the target keeps its old content, and the new data sits in a
    // temporary whose name is a dot, the target's name and a dot.
    EXPECT_EQ("previous", dir.Read("settings.Ini"));
    bool hiddenTemp = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        hiddenTemp |= e.path().filename().string().rfind(".settings.Ini.", 0) == 0;
    EXPECT_TRUE(hiddenTemp);

    EXPECT_EQ(0, f.Flush());
    EXPECT_EQ(0, f.Close());
    // Close alone publishes nothing. Only Publish puts the temporary in the target's place, after
    // which a single entry remains.
    EXPECT_EQ("previous", dir.Read("settings.Ini"));
    EXPECT_EQ(0, f.Publish());
    EXPECT_EQ("new content", dir.Read("settings.Ini"));
    EXPECT_EQ(1u, EntryCount(dir));
}

TEST(PlatformFiles, AbandonedHiddenFileLeavesThePreviousFileIntact) {
    TempDir dir;
    dir.Write("settings.Ini", "previous");
    {
        // Leaving the block destroys the File without Publish, which must remove the temporary and
        // keep the old target.
        File f;
        ASSERT_EQ(0, f.Open(dir / "settings.Ini", Request(Disposition::CreateAlways, true)));
        WriteAll(f, "torn");
    }
    EXPECT_EQ("previous", dir.Read("settings.Ini"));
    EXPECT_EQ(1u, EntryCount(dir));
}

TEST(PlatformFiles, HiddenNewFileRefusesATargetThatAppeared) {
    TempDir dir;
    File f;
    // With CreateNew, the hidden file checks the target again at Publish: a file that appeared in
    // the meantime makes Publish fail with kErrFileExists and leaves that file untouched.
    ASSERT_EQ(0, f.Open(dir / "n", Request(Disposition::CreateNew, true)));
    dir.Write("n", "someone else");
    WriteAll(f, "mine");
    EXPECT_EQ(0, f.Close());
    EXPECT_EQ(platform::kErrFileExists, f.Publish());
    EXPECT_EQ("someone else", dir.Read("n"));
}

TEST(PlatformFiles, WriteWithoutWriteAccessIsInvalidAccess) {
    TempDir dir;
    dir.Write("r", "abc");
    OpenRequest r;
    r.Read = true;
    File f;
    ASSERT_EQ(0, f.Open(dir / "r", r));
    // done starts non-zero to show that a refused write sets the byte count back to 0.
    std::uint32_t done = 7;
    EXPECT_EQ(platform::kErrInvalidAccess, f.WriteAt(0, "x", 1, done));
    EXPECT_EQ(0u, done);
}

TEST(PlatformFiles, SparseFileBeyondFourGiB) {
    TempDir dir;
    File f;
    ASSERT_EQ(0, f.Open(dir / "big", Request(Disposition::CreateAlways)));
    // 5 GiB plus 3 lies above every 32-bit offset, so a position cut to 32 bits would land the
    // write elsewhere and the size check would fail.
    const std::uint64_t pos = (5ull << 30) + 3;
    WriteAll(f, "tail", pos);
    std::uint64_t size = 0;
    EXPECT_EQ(0, f.Size(size));
    EXPECT_EQ(pos + 4, size);
    char buf[8] = {};
    std::uint32_t done = 0;
    // Reading 8 bytes from 2 before the data stops at the end of the file after 6: two zero bytes
    // from the hole, then "tail".
    EXPECT_EQ(0, f.ReadAt(pos - 2, buf, sizeof buf, done));
    EXPECT_EQ(6u, done);
    EXPECT_EQ(std::string("\0\0tail", 6), std::string(buf, done));
}

// Runs in a child: a file size limit of 1000 bytes makes the system complete a 4096-byte write
// only partly, the way a full medium does.
[[noreturn]] void WriteUnderSizeLimit(const std::string& name) {
    // With SIGXFSZ ignored, a write past the limit returns a short count instead of killing the
    // child.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
    File f;
    if (f.Open(name, Request(Disposition::CreateAlways)) != 0)
        std::exit(10);
    const std::string block(4096, 'x');
    std::uint32_t done = 0;
    const int err = f.WriteAt(0, block.data(), 4096, done);
    // The child exits 0 only for a reported success of exactly 1000 bytes; 10 and 11 tell a failed
    // open from a wrong write result.
    std::exit(err == 0 && done == 1000 ? 0 : 11);
}

TEST(PlatformFiles, WriteCutShortByTheSizeLimitReportsFewerBytes) {
    TempDir dir;
    // EXPECT_EXIT runs the function in a child, so the size limit and the signal setting never
    // reach the test process.
    EXPECT_EXIT(WriteUnderSizeLimit(dir / "limited"), testing::ExitedWithCode(0), "");
}

TEST(PlatformFiles, DeleteOnCloseRemovesTheFile) {
    TempDir dir;
    OpenRequest r = Request(Disposition::CreateAlways);
    r.DeleteOnClose = true;
    File f;
    ASSERT_EQ(0, f.Open(dir / "scratch", r));
    WriteAll(f, "x");
    EXPECT_TRUE(std::filesystem::exists(dir / "scratch"));
    // The file is still present after the write and disappears only at Close.
    EXPECT_EQ(0, f.Close());
    EXPECT_FALSE(std::filesystem::exists(dir / "scratch"));
}

TEST(PlatformFiles, DirectoriesRenameAndDelete) {
    TempDir dir;
    EXPECT_EQ(0, platform::CreateDirectory(dir / "d"));
    // Creating the same directory again reports kErrAlreadyExists, and a missing parent reports
    // kErrPathNotFound.
    EXPECT_EQ(platform::kErrAlreadyExists, platform::CreateDirectory(dir / "d"));
    EXPECT_EQ(platform::kErrPathNotFound, platform::CreateDirectory(dir / "x/y"));
    dir.Write("a", "1");
    // RenameFile also moves a file into another directory.
    EXPECT_EQ(0, platform::RenameFile(dir / "a", dir / "d/b"));
    EXPECT_EQ("1", dir.Read("d/b"));
    EXPECT_EQ(0, platform::DeleteFile(dir / "d/b"));
    EXPECT_EQ(platform::kErrPathNotFound, platform::DeleteFile(dir / "d/b"));
}

} // namespace
