#include "platform/sim/sparse_store.h"

#include <algorithm>
#include <cstring>

namespace platform::sim {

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
    if (!chunk) chunk = std::make_unique<std::uint8_t[]>(kChunkBytes);  // zeroed
    std::memcpy(chunk.get() + within, from, n);
    offset += n;
    from += n;
    length -= n;
  }
}

}  // namespace platform::sim
