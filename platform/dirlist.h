#pragma once
// Listing of one directory, entry by entry, with the attributes and sizes the library tests.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Attribute bits of a listed entry.
inline constexpr std::uint32_t kAttrReadOnly = 1; // this user may not write it
inline constexpr std::uint32_t kAttrHidden = 2;   // the name starts with a dot
inline constexpr std::uint32_t kAttrSystem = 4;   // neither a regular file nor a directory
inline constexpr std::uint32_t kAttrDirectory = 16;

struct DirEntry {
    std::string Name;
    std::uint64_t Size = 0;
    std::uint32_t Attributes = 0;
};

// Move-only; the destructor closes the listing.
class DirListing {
public:
    DirListing() noexcept = default;
    ~DirListing();
    DirListing(DirListing&& other) noexcept;
    DirListing& operator=(DirListing&& other) noexcept;
    DirListing(const DirListing&) = delete;
    DirListing& operator=(const DirListing&) = delete;

    // 0, or the system error (kErrPathNotFound for a missing directory).
    int Open(std::string_view directory);
    bool IsOpen() const noexcept { return Dir != nullptr; }
    // 0 with entry filled, kErrNoMoreFiles after the last entry, or another system error.
    int Next(DirEntry& entry);
    int Close();

private:
    void* Dir = nullptr; // the system's directory stream
};

} // namespace platform
