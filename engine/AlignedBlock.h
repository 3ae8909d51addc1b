#pragma once

#include "platform/transfer_memory.h"

#include <cstddef>
#include <cstdint>

// A block buffer aligned for direct device transfers, from the platform's transfer memory.
// Move-only; frees on destruction.
class AlignedBlock {
public:
    AlignedBlock() = default;
    // An empty block (Data() null) when the memory cannot be had.
    explicit AlignedBlock(std::size_t size)
        : Memory(static_cast<unsigned char*>(platform::AllocateTransferMemory(size))),
          Bytes(Memory ? size : 0) {}
    AlignedBlock(AlignedBlock&& other) noexcept : Memory(other.Memory), Bytes(other.Bytes) {
        other.Memory = nullptr;
        other.Bytes = 0;
    }
    AlignedBlock& operator=(AlignedBlock&& other) noexcept {
        if (this != &other) {
            Release();
            Memory = other.Memory;
            Bytes = other.Bytes;
            other.Memory = nullptr;
            other.Bytes = 0;
        }
        return *this;
    }
    AlignedBlock(const AlignedBlock&) = delete;
    AlignedBlock& operator=(const AlignedBlock&) = delete;
    ~AlignedBlock() { Release(); }

    unsigned char* Data() { return Memory; }
    const unsigned char* Data() const { return Memory; }
    std::size_t Size() const { return Bytes; }

private:
    void Release() {
        platform::FreeTransferMemory(Memory, Bytes);
        Memory = nullptr;
    }

    unsigned char* Memory = nullptr;
    std::size_t Bytes = 0;
};
