// Large pages on Windows need a privilege that ordinary administrators lack: plain memory.
#include "platform/transfer_memory.h"

namespace platform {

void* AllocateTransferMemory(std::size_t bytes) {
    return AllocatePlainTransferMemory(bytes);
}

void FreeTransferMemory(void* memory, std::size_t) noexcept {
    FreePlainTransferMemory(memory);
}

} // namespace platform
