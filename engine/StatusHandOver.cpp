/*
 * Offer raises ThreadWriting before it checks WindowReading, and Take does the mirror. Because of
 * this, StatusText is never written while a reader is copying it, and neither side blocks. Each
 * accepted text bumps StatusVersion, which lets Take skip a text it has already shown.
 */
#include "engine/StatusHandOver.h"

bool StatusHandOver::Offer(const lString& text) {
    ThreadWriting.store(true);
    const bool free = !WindowReading.load();
    if (free) {
        StatusText = text;
        StatusVersion.fetch_add(1);
    }
    ThreadWriting.store(false);
    return free;
}

bool StatusHandOver::Take(uint32_t& lastShown, lString& text) {
    WindowReading.store(true);
    bool taken = false;
    if (!ThreadWriting.load()) {
        const uint32_t version = StatusVersion.load();
        if (version != lastShown) {
            text = StatusText;
            lastShown = version;
            taken = true;
        }
    }
    WindowReading.store(false);
    return taken;
}
