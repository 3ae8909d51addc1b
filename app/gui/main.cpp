#include "app/gui/CDrevantaApp.h"

wxIMPLEMENT_APP(CDrevantaApp);
