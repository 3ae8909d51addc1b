/*
 * Builds the help text and the pieces of it that come from tables. The key list is assembled once
 * from the test-type table and the speed-class names. ComposeKeysHelp places an optional message
 * above it.
 */
#include "startup/KeysHelp.h"

#include "engine/SpeedProfile.h"
#include "engine/TestType.h"

const std::string& KeysHelpText() {
    // The function-local static is built on the first call and then shared; every later call
    // returns the same string.
    static const std::string text =
        "Available command line keys:\r\n"
        "\t/Mult\t\t\t- Multi instance mode;\r\n"
        "\t/Debug\t\t\t- Logging state of all removable devices;\r\n"
        "\t/AllDiskTypes\t\t- Don't isolate removable drives;\r\n"
        "\t/Drive:<drive name>\t- Select specified drive, D: for example;\r\n"
        "\t/TestMode:<mode>\t- Start test with specified drive and mode: " +
        TestModeWords("", " or ") +
        ";\r\n"
        "\t/NoWriteWarning\t- No erase data confirmation;\r\n"
        "\t/AllErrorLines\t\t- A log line for every LBN that differs, not one per run;\r\n"
        "\t/Thorough\t\t- Quick check: rule out a fake cache of up to 4 GiB, not 512 MiB;\r\n"
        "\t/Class:<class>\t\t- Check the write speed the drive claims: " +
        SpeedClassNames() +
        ";\r\n"
        "\t/Report:<file>\t\t- Write each test's result to a file as a JSON report;\r\n"
        "\t/Help\t\t\t- Show this message.";
    return text;
}

std::string TestModeWords(std::string_view quote, std::string_view lastSeparator) {
    std::string words;
    for (uint32_t type = 0; type < TestTypeCount; ++type) {
        // Nothing goes before the first word. The last word gets lastSeparator, and every other
        // word gets ", ". With a single type the result is just its quoted word.
        if (type != 0)
            words += type + 1 == TestTypeCount ? lastSeparator : std::string_view(", ");
        words += quote;
        words += TestTypeRows[type].ModeWord;
        words += quote;
    }
    return words;
}

std::string ComposeKeysHelp(std::string_view message, std::string_view helpText) {
    std::string text(message);
    // An empty message leaves no leading blank lines: the result is the help text alone.
    if (!text.empty())
        text += "\r\n\r\n";
    text += helpText;
    return text;
}
