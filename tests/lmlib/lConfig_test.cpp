/*
 * Tests lConfig, which binds a table of keyword definitions to variables. Construction sets each
 * variable to its default, ParseFile reads keyword = value lines and returns an error text that
 * names the first bad line, and StoreFile writes the table back with comments. The fixture writes
 * test files into a temporary directory and parses them with one of two sample tables. StoredBody
 * checks the header lines of a stored file and strips them.
 */
#include "lmlib/lConfig.h"

#include "tests/lmlib/LibraryFixture.h"
#include "tests/support/CrLfLines.h"
#include "tests/support/TempDir.h"

#include <regex>

namespace {

constexpr std::uint32_t NoUserWord = 0;

// Variables and a keyword table of the shape the program's settings use.
struct SampleSettings {
    std::int32_t WinPosX = 0;
    std::int32_t WinPosY = 0;
    std::uint32_t WinWidth = 0;
    std::uint32_t WinHeight = 0;
    lString LogFn;
    std::uint32_t LogEnable = 0;

    // Each entry gives a name, a variable, kind flags, a minimum, a maximum, the default text and
    // a comment. Signed minimums are written as the uint32 form of a negative value. The all-null
    // entry ends the table.
    const lCfgDef Table[7] = {
        {"WinPosX", &WinPosX, cfgSigned, static_cast<std::uint32_t>(-2147483647), 2147483647, "100",
         "Window left upper X coordinate", NoUserWord},
        {"WinPosY", &WinPosY, cfgSigned, static_cast<std::uint32_t>(-2147483647), 2147483647, "100",
         "Window left upper Y coordinate", NoUserWord},
        {"WinWidth", &WinWidth, 0, 0, 4294967295u, "800", "Window width", NoUserWord},
        {"WinHeight", &WinHeight, 0, 0, 4294967295u, "600", "Window height", NoUserWord},
        {"LogFn", &LogFn, cfgString, 0, 260, "", "Log file name", NoUserWord},
        {"LogEnable", &LogEnable, 0, 0, 1, "0", "Enable file logging", NoUserWord},
        {nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0},
    };
};

// Keywords of the other kinds.
struct SampleExtras {
    std::uint32_t Verbose = 0;
    std::uint32_t Level = 0;
    std::int32_t Offset = 0;

    // Include has no variable and is a list, so every line is kept and stored back in order. Level
    // may repeat, so a later line replaces an earlier one. Name is limited to 2 to 4 characters.
    const lCfgDef Table[6] = {
        {"Verbose", &Verbose, cfgFlagOnly, 0, 1, "0", "Say more", NoUserWord},
        {"Include", nullptr, cfgString | cfgList, 1, 20, "none", "Extra file", NoUserWord},
        {"Level", &Level, cfgRepeat, 1, 9, "5", "Level", NoUserWord},
        {"Offset", &Offset, cfgSigned, static_cast<std::uint32_t>(-10), 10, "0", "Offset", 7},
        {"Name", nullptr, cfgString, 2, 4, "ab", "Short name", NoUserWord},
        {nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0},
    };
};

class LConfig : public LibraryTest {
protected:
    lString Path(const std::string& name) const { return (Dir / name).c_str(); }

    // Parses content with the settings table; the error text, or "" on success.
    std::string Parse(const std::string& content) {
        Dir.Write("t.Ini", content);
        lConfig config(Settings.Table, "");
        return config.ParseFile(Path("t.Ini")).CStr();
    }

    std::string ParseExtras(const std::string& content) {
        Dir.Write("x.Cfg", content);
        lConfig config(Extras.Table, "");
        return config.ParseFile(Path("x.Cfg")).CStr();
    }

    // Error texts quote the file path and the physical line number, followed by a dot.
    std::string ErrorAt(unsigned line, const std::string& text) const {
        return "Error in config file \"" + (Dir / "t.Ini") + "\" in line " + std::to_string(line) +
               ". -- " + text;
    }

    // The stored file without its three header lines.
    std::vector<std::string> StoredBody(const std::string& name) {
        const auto lines = testsupport::CrLfLines(Dir.Read(name));
        EXPECT_GE(lines.size(), 4u);
        EXPECT_EQ(";", lines[0]);
        // The second header line carries a day-month-year and time stamp, so it is matched by
        // pattern rather than compared.
        EXPECT_TRUE(
            std::regex_match(lines[1], std::regex("; Configuration was stored by " + ProgramName() +
                                                  " [0-9]{1,2}-[A-Z][a-z]{2}-[0-9]{2} at "
                                                  "[0-9]{2}:[0-9]{2}:[0-9]{2}")))
            << lines[1];
        EXPECT_EQ(";", lines[2]);
        EXPECT_EQ(";", lines.back());
        // Drops the three header lines and the closing ";" line.
        return {lines.begin() + 3, lines.end() - 1};
    }

    testsupport::TempDir Dir;
    SampleSettings Settings;
    SampleExtras Extras;
};

// Construction alone resets every variable to its default, including a string that already held
// text.
TEST_F(LConfig, ConstructionSetsTheDefaults) {
    Settings.LogFn = "stale";
    lConfig config(Settings.Table, "");
    EXPECT_EQ(100, Settings.WinPosX);
    EXPECT_EQ(100, Settings.WinPosY);
    EXPECT_EQ(800u, Settings.WinWidth);
    EXPECT_EQ(600u, Settings.WinHeight);
    EXPECT_EQ(0u, Settings.LogFn.Length());
    EXPECT_EQ(0u, Settings.LogEnable);
}

TEST_F(LConfig, KeywordsAreFoundWhateverTheirCaseAndSpacing) {
    // Keywords match in any case, with spaces or tabs around them and a trailing comment.
    for (const char* line : {"winposx=5", "WINPOSX = 5", "  WinPosX\t=5 ; a comment"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ("", Parse(line));
        EXPECT_EQ(5, Settings.WinPosX);
    }
}

TEST_F(LConfig, NumbersInEveryForm) {
    const struct {
        const char* Value;
        std::uint32_t Number;
    } cases[] = {{"0x10", 16}, {"10h", 16},        {"16.", 16}, {"16", 16},
                 {"", 0},      {"-5", 4294967291u}}; // a negative number is its two's complement
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ("", Parse(std::string("WinWidth = ") + c.Value));
        EXPECT_EQ(c.Number, Settings.WinWidth);
    }
}

TEST_F(LConfig, TheFirstBadLineIsReportedWithItsPhysicalLineNumber) {
    const std::string longName(261, 'n');
    const struct {
        std::string Content;
        std::string Error;
    } cases[] = {
        {"; header\n\n=5", ErrorAt(3, "Empty keyword encountered")},
        {"WinPosZ = 1", ErrorAt(1, "Undefined keyword \"WinPosZ\"")},
        {"WinPosX\nWinPosX = 3", ErrorAt(2, "Double keyword \"WinPosX\" definition")},
        {"WinPosX = 1\r\nwinposx = 2", ErrorAt(2, "Double keyword \"winposx\" definition")},
        {"\n;\n   \nLogEnable = 2 ; on",
         ErrorAt(4, "Too high numeric value \"2\" -- max. 1. enabled")},
        {"WinPosX = -2147483648", ErrorAt(1, "Bad numeric value \"-2147483648\"")},
        {"WinWidth = 12a", ErrorAt(1, "Bad numeric value \"12a\"")},
        {"WinHeight = 4294967296", ErrorAt(1, "Bad numeric value \"4294967296\"")},
        {"LogFn = " + longName,
         ErrorAt(1, "Too long string value \"" + longName + "\" -- max. 260. chars enabled")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        EXPECT_EQ(c.Error, Parse(c.Content));
    }
}

TEST_F(LConfig, LinesBeforeTheBadOneStayApplied) {
    EXPECT_NE("", Parse("WinPosY = 7\nLogEnable = 3\nWinWidth = 9"));
    EXPECT_EQ(7, Settings.WinPosY);
    EXPECT_EQ(800u, Settings.WinWidth);
}

TEST_F(LConfig, ValuesMayHoldTheSeparatorButNotAComment) {
    // Only the first "=" separates the keyword from the value. A ";" starts a comment even inside
    // quotes, so "\"x;y\"" leaves "\"x".
    EXPECT_EQ("", Parse("LogFn = /logs/a=b.Log ; where"));
    EXPECT_STREQ("/logs/a=b.Log", Settings.LogFn.CStr());
    EXPECT_EQ("", Parse("LogFn=\"x;y\""));
    EXPECT_STREQ("\"x", Settings.LogFn.CStr());
}

TEST_F(LConfig, LimitsOfTheOtherKinds) {
    const std::string file = Dir / "x.Cfg";
    auto error = [&](unsigned line, const std::string& text) {
        return "Error in config file \"" + file + "\" in line " + std::to_string(line) + ". -- " +
               text;
    };
    EXPECT_EQ(error(1, "Too low numeric value \"-11\" -- min. -10. enabled"),
              ParseExtras("Offset = -11"));
    EXPECT_EQ(error(1, "Too high numeric value \"11\" -- max. 10. enabled"),
              ParseExtras("Offset = 11"));
    EXPECT_EQ(error(1, "Too low numeric value \"0\" -- min. 1. enabled"), ParseExtras("Level=0"));
    EXPECT_EQ(error(1, "Too short string value \"a\" -- at least 2. expected"),
              ParseExtras("Name = a"));
    EXPECT_EQ(error(1, "Too long string value \"abcde\" -- max. 4. chars enabled"),
              ParseExtras("Name = abcde"));
    // A flag-only keyword rejects "=". Given alone it sets 1, repeated Level lines keep the last
    // value, and -10 is exactly the allowed minimum.
    EXPECT_EQ(error(1, "'=' and value are not allowed: flag-only keyword"),
              ParseExtras("Verbose = 1"));
    EXPECT_EQ("", ParseExtras("Verbose\nLevel = 2\nLevel = 3\nOffset = -10"));
    EXPECT_EQ(1u, Extras.Verbose);
    EXPECT_EQ(3u, Extras.Level);
    EXPECT_EQ(-10, Extras.Offset);
}

TEST_F(LConfig, ADefaultExtensionIsAddedForParsingOnly) {
    // The file on disk is "plain.Cfg", so parsing "plain" finds it only by adding the extension.
    // Storing with an empty name then writes to "plain" itself.
    Dir.Write("plain.Cfg", "WinPosX = 1");
    lConfig config(Settings.Table, "");
    EXPECT_EQ("", std::string(config.ParseFile(Path("plain")).CStr()));
    EXPECT_EQ(1, Settings.WinPosX);
    config.StoreFile("");
    EXPECT_TRUE(std::filesystem::exists(Dir / "plain")); // the stored name is taken as given
}

TEST_F(LConfig, StoringCommentsOutWhatTheProgramDidNotSet) {
    // Only keywords read from the file, or marked with BisAttr in any case, are stored as
    // settings. The others are written as comments with their default after "; ". WinWidth is
    // stored as the value 100, not as the "0x64" that was read.
    Dir.Write("app.Ini", "WinWidth = 0x64\nLogFn = /var/log/x.Log\n");
    lConfig config(Settings.Table, Path("app.Ini"));
    ASSERT_EQ("", std::string(config.ParseFile("").CStr()));
    Settings.WinPosY = -80;
    config.BisAttr("winposy");
    config.StoreFile("");
    const std::vector<std::string> expected = {
        "; WinPosX              = ; 100      ; Window left upper X coordinate",
        "WinPosY              = -80          ; Window left upper Y coordinate",
        "WinWidth             = 100          ; Window width",
        "; WinHeight            = ; 600      ; Window height",
        "LogFn                = /var/log/x.Log ; Log file name",
        "; LogEnable            = ; 0        ; Enable file logging",
    };
    EXPECT_EQ(expected, StoredBody("app.Ini"));
}

TEST_F(LConfig, StoringListsAndFlags) {
    // Each list entry gets its own line. An unset flag is written as a comment without "=", so
    // reading the file back leaves Verbose at 0.
    Dir.Write("x.Cfg", "Include = one\nInclude = two\nInclude = three\nLevel = 4\n");
    lConfig config(Extras.Table, "");
    ASSERT_EQ("", std::string(config.ParseFile(Path("x.Cfg")).CStr()));
    config.StoreFile(Path("x.Cfg"));
    const std::vector<std::string> expected = {
        "; Verbose                           ; Say more",
        "Include              = one          ; Extra file",
        "Include              = two          ; Extra file",
        "Include              = three        ; Extra file",
        "Level                = 4            ; Level",
        "; Offset               = ; 0        ; Offset",
        "; Name                 = ; ab       ; Short name",
    };
    EXPECT_EQ(expected, StoredBody("x.Cfg"));
    // What was stored reads back the same: the unset flag stays unset.
    lConfig again(Extras.Table, "");
    EXPECT_EQ("", std::string(again.ParseFile(Path("x.Cfg")).CStr()));
    EXPECT_EQ(0u, Extras.Verbose);
    EXPECT_EQ(4u, Extras.Level);
}

TEST_F(LConfig, TheSettingsTableRoundTrips) {
    // 1 + 258 + 1 = 260 characters, exactly LogFn's maximum.
    const std::string longName = "/" + std::string(258, 'L') + "g";
    {
        lConfig config(Settings.Table, Path("app.Ini"));
        Settings.WinPosX = -2147483647;
        Settings.WinPosY = 2147483647;
        Settings.WinWidth = 4294967295u;
        Settings.WinHeight = 0;
        Settings.LogFn = longName.c_str();
        Settings.LogEnable = 1;
        // Marks every keyword so that all the limit values are stored, not commented out. The
        // inner scope ends this lConfig before a fresh table reads the file back.
        for (const char* key :
             {"WinPosX", "WinPosY", "WinWidth", "WinHeight", "LogFn", "LogEnable"})
            config.BisAttr(key);
        config.StoreFile("");
    }
    SampleSettings loaded;
    lConfig config(loaded.Table, "");
    EXPECT_EQ("", std::string(config.ParseFile(Path("app.Ini")).CStr()));
    EXPECT_EQ(-2147483647, loaded.WinPosX);
    EXPECT_EQ(2147483647, loaded.WinPosY);
    EXPECT_EQ(4294967295u, loaded.WinWidth);
    EXPECT_EQ(0u, loaded.WinHeight);
    EXPECT_EQ(longName, loaded.LogFn.CStr());
    EXPECT_EQ(1u, loaded.LogEnable);
}

TEST_F(LConfig, GarbageIsAnErrorNeverACrash) {
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) & 0xFF);
    // Each input must produce an error text and leave the file unchanged: bytes from a repeating
    // pattern, one-megabyte keywords and values, embedded zero characters, and bytes above 0x7F.
    const std::string inputs[] = {
        binary,
        std::string(1 << 20, 'k'),
        "WinPosX = " + std::string(1 << 20, '9'),
        "LogFn = " + std::string(1 << 20, 'f'),
        std::string("WinPosX = 1\0\0\0= 2", 17),
        "\xFF\xFE=\x01",
    };
    for (const auto& input : inputs) {
        EXPECT_EQ(0u, Parse(input).rfind("Error in config file \"", 0));
        EXPECT_EQ(input, Dir.Read("t.Ini")); // parsing never writes
    }
    EXPECT_EQ("", Parse("WinPosX\n\n\n")); // a value keyword without "=" is skipped
    EXPECT_EQ(100, Settings.WinPosX);
}

TEST_F(LConfig, AKeywordGivenWithoutValueIsStoredAsItsDefault) {
    // A keyword without a value is stored commented out with its default, and reading that back
    // sets the default.
    Dir.Write("app.Ini", "WinPosX\n");
    {
        lConfig config(Settings.Table, Path("app.Ini"));
        ASSERT_EQ("", std::string(config.ParseFile("").CStr()));
        config.StoreFile("");
    }
    EXPECT_EQ("; WinPosX              = ; 100      ; Window left upper X coordinate",
              StoredBody("app.Ini")[0]);
    lConfig config(Settings.Table, Path("app.Ini"));
    ASSERT_EQ("", std::string(config.ParseFile("").CStr()));
    EXPECT_EQ(100, Settings.WinPosX);
}

TEST_F(LConfig, MisuseEndsTheProgram) {
    static const lCfgDef badDefault[] = {
        {"Count", nullptr, 0, 0, 10, "ten", "Count", NoUserWord},
        {nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0},
    };
    // A bad default text ends the program with code 2 at construction. An unknown BisAttr key or
    // an empty name ends it with code 3, and a missing file ends it with code 2.
    EXPECT_EXIT(lConfig(badDefault, ""), testing::ExitedWithCode(2),
                "Bad default numeric value \"ten\"");
    lConfig config(Settings.Table, "");
    EXPECT_EXIT(config.BisAttr("WinPos"), testing::ExitedWithCode(3),
                "Key \"WinPos\" was not found while BisAttr");
    // A name made only of spaces counts as empty.
    EXPECT_EXIT(config.ParseFile("  "), testing::ExitedWithCode(3),
                "lConfig::ParseFile using empty file nama");
    EXPECT_EXIT(config.StoreFile(""), testing::ExitedWithCode(3),
                "lConfig::StoreFile using empty file nama");
    EXPECT_EXIT(config.ParseFile(Path("missing.Ini")), testing::ExitedWithCode(2),
                "Could not open the file");
}

} // namespace
