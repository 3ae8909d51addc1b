// The settings file: what a run writes, what a start reads back, and bad files.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "lmlib/LmState.h"
#include "tests/support/LibraryReports.h"
#include "ui/logic/ProgramFilesBase.h"
#include "ui/logic/ProgramSettings.h"

namespace {

namespace fs = std::filesystem;

// One 1600 by 1200 screen, the only area Load is given to fit a placement into.
const ScreenArea Screen{0, 0, 1600, 1200};

// Each test gets its own directory, named by process id and test name, with one settings file in
// it.
class ProgramSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drains reports left by earlier tests, so each test counts only its own.
        TakeReports();
        Dir = fs::temp_directory_path() /
              ("drevanta-settings-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that had the same process id and test name.
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        File = (Dir / "Drevanta.Ini").string();
    }
    void TearDown() override { fs::remove_all(Dir); }

    // Reads in binary so the CR of each CR LF survives to be stripped here. A bare LF line is
    // returned as it is.
    std::vector<std::string> Lines() const {
        std::ifstream in(File, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') // lines end with CR LF
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // Binary mode writes the content byte for byte, embedded NULs and bare LFs included.
    void Write(const std::string& content) const {
        std::ofstream(File, std::ios::binary) << content;
    }
    // Builds a new ProgramSettings for each call, so every load behaves like a fresh start of the
    // program. The tests below get an empty optional for a missing file, a bad file and
    // multi-instance mode.
    std::optional<LoadedSettings> LoadFile(bool multiInstance = false) {
        Settings = std::make_unique<ProgramSettings>(lString(File.c_str()), multiInstance);
        return Settings->Load({&Screen, 1});
    }

    fs::path Dir;
    std::string File;
    std::unique_ptr<ProgramSettings> Settings;
};

// The stamp comment: a one- or two-digit day, a capitalised three-letter month and a two-digit
// year, then a time as hh:mm:ss.
const std::regex StampLine("; Configuration was stored by Drevanta \\d{1,2}-[A-Z][a-z]{2}-\\d{2} "
                           "at \\d{2}:\\d{2}:\\d{2}");

// Loading creates no file. The first store writes 11 lines between ';' frame lines. The window
// lines are commented out with the defaults 100, 100, 800 and 600, because the window was never
// moved or resized. As this and later tests show, StoreAtClose's argument ends up as the LogEnable
// value.
TEST_F(ProgramSettingsTest, FirstRunWithoutMoveWritesTheWindowLinesCommentedOut) {
    EXPECT_FALSE(LoadFile());
    EXPECT_FALSE(fs::exists(File)); // created at the first move, resize or close
    Settings->StoreAtClose(false);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], ";");
    EXPECT_TRUE(std::regex_match(lines[1], StampLine)) << lines[1];
    EXPECT_EQ(lines[2], ";");
    EXPECT_EQ(lines[3], "; WinPosX              = ; 100      ; Window left upper X coordinate");
    EXPECT_EQ(lines[4], "; WinPosY              = ; 100      ; Window left upper Y coordinate");
    EXPECT_EQ(lines[5], "; WinWidth             = ; 800      ; Window width");
    EXPECT_EQ(lines[6], "; WinHeight            = ; 600      ; Window height");
    EXPECT_EQ(lines[7], "LogFn                =              ; Log file name");
    EXPECT_EQ(lines[8], "LogEnable            = 0            ; Enable file logging");
    EXPECT_EQ(lines[9], "; ReportBesideLog      = ; 0        ; Save a report beside each log file");
    EXPECT_EQ(lines[10], ";");
    // An ordinary first run produces no report.
    EXPECT_TRUE(TakeReports().empty());
}

// Opening the window where the file puts it is no change; a move or resize is.
TEST_F(ProgramSettingsTest, OnlyAPlacementTheFileDoesNotHoldRewritesIt) {
    // The content has no stamp, so the file's first line being ';' shows that a store rewrote it.
    const std::string content =
        "WinPosX = 0\r\nWinPosY = 0\r\nWinWidth = 800\r\nWinHeight = 600\r\n";
    const struct {
        const char* What;
        ScreenArea Rect;
        bool Rewritten;
    } cases[] = {
        {"as stored", {0, 0, 800, 600}, false},
        {"moved", {1, 0, 800, 600}, true},
        {"resized", {0, 0, 800, 601}, true},
    };
    for (const auto& c : cases) {
        Write(content);
        ASSERT_TRUE(LoadFile()) << c.What;
        // The second field is true for a window in its normal state; a later test shows that false
        // placements are not kept.
        Settings->SaveWindowPos({c.Rect, true});
        Settings->SaveWindowSize({c.Rect, true});
        const std::vector<std::string> lines = Lines();
        ASSERT_FALSE(lines.empty()) << c.What;
        EXPECT_EQ(lines[0] == ";", c.Rewritten) << c.What << ": " << lines[0];
    }
}

// A file name longer than the value column pushes its comment out by a single space.
TEST_F(ProgramSettingsTest, MovedResizedWindowAndUsedLogFileAreStoredAndReadBack) {
    LoadFile();
    Settings->SaveWindowPos({{120, 80, 800, 600}, true});
    Settings->SaveWindowSize({{120, 80, 800, 600}, true});
    Settings->SetLogFn("/media/logs/Test.Log");
    Settings->StoreAtClose(true);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[3], "WinPosX              = 120          ; Window left upper X coordinate");
    EXPECT_EQ(lines[4], "WinPosY              = 80           ; Window left upper Y coordinate");
    EXPECT_EQ(lines[5], "WinWidth             = 800          ; Window width");
    EXPECT_EQ(lines[6], "WinHeight            = 600          ; Window height");
    EXPECT_EQ(lines[7], "LogFn                = /media/logs/Test.Log ; Log file name");
    EXPECT_EQ(lines[8], "LogEnable            = 1            ; Enable file logging");

    const std::optional<LoadedSettings> loaded = LoadFile();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Placement, (ScreenArea{120, 80, 800, 600}));
    EXPECT_TRUE(loaded->LogEnable);
    EXPECT_STREQ(loaded->LogFn.CStr(), "/media/logs/Test.Log");
    EXPECT_STREQ(Settings->LogFn().CStr(), "/media/logs/Test.Log");
}

// A width of 300 and a height of 0 both give way to the template size, 727 by 506, at the default
// position 100, 100.
TEST_F(ProgramSettingsTest, SmallSizesOpenAtTheTemplateSize) {
    Write("WinWidth = 300\nWinHeight = 0\n");
    const std::optional<LoadedSettings> loaded = LoadFile();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Placement, (ScreenArea{100, 100, 727, 506}));
    EXPECT_FALSE(loaded->LogEnable);
}

TEST_F(ProgramSettingsTest, OutOfRangeValueWarnsAndKeepsTheDefaults) {
    Write("; settings\nLogFn = /tmp/earlier.log\nWinPosX = 5\n\nLogEnable = 2\n");
    EXPECT_FALSE(LoadFile());
    const std::vector<std::string> reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string expected = "Drevanta -- *Warning* - Error in config file \"" + File +
                                 "\" in line 5. -- Too high numeric value \"2\" -- max. 1. enabled";
    EXPECT_NE(reports[0].find(expected), std::string::npos) << reports[0];
    // The lines before the bad one are not applied either.
    EXPECT_STREQ(Settings->LogFn().CStr(), "");
    Settings->StoreAtClose(false);
    EXPECT_EQ(Lines()[3], "; WinPosX              = ; 100      ; Window left upper X coordinate");
    EXPECT_EQ(Lines()[7], "LogFn                =              ; Log file name");
}

// Each content must fail to load with exactly one report. A store then replaces it, and the reload
// gives the defaults without a report. The inputs are raw bytes with a NUL (hence the explicit
// length 7), an empty key, a key without '=', a key repeated in other case, an unknown key, a word
// for a number, the lowest 32-bit value, a 261-character name, 64 KiB without a newline, and a bad
// value after 5000 empty lines.
TEST_F(ProgramSettingsTest, GarbageNeverCrashesAndIsReplacedAtTheNextStore) {
    const std::string garbage[] = {
        std::string("\x00\x01\xff\xfe=\x80\n", 7),
        "=5\n",
        "WinPosX\nWinPosX = 1\n",
        "WinPosX = 1\nwinposx = 2\n",
        "Unknown = 1\n",
        "WinWidth = twelve\n",
        "WinPosX = -2147483648\n",
        "LogFn = " + std::string(261, 'x') + "\n",
        std::string(1 << 16, 'A'),
        std::string(5000, '\n') + "LogEnable = 7",
    };
    for (const std::string& content : garbage) {
        Write(content);
        // Only the first 40 characters go into a failure message, to keep it short.
        EXPECT_FALSE(LoadFile()) << content.substr(0, 40);
        EXPECT_EQ(TakeReports().size(), 1u) << content.substr(0, 40);
        Settings->StoreAtClose(false);
        const std::optional<LoadedSettings> reloaded = LoadFile();
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(reloaded->Placement, (ScreenArea{100, 100, 800, 600}));
        EXPECT_FALSE(reloaded->LogEnable);
        EXPECT_TRUE(TakeReports().empty());
    }
}

// Widths and heights of -5 and -1 end in a placement filling the whole screen, with the given
// position dropped to 0, 0.
TEST_F(ProgramSettingsTest, NegativeSizesAreHugeAndFittedToTheScreen) {
    Write("WinWidth = -5\nWinHeight = -1\nWinPosX = 10\nWinPosY = 20\n");
    const std::optional<LoadedSettings> loaded = LoadFile();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Placement, (ScreenArea{0, 0, 1600, 1200}));
}

// In multi-instance mode a valid file still loads as nothing. Saves and a store leave its one line
// untouched, and with no file present a store creates none.
TEST_F(ProgramSettingsTest, MultiInstanceNeitherReadsNorWrites) {
    Write("LogEnable = 1\n");
    EXPECT_FALSE(LoadFile(true));
    Settings->SaveWindowPos({{1, 2, 800, 600}, true});
    Settings->SaveWindowSize({{1, 2, 800, 600}, true});
    Settings->StoreAtClose(true);
    EXPECT_EQ(Lines(), std::vector<std::string>{"LogEnable = 1"});

    fs::remove(File);
    LoadFile(true);
    Settings->StoreAtClose(true);
    EXPECT_FALSE(fs::exists(File));
}

// Placements flagged as not normal, here a full-screen one and one at -32000, are ignored, so the
// last normal placement is what gets stored.
TEST_F(ProgramSettingsTest, MinimisedOrMaximisedWindowKeepsItsNormalPlacement) {
    LoadFile();
    Settings->SaveWindowPos({{120, 80, 800, 600}, true});
    Settings->SaveWindowSize({{120, 80, 800, 600}, true});
    Settings->SaveWindowPos({{0, 0, 1600, 1200}, false});
    Settings->SaveWindowSize({{0, 0, 1600, 1200}, false});
    Settings->SaveWindowPos({{-32000, -32000, 160, 28}, false});
    Settings->StoreAtClose(false);
    const std::optional<LoadedSettings> loaded = LoadFile();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Placement, (ScreenArea{120, 80, 800, 600}));
}

// A store with the log box ticked keeps the name loaded from the file and writes LogEnable as 1.
TEST_F(ProgramSettingsTest, TickedLogBoxWithoutTestStoresTheUnchangedName) {
    Write("LogFn = /var/tmp/old.log\n");
    ASSERT_TRUE(LoadFile());
    Settings->StoreAtClose(true);
    EXPECT_EQ(Lines()[7], "LogFn                = /var/tmp/old.log ; Log file name");
    EXPECT_EQ(Lines()[8], "LogEnable            = 1            ; Enable file logging");
}

// A reader never sees a partly written settings file, and a writer killed at any moment leaves
// a complete one.
TEST_F(ProgramSettingsTest, InterruptedSavingNeverLeavesATornFile) {
    // The first store makes sure an 11-line file exists before any read.
    LoadFile();
    Settings->StoreAtClose(false);
    for (int round = 0; round < 5; ++round) {
        // The child saves positions in an endless loop until the parent kills it.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // As the reads of an uncommented WinPosX line show, SaveWindowPos alone rewrites the
            // file here.
            for (int32_t x = 0;; ++x)
                Settings->SaveWindowPos({{x, x, 800, 600}, true});
        }
        // Read while the child rewrites the file: from its first save on, then 300 times more.
        int savedReads = 0;
        // The read cap of 100000 bounds the wait if the child never saves. In that case savedReads
        // stays below 300 and the check after the loop fails.
        for (int read = 0; read < 100000 && savedReads < 300; ++read) {
            const std::vector<std::string> lines = Lines();
            ASSERT_EQ(lines.size(), 11u) << "read " << read;
            ASSERT_EQ(lines[10], ";");
            // rfind at position 0 is a prefix test: the stored line is uncommented only after a
            // save by the child.
            if (lines[3].rfind("WinPosX ", 0) == 0)
                ++savedReads;
        }
        EXPECT_EQ(savedReads, 300);
        // Killing with SIGKILL stops the child at any point of a save. waitpid reaps it before the
        // file is checked.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size(), 11u);
        EXPECT_EQ(lines[10], ";");
        EXPECT_TRUE(LoadFile());
        EXPECT_TRUE(TakeReports().empty());
    }
}

// The cases cover four outcomes. A writable folder outside the listed installed folders keeps the
// files beside the program. A folder that cannot be written sends them under the config directory.
// A listed folder sends them there even when writable. An empty config directory keeps them beside
// the program. Only the exact listed folders count, so /usr/bin/tools stays portable.
TEST(ProgramFilesBase, BesideTheProgramWhenItsFolderIsWritable) {
    const struct {
        const char* Base;
        bool Writable;
        const char* ConfigDir;
        const char* Expected;
    } cases[] = {
        {"/opt/drevanta/drevanta", true, "/home/u/.config", "/opt/drevanta/drevanta"},
        {"/usr/bin/drevanta", false, "/home/u/.config", "/home/u/.config/drevanta/drevanta"},
        // Root may write to the installed folder; it still belongs to the package.
        {"/usr/bin/drevanta", true, "/root/.config", "/root/.config/drevanta/drevanta"},
        {"/opt/bin/drevanta", true, "/root/.config", "/root/.config/drevanta/drevanta"},
        {"/usr/bin/tools/drevanta", true, "/root/.config", "/usr/bin/tools/drevanta"},
        {"/usr/bin/drevanta", false, "", "/usr/bin/drevanta"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(
            ChooseProgramFilesBase(c.Base, c.Writable, {"/opt/bin", "/usr/bin"}, c.ConfigDir)
                .CStr(),
            c.Expected)
            << c.Base << (c.Writable ? " writable" : "");
}

// Root may write to both folders a build installs to: the package's /usr/bin and that of
// `cmake --install` with the configured prefix (/usr/local/bin unless told otherwise).
TEST(ProgramFilesBase, CopiesInTheFoldersThisBuildInstallsToAreNeverPortable) {
    // DREVANTA_TEST_INSTALL_BINDIR is the configured install folder handed in by the build.
    // InstalledProgramFolders must include it as well as /usr/bin.
    for (const std::string folder : {"/usr/bin", DREVANTA_TEST_INSTALL_BINDIR}) {
        const lString program((folder + "/drevanta").c_str());
        EXPECT_STREQ(
            ChooseProgramFilesBase(program, true, InstalledProgramFolders(), "/root/.config")
                .CStr(),
            "/root/.config/drevanta/drevanta")
            << folder;
    }
}

// The files of a copy in a writable folder stay beside it; those of the installed copy and of a
// copy in a folder this user may not write go to $XDG_CONFIG_HOME/drevanta, made on demand.
TEST(ProgramFilesBase, PortableAndInstalledCopiesAsTheSystemReportsThem) {
    // Checks against the real filesystem, with XDG_CONFIG_HOME pointed at a temporary folder. The
    // environment and ProgramPathBase are restored at the end.
    EnsureLibraryOpen();
    const fs::path top = fs::temp_directory_path() / ("drevanta-base-" + std::to_string(getpid()));
    const fs::path portable = top / "portable";
    const fs::path locked = top / "locked";
    const fs::path config = top / "config";
    fs::create_directories(portable);
    fs::create_directories(locked);
    // Read and search only, no write, so an ordinary user cannot write beside a program there.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedXdgValue = savedXdg != nullptr ? savedXdg : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const lString savedBase = LmLib::State()->ProgramPathBase;

    struct Case {
        fs::path Program;
        fs::path Expected;
    };
    std::vector<Case> cases = {
        {portable / "drevanta", portable / "drevanta.Ini"},
        {fs::path("/usr/bin") / "drevanta", config / "drevanta" / "drevanta.Ini"},
        {fs::path(DREVANTA_TEST_INSTALL_BINDIR) / "drevanta", config / "drevanta" / "drevanta.Ini"},
    };
    // Root writes to any folder whatever its permissions.
    if (geteuid() != 0)
        cases.push_back({locked / "drevanta", config / "drevanta" / "drevanta.Ini"});
    for (const Case& c : cases) {
        // The config folder is removed before each case, so the directory check proves that
        // SettingsFileName makes the folder.
        fs::remove_all(config);
        LmLib::State()->ProgramPathBase = c.Program.c_str();
        // The settings file name is the chosen base with ".Ini" appended.
        EXPECT_EQ(std::string(SettingsFileName().CStr()), c.Expected.string()) << c.Program;
        EXPECT_TRUE(fs::is_directory(c.Expected.parent_path())) << c.Program;
    }

    LmLib::State()->ProgramPathBase = savedBase;
    if (savedXdg != nullptr)
        setenv("XDG_CONFIG_HOME", savedXdgValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // Write permission is given back first so remove_all can delete the locked folder.
    fs::permissions(locked, fs::perms::owner_all);
    fs::remove_all(top);
}

} // namespace

// The setting is stored by SetReportBesideLog itself: a reload without any StoreAtClose already
// sees it. LoadFile replaces Settings, so the last check reads the reloaded object.
TEST_F(ProgramSettingsTest, ReportBesideTheLogIsStoredAtOnceAndReadBack) {
    LoadFile();
    EXPECT_FALSE(Settings->ReportBesideLog());
    Settings->SetReportBesideLog(true);
    const std::optional<LoadedSettings> loaded = LoadFile();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->ReportBesideLog);
    EXPECT_TRUE(Settings->ReportBesideLog());
}
