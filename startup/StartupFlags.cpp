#include "startup/StartupFlags.h"

// Built on the first call and shared by every later caller.
StartupFlags& ProcessStartupFlags() {
    static StartupFlags flags;
    return flags;
}
