#include "lmlib/FileChecks.h"

#include "tests/lmlib/LibraryFixture.h"
#include "tests/support/TempDir.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class FileChecks : public LibraryTest {
protected:
    testsupport::TempDir dir;
};

TEST_F(FileChecks, FileExistsFindsVisibleFilesOnly) {
    dir.Write("settings.Ini", "");
    dir.Write(".hidden", "");
    fs::create_directory(dir / "folder");
    EXPECT_TRUE(FileExists((dir / "settings.Ini").c_str()));
    EXPECT_TRUE(FileExists((dir / "*.Ini").c_str()));
    EXPECT_FALSE(FileExists((dir / "other.Ini").c_str()));
    EXPECT_FALSE(FileExists((dir / ".hidden").c_str()));
    EXPECT_FALSE(FileExists((dir / "folder").c_str()));
}

TEST_F(FileChecks, FileExistsInAMissingDirectoryIsFatal) {
    const std::string name = dir / "missing/settings.Ini";
    EXPECT_EXIT(FileExists(name.c_str()), testing::ExitedWithCode(2), "FindFirst");
}

TEST_F(FileChecks, CheckFileNameOfTheText) {
    const struct {
        std::string name;
        std::string reason;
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
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.reason.c_str(), CheckFileName(c.name.c_str()).CStr());
    }
}

TEST_F(FileChecks, CheckFileNameOfTheFile) {
    dir.Write("ok.log", "");
    dir.Write("locked.log", "");
    fs::permissions(dir / "locked.log", fs::perms::owner_write, fs::perm_options::remove);
    dir.Write(".hidden.log", "");
    fs::create_directory(dir / "folder.log");
    fs::create_symlink(dir / "nowhere", dir / "link.log");
    const std::string allowed = "We ir'd @!#$&()+,-;=[]_{}~` 9.log";
    dir.Write(allowed, "");

    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {"ok.log", ""},
        {allowed, ""},
        {"new.log", "No such file"},
        {"locked.log", "File is marked as Read-only"},
        {"folder.log", "Same directory name found"},
        {"link.log", "File is marked as System"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.reason.c_str(), CheckFileName((dir / c.name).c_str()).CStr());
    }
    const std::string hidden = dir / ".hidden.log";
    EXPECT_STREQ("File is marked as Hidden", CheckFileName(hidden.c_str()).CStr());
}

TEST_F(FileChecks, CheckFileNameReportsASearchFailureAsItsReason) {
    const std::string name = dir / "missing/new.log";
    const std::string reason = CheckFileName(name.c_str()).CStr();
    EXPECT_EQ(0u, reason.rfind("Could not FindFirst while searching the file ", 0));
}

} // namespace
