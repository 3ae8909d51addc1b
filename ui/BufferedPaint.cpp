/*
 * Paints a window off-screen into a 32-bit bitmap, then copies it to the screen in one blit.
 */
#include "ui/BufferedPaint.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

void PaintBuffered(wxWindow& window, const std::function<void(wxDC&, const wxRect&)>& draw) {
    const wxSize client = window.GetClientSize();
    // Made before the empty-size return, because a paint handler needs one.
    wxPaintDC screen(&window);
    if (client.x <= 0 || client.y <= 0)
        return;
    wxBitmap image(client.x, client.y, 32);
    wxMemoryDC memory(image);
    draw(memory, wxRect(client));
    screen.Blit(0, 0, client.x, client.y, &memory, 0, 0);
}
