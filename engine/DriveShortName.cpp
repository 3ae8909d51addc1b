#include "engine/DriveShortName.h"

#include "platform/sim/sim_name.h"

#include <algorithm>
#include <filesystem>

namespace {

bool Separator(char c) {
    return c == '/' || c == '\\';
}

// The last component of a device path, without a drive letter's colon.
std::string LastComponent(std::string_view name) {
    while (!name.empty() && Separator(name.back()))
        name.remove_suffix(1);
    if (!name.empty() && name.back() == ':')
        name.remove_suffix(1);
    const auto slash = std::find_if(name.rbegin(), name.rend(), Separator);
    const std::string_view last = name.substr(static_cast<size_t>(name.rend() - slash));
    return std::string(last.empty() ? name : last);
}

} // namespace

std::vector<std::string> DriveShortNames(const std::vector<std::string>& driveNames) {
    std::vector<std::string> shortNames;
    unsigned simulated = 0;
    for (const std::string& name : driveNames) {
        std::string shortName = platform::sim::IsSimName(name) ? "sim" + std::to_string(++simulated)
                                                               : LastComponent(name);
        if (shortName.empty())
            shortName = "drive";
        const std::string base = shortName;
        for (unsigned n = 2;
             std::find(shortNames.begin(), shortNames.end(), shortName) != shortNames.end(); ++n)
            shortName = base + "-" + std::to_string(n);
        shortNames.push_back(std::move(shortName));
    }
    return shortNames;
}

std::string PortFilePart(std::string_view port) {
    std::string part(port);
    for (char& c : part) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!kept)
            c = '_';
    }
    return part;
}

std::string PerDriveFileName(const std::string& file, const std::string& shortName,
                             std::string_view port) {
    const std::filesystem::path path(file);
    std::string name = path.stem().string() + "-" + shortName;
    if (!port.empty())
        name += "-" + PortFilePart(port);
    return (path.parent_path() / (name + path.extension().string())).string();
}
