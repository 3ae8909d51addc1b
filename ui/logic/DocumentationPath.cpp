#include "ui/logic/DocumentationPath.h"

#include "lmlib/LmState.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* ReadmeName = "README.md";
constexpr const char* InstalledDocFolder = "../share/doc/drevanta";

// The top of the source tree the program was built from: a program run from its build folder
// finds the README there.
fs::path SourceTop() {
    return fs::path(DREVANTA_SOURCE_TOP);
}

} // namespace

std::vector<fs::path> DocumentationCandidates(const fs::path& programFolder,
                                              const fs::path& sourceTop) {
    std::vector<fs::path> candidates;
    if (!programFolder.empty()) {
        candidates.push_back(programFolder / ReadmeName);
        candidates.push_back(programFolder / InstalledDocFolder / ReadmeName);
    }
    if (!sourceTop.empty())
        candidates.push_back(sourceTop / ReadmeName);
    return candidates;
}

lString DocumentationPath() {
    const fs::path programFolder = fs::path(LmLib::State()->ProgramPathBase.CStr()).parent_path();
    for (const fs::path& candidate : DocumentationCandidates(programFolder, SourceTop())) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return lString(fs::weakly_canonical(candidate, error).string().c_str());
    }
    return lString();
}
