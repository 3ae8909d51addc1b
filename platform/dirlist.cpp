// The parts of DirListing that every backend shares: the listing moves with its stream and is
// closed on destruction. Open, Next and Close are the backend's.
#include "platform/dirlist.h"

#include <utility>

namespace platform {

DirListing::~DirListing() {
    Close();
}

DirListing::DirListing(DirListing&& other) noexcept : Dir(std::exchange(other.Dir, nullptr)) {}

DirListing& DirListing::operator=(DirListing&& other) noexcept {
    if (this != &other) {
        Close();
        Dir = std::exchange(other.Dir, nullptr);
    }
    return *this;
}

} // namespace platform
