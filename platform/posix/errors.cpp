#include "platform/errors.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
constexpr const char* UnresolvedText = "Unresolved error code ";
}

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

std::string ErrorText(int code) {
    const std::string number = std::to_string(static_cast<unsigned>(code));
    std::string text = SystemMessage(code);
    if (text.empty()) {
        text = UnresolvedText + number + ".";
    }
    return text + "(" + number + ".)";
}

} // namespace platform
