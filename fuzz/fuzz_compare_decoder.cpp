// The comparison decoder against the pattern generator: the data of any LBN is traced to it
// (or to an LBN holding the same words, when the drive is large enough for that to happen), a
// few flipped bits are a change, and whatever the bytes, a class is only given when it is true.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/CompareDecoder.h"
#include "engine/TestPattern.h"
#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

// Takes the input's bytes front to back; zeros once it runs out.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}
    std::uint64_t Take(std::size_t bytes) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            value = (value << 8) | (At < Size ? Data[At++] : 0);
        return value;
    }
    std::size_t Left() const { return Size - At; }
    const std::uint8_t* Rest() const { return Data + At; }

private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
};

void RequireTrue(const std::vector<unsigned char>& read, std::uint64_t lbn, std::uint32_t lbnSize,
                 std::uint64_t lbnCount, const DecodedLbn& d) {
    switch (d.Content) {
    case LbnContent::OtherLbn:
        Require(d.Source < lbnCount && d.Source != lbn && d.Source < (1ull << 32));
        Require(HoldsPattern(read.data(), d.Source, lbnSize));
        Require(!d.Ambiguous || (lbnCount >> 32) != 0);
        break;
    case LbnContent::Zeros:
    case LbnContent::Ones: {
        const unsigned char filler = d.Content == LbnContent::Zeros ? 0x00 : 0xFF;
        for (const unsigned char byte : read)
            Require(byte == filler);
        break;
    }
    case LbnContent::Changed:
        Require(BitsOffPattern(read.data(), lbn, lbnSize, ChangedBitLimit) <= ChangedBitLimit);
        break;
    case LbnContent::Corrupted:
        Require(BitsOffPattern(read.data(), lbn, lbnSize, ChangedBitLimit) > ChangedBitLimit);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::uint32_t lbnSize = 512u << (in.Take(1) % 4);
    // Drives up to 2^40 LBNs, so sources recur above 2^32 on some of them.
    const std::uint64_t lbnCount = 1 + in.Take(5);
    const std::uint64_t lbn = in.Take(5) % lbnCount;
    const std::uint64_t source = in.Take(5) % lbnCount;
    const std::uint32_t kind = static_cast<std::uint32_t>(in.Take(1) % 3);
    std::vector<unsigned char> read(lbnSize);
    FillPattern(read.data(), kind == 1 ? lbn : source, 1, lbnSize);
    if (kind == 1) { // up to 8 distinct bits of the LBN's own words flipped
        const std::uint32_t flips = 1 + static_cast<std::uint32_t>(in.Take(1) % ChangedBitLimit);
        std::vector<std::uint32_t> bits;
        while (bits.size() < flips) {
            const auto bit = static_cast<std::uint32_t>(in.Take(2) % (lbnSize * 8));
            bool seen = false;
            for (const std::uint32_t b : bits)
                seen |= b == bit;
            if (seen && in.Left() == 0)
                break;
            if (!seen)
                bits.push_back(bit);
        }
        for (const std::uint32_t bit : bits)
            read[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    } else if (kind == 2) { // the rest of the input over the start of some LBN's words
        std::memcpy(read.data(), in.Rest(), in.Left() < lbnSize ? in.Left() : lbnSize);
    }
    const DecodedLbn d = DecodeLbn(read.data(), lbn, lbnSize, lbnCount);
    RequireTrue(read, lbn, lbnSize, lbnCount, d);
    if (kind == 0 && source != lbn && !HoldsPattern(read.data(), lbn, lbnSize)) {
        Require(d.Content == LbnContent::OtherLbn);
        Require(d.Ambiguous || d.Source == source);
    }
    if (kind == 1 && !HoldsPattern(read.data(), lbn, lbnSize))
        Require(d.Content == LbnContent::Changed);
    return 0;
}
