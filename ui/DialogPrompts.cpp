#include "ui/DialogPrompts.h"

#include "lmlib/LmState.h"
#include "ui/TextConversion.h"

#include <wx/msgdlg.h>

namespace {

wxString Caption() {
    return ToWx(LmLib::State()->ProgramFileName);
}

} // namespace

DialogPrompts DialogPrompts::MessageBoxes(wxWindow* owner) {
    return {
        [owner](const wxString& text) {
            wxMessageDialog(owner, text, Caption(), wxOK | wxICON_WARNING).ShowModal();
        },
        [owner](const wxString& text) {
            return wxMessageDialog(owner, text, Caption(), wxYES_NO | wxICON_EXCLAMATION)
                       .ShowModal() == wxID_YES;
        },
    };
}
