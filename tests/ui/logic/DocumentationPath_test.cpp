// Which README the About box and the window's link open: an installed copy finds the one its
// package installed and never one on the machine that built it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lmlib/LmState.h"
#include "tests/support/LibraryReports.h"
#include "ui/logic/DocumentationPath.h"

namespace {

namespace fs = std::filesystem;

class DocumentationPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureLibraryOpen();
        SavedBase = LmLib::State()->ProgramPathBase;
        Prefix = fs::temp_directory_path() /
                 ("drevanta-doc-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Prefix);
        fs::create_directories(Prefix / "bin");
        Prefix = fs::canonical(Prefix); // as DocumentationPath names it
    }
    void TearDown() override {
        LmLib::State()->ProgramPathBase = SavedBase;
        fs::remove_all(Prefix);
    }

    static fs::path Touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "# Drevanta\n";
        return file;
    }
    // DocumentationPath for a program at path (without extension).
    static std::string DocumentationOf(const fs::path& program) {
        LmLib::State()->ProgramPathBase = program.c_str();
        return DocumentationPath().CStr();
    }

    lString SavedBase;
    fs::path Prefix;
};

TEST_F(DocumentationPathTest, AnInstalledCopyReadsItsPackagesReadme) {
    const fs::path installed = Touch(Prefix / "share" / "doc" / "drevanta" / "README.md");
    EXPECT_EQ(DocumentationOf(Prefix / "bin" / "drevanta"), installed.string());
    // A README beside the program (a portable copy) comes first.
    const fs::path beside = Touch(Prefix / "bin" / "README.md");
    EXPECT_EQ(DocumentationOf(Prefix / "bin" / "drevanta"), beside.string());
}

TEST_F(DocumentationPathTest, AnInstalledCopyWithoutReadmeShowsNoneOfTheBuildMachine) {
    EXPECT_EQ(DocumentationOf(Prefix / "bin" / "drevanta"), "");
}

TEST_F(DocumentationPathTest, AProgramInTheBuildTreeReadsTheSourceReadme) {
    // This test program runs from the build tree.
    EXPECT_EQ(DocumentationOf(SavedBase.CStr()),
              fs::weakly_canonical(fs::path(DREVANTA_TEST_SOURCE_TOP) / "README.md").string());
}

} // namespace
