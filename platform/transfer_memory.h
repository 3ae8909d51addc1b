#pragma once
// Memory for device transfers: aligned for direct I/O on every system. Where the system has huge
// pages, buffers of one test block come from them, so the kernel pins one page per transfer
// instead of sixteen; on a fast device that is a few percent of the whole test.

#include <cstddef>

namespace platform {

// Every piece starts on this boundary (direct I/O wants the logical block size; 4096 covers
// every size a device reports).
inline constexpr std::size_t kTransferAlignment = 4096;
// The size that comes from huge pages: one block of the test sweep.
inline constexpr std::size_t kTransferPiece = std::size_t{64} * 1024;

// Null when the memory cannot be had. Thread-safe; free with the size it was asked with.
void* AllocateTransferMemory(std::size_t bytes);
void FreeTransferMemory(void* memory, std::size_t bytes) noexcept;

// Aligned heap memory, which the backends use for every size they do not serve otherwise.
void* AllocatePlainTransferMemory(std::size_t bytes);
void FreePlainTransferMemory(void* memory) noexcept;

} // namespace platform
