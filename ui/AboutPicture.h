#pragma once
// The About box's picture: a device map in the map's own colours, as a test leaves it.

#include <wx/bitmap.h>

// At most size large; whole map cells only.
wxBitmap AboutPicture(const wxSize& size);
