// Transfer memory of other sizes, and of every size where the backend has no huge pages.
#include "platform/transfer_memory.h"

#include <new>

namespace platform {

void* AllocatePlainTransferMemory(std::size_t bytes) {
    return ::operator new (bytes ? bytes : 1, std::align_val_t{kTransferAlignment}, std::nothrow);
}

void FreePlainTransferMemory(void* memory) noexcept {
    ::operator delete (memory, std::align_val_t{kTransferAlignment});
}

} // namespace platform
