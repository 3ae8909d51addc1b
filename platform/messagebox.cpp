#include "platform/messagebox.h"

#include <atomic>
#include <string>

#include "platform/console.h"

namespace platform {

namespace {

// Without a window: caption and text as two lines on standard error.
void StdErrMessageBox(void*, const char* caption, const char* text, MessageIcon) {
    const std::string lines = std::string(caption) + "\n" + text + "\n";
    WriteStdErr(lines.data(), lines.size());
}

std::atomic<MessageBoxHandler> Installed{nullptr};

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return Installed.exchange(handler);
}

void ShowMessageBox(void* owner, const char* caption, const char* text, MessageIcon icon) {
    const MessageBoxHandler handler = Installed.load();
    (handler != nullptr ? handler : StdErrMessageBox)(owner, caption, text, icon);
}

} // namespace platform
