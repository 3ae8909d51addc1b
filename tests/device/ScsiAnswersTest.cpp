/*
 * These tests decode raw SCSI answers. Standard INQUIRY data holds the vendor at byte 8, the
 * product at 16, the revision at 32 and vendor-specific serial bytes at 36. The unit serial number
 * page is code 0x80. Sense data comes in fixed (0x70/0x71) or descriptor (0x72) format. READ
 * CAPACITY(10) and (16) answers are big-endian.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "device/ScsiAnswers.h"

namespace {

// The widths are the fixed field sizes the test copies into the INQUIRY buffer.
struct InquiryCase {
    const char* Vendor;   // 8 bytes
    const char* Product;  // 16 bytes
    const char* Revision; // 4 bytes
    const char* Serial;   // 20 bytes
    const char* Expected;
};

// Each piece is cut at its first NUL and trimmed of blanks and tabs. An empty piece still keeps
// its ", " separator, so a NUL-led serial gives a trailing ", ".
TEST(InquiryIdentity, TrimsEachPieceAndKeepsSeparatorsOfEmptyOnes) {
    const InquiryCase cases[] = {
        {"ABCD    ", "Flash Disk      ", "1100", "0123456789ABCDEF    ",
         "ABCD, Flash Disk, 1100, 0123456789ABCDEF"},
        {"Generic ", "USB Stick       ", "    ", "                    ", "Generic, USB Stick, , "},
        {"\tVend\0xx", " Prod\0junk junk ", "1.0\0", "\0SERIALNOTREADXXXXXX", "Vend, Prod, 1.0, "},
        {"12345678", "1234567890123456", "abcd", "ABCDEFGHIJKLMNOPQRST",
         "12345678, 1234567890123456, abcd, ABCDEFGHIJKLMNOPQRST"},
    };
    for (const auto& c : cases) {
        // The buffer starts zeroed, so any byte a case does not write reads as NUL.
        std::uint8_t data[InquiryAllocation + 1] = {};
        std::memcpy(data + 8, c.Vendor, 8);
        std::memcpy(data + 16, c.Product, 16);
        std::memcpy(data + 32, c.Revision, 4);
        std::memcpy(data + 36, c.Serial, 20);
        EXPECT_STREQ(InquiryIdentity(data).CStr(), c.Expected);
    }
}

// The 28 copied bytes span exactly "Generic " (8 bytes), "Pocket Drive    " (16) and "1.00" (4),
// leaving the serial all zeros.
TEST(InquiryIdentity, ShortAnswerLeavesTheZeroedTailAsEmptyPieces) {
    std::uint8_t data[InquiryAllocation + 1] = {};
    const std::string_view identity = "Generic Pocket Drive    1.00";
    std::copy(identity.begin(), identity.end(), data + 8);
    EXPECT_STREQ(InquiryIdentity(data).CStr(), "Generic, Pocket Drive, 1.00, ");
}

TEST(InquiryNames, AreTrimmedPrintableTextPerFieldWithTheClaimedStandard) {
    std::uint8_t data[InquiryAllocation + 1] = {};
    const auto put = [&data](std::size_t at, std::string_view text) {
        std::copy(text.begin(), text.end(), data + at);
    };
    put(8, {" Vend\xE9\x01 ", 8});
    put(16, {"Flash Disk\0junk ", 16});
    put(32, "    ");
    data[2] = 0x06; // SPC-4
    // The claimed standard is taken from byte 2, while the names are cut at NUL and trimmed per
    // field. An all-blank revision comes out empty.
    const InquiryNames names = DecodeInquiryNames(data);
    EXPECT_EQ(names.Version, 6);
    EXPECT_EQ(names.Vendor, "Vend??");
    EXPECT_EQ(names.Product, "Flash Disk");
    EXPECT_EQ(names.Revision, "");
}

// What drives answer to the unit serial number page, the lying ones included.
TEST(UnitSerial, TakesThePageLengthWithinWhatArrived) {
    // The page code in byte 1 must be 0x80, and the length is big-endian in bytes 2 and 3. Only
    // bytes that both arrived and fall within that length are used. The result is trimmed of
    // blanks and NULs, and non-ASCII bytes become '?'. For example, the length 0x0100 = 256 still
    // yields "LONG", because only four bytes arrived.
    const struct {
        const char* What;
        std::vector<std::uint8_t> Answer;
        const char* Serial;
    } cases[] = {
        {"plain", {0, 0x80, 0, 4, 'A', 'B', '1', '2'}, "AB12"},
        {"padded with blanks and zeros", {0, 0x80, 0, 8, ' ', ' ', 'X', '9', ' ', 0, 0, 0}, "X9"},
        {"length beyond what arrived", {0, 0x80, 0, 200, 'S', 'N', '7'}, "SN7"},
        {"length shorter than what arrived", {0, 0x80, 0, 2, 'S', 'N', '7', '8'}, "SN"},
        {"two-byte length", {0, 0x80, 1, 0, 'L', 'O', 'N', 'G'}, "LONG"},
        {"not ASCII", {0, 0x80, 0, 4, 'A', 0xFF, 0x07, 'Z'}, "A??Z"},
        {"only blanks", {0, 0x80, 0, 4, ' ', ' ', ' ', ' '}, ""},
        {"empty page", {0, 0x80, 0, 0}, ""},
        {"another page", {0, 0x83, 0, 4, 'A', 'B', 'C', 'D'}, ""},
        {"standard data instead of the page", {0, 0x00, 0x05, 0x02, 'A', 'B', 'C', 'D'}, ""},
        {"shorter than the header", {0, 0x80, 0}, ""},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases) {
        // What lies past the bytes that arrived is never the drive's.
        std::vector<std::uint8_t> buffer(UnitSerialAllocation, 'J');
        std::copy(c.Answer.begin(), c.Answer.end(), buffer.begin());
        EXPECT_EQ(DecodeUnitSerial(buffer.data(), static_cast<std::uint32_t>(c.Answer.size())),
                  c.Serial)
            << c.What;
    }
}

// No medium means sense key 2 (NOT READY) with ASC 0x3A. In fixed format the key is the low bits
// of byte 2 and the ASC is byte 12, and 0xF1 still counts as fixed. In descriptor format the key
// is byte 1 and the ASC is byte 2. Any answer cut short of the ASC gives false.
TEST(Sense, MediumNotPresentInEitherFormat) {
    const struct {
        const char* What;
        std::vector<std::uint8_t> Sense;
        bool NoMedium;
    } cases[] = {
        {"fixed", {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x3A, 0}, true},
        {"fixed, deferred, valid bit", {0xF1, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x3A}, true},
        {"descriptor", {0x72, 0x02, 0x3A, 0x01}, true},
        {"fixed, becoming ready", {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x04}, false},
        {"fixed, medium error", {0x70, 0, 0x03, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x3A}, false},
        {"fixed, cut before the ASC", {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0}, false},
        {"descriptor, medium error", {0x72, 0x03, 0x3A}, false},
        {"none", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediumNotPresent(c.Sense.data(), static_cast<std::uint32_t>(c.Sense.size())),
                  c.NoMedium)
            << c.What;
}

TEST(Capacity, DecodesBigEndianAnswers) {
    // The last LBN 0x003BAFFF is 3,911,679, which means 3,911,680 LBNs, and the LBN size 0x200 is
    // 512.
    const std::uint8_t ten[ReadCapacity10Bytes] = {0x00, 0x3B, 0xAF, 0xFF, 0x00, 0x00, 0x02, 0x00};
    const CapacityAnswer a = DecodeCapacity10(ten);
    EXPECT_EQ(a.LastLbn, 3911679u);
    EXPECT_EQ(a.LbnSize, 512u);

    std::uint8_t sixteen[ReadCapacity16Bytes] = {0x00, 0x00, 0x00, 0x01, 0xD1, 0xC0,
                                                 0xBE, 0xAF, 0x00, 0x00, 0x10, 0x00};
    const CapacityAnswer b = DecodeCapacity16(sixteen);
    EXPECT_EQ(b.LastLbn, 0x1D1C0BEAFull);
    EXPECT_EQ(b.LbnSize, 4096u);
}

} // namespace
