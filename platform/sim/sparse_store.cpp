/*
 * Keeps a simulated device's bytes in 1 MiB chunks, each made on the first write into it and kept
 * under its chunk index. Read and Write split each request at chunk boundaries, and Read fills
 * chunks that were never written with zeros. Chunks are taken from, and given back to, one pool
 * for the whole process, which has its own mutex, so stores on different threads can share it
 * while a store itself takes no lock.
 */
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
    static constexpr std::size_t KMaxChunks = 256;

    Chunk Take() {
        {
            std::lock_guard lock(Mutex);
            if (!Free.empty()) {
                Chunk chunk = std::move(Free.back());
                Free.pop_back();
                // A reused chunk holds an earlier store's bytes; a write may fill only part of it,
                // and the rest must read as zero.
                std::memset(chunk.get(), 0, SparseStore::KChunkBytes);
                return chunk;
            }
        }
        return std::make_unique<std::uint8_t[]>(SparseStore::KChunkBytes); // zeroed
    }

    void Give(Chunk chunk) {
        std::lock_guard lock(Mutex);
        // Past 256 chunks (256 MiB) the chunk is dropped here, and its unique_ptr frees the
        // memory.
        if (Free.size() < KMaxChunks)
            Free.push_back(std::move(chunk));
    }

private:
    std::mutex Mutex;
    std::vector<Chunk> Free;
};

// Never destroyed: stores held by static objects give their chunks back at exit.
ChunkPool& Pool() {
    static ChunkPool* pool = new ChunkPool;
    return *pool;
}

} // namespace

SparseStore::~SparseStore() {
    for (auto& [index, chunk] : Chunks)
        Pool().Give(std::move(chunk));
}

void SparseStore::Read(std::uint64_t offset, std::uint8_t* to, std::uint64_t length) const {
    while (length != 0) {
        // Example: offset 1.5 MiB, length 1 MiB copies 512 KiB from chunk 1 at offset 512 KiB,
        // then 512 KiB from chunk 2 at 0.
        const std::uint64_t within = offset % KChunkBytes;
        const std::uint64_t n = std::min(length, KChunkBytes - within);
        auto chunk = Chunks.find(offset / KChunkBytes);
        if (chunk == Chunks.end())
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
        const std::uint64_t within = offset % KChunkBytes;
        const std::uint64_t n = std::min(length, KChunkBytes - within);
        auto& chunk = Chunks[offset / KChunkBytes];
        if (!chunk)
            chunk = Pool().Take();
        std::memcpy(chunk.get() + within, from, n);
        offset += n;
        from += n;
        length -= n;
    }
}

} // namespace platform::sim
