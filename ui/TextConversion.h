#pragma once

#include "lmlib/lString.h"

#include <string_view>

#include <wx/string.h>

// The program's texts are 8-bit bytes without a locale; shown one byte per character, so every
// byte (also identity texts with bytes above 0x7F) survives the trip.
wxString ToWx(std::string_view bytes);
wxString ToWx(const lString& text);
inline wxString ToWx(const char* text) {
    return ToWx(std::string_view(text));
}
// Characters above 0xFF, which only a user can type, become '?'.
lString FromWx(const wxString& text);
// For message boxes and one-line fields: line breaks as the toolkit writes them ("\n").
wxString ToWxDisplay(std::string_view bytes);
inline wxString ToWxDisplay(const lString& text) {
    return ToWxDisplay(std::string_view(text.CStr(), text.Length()));
}
inline wxString ToWxDisplay(const char* text) {
    return ToWxDisplay(std::string_view(text));
}
