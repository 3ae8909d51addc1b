#pragma once
// The "show message box" service. The platform layer knows no window toolkit: a window layer
// installs its own handler; until it does, messages go to standard error.

namespace platform {

enum class MessageIcon { Information, Warning, Error };

// Shows caption and text with an OK button, owned by owner (a window of the installed handler,
// or null), and returns once the user has closed it.
using MessageBoxHandler = void (*)(void* owner, const char* caption, const char* text,
                                   MessageIcon icon);

// Installs handler; null restores the standard-error form. Returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

void ShowMessageBox(void* owner, const char* caption, const char* text, MessageIcon icon);

} // namespace platform
