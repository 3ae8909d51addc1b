#pragma once
// A fresh directory for one test, removed with everything in it when the test ends.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        const auto base = std::filesystem::temp_directory_path();
        do
            Where = base / ("drevanta-test-" + std::to_string(rd()) + std::to_string(rd()));
        while (!std::filesystem::create_directory(Where));
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(Where, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return Where; }
    // The absolute name of an entry of the directory, as text.
    std::string operator/(const std::string& name) const { return (Where / name).string(); }

    void Write(const std::string& name, const std::string& content) const {
        std::ofstream(Where / name, std::ios::binary) << content;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Where / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path Where;
};

} // namespace testsupport
