#include "ui/ReportMessageBox.h"

#include "platform/messagebox.h"
#include "ui/MessageBox.h"
#include "ui/TextConversion.h"
#include "ui/UiThreadCall.h"

#include <wx/app.h>

namespace {

long IconStyle(platform::MessageIcon icon) {
    switch (icon) {
    case platform::MessageIcon::Information:
        return wxICON_INFORMATION;
    case platform::MessageIcon::Warning:
        return wxICON_WARNING;
    case platform::MessageIcon::Error:
        break;
    }
    return wxICON_ERROR;
}

void ShowBox(void* owner, const char* caption, const char* text, platform::MessageIcon icon) {
    // A report from the test thread is shown by the user-interface thread while the reporting
    // thread waits, as the toolkit's windows belong to that thread.
    RunOnUiThread(*wxTheApp, [&] {
        ShowMessageBox(static_cast<wxWindow*>(owner), ToWx(text), ToWx(caption),
                       wxOK | IconStyle(icon));
    });
}

} // namespace

void InstallReportMessageBox() {
    platform::SetMessageBoxHandler(ShowBox);
}
