#pragma once
// The main dialog's controls at their template places in pixels, converted from dialog units with
// the base units of an 8-point dialog font (6 x 13 pixels), for layout tests without a window.

#include <cstdint>

#include "ui/logic/DrevantaDlgIds.h"
#include "ui/logic/LayoutEntry.h"

// A closed drop-down list; the template's height is that of the open list.
inline constexpr int32_t ClosedDropListHeight = 12;

constexpr int32_t DluToPixelsX(int32_t x) {
    return x * 6 / 4;
}
constexpr int32_t DluToPixelsY(int32_t y) {
    return y * 13 / 8;
}

inline LayoutRect TemplateRect(const DlgControl& c) {
    const int32_t height = c.Kind == DlgControlKind::DropList ? ClosedDropListHeight : c.Height;
    const int32_t left = DluToPixelsX(c.X), top = DluToPixelsY(c.Y);
    return {left, top, left + DluToPixelsX(c.Width), top + DluToPixelsY(height)};
}
