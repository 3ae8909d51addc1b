#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// A block buffer aligned for direct device transfers (O_DIRECT wants the memory aligned to the
// logical block size; 4096 covers every size a device reports). Move-only; frees on destruction.
class AlignedBlock {
public:
    static constexpr std::size_t Alignment = 4096;

    AlignedBlock() = default;
    // An empty block (Data() null) when the memory cannot be had.
    explicit AlignedBlock(std::size_t size)
        : Memory(static_cast<unsigned char*>(
              ::operator new (size ? size : 1, std::align_val_t{Alignment}, std::nothrow))),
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
        if (Memory)
            ::operator delete (Memory, std::align_val_t{Alignment});
        Memory = nullptr;
    }

    unsigned char* Memory = nullptr;
    std::size_t Bytes = 0;
};
