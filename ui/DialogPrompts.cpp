#include "ui/DialogPrompts.h"

#include "lmlib/LmState.h"
#include "ui/MessageBox.h"
#include "ui/TextConversion.h"

namespace {

wxString Caption() {
    return ToWx(LmLib::State()->ProgramFileName);
}

} // namespace

DialogPrompts DialogPrompts::MessageBoxes(wxWindow* owner) {
    return {
        [owner](const wxString& text) {
            ShowMessageBox(owner, text, Caption(), wxOK | wxICON_WARNING);
        },
        [owner](const wxString& text) {
            return ShowMessageBox(owner, text, Caption(), wxYES_NO | wxICON_EXCLAMATION) ==
                   wxID_YES;
        },
    };
}
