#pragma once

#include <wx/dc.h>
#include <wx/window.h>

#include <functional>

// Paints window off-screen through draw (given the whole client area) and copies the picture in
// one block, so repaints during a test do not flicker. For a paint handler only.
void PaintBuffered(wxWindow& window, const std::function<void(wxDC&, const wxRect&)>& draw);
