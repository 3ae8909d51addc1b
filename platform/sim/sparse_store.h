#pragma once
// Byte store of a simulated device: memory only for the chunks that were written, so a large
// device costs what was stored on it. Bytes never written read as zero. Not thread-safe: the
// simulated device serialises access.

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform::sim {

class SparseStore {
public:
    // Large chunks keep the hot path at one lookup per 64 KiB command.
    static constexpr std::uint64_t KChunkBytes = 1u << 20;

    SparseStore() = default;
    SparseStore(const SparseStore&) = delete;
    SparseStore& operator=(const SparseStore&) = delete;
    // Hands the chunks to a process-wide pool: the next store reuses memory already mapped, which
    // spares it the page faults that dominate a first write pass.
    ~SparseStore();

    void Read(std::uint64_t offset, std::uint8_t* to, std::uint64_t length) const;
    // Throws std::bad_alloc when memory runs out.
    void Write(std::uint64_t offset, const std::uint8_t* from, std::uint64_t length);
    std::uint64_t AllocatedBytes() const { return Chunks.size() * KChunkBytes; }

private:
    std::unordered_map<std::uint64_t, std::unique_ptr<std::uint8_t[]>> Chunks;
};

} // namespace platform::sim
