/*
 * Tests CommandLineKeys, which reads arguments into a StartupFlags and returns a KeyResult whose
 * Outcome is Run, Help or KeyError, together with the text to show. Parse runs the common keys
 * alone, while the front-end tests first register flag, value, test, quick-check, command or help
 * keys of their own. Keys start with / or -, match in any case, and errors quote them lower-cased,
 * followed by a blank line and the help text. ApplyAll judges how keys combine only after reading
 * all of them, so such rules hold in either argument order.
 */
#include "startup/CommandLineKeys.h"
#include "engine/SpeedProfile.h"
#include "engine/TestType.h"
#include "startup/KeysHelp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Flags and Result are kept together, so a test can check what the parse wrote as well as what it
// returned.
struct Parsed {
    StartupFlags Flags;
    KeyResult Result;
};

// Each call gets new flags and a new parser, so nothing carries over between cases.
Parsed Parse(const std::vector<std::string>& args) {
    Parsed run;
    // keys writes into run.Flags, so the flags it set are returned together with the result.
    CommandLineKeys keys(run.Flags);
    run.Result = keys.ApplyAll(args);
    return run;
}

std::string WithHelp(const std::string& message) {
    // Every common key error is the message, a blank line made of two CRLFs, and the full help
    // text.
    return message + "\r\n\r\n" + KeysHelpText();
}

TEST(CommandLineKeys, NoArgumentsLeavesEveryFlagZero) {
    Parsed run = Parse({});
    EXPECT_EQ(run.Result.Outcome, KeyOutcome::Run);
    EXPECT_EQ(run.Result.Text, "");
    // Summing the flags checks that each of them is zero with a single comparison.
    EXPECT_EQ(run.Flags.MultiInstance + run.Flags.DebugMode + run.Flags.AllDiskTypes +
                  run.Flags.NoWriteWarning + run.Flags.AllErrorLines + run.Flags.QuickThorough +
                  run.Flags.AutoTestMode,
              0);
    EXPECT_EQ(run.Flags.CmdLineDriveName, "");
}

TEST(CommandLineKeys, SwitchesInAnyCaseWithEitherPrefix) {
    // Both prefixes and several casings are mixed, so that no prefix or case pattern is treated as
    // special.
    Parsed run = Parse({"/MULT", "-debug", "/AllDiskTypes", "-NoWriteWarning", "/allerrorlines"});
    EXPECT_EQ(run.Result.Outcome, KeyOutcome::Run);
    EXPECT_EQ(run.Flags.MultiInstance, 1);
    EXPECT_EQ(run.Flags.DebugMode, 1);
    EXPECT_EQ(run.Flags.AllDiskTypes, 1);
    EXPECT_EQ(run.Flags.NoWriteWarning, 1);
    EXPECT_EQ(run.Flags.AllErrorLines, 1);
}

// The help is put together from the test-type table: its text must stay what it always was.
TEST(CommandLineKeys, HelpTextOfTheTestModes) {
    // The expected text is written out in full, so a change to any row's help line or to the
    // column tabs fails here.
    EXPECT_EQ(KeysHelpText(),
              "Available command line keys:\r\n"
              "\t/Mult\t\t\t- Multi instance mode;\r\n"
              "\t/Debug\t\t\t- Logging state of all removable devices;\r\n"
              "\t/AllDiskTypes\t\t- Don't isolate removable drives;\r\n"
              "\t/Drive:<drive name>\t- Select specified drive, D: for example;\r\n"
              "\t/TestMode:<mode>\t- Start test with specified drive and mode: Read, Write, "
              "Full or Quick;\r\n"
              "\t/NoWriteWarning\t- No erase data confirmation;\r\n"
              "\t/AllErrorLines\t\t- A log line for every LBN that differs, not one per run;\r\n"
              "\t/Thorough\t\t- Quick check: rule out a fake cache of up to 4 GiB, not 512 MiB;\r\n"
              "\t/Class:<class>\t\t- Check the write speed the drive claims: C10, U1, U3, V10, "
              "V30, V60, V90;\r\n"
              "\t/Report:<file>\t\t- Write each test's result to a file as a JSON report;\r\n"
              "\t/Help\t\t\t- Show this message.");
}

// Both front-ends take the report's file; a path with "drive:" in it names no drive.
TEST(CommandLineKeys, ReportKeepsItsFileNameAndNeedsOne) {
    // The value keeps its case, and the "Drive:" inside it names no drive. An empty value is a key
    // error.
    const Parsed run = Parse({"/REPORT:/tmp/Drive:1/Out.json"});
    EXPECT_EQ(run.Result.Outcome, KeyOutcome::Run);
    EXPECT_EQ(run.Flags.ReportFile, "/tmp/Drive:1/Out.json");
    EXPECT_EQ(run.Flags.CmdLineDriveName, "");
    EXPECT_EQ(Parse({"/Report:"}).Result.Outcome, KeyOutcome::KeyError);
}

TEST(CommandLineKeys, HelpKeysShowTheHelpAloneAndStopAtOnce) {
    for (const char* key : {"-HELP", "/Help", "/?"}) {
        // The help key comes before /mult and the flag stays 0, so nothing after the help key is
        // applied.
        Parsed run = Parse({key, "/mult"});
        EXPECT_EQ(run.Result.Outcome, KeyOutcome::Help) << key;
        EXPECT_EQ(run.Result.Text, KeysHelpText()) << key;
        EXPECT_EQ(run.Flags.MultiInstance, 0) << key;
    }
}

TEST(CommandLineKeys, KeyErrorsShowLowerCasedTextBlankLineAndHelp) {
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"/Foo"}, "Undefined key \"/foo\"."},
        {{"-Foo"}, "Undefined key \"/foo\"."},
        {{"/TestMode:Verify", "/Drive:E:"},
         "Undefined test mode \"verify\".\r\nAvailable modes: \"Read\", \"Write\", \"Full\", "
         "\"Quick\"."},
        {{"/TestMode:"},
         "Undefined test mode \"\".\r\nAvailable modes: \"Read\", \"Write\", \"Full\", \"Quick\"."},
    };
    // Keys and modes are quoted lower-cased whatever case was given. In the last two cases the
    // error comes before a drive key, and the empty drive name shows that later arguments are not
    // applied.
    for (const Case& c : cases) {
        Parsed run = Parse(c.Args);
        EXPECT_EQ(run.Result.Outcome, KeyOutcome::KeyError) << c.Args[0];
        EXPECT_EQ(run.Result.Text, WithHelp(c.Message)) << c.Args[0];
        EXPECT_EQ(run.Flags.CmdLineDriveName, "") << "nothing after the error is applied";
    }
}

TEST(CommandLineKeys, DriveForms) {
    struct Case {
        std::vector<std::string> Args;
        std::string Name;
    } cases[] = {
        {{"/Drive:E:"}, "E:"},
        {{"/drive:\\E:"}, "E:"},
        {{"/Drive:"}, ""},
        {{"/DRIVE:/dev/disk/by-id/usb-Kingston_DT-0:0"}, "/dev/disk/by-id/usb-Kingston_DT-0:0"},
        {{"/Drive:C:\\Test Dir"}, "C:\\Test Dir"},
        {{"/XDrive:E:"}, "E:"},           // containment, not equality
        {{"/TestMode:drive:"}, "drive:"}, // the drive rule comes first
    };
    // "drive:" is found in any case. A leading backslash before a letter drive is dropped, while
    // the value keeps its case, its further colons and its spaces. An empty value names no drive.
    for (const Case& c : cases) {
        Parsed run = Parse(c.Args);
        EXPECT_EQ(run.Result.Outcome, KeyOutcome::Run) << c.Args[0];
        EXPECT_EQ(run.Flags.CmdLineDriveName, c.Name) << c.Args[0];
        // No test mode is given, so AutoTestMode stays 0 for every drive form.
        EXPECT_EQ(run.Flags.AutoTestMode, 0) << c.Args[0];
    }
}

// Several drives are tested side by side; each must be named, and only once.
TEST(CommandLineKeys, SeveralDriveKeysNameSeveralDrives) {
    // The first drive key fills CmdLineDriveName, and the rest go in order to MoreDriveNames;
    // /XDrive:E: counts as the third.
    Parsed run = Parse({"/Drive:sim:64m", "-drive:/dev/sdb", "/XDrive:E:", "/TestMode:Read"});
    EXPECT_EQ(run.Result.Outcome, KeyOutcome::Run);
    EXPECT_EQ(run.Flags.CmdLineDriveName, "sim:64m");
    EXPECT_EQ(run.Flags.MoreDriveNames, (std::vector<std::string>{"/dev/sdb", "E:"}));

    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"/Drive:a", "/Drive:"},
         "Each of several /Drive: keys needs a drive's name; got /Drive:a and /Drive:."},
        {{"/Drive:", "/Drive:E:"},
         "Each of several /Drive: keys needs a drive's name; got /Drive: and /Drive:E:."},
        {{"/Drive:a", "/Drive:b", "/drive:a"},
         "The drive \"a\" is named twice: give each drive once."},
    };
    // With several drive keys, an empty one anywhere is refused, and the message quotes the first
    // two keys. A name given again, with the key in any case, is refused by name.
    for (const Case& c : cases) {
        Parsed run = Parse(c.Args);
        // The trace shows the second argument, because several cases share the first.
        EXPECT_EQ(run.Result.Outcome, KeyOutcome::KeyError) << c.Args[1];
        EXPECT_EQ(run.Result.Text, WithHelp(c.Message)) << c.Args[1];
    }
}

TEST(CommandLineKeys, TestModeWithDriveInEitherOrder) {
    struct Case {
        std::vector<std::string> Args;
        int Mode;
    } cases[] = {
        {{"/TestMode:Write", "/Drive:E:"}, 2},
        {{"/Drive:E:", "/TestMode:Write"}, 2},
        {{"/Drive:E:", "-testmode:READ"}, 1},
        {{"/Drive:E:", "/TestMode:Full"}, 3},
        {{"/Drive:E:", "/TestMode:Read", "/TestMode:Full"}, 3},
    };
    // AutoTestMode holds the mode's row in the test-type table plus one, so 0 means no test. A
    // later /TestMode: replaces an earlier one, and the mode word matches in any case.
    for (const Case& c : cases) {
        Parsed run = Parse(c.Args);
        EXPECT_EQ(run.Result.Outcome, KeyOutcome::Run);
        EXPECT_EQ(run.Result.Text, "");
        EXPECT_EQ(run.Flags.AutoTestMode, c.Mode);
    }
}

// The cast through unsigned char matters because toupper and tolower accept only values an
// unsigned char can hold, or EOF.
std::string Recased(std::string text, bool upper) {
    for (char& c : text)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every row of the test-type table is a test mode, chosen by its word in any case, and every
// list of the modes names it.
TEST(CommandLineKeys, EveryTestTypeIsATestModeNamedInItsHelp) {
    // One unknown mode's message is reused for every row: it must list each mode word in quotes.
    const KeyResult unknown = Parse({"/TestMode:Verify"}).Result;
    // Looping over the whole table covers every row, including any row added to it, without
    // changing this test.
    for (uint32_t type = 0; type < TestTypeCount; ++type) {
        const std::string word = TestTypeRows[type].ModeWord;
        for (const std::string& key : {"/TestMode:" + word, "/TESTMODE:" + Recased(word, true),
                                       "-testmode:" + Recased(word, false)}) {
            // A drive is given so that the missing-drive rule does not clear the mode.
            Parsed run = Parse({"/Drive:E:", key});
            EXPECT_EQ(run.Result.Outcome, KeyOutcome::Run) << key;
            EXPECT_EQ(run.Flags.AutoTestMode, static_cast<int32_t>(type + 1)) << key;
        }
        EXPECT_THAT(unknown.Text, testing::HasSubstr("\"" + word + "\"")) << word;
        EXPECT_THAT(KeysHelpText(), testing::HasSubstr(word)) << word;
    }
}

TEST(CommandLineKeys, TestModeWithoutDriveGivesNoticeAndNoTest) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/TestMode:read"}, {"/TestMode:Full", "/Drive:"}}) {
        Parsed run = Parse(args);
        EXPECT_EQ(run.Result.Outcome, KeyOutcome::Run);
        // A test mode without a drive is no error: the run goes on with a notice in Text and no
        // test, and an empty /Drive: counts as no drive.
        EXPECT_EQ(run.Result.Text, std::string(MissingDriveText));
        EXPECT_EQ(run.Flags.AutoTestMode, 0);
    }
}

// A key that finds its drives itself keeps the test mode: the test starts on each drive it finds.
TEST(CommandLineKeys, TestModeWithoutDriveStaysWhenAKeyAllowsIt) {
    for (const bool watching : {false, true}) {
        StartupFlags flags;
        CommandLineKeys keys(flags);
        // The key is registered lower-case as "watch" yet matches /Watch, and only its action
        // permits a test without a drive.
        keys.AddTestKey("watch", [&keys] { keys.AllowTestWithoutDrive(); });
        std::vector<std::string> args = {"/TestMode:Quick"};
        if (watching)
            args.emplace_back("/Watch");
        const KeyResult result = keys.ApplyAll(args);
        EXPECT_EQ(result.Outcome, KeyOutcome::Run) << watching;
        EXPECT_EQ(result.Text, watching ? "" : std::string(MissingDriveText));
        // TestQuick + 1 follows the same row-plus-one rule as AutoTestMode.
        EXPECT_EQ(flags.AutoTestMode, watching ? TestQuick + 1 : 0);
    }
}

TEST(CommandLineKeys, ArgumentsThatAreNotKeysAreIgnored) {
    // Arguments without a / or - prefix, an empty one and a bare drive letter included, are
    // skipped, and keys after them still apply.
    Parsed run = Parse({"E:", "abc", "", "/Mult"});
    EXPECT_EQ(run.Result.Outcome, KeyOutcome::Run);
    EXPECT_EQ(run.Flags.MultiInstance, 1);
    EXPECT_EQ(run.Flags.CmdLineDriveName, "");
}

TEST(CommandLineKeys, FrontEndKeysComeFirstAndKeepTheirValueCase) {
    StartupFlags flags;
    // The second argument replaces KeysHelpText as the help text, as the error texts below show.
    CommandLineKeys keys(flags, "Console keys");
    int infinite = 0;
    std::string log;
    keys.AddFlagKey("Infinite", [&] { infinite = 1; });
    keys.AddValueKey("Log", "a file name", [&](std::string_view value) { log = value; });

    EXPECT_EQ(keys.Apply("-INFINITE").Outcome, KeyOutcome::Run);
    // The front-end value key matches in any case and keeps the value's own case and spaces. The
    // "drive:" inside the value names no drive, because the front-end key takes the argument.
    EXPECT_EQ(keys.Apply("/log:/tmp/My drive:1.Log").Outcome, KeyOutcome::Run);
    EXPECT_EQ(infinite, 1);
    EXPECT_EQ(log, "/tmp/My drive:1.Log");
    EXPECT_EQ(flags.CmdLineDriveName, "") << "a front-end value is not a drive key";

    // "/Log" without a value and "/Logfile:x" are not the value key; they fall to the common rules.
    KeyResult bare = keys.Apply("/Log");
    EXPECT_EQ(bare.Outcome, KeyOutcome::KeyError);
    EXPECT_EQ(bare.Text, "Undefined key \"/log\".\r\n\r\nConsole keys");
    // "/Logfile:x" is not "Log" followed by a colon, so it is an undefined key as well.
    EXPECT_EQ(keys.Apply("/Logfile:x").Outcome, KeyOutcome::KeyError);
    // Help shows the front-end's text alone, without the common help.
    EXPECT_EQ(keys.Apply("/help").Text, "Console keys");

    // An empty value would leave the key's work undone without a word.
    const KeyResult empty = keys.Apply("/LOG:");
    EXPECT_EQ(empty.Outcome, KeyOutcome::KeyError);
    EXPECT_EQ(empty.Text,
              "The key \"/log:\" needs a file name after the colon.\r\n\r\nConsole keys");
    // The refused empty value leaves the earlier value in place, so the key's action did not run.
    EXPECT_EQ(log, "/tmp/My drive:1.Log");
}

// A key that changes only the test a /TestMode: starts is refused without one in either order:
// nothing would heed it. A test mode without a drive is still the drive's notice.
TEST(CommandLineKeys, TestKeysGoOnlyWithATestMode) {
    const std::string refused =
        "The key \"/infinite\" applies to a test that /TestMode: starts, and none was given.";
    const struct {
        std::vector<std::string> Args;
        KeyOutcome Outcome;
        std::string Text;
    } cases[] = {
        {{"/Infinite", "/TestMode:Read", "/Drive:E:"}, KeyOutcome::Run, ""},
        {{"/Drive:E:", "/TestMode:Read", "-INFINITE"}, KeyOutcome::Run, ""},
        {{"/Drive:E:"}, KeyOutcome::Run, ""},
        {{"/Infinite", "/TestMode:Read"}, KeyOutcome::Run, std::string(MissingDriveText)},
        {{"/Infinite", "/Drive:E:"}, KeyOutcome::KeyError, refused + "\r\n\r\nConsole keys"},
        {{"/Drive:E:", "/infinite"}, KeyOutcome::KeyError, refused + "\r\n\r\nConsole keys"},
        {{"/Infinite", "/Help"}, KeyOutcome::Help, "Console keys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        StartupFlags flags;
        CommandLineKeys keys(flags, "Console keys");
        // The empty action leaves only the parser's decision to check, not what the key does.
        keys.AddTestKey("Infinite", [] {});
        const KeyResult result = keys.ApplyAll(c.Args);
        // With a test mode but no drive, the missing-drive notice wins over the test-key refusal,
        // and help wins over both.
        EXPECT_EQ(result.Outcome, c.Outcome);
        EXPECT_EQ(result.Text, c.Text);
    }
}

// The quick check's keys, common or a front-end's, are refused with another test mode in either
// order, so that nobody believes they changed that test; alone they wait for the window's choice.
TEST(CommandLineKeys, QuickCheckKeysGoOnlyWithTheQuickCheck) {
    const struct {
        std::vector<std::string> Args;
        std::string Error; // empty: accepted
    } cases[] = {
        {{"/Thorough"}, ""},
        {{"-THOROUGH", "/Destructive", "/Drive:E:"}, ""},
        {{"/Thorough", "/Destructive", "/Drive:E:", "/TestMode:Quick"}, ""},
        {{"/Drive:E:", "/TestMode:Full", "/thorough"},
         "The key \"/thorough\" applies to the quick check only, not to test mode \"Full\"."},
        {{"/Destructive", "/Thorough", "/TestMode:Read", "/Drive:E:"},
         "The key \"/destructive\" applies to the quick check only, not to test mode \"Read\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        StartupFlags flags;
        CommandLineKeys keys(flags, "Console keys");
        // Only Destructive is registered here; Thorough is a common key and sets QuickThorough.
        keys.AddQuickCheckKey("Destructive", [] {});
        const KeyResult result = keys.ApplyAll(c.Args);
        // Accepted cases include keys with no test mode at all. A refused case quotes the first
        // such key in argument order, lower-cased.
        if (c.Error.empty()) {
            EXPECT_EQ(result.Outcome, KeyOutcome::Run);
            EXPECT_EQ(flags.QuickThorough, 1);
        } else {
            EXPECT_EQ(result.Outcome, KeyOutcome::KeyError);
            EXPECT_EQ(result.Text, c.Error + "\r\n\r\nConsole keys");
        }
    }
}

// A claimed speed class is checked after a write pass over the whole drive: an unknown class or
// a test without such a pass is refused with a sentence.
TEST(CommandLineKeys, ClassGoesWithATestThatWritesTheWholeDrive) {
    const struct {
        std::vector<std::string> Args;
        int32_t Class;     // the SpeedClass kept when accepted
        std::string Error; // empty: accepted
    } cases[] = {
        {{"/Class:v30", "/Drive:E:", "/TestMode:Write"}, static_cast<int32_t>(SpeedClass::V30), ""},
        {{"/TestMode:Full", "-CLASS:C10", "/Drive:E:"}, static_cast<int32_t>(SpeedClass::C10), ""},
        {{"/Class:V31", "/Drive:E:", "/TestMode:Write"},
         0,
         "Undefined speed class \"v31\".\r\nAvailable classes: C10, U1, U3, V10, V30, V60, V90."},
        {{"/Class:", "/Drive:E:", "/TestMode:Write"},
         0,
         "Undefined speed class \"\".\r\nAvailable classes: C10, U1, U3, V10, V30, V60, V90."},
        {{"/Class:U3", "/Drive:E:"},
         0,
         "The key \"/Class:U3\" applies to a test that /TestMode: starts, and none was given."},
        {{"/Class:U3", "/Drive:E:", "/TestMode:Read"},
         0,
         "The key \"/Class:U3\" checks the speed of a write pass over the whole drive, and test "
         "mode \"Read\" has none."},
        {{"/Class:V90", "/Drive:E:", "/TestMode:Quick"},
         0,
         "The key \"/Class:V90\" checks the speed of a write pass over the whole drive, and test "
         "mode \"Quick\" has none."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        // Parse uses the common keys, so every error ends with KeysHelpText, which WithHelp
        // appends.
        const Parsed run = Parse(c.Args);
        if (c.Error.empty()) {
            EXPECT_EQ(run.Result.Outcome, KeyOutcome::Run);
            EXPECT_EQ(run.Flags.ClaimedClass, c.Class);
        } else {
            // Unlike other errors, the /Class messages quote the key as given, while an unknown
            // class value is quoted lower-cased; the class word itself matches in any case.
            EXPECT_EQ(run.Result.Outcome, KeyOutcome::KeyError);
            EXPECT_EQ(run.Result.Text, WithHelp(c.Error));
        }
    }
}

// A command such as /Restore runs instead of a test, on the drive /Drive: names: a test mode
// beside it, a second command or a missing drive is refused in any order. A command whose drive
// is optional (/History) goes with or without one, and alone as the others.
TEST(CommandLineKeys, CommandKeysGoAloneWithADrive) {
    const std::string withTest = "The key \"/restore\" is a command of its own and starts no "
                                 "test: give it without /TestMode:.";
    const struct {
        std::vector<std::string> Args;
        std::string Error; // empty: accepted
    } cases[] = {
        {{"/Restore", "/Drive:sdb"}, ""},
        {{"/Drive:sdb", "-DISCARDUNDO", "/NoWriteWarning"}, ""},
        {{"/Restore", "/Drive:sdb", "/TestMode:Quick"}, withTest},
        {{"/TestMode:Read", "/Drive:sdb", "/restore"}, withTest},
        {{"/Restore"},
         "The key \"/restore\" needs the drive it is for: give /Drive: with the drive's name."},
        {{"/Restore", "/DiscardUndo", "/Drive:sdb"},
         "The keys \"/restore\" and \"/discardundo\" are commands of their own: give one of "
         "them."},
        {{"/History"}, ""},
        {{"/History", "/Drive:sdb"}, ""},
        {{"/History", "/TestMode:Full", "/Drive:sdb"},
         "The key \"/history\" is a command of its own and starts no test: give it without "
         "/TestMode:."},
        {{"/History", "/Restore", "/Drive:sdb"},
         "The keys \"/history\" and \"/restore\" are commands of their own: give one of them."},
        {{"/Drive:a", "/Drive:b", "/History"},
         "The key \"/history\" is for one drive; got /Drive:a and 1 more."},
        {{"/Drive:a", "/Drive:b", "/Drive:c", "/Restore"},
         "The key \"/restore\" is for one drive; got /Drive:a and 2 more."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        StartupFlags flags;
        CommandLineKeys keys(flags, "Console keys");
        int given = 0;
        // Each command's action bumps given, so an accepted case shows that exactly one command
        // ran.
        keys.AddCommandKey("Restore", [&given] { ++given; });
        keys.AddCommandKey("DiscardUndo", [&given] { ++given; });
        // Optional lets /History run without a drive; the other two need one.
        keys.AddCommandKey(
            "History", [&given] { ++given; }, CommandLineKeys::CommandDrive::Optional);
        // Refusals cover a test mode beside a command and a second command, with both named in
        // argument order. They also cover a required drive left out, and more than one drive even
        // for the optional-drive command, whose message names the first drive key and how many
        // more follow.
        const KeyResult result = keys.ApplyAll(c.Args);
        if (c.Error.empty()) {
            EXPECT_EQ(result.Outcome, KeyOutcome::Run);
            EXPECT_EQ(result.Text, "");
            // The case with /NoWriteWarning shows that a common flag key may go along with a
            // command.
            EXPECT_EQ(given, 1);
        } else {
            EXPECT_EQ(result.Outcome, KeyOutcome::KeyError);
            EXPECT_EQ(result.Text, c.Error + "\r\n\r\nConsole keys");
        }
    }
}

// A front-end may take help keys of its own and refuse what the common rules ignore; the common
// rules stay as they are for a front-end that does neither.
TEST(CommandLineKeys, FrontEndHelpKeysAndRefusalOfArgumentsThatAreNotKeys) {
    StartupFlags flags;
    CommandLineKeys keys(flags, "Console keys");
    // The key is registered with one dash, yet --help and --Help both show the help: the
    // argument's leading - is the prefix, and the rest matches in any case.
    keys.AddHelpKey("-help");
    keys.RefuseArgumentsThatAreNotKeys();
    for (const char* help : {"--help", "--Help"}) {
        const KeyResult result = keys.Apply(help);
        EXPECT_EQ(result.Outcome, KeyOutcome::Help) << help;
        EXPECT_EQ(result.Text, "Console keys") << help;
    }
    // Once refused, an argument without a / or - prefix is a key error, including an empty one.
    for (const char* word : {"sdb", "E:", ""}) {
        const KeyResult result = keys.Apply(word);
        EXPECT_EQ(result.Outcome, KeyOutcome::KeyError) << word;
        EXPECT_EQ(result.Text, "Argument \"" + std::string(word) +
                                   "\" is not a key: a key starts with \"/\" or \"-\".\r\n\r\n"
                                   "Console keys");
    }

    // Without these front-end settings, --help is the undefined key "-help", reported with its
    // prefix shown as a slash, and sdb is ignored.
    const Parsed common = Parse({"--help", "sdb"});
    EXPECT_EQ(common.Result.Outcome, KeyOutcome::KeyError);
    EXPECT_EQ(common.Result.Text, WithHelp("Undefined key \"/-help\"."));
}

} // namespace
