/*
 * Creates the check box at the template's size, then widens it to its best width if the template's
 * width is smaller; the height stays as given.
 */
#include "ui/TemplateCheckBox.h"

#include <algorithm>

#include <wx/checkbox.h>

wxCheckBox* NewTemplateCheckBox(wxWindow* parent, int id, const char* text, const wxPoint& at,
                                wxSize size) {
    auto* box = new wxCheckBox(parent, id, text, at, size);
    size.x = std::max(size.x, box->GetBestSize().x);
    box->SetSize(size);
    return box;
}
