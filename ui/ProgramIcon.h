#pragma once
// The program's icon for its windows, drawn from the SVG file that the desktop entry names.

#include <wx/iconbndl.h>

// The icon at the sizes window managers and task switchers ask for.
wxIconBundle ProgramIcons();
