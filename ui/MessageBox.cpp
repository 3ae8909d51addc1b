/*
 * Shows the generic wx message dialog modally and returns the pressed button's id.
 */
#include "ui/MessageBox.h"

#include <wx/msgdlg.h>

int ShowMessageBox(wxWindow* owner, const wxString& text, const wxString& caption, long style) {
    wxGenericMessageDialog box(owner, text, caption, style);
    return box.ShowModal();
}
