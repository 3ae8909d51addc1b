/*
 * Builds the key list a window test reports. The chosen drive and test mode come first. Then
 * follow the start keys, minus any /Drive: or /TestMode: key they held.
 */
#include "ui/logic/WindowTestKeys.h"

#include <cctype>
#include <string_view>

namespace {

// Whether argument is the key name followed by a colon, in any case.
bool IsKey(const std::string& argument, std::string_view name) {
    // Needs the prefix, the whole name and the colon. "/drive" alone is rejected, while "/DRIVE:x"
    // and "-drive:" match; name must be lowercase.
    if (argument.size() <= name.size() + 1 || (argument[0] != '/' && argument[0] != '-'))
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(argument[i + 1])) != name[i])
            return false;
    return argument[name.size() + 1] == ':';
}

} // namespace

std::vector<std::string> WindowTestKeys(const std::vector<std::string>& startKeys,
                                        const std::string& driveName, const std::string& modeWord) {
    std::vector<std::string> keys{"/Drive:" + driveName, "/TestMode:" + modeWord};
    for (const std::string& key : startKeys)
        if (!IsKey(key, "drive") && !IsKey(key, "testmode"))
            keys.push_back(key);
    return keys;
}
