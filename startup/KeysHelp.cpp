#include "startup/KeysHelp.h"

std::string ComposeKeysHelp(std::string_view message, std::string_view helpText) {
    std::string text(message);
    if (!text.empty())
        text += "\r\n\r\n";
    text += helpText;
    return text;
}
