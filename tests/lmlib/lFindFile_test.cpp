/*
 * Tests lFindFile, which lists the entries of one directory that match a mask. SetUp makes a
 * 5-byte x.log, an empty y.txt, a hidden .z.log and a directory a.log. Found calls Search until it
 * returns false, checks that each FullName is Dir plus Name and that no error was left, and
 * returns the names found. The flags add hidden entries and directories. The last constructor
 * argument chooses between recording errors and stopping with exit code 2.
 */
#include "lmlib/lFindFile.h"

#include "lmlib/LmReport.h"
#include "platform/files.h"
#include "tests/lmlib/LibraryFixture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <set>

namespace {

class LFindFile : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Dir.Write("x.log", "12345");
        Dir.Write("y.txt", "");
        Dir.Write(".z.log", "");
        std::filesystem::create_directory(Dir / "a.log");
    }

    std::set<std::string> Found(const char* mask, std::uint32_t flags) {
        lFindFile find((Dir / mask).c_str(), flags, 0);
        std::set<std::string> names;
        while (find.Search()) {
            names.insert(find.Name.CStr());
            EXPECT_EQ(Dir / find.Name.CStr(), std::string(find.FullName.CStr()));
        }
        EXPECT_EQ(0u, find.LastError);
        return names;
    }

    testsupport::TempDir Dir;
};

TEST_F(LFindFile, FlagsChooseHiddenEntriesAndDirectories) {
    using Names = std::set<std::string>;
    EXPECT_EQ(Names({"x.log"}), Found("*.log", 0));
    EXPECT_EQ(Names({"x.log", ".z.log"}), Found("*.log", lFindFile::FfHidden));
    EXPECT_EQ(Names({"x.log", "a.log"}), Found("*.log", lFindFile::FfDirs));
    EXPECT_EQ(Names({"x.log", "y.txt", "a.log", ".z.log"}),
              Found("*", lFindFile::FfDirs | lFindFile::FfHidden)); // never "." or ".."
    EXPECT_EQ(Names(), Found("*.none", 0));
}

TEST_F(LFindFile, ResultFields) {
    // The mask X.LOG finds x.log, so matching ignores case. Mask keeps the text as given, and Dir
    // ends with '/'.
    lFindFile find((Dir / "X.LOG").c_str(), 0, 0);
    ASSERT_TRUE(find.Search());
    EXPECT_STREQ("x.log", find.Name.CStr());
    EXPECT_STREQ("X.LOG", find.Mask.CStr());
    EXPECT_EQ(5u, find.Size);
    EXPECT_EQ(0u, find.Attributes);
    EXPECT_EQ(0u, find.SubDir.Length());
    EXPECT_EQ(Dir.Path().string() + "/", std::string(find.Dir.CStr()));
    EXPECT_FALSE(find.Search());
    EXPECT_FALSE(find.Search()); // finished: stays finished
}

TEST_F(LFindFile, EmptyDirectoryEndsAtOnceWithoutError) {
    std::filesystem::create_directory(Dir / "empty");
    // An empty directory ends the search at the first call, recording no error even in error mode
    // 1.
    lFindFile find((Dir / "empty/*").c_str(), lFindFile::FfHidden | lFindFile::FfDirs, 1);
    EXPECT_FALSE(find.Search());
    EXPECT_EQ(0u, find.LastError);
    EXPECT_EQ(0u, find.ErrorText.Length());
}

TEST_F(LFindFile, MissingDirectoryIsRecordedWithErrorMode) {
    const std::string missing = Dir / "Missing";
    // In error mode 1, the missing folder is recorded with its path and a trailing '/'.
    lFindFile find((missing + "/*.log").c_str(), 0, 1);
    EXPECT_FALSE(find.Search());
    EXPECT_EQ(static_cast<std::uint32_t>(platform::kErrPathNotFound), find.LastError);
    const lString expected = "Could not open the folder \"" + lString(missing.c_str()) + "/\" -- " +
                             LmSysErrText(platform::kErrPathNotFound);
    EXPECT_STREQ(expected.CStr(), find.ErrorText.CStr());
    // The failed step is tried again by the next call.
    std::filesystem::create_directory(missing);
    EXPECT_FALSE(find.Search());
    EXPECT_EQ(static_cast<std::uint32_t>(platform::kErrPathNotFound), find.LastError);
}

TEST_F(LFindFile, MissingDirectoryIsFatalWithoutErrorMode) {
    const std::string path = Dir / "Missing/*.log";
    EXPECT_EXIT(
        {
            lFindFile find(path.c_str(), 0, 0);
            find.Search();
        },
        testing::ExitedWithCode(2), "Could not open the folder \"");
}

TEST_F(LFindFile, UnresolvablePathLeavesTheSearchFinished) {
    // A 1501-character path cannot be resolved. In error mode the constructor records this and
    // Search returns false; without error mode, construction exits with code 2.
    const lString tooLong = "/" + lString(std::string(1500, 'x').c_str());
    lFindFile find(tooLong, 0, 1);
    EXPECT_NE(0u, find.LastError);
    EXPECT_EQ(0, std::string(find.ErrorText.CStr()).rfind("Could not resolve file name \"", 0));
    EXPECT_FALSE(find.Search());
    EXPECT_EXIT(lFindFile(tooLong, 0, 0), testing::ExitedWithCode(2),
                "Could not resolve file name");
}

} // namespace
