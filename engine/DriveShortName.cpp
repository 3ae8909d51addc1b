#include "engine/DriveShortName.h"

#include "platform/pathsep.h"
#include "platform/sim/sim_name.h"

#include <algorithm>
#include <cctype>

namespace {

// '/' separates on every system the program runs on, and Windows takes '\' too (its ':' ends
// a drive letter, which is a name of its own here). A Windows device name ("\\.\F:") is cut
// the same on every system, so a name gives one short name wherever it is read.
bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool IsDriveLetter(std::string_view name) {
    return name.size() == 2 && std::isalpha(static_cast<unsigned char>(name[0])) != 0 &&
           name[1] == ':';
}

bool KeptInFileName(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
}

} // namespace

bool NamesRemovableDrives(std::string_view driveName) {
    return std::equal(
        driveName.begin(), driveName.end(), RemovableDrivesWord.begin(), RemovableDrivesWord.end(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string ShortDriveName(std::string_view driveName, bool simulated, unsigned simNumber) {
    if (simulated)
        return "sim" + std::to_string(simNumber);
    // A trailing separator ("/dev/sdb/") names no other component.
    while (driveName.size() > 1 && IsSeparator(driveName.back()))
        driveName.remove_suffix(1);
    std::size_t start = driveName.size();
    while (start > 0 && !IsSeparator(driveName[start - 1]))
        --start;
    const std::string_view last = driveName.substr(start);
    return std::string(IsDriveLetter(last) ? last.substr(0, 1) : last);
}

std::vector<std::string> UniqueNames(std::vector<std::string> names) {
    for (std::size_t i = 1; i < names.size(); ++i) {
        const auto taken = [&](const std::string& name) {
            return std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), name) !=
                   names.begin() + static_cast<std::ptrdiff_t>(i);
        };
        if (!taken(names[i]))
            continue;
        unsigned n = 2;
        while (taken(names[i] + "-" + std::to_string(n)))
            ++n;
        names[i] += "-" + std::to_string(n);
    }
    return names;
}

std::vector<std::string> DriveShortNames(const std::vector<std::string>& driveNames) {
    std::vector<std::string> names;
    unsigned simulated = 0;
    for (const std::string& name : driveNames) {
        const bool sim = platform::sim::IsSimName(name);
        names.push_back(ShortDriveName(name, sim, sim ? ++simulated : 0));
    }
    return UniqueNames(std::move(names));
}

std::string PortForFileName(std::string_view port) {
    std::string text(port);
    for (char& c : text)
        if (!KeptInFileName(c))
            c = '_';
    return text;
}

std::string DriveFileStem(std::string_view shortName, std::string_view port) {
    // The short name is a path's last component, but a drive letter's colon or an odd device
    // name must not make a file name the system refuses.
    std::string stem = PortForFileName(shortName);
    if (!port.empty())
        stem += "-" + PortForFileName(port);
    return stem;
}

std::string LogDirFileName(std::string_view folder, std::string_view stem) {
    std::string name(folder);
    if (!name.empty() && !IsSeparator(name.back()))
        name += platform::kPathSeparator;
    return name + std::string(stem) + ".log";
}

std::string PerDriveFileName(std::string_view file, std::string_view stem) {
    std::size_t nameStart = file.size();
    while (nameStart > 0 && !IsSeparator(file[nameStart - 1]))
        --nameStart;
    // A dot that starts the name (".drevanta") begins no extension.
    const std::size_t dot = file.rfind('.');
    const std::size_t cut = dot != std::string_view::npos && dot > nameStart ? dot : file.size();
    return std::string(file.substr(0, cut)) + "-" + std::string(stem) +
           std::string(file.substr(cut));
}
