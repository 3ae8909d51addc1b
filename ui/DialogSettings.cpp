#include "ui/DialogSettings.h"

#include <wx/display.h>

#include "ui/TextConversion.h"

#include <algorithm>
#include <memory>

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

void PlaceHiddenWindow(wxTopLevelWindow& window, const ScreenArea& placement,
                       const MinimumClientSize& minimumClient) {
    // A window whose whole size is set before it is first shown waits, in wxGTK, for the window
    // manager to tell the size of its frame, and loses its position and size on the way (it
    // opened at 0,0, first squeezed to a few pixels). The position and the client size are
    // taken as they are; the client size is set again once the frame has been added around it.
    const wxSize wanted(placement.Width, placement.Height);
    const auto clientFor = [&window, wanted, minimumClient] {
        const wxSize fitted = wanted - (window.GetSize() - window.GetClientSize());
        const wxSize minimum = minimumClient();
        return wxSize(std::max(fitted.x, minimum.x), std::max(fitted.y, minimum.y));
    };
    // wxGTK passes a position on to the window manager only when it differs from the one the
    // window holds, and a window not shown yet holds 0,0: without the request a window manager
    // places the window where it likes, and the settings file then gets that place.
    window.Move(placement.X + 1, placement.Y);
    window.Move(placement.X, placement.Y);
    window.SetClientSize(clientFor());
    // Without a window manager the frame never comes, and the size is right as it is.
    auto frameless = std::make_shared<wxSize>(window.GetSize() - window.GetClientSize());
    window.Bind(wxEVT_SIZE, [&window, frameless, clientFor, placement](wxSizeEvent& event) {
        event.Skip();
        if (*frameless == wxDefaultSize || window.GetSize() - window.GetClientSize() == *frameless)
            return;
        *frameless = wxDefaultSize;
        // After the toolkit's own handling of the frame, which keeps the old client size. The
        // frame made the window larger than the place was chosen for, and a window manager may
        // have pushed it back from the screen's edge: it goes back there at its right size.
        window.CallAfter([&window, clientFor, placement] {
            window.SetClientSize(clientFor());
            window.Move(placement.X, placement.Y);
        });
    });
}

void LoadDialogSettings(ProgramSettings& settings, wxTopLevelWindow& window, wxCheckBox& logBox,
                        wxTextCtrl& logName, const MinimumClientSize& minimumClient) {
    // The frame of a window manager is not known yet: the stored size includes it and the
    // minimum leaves it out.
    const wxSize minimum = minimumClient() + window.GetSize() - window.GetClientSize();
    const std::optional<LoadedSettings> loaded =
        settings.Load(ScreenAreas(), {static_cast<uint32_t>(std::max(minimum.x, 0)),
                                      static_cast<uint32_t>(std::max(minimum.y, 0))});
    if (!loaded)
        return;
    PlaceHiddenWindow(window, loaded->Placement, minimumClient);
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
