/*
 * Maps each byte to the character with the same code (ISO 8859-1) and back, so bytes 0x00 to 0xFF
 * pass through unchanged. ToWxDisplay also turns each CRLF into a single newline.
 */
#include "ui/TextConversion.h"

wxString ToWx(std::string_view bytes) {
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

wxString ToWx(const lString& text) {
    return ToWx(std::string_view(text.CStr(), text.Length()));
}

lString FromWx(const wxString& text) {
    lString bytes;
    for (const wxUniChar c : text)
        bytes += c.GetValue() <= 0xFF ? static_cast<char>(c.GetValue()) : '?';
    return bytes;
}

wxString ToWxDisplay(std::string_view bytes) {
    wxString text = ToWx(bytes);
    text.Replace("\r\n", "\n");
    return text;
}
