#include "engine/TestType.h"

#include "engine/TestPass.h"

namespace {

struct TypeRow {
    const char* Name;
    uint32_t PassMask;
};

constexpr TypeRow TypeRows[TestTypeCount] = {
    {"Read", 1u << PassRead},
    {"Write", 1u << PassWrite},
    {"Write, read and compare", (1u << PassWrite) | (1u << PassCompare)},
};

} // namespace

const char* TestTypeName(uint32_t type) {
    return type < TestTypeCount ? TypeRows[type].Name : nullptr;
}

uint32_t TestTypePassMask(uint32_t type) {
    return type < TestTypeCount ? TypeRows[type].PassMask : 0;
}
