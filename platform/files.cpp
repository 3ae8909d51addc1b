// The parts of File that every backend shares: ownership moves with the handle, and the
// destructor leaves nothing open or unpublished. Discard() is the backend's.
#include "platform/files.h"

#include <utility>

namespace platform {

File::~File() {
    Discard();
}

File::File(File&& other) noexcept
    : Fd(other.Fd), Path(std::move(other.Path)), TempPath(std::move(other.TempPath)),
      MustBeNew(other.MustBeNew), DeleteOnClose(other.DeleteOnClose) {
    other.Fd = -1;
    other.TempPath.clear();
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Discard();
        Fd = other.Fd;
        Path = std::move(other.Path);
        TempPath = std::move(other.TempPath);
        MustBeNew = other.MustBeNew;
        DeleteOnClose = other.DeleteOnClose;
        other.Fd = -1;
        other.TempPath.clear();
    }
    return *this;
}

} // namespace platform
