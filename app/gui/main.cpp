#include "app/gui/CDrevantaApp.h"
#include "platform/std_streams.h"

wxIMPLEMENT_APP_NO_MAIN(CDrevantaApp);

int main(int argc, char** argv) {
    // Before the toolkit opens its display connection or any file.
    platform::OpenMissingStdStreams();
    return wxEntry(argc, argv);
}
