#pragma once

#include <functional>

class wxEvtHandler;

// Runs call on the user-interface thread and returns when it has run: at once when called there,
// otherwise queued to target's event handling while the calling thread waits. The user-interface
// thread never waits for the caller, so this cannot deadlock as long as it keeps handling events
// (the main window does so until its test thread has ended).
void RunOnUiThread(wxEvtHandler& target, const std::function<void()>& call);
