#pragma once
// Helpers for window tests: letting the toolkit handle what a test has caused.

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/window.h>

#include <functional>

// Handles every pending event and idle work, as the main loop would between two user actions.
inline void PumpEvents() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (int round = 0; round < 3; ++round) {
        if (loop != nullptr)
            while (loop->Pending())
                loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

// Pumps events until `done` holds or a bounded number of rounds has passed (the X server answers
// window changes asynchronously); returns whether it holds.
inline bool PumpUntil(const std::function<bool()>& done) {
    for (int round = 0; round < 200 && !done(); ++round) {
        PumpEvents();
        wxMilliSleep(5);
    }
    return done();
}
