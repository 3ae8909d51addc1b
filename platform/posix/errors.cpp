#include "platform/errors.h"

#include <cerrno>
#include <cstring>

namespace platform {

int LastError() {
    return errno;
}

void SetLastError(int code) {
    errno = code;
}

std::string SystemMessage(int code) {
    // strerrordesc_np answers null for a code without text (strerror would make one up) and
    // shares no buffer between threads.
    const char* text = strerrordesc_np(code);
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace platform
