#include "ui/logic/DocumentationPath.h"

#include <filesystem>
#include <vector>

#include "lmlib/LmState.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* ReadmeName = "README.md";
constexpr const char* InstalledDocFolder = "../share/doc/drevanta";

// Whether folder is top or lies below it; both are absolute and without "." or "..".
bool IsWithin(const fs::path& folder, const fs::path& top) {
    const fs::path relative = folder.lexically_relative(top);
    return !relative.empty() && *relative.begin() != "..";
}

fs::path Canonical(const fs::path& path) {
    std::error_code error;
    return fs::weakly_canonical(path, error);
}

// The places to look at, in order: the source tree's README only for a program in the build
// tree, so that an installed copy never shows a path of the machine that built it.
std::vector<fs::path> DocumentationCandidates(const fs::path& programFolder,
                                              const fs::path& buildTop, const fs::path& sourceTop) {
    std::vector<fs::path> candidates;
    if (programFolder.empty())
        return candidates;
    candidates.push_back(programFolder / ReadmeName);
    candidates.push_back(programFolder / InstalledDocFolder / ReadmeName);
    if (IsWithin(programFolder, buildTop))
        candidates.push_back(sourceTop / ReadmeName);
    return candidates;
}

} // namespace

lString DocumentationPath() {
    const fs::path programFolder =
        Canonical(fs::path(LmLib::State()->ProgramPathBase.CStr()).parent_path());
    for (const fs::path& candidate : DocumentationCandidates(
             programFolder, Canonical(DREVANTA_BUILD_TOP), fs::path(DREVANTA_SOURCE_TOP))) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return lString(Canonical(candidate).string().c_str());
    }
    return lString();
}
