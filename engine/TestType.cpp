#include "engine/TestType.h"

uint32_t TestTypePassMask(uint32_t type) {
    return type < TestTypeCount ? TestTypeRows[type].PassMask : 0;
}

bool TestTypeWritesToDrive(uint32_t type) {
    // Only the write pass changes the drive's data.
    return (TestTypePassMask(type) & (1u << PassWrite)) != 0;
}
