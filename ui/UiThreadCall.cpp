/*
 * On the main thread the call runs at once. From another thread it is posted with CallAfter, and
 * the caller blocks on a promise until it has run.
 */
#include "ui/UiThreadCall.h"

#include <future>

#include <wx/event.h>
#include <wx/thread.h>

void RunOnUiThread(wxEvtHandler& target, const std::function<void()>& call) {
    if (wxThread::IsMain()) {
        call();
        return;
    }
    std::promise<void> done;
    target.CallAfter([&call, &done] {
        call();
        done.set_value();
    });
    done.get_future().wait();
}
