/*
 * Renders the embedded SVG drawing once as a bitmap bundle, then copies a bitmap at each listed
 * size into the icon bundle.
 */
#include "ui/ProgramIcon.h"

#include "ui/ProgramIconSvg.h"

#include <wx/bmpbndl.h>
#include <wx/icon.h>

namespace {

constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128};

} // namespace

wxIconBundle ProgramIcons() {
    const wxBitmapBundle drawing = wxBitmapBundle::FromSVG(ProgramIconSvg, wxSize(128, 128));
    wxIconBundle icons;
    for (int size : IconSizes) {
        wxIcon icon;
        icon.CopyFromBitmap(drawing.GetBitmap(wxSize(size, size)));
        icons.AddIcon(icon);
    }
    return icons;
}
