/*
 * Tests the name helpers of the runtime library. They split a name into folder, file name,
 * extension and name without extension, add a default extension or a trailing slash, and resolve a
 * name with FExpand. FExpand resolves against the current directory and tidies doubled slashes,
 * "." and "..". On failure it returns a marker text and either fills the given error object or,
 * without one, ends the program with exit code 2.
 */
#include "lmlib/FileNames.h"

#include "lmlib/LmReport.h"
#include "tests/lmlib/LibraryFixture.h"
#include "tests/support/TempDir.h"

#include <filesystem>

namespace {

using FileNames = LibraryTest;

TEST_F(FileNames, PartsOfAName) {
    const struct {
        const char* Name;
        const char* Dir;
        const char* File;
        const char* Ext;
        const char* NoExt;
    } cases[] = {
        {"/a/b.txt", "/a/", "b.txt", "txt", "/a/b"},
        {"b.txt", "./", "b.txt", "txt", "b"},
        {"/b.txt", "/", "b.txt", "txt", "/b"},
        {"/dir.x/file", "/dir.x/", "file", "", "/dir.x/file"}, // a dot in a folder is no extension
        {"archive.tar.gz", "./", "archive.tar.gz", "gz", "archive.tar"},
        {"file.", "./", "file.", "", "file"},
        {"/a/", "/a/", "", "", "/a/"},
        {"C:b.txt", "./", "C:b.txt", "txt", "C:b"}, // a colon separates nothing here
        {"a\\b.txt", "./", "a\\b.txt", "txt", "a\\b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(FileDir(c.Name) == c.Dir);
        EXPECT_TRUE(FileNameOf(c.Name) == c.File);
        EXPECT_TRUE(FileExtOf(c.Name) == c.Ext);
        EXPECT_TRUE(FileNoExt(c.Name) == c.NoExt);
    }
}

TEST_F(FileNames, DefaultExtAndAddBackslash) {
    // A name ending in a dot already has an empty extension and is kept. A dot in a folder does
    // not count, so "/x.d/run" gets ".Log".
    EXPECT_TRUE(DefaultExt("file.", "log") == "file.");
    EXPECT_TRUE(DefaultExt("/x.d/run", "Log") == "/x.d/run.Log");
    EXPECT_TRUE(DefaultExt("run.txt", "Log") == "run.txt");
    // A slash is added only when missing, and never to an empty text.
    EXPECT_TRUE(AddBackslash("") == "");
    EXPECT_TRUE(AddBackslash("/a") == "/a/");
    EXPECT_TRUE(AddBackslash("/a/") == "/a/");
}

TEST_F(FileNames, FExpandResolvesAgainstTheCurrentDirectory) {
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(cwd + "/sub/file.log", std::string(FExpand("./sub/../sub/file.log").CStr()));
    // A stale message and AuxValue left in the error object are both cleared on success.
    lString error = "stale";
    error.AuxValue = 7;
    EXPECT_TRUE(FExpand("/a//b/./c", &error) == "/a/b/c");
    EXPECT_EQ(0u, error.Length());
    EXPECT_EQ(0u, error.AuxValue);
}

TEST_F(FileNames, FExpandFailuresWithAnErrorObject) {
    lString error;
    // An empty name gives the marker text and a message starting with the fixed sentence and
    // ending in 'h', with AuxValue left at zero.
    EXPECT_TRUE(FExpand("", &error) == "???FExpand_ERROR???");
    EXPECT_EQ(0, std::string(error.CStr()).rfind("Attempt to resolve empty file name at ", 0));
    EXPECT_EQ('h', error[error.Length() - 1]);
    EXPECT_EQ(0u, error.AuxValue);

    // A 2001-character name fails to resolve: AuxValue holds the nonzero system code, and the
    // message ends with that code's text from LmSysErrText.
    const lString tooLong = "/" + lString(std::string(2000, 'x').c_str());
    EXPECT_TRUE(FExpand(tooLong, &error) == "???FExpand_ERROR???");
    EXPECT_TRUE(error == ("Could not resolve file name \"" + tooLong + "\" -- " +
                          LmSysErrText(static_cast<std::int32_t>(error.AuxValue)))
                             .CStr());
    EXPECT_NE(0u, error.AuxValue);
}

TEST_F(FileNames, FExpandFailureWithoutAnErrorObjectIsFatal) {
    EXPECT_EXIT(FExpand(""), testing::ExitedWithCode(2), "Attempt to resolve empty file name at ");
}

} // namespace
