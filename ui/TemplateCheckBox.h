#pragma once

#include <wx/gdicmn.h>

class wxCheckBox;
class wxWindow;

// A check box of a dialog template, at least as wide as its text needs: the dialog units of the
// toolkit's font may give it less, and the toolkit would then cut the text and complain. A layout
// that fits the box to its size keeps that width.
wxCheckBox* NewTemplateCheckBox(wxWindow* parent, int id, const char* text, const wxPoint& at,
                                wxSize size);
