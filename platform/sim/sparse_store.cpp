#include "platform/sim/sparse_store.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform::sim {
namespace {

using Chunk = std::unique_ptr<std::uint8_t[]>;

class ChunkPool {
public:
    // Memory kept for reuse is bounded; beyond it freed chunks go back to the system.
    static constexpr std::size_t kMaxChunks = 256;

    Chunk Take() {
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                Chunk chunk = std::move(free_.back());
                free_.pop_back();
                std::memset(chunk.get(), 0, SparseStore::kChunkBytes);
                return chunk;
            }
        }
        return std::make_unique<std::uint8_t[]>(SparseStore::kChunkBytes); // zeroed
    }

    void Give(Chunk chunk) {
        std::lock_guard lock(mutex_);
        if (free_.size() < kMaxChunks)
            free_.push_back(std::move(chunk));
    }

private:
    std::mutex mutex_;
    std::vector<Chunk> free_;
};

// Never destroyed: stores held by static objects give their chunks back at exit.
ChunkPool& Pool() {
    static ChunkPool* pool = new ChunkPool;
    return *pool;
}

} // namespace

SparseStore::~SparseStore() {
    for (auto& [index, chunk] : chunks_)
        Pool().Give(std::move(chunk));
}

void SparseStore::Read(std::uint64_t offset, std::uint8_t* to, std::uint64_t length) const {
    while (length != 0) {
        const std::uint64_t within = offset % kChunkBytes;
        const std::uint64_t n = std::min(length, kChunkBytes - within);
        auto chunk = chunks_.find(offset / kChunkBytes);
        if (chunk == chunks_.end())
            std::memset(to, 0, n);
        else
            std::memcpy(to, chunk->second.get() + within, n);
        offset += n;
        to += n;
        length -= n;
    }
}

void SparseStore::Write(std::uint64_t offset, const std::uint8_t* from, std::uint64_t length) {
    while (length != 0) {
        const std::uint64_t within = offset % kChunkBytes;
        const std::uint64_t n = std::min(length, kChunkBytes - within);
        auto& chunk = chunks_[offset / kChunkBytes];
        if (!chunk)
            chunk = Pool().Take();
        std::memcpy(chunk.get() + within, from, n);
        offset += n;
        from += n;
        length -= n;
    }
}

} // namespace platform::sim
