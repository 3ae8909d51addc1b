/*
 * Validates a file name. The checks on the text run first, in a fixed order, and return the
 * message of the first one that fails. A search on disk then rejects a missing file, a directory,
 * or a read-only, hidden or system file. An empty lString means the name passed every check.
 */
#include "lmlib/FileChecks.h"

#include <cstring>

#include "lmlib/lFindFile.h"
#include "platform/pathsep.h"

namespace {

constexpr const char* EmptyName = "Empty file name";
constexpr const char* EndsWithSeparatorHead = "File name string must NOT ends with '";
constexpr const char* EndsWithSeparatorTail = "' char";
constexpr const char* BadCharHead = "Bad char '";
constexpr const char* BadCharTail = "' in the file path or name";
constexpr const char* EmptyExtension = "Empty extension (dot without extension)";
constexpr const char* ExtensionOnly = "Empty file name with non-empty extension";
constexpr const char* NoSuchFile = "No such file";
constexpr const char* SameDirectory = "Same directory name found";
constexpr const char* ReadOnly = "File is marked as Read-only";
constexpr const char* Hidden = "File is marked as Hidden";
constexpr const char* System = "File is marked as System";

// A flag the settings dialog historically passes along with the others; the search ignores it.
constexpr std::uint32_t ffIgnored = 4;

// Punctuation allowed in a file name besides letters, digits, the blank and the separator.
constexpr const char* AllowedPunctuation = "@!#$&'()+,-.:;=[\\]_{}~`";

// Letters and digits are ASCII only; strchr would match the terminating NUL when c is '\0', hence
// the explicit exclusion.
bool Allowed(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ')
        return true;
    return c != '\0' && (platform::IsPathSeparator(c) || std::strchr(AllowedPunctuation, c));
}

} // namespace

bool FileExists(const lString& name) {
    lFindFile find(name, 0, 0);
    return find.Search();
}

lString CheckFileName(const lString& name) {
    const std::uint32_t length = name.Length();
    if (length == 0)
        return EmptyName;
    // Checked before the character loop, so a trailing separator gets its own message instead of
    // passing as an allowed character.
    if (platform::IsPathSeparator(name[length - 1]))
        return EndsWithSeparatorHead + lString(name[length - 1]) + EndsWithSeparatorTail;
    for (std::uint32_t i = 0; i < length; ++i)
        if (!Allowed(name[i]))
            return BadCharHead + lString(name[i]) + BadCharTail;
    // For example, "log." fails here, while ".ini" passes this check and fails at the next one.
    if (name[length - 1] == '.')
        return EmptyExtension;
    if (name[0] == '.')
        return ExtensionOnly;

    lFindFile find(name, lFindFile::FfDirs | lFindFile::FfHidden | ffIgnored, 1);
    // Prefers the search's own error text and falls back to the generic one when it gives none.
    if (!find.Search())
        return find.ErrorText.Length() != 0 ? find.ErrorText : lString(NoSuchFile);
    // Attributes are tested in this order, so a file that is both read-only and hidden reports
    // read-only.
    if (find.Attributes & lFindFile::AttrDirectory)
        return SameDirectory;
    if (find.Attributes & lFindFile::AttrReadOnly)
        return ReadOnly;
    if (find.Attributes & lFindFile::AttrHidden)
        return Hidden;
    if (find.Attributes & lFindFile::AttrSystem)
        return System;
    return lString();
}
