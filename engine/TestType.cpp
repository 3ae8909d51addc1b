#include "engine/TestType.h"

uint32_t TestTypePassMask(uint32_t type) {
    return type < TestTypeCount ? TestTypeRows[type].PassMask : 0;
}

bool TestTypeWritesToDrive(uint32_t type) {
    // The write pass changes the drive's data; the quick check writes its units and restores
    // them only where the drive keeps data, so it is asked about too.
    return (TestTypePassMask(type) & ((1u << PassWrite) | (1u << PassQuick))) != 0;
}
