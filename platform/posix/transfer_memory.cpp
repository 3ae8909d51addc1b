// Test blocks come from 2 MiB chunks advised for transparent huge pages and are kept for reuse;
// a chunk is never given back, as a test needs the same few blocks again and again.
#include "platform/transfer_memory.h"

#include <sys/mman.h>

#include <mutex>
#include <new>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} * 1024 * 1024;

struct Pool {
    std::mutex Lock;
    std::vector<void*> Free;
};

// Never destroyed: a transfer left behind may return its buffer while the program ends.
Pool& ThePool() {
    static Pool* const pool = new Pool;
    return *pool;
}

bool AddChunk(Pool& pool) {
    void* chunk = ::operator new (kHugePage, std::align_val_t{kHugePage}, std::nothrow);
    if (chunk == nullptr)
        return false;
    // Only advice: without huge pages the chunk serves as ordinary memory.
    ::madvise(chunk, kHugePage, MADV_HUGEPAGE);
    auto* bytes = static_cast<unsigned char*>(chunk);
    for (std::size_t offset = kHugePage; offset > 0; offset -= kTransferPiece)
        pool.Free.push_back(bytes + offset - kTransferPiece);
    return true;
}

} // namespace

// Under AddressSanitizer every piece is an allocation of its own, so an overrun is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

void* AllocateTransferMemory(std::size_t bytes) {
    if (!kPooled || bytes != kTransferPiece)
        return AllocatePlainTransferMemory(bytes);
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.Lock);
    if (pool.Free.empty() && !AddChunk(pool))
        return nullptr;
    void* piece = pool.Free.back();
    pool.Free.pop_back();
    return piece;
}

void FreeTransferMemory(void* memory, std::size_t bytes) noexcept {
    if (memory == nullptr)
        return;
    if (!kPooled || bytes != kTransferPiece)
        return FreePlainTransferMemory(memory);
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.Lock);
    pool.Free.push_back(memory);
}

} // namespace platform
