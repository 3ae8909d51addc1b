#include "ui/DialogSettings.h"

#include <wx/display.h>

#include "ui/TextConversion.h"

std::vector<ScreenArea> ScreenAreas() {
    std::vector<ScreenArea> areas;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect r = wxDisplay(i).GetClientArea();
        areas.push_back({r.x, r.y, r.width, r.height});
    }
    return areas;
}

WindowState WindowStateOf(const wxTopLevelWindow& window) {
    const wxRect r = window.GetRect();
    return {{r.x, r.y, r.width, r.height}, !window.IsIconized() && !window.IsMaximized()};
}

void LoadDialogSettings(ProgramSettings& settings, wxTopLevelWindow& window, wxCheckBox& logBox,
                        wxTextCtrl& logName) {
    const std::optional<LoadedSettings> loaded = settings.Load(ScreenAreas());
    if (!loaded)
        return;
    const ScreenArea& p = loaded->Placement;
    window.SetSize(p.X, p.Y, p.Width, p.Height);
    if (loaded->LogEnable)
        logBox.SetValue(true);
    logName.ChangeValue(ToWx(loaded->LogFn));
}

void SaveDialogPos(ProgramSettings& settings, const wxTopLevelWindow& window) {
    settings.SaveWindowPos(WindowStateOf(window));
}

void SaveDialogSize(ProgramSettings& settings, const wxTopLevelWindow& window) {
    settings.SaveWindowSize(WindowStateOf(window));
}
