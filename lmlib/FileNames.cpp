/*
 * Splits file names at the platform's separators and at the last dot, and resolves them to full
 * paths. NameStart and FindExtDot both scan backwards from the end, so the directory, name and
 * extension parts all refer to the last separator, and a dot before that separator is never an
 * extension. FExpand passes the name to platform::FullPath and then either returns the result,
 * ends the process through LmFatal, or fills the caller's error string and returns a marker.
 */
#include "lmlib/FileNames.h"

#include <string>
#include <string_view>

#include "lmlib/LmHelpers.h"
#include "lmlib/LmReport.h"
#include "platform/fullpath.h"
#include "platform/pathsep.h"

namespace {

constexpr const char* ExpandErrorMarker = "???FExpand_ERROR???";
constexpr const char* EmptyNameText = "Attempt to resolve empty file name at ";
constexpr const char* ResolveFailedText = "Could not resolve file name \"";

// Index just after the last separator (0 when there is none).
std::uint32_t NameStart(const lString& name) {
    // With '/' as separator, "a/b/c.txt" finds the separator at index 3 and returns 4, where
    // "c.txt" starts.
    for (std::uint32_t i = name.Length(); i > 0; --i)
        if (platform::IsPathSeparator(name[i - 1]))
            return i;
    return 0;
}

std::string_view View(const lString& s) {
    return {reinterpret_cast<const char*>(s.Bytes()), s.Length()};
}

} // namespace

lString FileDir(const lString& name) {
    const std::uint32_t start = NameStart(name);
    if (start == 0)
        return lString(".") + lString(platform::kPathSeparator);
    return name.Copy(0, start);
}

lString FileNameOf(const lString& name) {
    return name.Copy(NameStart(name));
}

bool FindExtDot(const lString& name, std::uint32_t& position) {
    for (std::uint32_t i = name.Length(); i > 0; --i) {
        const char c = name[i - 1];
        // Stopping here means "dir.v2/file" has no extension dot.
        if (platform::IsPathSeparator(c))
            return false;
        if (c == '.') {
            // position is written only on success, so callers start it at 0.
            position = i - 1;
            return true;
        }
    }
    return false;
}

lString FileExtOf(const lString& name) {
    std::uint32_t dot = 0;
    // "a.tar.gz" gives dot 5 and "gz"; "name." has a dot, so the extension is empty.
    return FindExtDot(name, dot) ? name.Copy(dot + 1) : lString();
}

lString FileNoExt(const lString& name) {
    std::uint32_t dot = 0;
    return FindExtDot(name, dot) ? name.Copy(0, dot) : lString(name);
}

lString DefaultExt(const lString& name, const lString& ext) {
    std::uint32_t dot = 0;
    return FindExtDot(name, dot) ? lString(name) : name + "." + ext;
}

lString AddBackslash(const lString& name) {
    if (name.Length() == 0 || platform::IsPathSeparator(name[name.Length() - 1]))
        return name;
    return name + lString(platform::kPathSeparator);
}

lString FExpand(const lString& name, lString* error) {
    // Cleared first, so a success leaves an empty message and AuxValue 0.
    if (error != nullptr) {
        *error = "";
        error->AuxValue = 0;
    }
    lString message;
    std::int32_t code = 0;
    if (name.Length() == 0) {
        // code stays 0 here, so AuxValue is 0 for an empty name; the message gives the caller's
        // location in hexadecimal.
        message = EmptyNameText + HexStr8(LmCodeWhere(LM_CALLER())) + "h";
    } else {
        std::string full;
        code = platform::FullPath(View(name), full);
        if (code == 0)
            return lString(full.c_str());
        message = ResolveFailedText + name + "\" -- " + LmSysErrText(code);
    }
    // LmFatal does not return, so the lines below run only when there is an error string to fill.
    if (error == nullptr)
        LmFatal(message);
    *error = message;
    error->AuxValue = static_cast<std::uint32_t>(code);
    return ExpandErrorMarker;
}
