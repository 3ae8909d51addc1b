#pragma once

#include "startup/StartupFlags.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What one argument, or the whole command line, asks of start-up.
enum class KeyOutcome {
    Run,      // go on
    Help,     // /Help or /?: show the help text, end start-up (exit code 0)
    KeyError, // unknown key or test mode: show the message and the help text, end (exit code 0)
};

struct KeyResult {
    KeyOutcome Outcome = KeyOutcome::Run;
    // Help and KeyError: the whole text of the help box. Run: a notice to show before the program
    // goes on (the test mode without a drive), or empty.
    std::string Text;
};

// The command-line keys shared by every front-end. A key starts with "/" or "-" and matches in
// any case; an argument starting otherwise is ignored unless the front-end refuses such
// arguments. A front-end may register keys of its own, help keys among them;
// they are tested before the common keys, so a value such as "/Log:/tmp/drive:1" is never taken
// for a drive key, and their values keep their case.
class CommandLineKeys {
public:
    using FlagAction = std::function<void()>;
    using ValueAction = std::function<void(std::string_view value)>;

    explicit CommandLineKeys(StartupFlags& flags, std::string_view helpText = {});

    // "/name" alone; name is compared without regard to case.
    void AddFlagKey(std::string_view name, FlagAction action);
    // "/name:value"; the value is the argument's text after the first colon, case kept. An empty
    // value is a key error that asks for valueName ("a file name").
    void AddValueKey(std::string_view name, std::string_view valueName, ValueAction action);
    // "/name" alone, a key only the quick check heeds: with a /TestMode: of another type it is a
    // key error, so that nobody believes another test was changed by it.
    void AddQuickCheckKey(std::string_view name, FlagAction action);
    // "/name" alone, a key that changes only the test a /TestMode: starts: without one it is a key
    // error, as nothing would heed it.
    void AddTestKey(std::string_view name, FlagAction action);
    // "/name" alone, a command of its own on the drive /Drive: names, instead of a test: without a
    // drive (unless drive is Optional), beside a /TestMode: or beside another command it is a key
    // error.
    enum class CommandDrive : uint8_t { Required, Optional };
    void AddCommandKey(std::string_view name, FlagAction action,
                       CommandDrive drive = CommandDrive::Required);
    // "/name" alone shows the help, as /Help does.
    void AddHelpKey(std::string_view name);
    // A test mode without a drive starts its test all the same: a key that finds drives of its
    // own (the console's /Watch) calls it.
    void AllowTestWithoutDrive() { TestWithoutDrive = true; }
    // From now on an argument that is not a key (empty, or not starting with "/" or "-") is a
    // key error instead of being ignored.
    void RefuseArgumentsThatAreNotKeys();

    // Applies one argument. Help and KeyError end start-up: later arguments must not be applied.
    KeyResult Apply(std::string_view argument);
    // Applies the arguments in order (without the program path), stopping at Help or KeyError;
    // then checks the keys that go with a test mode, and that a test mode came with a drive.
    KeyResult ApplyAll(const std::vector<std::string>& arguments);
    // After the last argument: a test mode without a drive is dropped with a notice, unless
    // allowed.
    KeyResult CheckAutoTestDrive();

private:
    // A /Drive: key after the first: refused when it or the first names no drive, or when it
    // names one already given.
    KeyResult AddAnotherDrive(const std::string& name, std::string_view raw);
    enum class ExtraKind { Flag, Value, Help, QuickCheck, Test, Command };
    struct ExtraKey {
        std::string Name; // lower case, without the colon
        ExtraKind Kind;
        FlagAction Flag;
        ValueAction Value;
        std::string ValueName; // Value: what the value is, for the error of an empty one
        CommandDrive Drive = CommandDrive::Required; // Command: whether it needs /Drive:
    };

    KeyResult ApplyValue(const ExtraKey& extra, std::string_view value);
    KeyResult ApplyCommonKey(std::string_view raw, const std::string& key);
    // After the last argument: a key of the quick check given with another test mode is an error.
    KeyResult CheckQuickCheckKeys() const;
    // After the last argument: a key of a test without a test mode is an error.
    KeyResult CheckTestKeys() const;
    // After the last argument: a claimed speed class without a test that writes the whole drive is
    // an error.
    KeyResult CheckClassKey() const;
    // After the last argument: a command without a drive or beside a test mode is an error.
    KeyResult CheckCommandKey() const;
    KeyResult HelpResult(KeyOutcome outcome, std::string_view message) const;

    StartupFlags& Flags;
    std::string HelpText;
    std::vector<ExtraKey> ExtraKeys;
    bool NotKeysRefused = false;
    bool TestWithoutDrive = false;
    std::string QuickCheckKey; // the first key of the quick check given (lower case), or empty
    std::string TestKey;       // the first key of a test given (lower case), or empty
    std::string CommandKey;    // the command given (lower case), or empty
    CommandDrive CommandKeyDrive = CommandDrive::Required;
    std::string DriveKeyGiven; // the drive key given, as written, or empty
};
