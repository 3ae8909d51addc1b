/*
 * Opens missing standard streams, then hands the console front end's result to LmClose.
 */
#include "cli/ConsoleFrontEnd.h"
#include "lmlib/LmState.h"
#include "platform/std_streams.h"

int main() {
    platform::OpenMissingStdStreams();
    LmLib::LmClose(RunConsoleFrontEnd());
}
