/*
 * Builds the closing text of a failure message from the system's text or a fallback, then the
 * code.
 */
#include "platform/errors.h"

namespace platform {

namespace {
constexpr const char* UnresolvedText = "Unresolved error code ";
}

std::string ErrorText(int code) {
    // Shown unsigned: -1 prints as 4294967295 with a 32-bit unsigned.
    const std::string number = std::to_string(static_cast<unsigned>(code));
    std::string text = SystemMessage(code);
    if (text.empty()) {
        text = UnresolvedText + number + ".";
    }
    return text + "(" + number + ".)";
}

} // namespace platform
