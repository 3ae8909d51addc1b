/*
 * Copies the text, dropping each "\r" directly followed by "\n"; a lone or final "\r" is kept.
 */
#include "cli/ConsoleText.h"

std::string ConsoleText(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        result += text[i];
    }
    return result;
}
