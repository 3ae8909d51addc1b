/*
 * Keeps copies of a drive's units, with their LBNs, in one file per drive, so that they can be
 * restored or discarded before a new test. UndoFileWriter creates the file with a checksummed
 * header that identifies the drive. It then appends batches of checksummed records, each written
 * at End and flushed, and a failed batch closes the file. ReadUndoFile parses the header and then
 * the records: it stops quietly at a torn tail, but it fails on a record whose bytes are all there
 * yet do not match. FindUndoFile tries the file named after the drive first, then any file whose
 * header names the same drive, then one with the same drive name.
 */
#include "engine/UndoFile.h"

#include "engine/AtomicFile.h"
#include "lmlib/LmReport.h"
#include "platform/dirlist.h"
#include "platform/files.h"
#include "platform/pathsep.h"
#include "platform/user_dirs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The file, all numbers little-endian:
//   header: magic "DRVUNDO\n", version (4 bytes), the drive's name, text and INQUIRY text (each
//           a 4-byte length and the bytes), identity (8), LBN count (8), LBN size (4), and a
//           checksum of everything before it (8)
//   records: LBN (8), length in bytes (4), the data, a checksum of LBN, length and data (8)
// The checksums are 64-bit FNV-1a.

namespace {

constexpr std::string_view Magic = "DRVUNDO\n";
constexpr uint32_t Version = 1;
// These are the bytes before a record's data: an 8-byte LBN and a 4-byte length. ReadUndoFile
// finds the data this far past the record's start.
constexpr std::size_t RecordHead = 8 + 4;
constexpr std::size_t ChecksumSize = 8;
// No text of a drive is longer; a larger length is damage, not a name.
constexpr uint32_t MaxTextLength = 4096;
// The header at its largest: magic, version, three texts, fingerprint and checksum.
constexpr std::size_t MaxHeaderSize = 8 + 4 + 3 * (4 + MaxTextLength) + 8 + 8 + 4 + 8;
// Where a unit's length is more than this, the record is damaged: no test keeps more at once.
constexpr uint32_t MaxRecordData = 64u << 20;
constexpr const char* Extension = ".undo";

// Passing a hash in continues the checksum over more bytes; without one, the checksum starts
// afresh.
uint64_t Fnv1a(const unsigned char* data, std::size_t size, uint64_t hash = 0xcbf29ce484222325ull) {
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

using Bytes = std::vector<unsigned char>;

// Writes the low byte first and only size bytes, so higher bits are dropped: 0x100000001 with size
// 4 gives 01 00 00 00.
void PutNumber(Bytes& out, uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutText(Bytes& out, const lString& text) {
    // Longer texts are cut to MaxTextLength, because Reader::Text rejects a longer length on the
    // way back; a 5000-byte name keeps its first 4096 bytes.
    const uint32_t length = std::min(text.Length(), MaxTextLength);
    PutNumber(out, length, 4);
    out.insert(out.end(), text.Bytes(), text.Bytes() + length);
}

// Checksums the bytes from `from` to the current end, then appends the result after them.
void PutChecksum(Bytes& out, std::size_t from) {
    PutNumber(out, Fnv1a(out.data() + from, out.size() - from), 8);
}

Bytes Header(const UndoDrive& drive) {
    Bytes out(Magic.begin(), Magic.end());
    PutNumber(out, Version, 4);
    PutText(out, drive.Name);
    PutText(out, drive.Text);
    PutText(out, drive.Inquiry);
    PutNumber(out, drive.Fingerprint.Identity, 8);
    PutNumber(out, drive.Fingerprint.LbnCount, 8);
    PutNumber(out, drive.Fingerprint.LbnSize, 4);
    PutChecksum(out, 0);
    return out;
}

// The checksum starts at this record's first byte, so each record is checked on its own and a torn
// record spoils none of the records before it.
void PutRecord(Bytes& out, const UndoUnit& unit) {
    const std::size_t start = out.size();
    PutNumber(out, unit.Lbn, 8);
    PutNumber(out, unit.Data.size(), 4);
    out.insert(out.end(), unit.Data.begin(), unit.Data.end());
    PutChecksum(out, start);
}

// Reads numbers and texts from the front of a byte range; false once it runs short.
class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : Data(data), Size(size) {}

    bool Number(uint64_t& value, int size) {
        if (Left() < static_cast<std::size_t>(size))
            return false;
        value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<uint64_t>(Data[At + i]) << (8 * i);
        At += size;
        return true;
    }
    bool Text(lString& text) {
        uint64_t length = 0;
        if (!Number(length, 4) || length > MaxTextLength || Left() < length)
            return false;
        text = std::string(reinterpret_cast<const char*>(Data + At), length).c_str();
        At += length;
        return true;
    }
    bool Skip(std::size_t count) {
        if (Left() < count)
            return false;
        At += count;
        return true;
    }
    // The checksum of the bytes from `from` to here, against the 8 bytes that follow.
    bool ChecksumMatches(std::size_t from, bool& shortRead) {
        // shortRead tells a missing checksum, which ReadUndoFile treats as a torn end, apart from
        // one that is present but differs.
        const uint64_t expected = Fnv1a(Data + from, At - from);
        uint64_t stored = 0;
        shortRead = !Number(stored, 8);
        return !shortRead && stored == expected;
    }
    std::size_t Position() const { return At; }
    std::size_t Left() const { return Size - At; }
    const unsigned char* Here() const { return Data + At; }

private:
    const unsigned char* Data;
    std::size_t Size;
    std::size_t At = 0;
};

lString Sentence(const std::string& path, const std::string& what) {
    return ("The undo file " + path + " " + what).c_str();
}

lString SystemSentence(const std::string& path, const char* action, int error) {
    return ("Can't " + std::string(action) + " the undo file " + path + ": " +
            LmSysErrText(error).CStr() + ".")
        .c_str();
}

// The header at the front of data; false with the sentence when it is not a whole, sound header
// of this version.
bool ParseHeader(Reader& in, const std::string& path, UndoDrive& drive, lString& error) {
    if (in.Left() < Magic.size() ||
        std::string_view(reinterpret_cast<const char*>(in.Here()), Magic.size()) != Magic) {
        error = Sentence(path, "is not an undo file of this program.");
        return false;
    }
    in.Skip(Magic.size());
    uint64_t version = 0;
    uint64_t identity = 0;
    uint64_t lbnCount = 0;
    uint64_t lbnSize = 0;
    // A file too short for the version passes this check, then fails on the texts below and is
    // reported as damaged. The version is checked before the checksum, so a file of another
    // version is reported as that.
    if (in.Number(version, 4) && version != Version) {
        error = Sentence(path, "has version " + std::to_string(version) + ", and this program " +
                                   "reads version " + std::to_string(Version) + " only.");
        return false;
    }
    bool shortRead = false;
    if (!in.Text(drive.Name) || !in.Text(drive.Text) || !in.Text(drive.Inquiry) ||
        !in.Number(identity, 8) || !in.Number(lbnCount, 8) || !in.Number(lbnSize, 4) ||
        !in.ChecksumMatches(0, shortRead)) {
        error = Sentence(path, "is damaged: its header does not match its checksum.");
        return false;
    }
    drive.Fingerprint = {identity, lbnCount, static_cast<uint32_t>(lbnSize)};
    return true;
}

// The whole file, or as much of its front as limit allows.
bool ReadBytes(const std::string& path, Bytes& data, std::size_t limit, lString& error) {
    platform::File file;
    platform::OpenRequest request;
    request.Read = true;
    request.OrdinaryOnly = true;
    uint64_t size = 0;
    int rc = file.Open(path, request);
    if (rc == 0)
        rc = file.Size(size);
    if (rc != 0) {
        error = SystemSentence(path, "read", rc);
        return false;
    }
    // ReadHeader passes MaxHeaderSize here, so only the front of a large file is read;
    // ReadUndoFile passes SIZE_MAX to read the whole file.
    data.resize(static_cast<std::size_t>(std::min<uint64_t>(size, limit)));
    std::size_t have = 0;
    while (have < data.size()) {
        uint32_t done = 0;
        const auto count =
            static_cast<uint32_t>(std::min<std::size_t>(data.size() - have, 1u << 20));
        rc = file.ReadAt(have, data.data() + have, count, done);
        if (rc != 0) {
            error = SystemSentence(path, "read", rc);
            return false;
        }
        // A read that returns nothing ends the loop, and the resize below drops the part never
        // filled, for example when the file shrank after Size.
        if (done == 0)
            break;
        have += done;
    }
    data.resize(have);
    return true;
}

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The error text is dropped, so callers only learn whether the header could be read and parsed.
bool ReadHeader(const std::string& path, UndoDrive& drive) {
    Bytes data;
    lString error;
    if (!ReadBytes(path, data, MaxHeaderSize, error))
        return false;
    Reader in(data.data(), data.size());
    return ParseHeader(in, path, drive, error);
}

} // namespace

// The name and the descriptive text are left out, so the same drive shown under another name still
// matches.
bool SameUndoDrive(const UndoDrive& a, const UndoDrive& b) {
    return a.Fingerprint.Identity == b.Fingerprint.Identity &&
           a.Fingerprint.LbnCount == b.Fingerprint.LbnCount &&
           a.Fingerprint.LbnSize == b.Fingerprint.LbnSize && a.Inquiry == b.Inquiry;
}

std::string UndoFolder() {
    return platform::UserStateDirectory() + platform::kPathSeparator + "drevanta";
}

std::string UndoFilePath(const UndoDrive& drive) {
    // Every byte other than an ASCII letter, a digit, '.', '_' or '-' becomes '_', so a name such
    // as "E:" gives "E_".
    std::string name(drive.Name.CStr(), drive.Name.Length());
    for (char& c : name) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!kept)
            c = '_';
    }
    // The hash covers exactly the fields that SameUndoDrive compares, so the same drive always
    // gets the same suffix. The name part of the path can still differ for that drive, and
    // FindUndoFile's scan covers that case.
    Bytes identity;
    PutNumber(identity, drive.Fingerprint.Identity, 8);
    PutNumber(identity, drive.Fingerprint.LbnCount, 8);
    PutNumber(identity, drive.Fingerprint.LbnSize, 4);
    identity.insert(identity.end(), drive.Inquiry.Bytes(),
                    drive.Inquiry.Bytes() + drive.Inquiry.Length());
    const uint64_t hash = Fnv1a(identity.data(), identity.size());
    static constexpr char Hex[] = "0123456789abcdef";
    // Writes sixteen hex digits, most significant first: a hash of 0x1f gives 000000000000001f.
    std::string hex(16, '0');
    for (int i = 0; i < 16; ++i)
        hex[15 - i] = Hex[(hash >> (4 * i)) & 0xf];
    return UndoFolder() + platform::kPathSeparator + name + "-" + hex + Extension;
}

UndoFileWriter::~UndoFileWriter() {
    Close();
}

bool UndoFileWriter::Create(const std::string& path, const UndoDrive& drive, lString& error) {
    // Closing first lets one writer be reused. FilePath is set early so that every later message
    // names this path.
    Close();
    FilePath = path;
    if (const int rc = MakePrivateFolder(FolderOf(path)); rc != 0) {
        error = SystemSentence(path, "create the folder of", rc);
        return false;
    }
    const Bytes header = Header(drive);
    // CreateNew refuses an existing file, so a new test never overwrites a kept undo file.
    if (const int rc = PublishNewFile(Out, path, platform::Disposition::CreateNew, header, true);
        rc != 0) {
        error = rc == platform::kErrFileExists
                    ? Sentence(path, "exists already: restore or discard it before a new test.")
                    : SystemSentence(path, "create", rc);
        Out = platform::File();
        return false;
    }
    // End is where the next batch goes. Append moves it forward only after a batch has been
    // written and flushed.
    End = header.size();
    return true;
}

bool UndoFileWriter::Append(const std::vector<UndoUnit>& units, lString& error) {
    if (!Out.IsOpen()) {
        error = Sentence(FilePath, "is not open for writing.");
        return false;
    }
    Bytes records;
    for (const UndoUnit& unit : units)
        PutRecord(records, unit);
    int rc = WriteAll(Out, End, records);
    if (rc == 0)
        rc = Out.Flush();
    if (rc != 0) {
        // What was written may be torn: nothing more goes after it.
        error = SystemSentence(FilePath, "write to", rc);
        Close();
        return false;
    }
    End += records.size();
    return true;
}

bool UndoFileWriter::IsOpen() const {
    return Out.IsOpen();
}

// Does nothing when no file is open, so the destructor and Create can call it at any time.
void UndoFileWriter::Close() {
    if (Out.IsOpen())
        Out.Close();
}

bool ReadUndoFile(const std::string& path, UndoDrive& drive, std::vector<UndoUnit>& units,
                  lString& error) {
    Bytes data;
    if (!ReadBytes(path, data, SIZE_MAX, error))
        return false;
    Reader in(data.data(), data.size());
    if (!ParseHeader(in, path, drive, error))
        return false;
    units.clear();
    while (in.Left() > 0) {
        const std::size_t start = in.Position();
        uint64_t lbn = 0;
        uint64_t length = 0;
        if (!in.Number(lbn, 8) || !in.Number(length, 4))
            break; // torn
        // A length is sound when it is nonzero, at most 64 MiB and, if the LBN size is known, a
        // whole number of LBNs. With 512-byte LBNs, 1536 is sound and 1000 is not.
        const bool sound =
            length != 0 && length <= MaxRecordData &&
            (drive.Fingerprint.LbnSize == 0 || length % drive.Fingerprint.LbnSize == 0);
        // A sound record whose data runs past the end was torn while it was being written, so the
        // records before it are kept and the read succeeds.
        if (sound && in.Left() < length)
            break; // torn
        bool shortRead = false;
        // An unsound length, or a checksum that does not match while every byte is present, counts
        // as damage and fails the whole read. An unsound length too large to skip also ends up
        // here, since shortRead stays false.
        if (!sound || !in.Skip(length) || !in.ChecksumMatches(start, shortRead)) {
            if (shortRead)
                break; // torn
            error = Sentence(path, "is damaged: the record of LBN " + std::to_string(lbn) +
                                       " does not match its checksum.");
            return false;
        }
        const unsigned char* bytes = data.data() + start + RecordHead;
        units.push_back({lbn, Bytes(bytes, bytes + length)});
    }
    return true;
}

bool ReplaceUndoFile(const std::string& path, const UndoDrive& drive,
                     const std::vector<UndoUnit>& units, lString& error) {
    // Builds the whole file in memory, header first, and writes it with CreateAlways over any file
    // already at path.
    Bytes data = Header(drive);
    for (const UndoUnit& unit : units)
        PutRecord(data, unit);
    platform::File file;
    if (const int rc = PublishNewFile(file, path, platform::Disposition::CreateAlways, data, true);
        rc != 0) {
        error = SystemSentence(path, "replace", rc);
        return false;
    }
    return true;
}

bool RemoveUndoFile(const std::string& path, lString& error) {
    // The folder is synced only after a successful delete, and a failure of either step is
    // reported as a failed removal.
    int rc = platform::DeleteFile(path);
    if (rc == 0)
        rc = platform::SyncDirectory(FolderOf(path));
    if (rc != 0) {
        error = SystemSentence(path, "remove", rc);
        return false;
    }
    return true;
}

std::vector<std::string> UndoFilesInFolder() {
    std::vector<std::string> paths;
    const std::string folder = UndoFolder();
    platform::DirListing listing;
    if (listing.Open(folder) != 0)
        return paths;
    platform::DirEntry entry;
    // Directories and hidden entries are skipped, and only names that end in the extension count.
    while (listing.Next(entry) == 0)
        if ((entry.Attributes & (platform::kAttrDirectory | platform::kAttrHidden)) == 0 &&
            EndsWith(entry.Name, Extension))
            paths.push_back(folder + platform::kPathSeparator + entry.Name);
    return paths;
}

std::optional<std::string> FindUndoFile(const UndoDrive& drive) {
    // The file named for this drive counts even when its header cannot be read: reading it then
    // says what is wrong, where passing it over would let a test write over the kept data.
    const std::string own = UndoFilePath(drive);
    if (platform::KindOfPath(own) == platform::PathKind::Ordinary)
        return own;
    std::optional<std::string> sameName;
    for (const std::string& path : UndoFilesInFolder()) {
        UndoDrive found;
        // Unlike the file named for the drive, a file here whose header cannot be read is simply
        // passed over.
        if (!ReadHeader(path, found))
            continue;
        if (SameUndoDrive(found, drive))
            return path;
        // The first file with the same drive name but a different identity is kept as a fallback,
        // and it is returned only when no file matches the drive.
        if (!sameName && found.Name == drive.Name)
            sameName = path;
    }
    return sameName;
}
