#pragma once
// System error codes of the calling thread and their one-line texts.
#include <string>

namespace platform {

// The calling thread's last system error code (errno).
int LastError();
void SetLastError(int code);

// The system's one-line text for code, or an empty text when the system has none.
std::string SystemMessage(int code);

// The text every message about a failed system call ends with: the system's text followed by
// "(" code ".)", or "Unresolved error code " code "." and the same suffix for an unknown code.
std::string ErrorText(int code);

} // namespace platform
