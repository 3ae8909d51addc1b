/*
 * Tests the library's file checks, each in a fresh temporary folder. FileExists is true only for
 * visible files that are not folders, matched by exact name or wildcard. When the folder itself
 * cannot be opened, it ends the program with exit code 2 and a message. CheckFileName returns an
 * empty text for an acceptable name, or else a sentence giving the reason: first for faults in the
 * text alone, then for what the file on disk is. A folder that cannot be opened comes back as its
 * reason instead of ending the program.
 */
#include "lmlib/FileChecks.h"

#include "tests/lmlib/LibraryFixture.h"
#include "tests/support/TempDir.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class FileChecks : public LibraryTest {
protected:
    testsupport::TempDir Dir;
};

TEST_F(FileChecks, FileExistsFindsVisibleFilesOnly) {
    Dir.Write("settings.Ini", "");
    Dir.Write(".hidden", "");
    fs::create_directory(Dir / "folder");
    EXPECT_TRUE(FileExists((Dir / "settings.Ini").c_str()));
    // The wildcard "*.Ini" matches settings.Ini.
    EXPECT_TRUE(FileExists((Dir / "*.Ini").c_str()));
    EXPECT_FALSE(FileExists((Dir / "other.Ini").c_str()));
    EXPECT_FALSE(FileExists((Dir / ".hidden").c_str()));
    EXPECT_FALSE(FileExists((Dir / "folder").c_str()));
}

TEST_F(FileChecks, FileExistsInAMissingDirectoryIsFatal) {
    const std::string name = Dir / "missing/settings.Ini";
    // Runs as a death test: the program must exit with code 2 and print the folder message.
    EXPECT_EXIT(FileExists(name.c_str()), testing::ExitedWithCode(2), "Could not open the folder");
}

TEST_F(FileChecks, CheckFileNameOfTheText) {
    // Each case has exactly one fault; the expected reason is the library's exact wording. Tabs,
    // DEL and bytes above 0x7F, such as the first byte of a UTF-8 letter, are refused like '*',
    // '"' and '%'.
    const struct {
        std::string Name;
        std::string Reason;
    } cases[] = {
        {"", "Empty file name"},
        {"/logs/", "File name string must NOT ends with '/' char"},
        {"/logs/a*.log", "Bad char '*' in the file path or name"},
        {"/logs/a\"b", "Bad char '\"' in the file path or name"},
        {"/logs/100%", "Bad char '%' in the file path or name"},
        {"/logs/a\tb", "Bad char '\t' in the file path or name"},
        {"/logs/\xC3\xA9", "Bad char '\xC3' in the file path or name"},
        {"/logs/a\x7F", "Bad char '\x7F' in the file path or name"},
        {"/logs/run.", "Empty extension (dot without extension)"},
        {".log", "Empty file name with non-empty extension"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_STREQ(c.Reason.c_str(), CheckFileName(c.Name.c_str()).CStr());
    }
}

TEST_F(FileChecks, CheckFileNameOfTheFile) {
    Dir.Write("ok.log", "");
    Dir.Write("locked.log", "");
    // Removing the owner's write permission is what makes the file count as read-only.
    fs::permissions(Dir / "locked.log", fs::perms::owner_write, fs::perm_options::remove);
    Dir.Write(".hidden.log", "");
    fs::create_directory(Dir / "folder.log");
    // A link pointing nowhere is reported as a System file.
    fs::create_symlink(Dir / "nowhere", Dir / "link.log");
    // Spaces, an apostrophe and all of these punctuation signs are accepted in a name that exists.
    const std::string allowed = "We ir'd @!#$&()+,-;=[]_{}~` 9.log";
    Dir.Write(allowed, "");

    const struct {
        std::string Name;
        std::string Reason;
    } cases[] = {
        {"ok.log", ""},
        {allowed, ""},
        {"new.log", "No such file"},
        {"locked.log", "File is marked as Read-only"},
        {"folder.log", "Same directory name found"},
        {"link.log", "File is marked as System"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_STREQ(c.Reason.c_str(), CheckFileName((Dir / c.Name).c_str()).CStr());
    }
    const std::string hidden = Dir / ".hidden.log";
    EXPECT_STREQ("File is marked as Hidden", CheckFileName(hidden.c_str()).CStr());
}

TEST_F(FileChecks, CheckFileNameReportsASearchFailureAsItsReason) {
    const std::string name = Dir / "missing/new.log";
    const std::string reason = CheckFileName(name.c_str()).CStr();
    // Unlike FileExists, a folder that cannot be opened is only reported, as a reason beginning
    // with the folder message.
    EXPECT_EQ(0u, reason.rfind("Could not open the folder \"", 0));
}

} // namespace
