#pragma once
// Running a built program from a test: a copy under a file name of this test process's own, and
// quoting for the shell command lines that start it.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// The programs' single-instance guard is keyed by the program's file name, and ctest runs several
// test processes at once; copies of one name would refuse each other.
class ProgramCopy {
public:
    ProgramCopy(const std::filesystem::path& built, const std::string& stem)
        : Folder(std::filesystem::temp_directory_path() /
                 (stem + "-test-" + std::to_string(getpid()))),
          Path(Folder / (stem + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(Folder);
        std::filesystem::copy_file(built, Path, std::filesystem::copy_options::overwrite_existing);
    }
    ~ProgramCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    const std::filesystem::path& Program() const { return Path; }

private:
    std::filesystem::path Folder;
    std::filesystem::path Path;
};

inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace testsupport
