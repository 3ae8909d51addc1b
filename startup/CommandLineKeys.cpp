/*
 * Turns each command-line argument into start-up flags or into a help or error result, then checks
 * the keys that only make sense together. Apply lower-cases the argument after its "/" or "-". It
 * tries the keys a front-end registered in the order they were added, and only then the common
 * keys. A few keys are only recorded while the arguments are applied, in QuickCheckKey, TestKey,
 * CommandKey and DriveKeyGiven. ApplyAll then checks them against the final StartupFlags, because
 * a /TestMode: may come after the key it governs. Every Help or KeyError result carries the
 * message followed by the whole help text.
 */
#include "startup/CommandLineKeys.h"

#include "engine/SpeedProfile.h"
#include "engine/TestType.h"
#include "startup/KeysHelp.h"

#include <algorithm>

namespace {

constexpr std::string_view DriveKey = "drive:";
constexpr std::string_view TestModeKey = "testmode:";
constexpr std::string_view ClassKey = "class:";

// Only A-Z change, whatever the locale: keys are plain ASCII words.
std::string LowerAscii(std::string_view text) {
    // Works on a copy, so the caller's text keeps its case; the key's value is later cut from that
    // original text.
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The test type whose mode word is mode (lower case), as StartupFlags::AutoTestMode counts it;
// 0 when no type has that word.
int32_t AutoTestModeOf(const std::string& mode) {
    // Compares against the lower-cased table word, so "/TestMode:WRITE" and "/testmode:write" both
    // reach the same row.
    for (uint32_t type = 0; type < TestTypeCount; ++type)
        if (LowerAscii(TestTypeRows[type].ModeWord) == mode)
            return static_cast<int32_t>(type + 1);
    return 0;
}

std::string_view AfterFirstColon(std::string_view text) {
    auto colon = text.find(':');
    // With no colon the result is empty rather than the whole text, so a missing value reads as an
    // empty name.
    return colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
}

} // namespace

// The two built-in extra keys are registered first, so a front-end key with the same name added
// later is never reached: the first match in ExtraKeys wins.
CommandLineKeys::CommandLineKeys(StartupFlags& flags, std::string_view helpText)
    : Flags(flags), HelpText(helpText.empty() ? KeysHelpText() : helpText) {
    AddQuickCheckKey("thorough", [&flags] { flags.QuickThorough = 1; });
    AddValueKey("report", "a file name",
                [&flags](std::string_view value) { flags.ReportFile = value; });
}

void CommandLineKeys::AddFlagKey(std::string_view name, FlagAction action) {
    // The name is stored lower-cased because Apply compares it with the lower-cased argument.
    ExtraKeys.push_back({LowerAscii(name), ExtraKind::Flag, std::move(action), {}, {}});
}

void CommandLineKeys::AddValueKey(std::string_view name, std::string_view valueName,
                                  ValueAction action) {
    ExtraKeys.push_back(
        {LowerAscii(name), ExtraKind::Value, {}, std::move(action), std::string(valueName)});
}

void CommandLineKeys::AddQuickCheckKey(std::string_view name, FlagAction action) {
    ExtraKeys.push_back({LowerAscii(name), ExtraKind::QuickCheck, std::move(action), {}, {}});
}

void CommandLineKeys::AddTestKey(std::string_view name, FlagAction action) {
    ExtraKeys.push_back({LowerAscii(name), ExtraKind::Test, std::move(action), {}, {}});
}

void CommandLineKeys::AddCommandKey(std::string_view name, FlagAction action, CommandDrive drive) {
    ExtraKeys.push_back({LowerAscii(name), ExtraKind::Command, std::move(action), {}, {}, drive});
}

void CommandLineKeys::AddHelpKey(std::string_view name) {
    ExtraKeys.push_back({LowerAscii(name), ExtraKind::Help, {}, {}, {}});
}

void CommandLineKeys::RefuseArgumentsThatAreNotKeys() {
    // Only arguments applied after this call are refused; earlier ones were already ignored.
    NotKeysRefused = true;
}

KeyResult CommandLineKeys::HelpResult(KeyOutcome outcome, std::string_view message) const {
    return {outcome, ComposeKeysHelp(message, HelpText)};
}

KeyResult CommandLineKeys::Apply(std::string_view argument) {
    // An empty argument counts as a non-key, so by default it is skipped quietly.
    if (argument.empty() || (argument[0] != '/' && argument[0] != '-')) {
        if (!NotKeysRefused)
            return {};
        return HelpResult(KeyOutcome::KeyError,
                          "Argument \"" + std::string(argument) +
                              "\" is not a key: a key starts with \"/\" or \"-\".");
    }
    // The argument without its prefix: values are cut from here so they keep their case.
    const std::string_view raw = argument.substr(1);
    const std::string key = LowerAscii(raw);

    for (const ExtraKey& extra : ExtraKeys) {
        if (extra.Kind == ExtraKind::Value) {
            // A value key matches only "name:" followed by at least one character or by nothing. A
            // bare "/report" therefore falls through to the common keys and is reported as an
            // undefined key.
            if (key.size() > extra.Name.size() &&
                key.compare(0, extra.Name.size(), extra.Name) == 0 && key[extra.Name.size()] == ':')
                return ApplyValue(extra, raw.substr(extra.Name.size() + 1));
            continue;
        }
        if (key != extra.Name)
            continue;
        if (extra.Kind == ExtraKind::Help)
            return HelpResult(KeyOutcome::Help, {});
        // Only the first key of each kind is kept, for naming in a later error; further keys of
        // that kind still run their action.
        if (extra.Kind == ExtraKind::QuickCheck && QuickCheckKey.empty())
            QuickCheckKey = key;
        if (extra.Kind == ExtraKind::Test && TestKey.empty())
            TestKey = key;
        if (extra.Kind == ExtraKind::Command) {
            // The same command given twice is accepted; only two different commands are refused.
            if (!CommandKey.empty() && CommandKey != key)
                return HelpResult(KeyOutcome::KeyError, "The keys \"/" + CommandKey + "\" and \"/" +
                                                            key +
                                                            "\" are commands of their own: give "
                                                            "one of them.");
            CommandKey = key;
            CommandKeyDrive = extra.Drive;
        }
        // The action runs as soon as the key is seen, before the checks in ApplyAll; an error
        // found there does not undo it.
        extra.Flag();
        return {};
    }
    return ApplyCommonKey(raw, key);
}

KeyResult CommandLineKeys::ApplyValue(const ExtraKey& extra, std::string_view value) {
    // Ignoring it would leave the key's work undone without a word.
    if (value.empty())
        return HelpResult(KeyOutcome::KeyError, "The key \"/" + extra.Name + ":\" needs " +
                                                    extra.ValueName + " after the colon.");
    extra.Value(value);
    return {};
}

KeyResult CommandLineKeys::ApplyCommonKey(std::string_view raw, const std::string& key) {
    // Each plain flag is compared whole, so "/debugx" is an undefined key and not /Debug.
    if (key == "mult") {
        Flags.MultiInstance = 1;
    } else if (key == "debug") {
        Flags.DebugMode = 1;
    } else if (key == "alldisktypes") {
        Flags.AllDiskTypes = 1;
    } else if (key == "nowritewarning") {
        Flags.NoWriteWarning = 1;
    } else if (key == "allerrorlines") {
        Flags.AllErrorLines = 1;
    } else if (key.compare(0, ClassKey.size(), ClassKey) == 0) {
        const std::string name = key.substr(ClassKey.size());
        const SpeedClass claimed = SpeedClassNamed(name);
        if (claimed == SpeedClass::None)
            return HelpResult(KeyOutcome::KeyError,
                              "Undefined speed class \"" + name +
                                  "\".\r\nAvailable classes: " + SpeedClassNames() + ".");
        Flags.ClaimedClass = static_cast<int32_t>(claimed);
    } else if (key.find(DriveKey) != std::string::npos) {
        // Containment, not equality: /XDrive:E: and /TestMode:drive: are drive keys too.
        std::string_view name = AfterFirstColon(raw);
        if (!name.empty() && name[0] == '\\')
            name.remove_prefix(1);
        // The first drive key fills CmdLineDriveName; each later one goes through AddAnotherDrive
        // into MoreDriveNames.
        if (DriveKeyGiven.empty()) {
            DriveKeyGiven = "/" + std::string(raw);
            Flags.CmdLineDriveName = std::string(name);
        } else if (KeyResult refused = AddAnotherDrive(std::string(name), raw);
                   refused.Outcome != KeyOutcome::Run) {
            return refused;
        }
    } else if (key.find(TestModeKey) != std::string::npos) {
        // "/TestMode:Quick" becomes "quick" here and is looked up in the table. Anything after a
        // second colon stays part of the word and so fails the lookup.
        const std::string mode(AfterFirstColon(key));
        const int32_t autoTestMode = AutoTestModeOf(mode);
        if (autoTestMode == 0)
            return HelpResult(KeyOutcome::KeyError,
                              "Undefined test mode \"" + mode +
                                  "\".\r\nAvailable modes: " + TestModeWords("\"", ", ") + ".");
        Flags.AutoTestMode = autoTestMode;
    } else if (key == "?" || key == "help") {
        return HelpResult(KeyOutcome::Help, {});
    } else {
        // Always shown with "/", also for a key given with "-".
        return HelpResult(KeyOutcome::KeyError, "Undefined key \"/" + key + "\".");
    }
    return {};
}

KeyResult CommandLineKeys::AddAnotherDrive(const std::string& name, std::string_view raw) {
    // Several drives are tested side by side, each named: a drive given twice would be written
    // by two tests at once.
    if (name.empty() || Flags.CmdLineDriveName.empty())
        return HelpResult(KeyOutcome::KeyError,
                          "Each of several /Drive: keys needs a drive's name; got " +
                              DriveKeyGiven + " and /" + std::string(raw) + ".");
    // The check covers both the first drive and all further ones, so the same name given third is
    // refused as well.
    if (name == Flags.CmdLineDriveName ||
        std::find(Flags.MoreDriveNames.begin(), Flags.MoreDriveNames.end(), name) !=
            Flags.MoreDriveNames.end())
        return HelpResult(KeyOutcome::KeyError,
                          "The drive \"" + name + "\" is named twice: give each drive once.");
    Flags.MoreDriveNames.push_back(name);
    return {};
}

KeyResult CommandLineKeys::CheckAutoTestDrive() {
    // Nothing to do without a test mode, when a drive was named, or when the front-end allowed a
    // test without a drive.
    if (Flags.AutoTestMode == 0 || !Flags.CmdLineDriveName.empty() || TestWithoutDrive)
        return {};
    // The test mode is cleared, yet the outcome stays Run. The program still opens with the
    // notice, but starts no test by itself.
    Flags.AutoTestMode = 0;
    return {KeyOutcome::Run, std::string(MissingDriveText)};
}

KeyResult CommandLineKeys::CheckQuickCheckKeys() const {
    // With no test mode at all the key is accepted: the quick check can still be started by hand.
    if (QuickCheckKey.empty() || Flags.AutoTestMode == 0 || Flags.AutoTestMode == TestQuick + 1)
        return {};
    return HelpResult(KeyOutcome::KeyError,
                      "The key \"/" + QuickCheckKey +
                          "\" applies to the quick check only, not to test mode \"" +
                          TestTypeRows[Flags.AutoTestMode - 1].ModeWord + "\".");
}

KeyResult CommandLineKeys::CheckTestKeys() const {
    // A test mode of any type satisfies a test key; only its absence is an error.
    if (TestKey.empty() || Flags.AutoTestMode != 0)
        return {};
    return HelpResult(KeyOutcome::KeyError,
                      "The key \"/" + TestKey +
                          "\" applies to a test that /TestMode: starts, and none was given.");
}

KeyResult CommandLineKeys::CheckClassKey() const {
    // ClaimedClass 0 means no /Class: was given; any other value came from a successful
    // SpeedClassNamed lookup.
    if (Flags.ClaimedClass == 0)
        return {};
    const std::string key =
        "\"/Class:" + std::string(SpeedClassName(static_cast<SpeedClass>(Flags.ClaimedClass))) +
        "\"";
    if (Flags.AutoTestMode == 0)
        return HelpResult(KeyOutcome::KeyError,
                          "The key " + key +
                              " applies to a test that /TestMode: starts, and none was given.");
    const TestTypeRow& row = TestTypeRows[Flags.AutoTestMode - 1];
    // The row's PassMask must have the PassWrite bit set. A test mode whose passes do not include
    // writing leaves no write speed to compare with the claim.
    if ((row.PassMask & (1u << PassWrite)) == 0)
        return HelpResult(KeyOutcome::KeyError,
                          "The key " + key +
                              " checks the speed of a write pass over the whole "
                              "drive, and test mode \"" +
                              row.ModeWord + "\" has none.");
    return {};
}

KeyResult CommandLineKeys::CheckCommandKey() const {
    if (CommandKey.empty())
        return {};
    // The checks run in a fixed order, so only the first conflict is reported: a test mode first,
    // then extra drives, then a missing drive.
    if (Flags.AutoTestMode != 0)
        return HelpResult(KeyOutcome::KeyError,
                          "The key \"/" + CommandKey +
                              "\" is a command of its own and starts no test: give it without "
                              "/TestMode:.");
    if (!Flags.MoreDriveNames.empty())
        return HelpResult(KeyOutcome::KeyError,
                          "The key \"/" + CommandKey + "\" is for one drive; got " + DriveKeyGiven +
                              " and " + std::to_string(Flags.MoreDriveNames.size()) + " more.");
    // An Optional command may run with no drive at all; a Required one needs the first /Drive:.
    if (Flags.CmdLineDriveName.empty() && CommandKeyDrive == CommandDrive::Required)
        return HelpResult(KeyOutcome::KeyError, "The key \"/" + CommandKey +
                                                    "\" needs the drive it is for: give /Drive: "
                                                    "with the drive's name.");
    return {};
}

KeyResult CommandLineKeys::ApplyAll(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        // Arguments after one that ends in Help or KeyError are never applied, so their actions do
        // not run.
        KeyResult result = Apply(argument);
        if (result.Outcome != KeyOutcome::Run)
            return result;
    }
    // The key checks run in this order and stop at the first error. All of them read AutoTestMode,
    // so CheckAutoTestDrive, which can clear it, has to come last.
    KeyResult check = CheckQuickCheckKeys();
    if (check.Outcome == KeyOutcome::Run)
        check = CheckTestKeys();
    if (check.Outcome == KeyOutcome::Run)
        check = CheckClassKey();
    if (check.Outcome == KeyOutcome::Run)
        check = CheckCommandKey();
    return check.Outcome == KeyOutcome::Run ? CheckAutoTestDrive() : check;
}
