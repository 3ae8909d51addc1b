#include "cli/ConsoleFrontEnd.h"
#include "lmlib/LmState.h"

int main() {
    LmLib::LmClose(RunConsoleFrontEnd());
}
