/*
 * Implements lFile: opening by mode flags, with retries for missing folders and for free numbered
 * names, then one cache window over the file and text-line reading and writing on top of it. The
 * window is Base (the file position of Cache[0]), Fill (its valid bytes), Offset (the current
 * position's index in it) and Dirty. Offset is kept equal to Pos - Base, except after Seek, which
 * sets NotPlaced so the next transfer calls iLoadCache. iLoadCache moves the window, first writing
 * a dirty one through iFlushCache. Close writes the cache, asks for a system flush, closes, and
 * publishes the file only when all data got there.
 */
#include "lmlib/lFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "lmlib/FileNames.h"
#include "lmlib/LmHelpers.h"
#include "lmlib/LmReport.h"
#include "lmlib/NumberedNames.h"
#include "lmlib/SFormat.h"
#include "platform/pathsep.h"

namespace {

// Filled by iSetError with the action, the resolved name and the system's text for the code.
constexpr const char* FailureFormat = "Could not %s the file \"%s\" -- %s";
// %qu takes the 64-bit window base.
constexpr const char* RealSeekFormat = "seek to byte %qu in";
// ReadLn gathers a line in pieces of this many bytes before appending them to the result.
constexpr std::uint32_t LineChunk = 1024;

// The open modes that choose a disposition, in order of precedence, with the name a failed
// opening is reported under.
struct DispositionRule {
    std::uint32_t Flag;
    platform::Disposition Disposition;
    const char* What;
};
// Searched in order and the first flag present wins, so FmAppend | FmCreate opens with OpenAlways
// and fails as "append to". FmRead comes last so that a plain read-only mode still means
// OpenExisting.
constexpr DispositionRule DispositionRules[] = {
    {lFile::FmAppend, platform::Disposition::OpenAlways, "append to"},
    {lFile::FmCreate, platform::Disposition::CreateAlways, "create"},
    {lFile::FmCreateFree, platform::Disposition::CreateNew, "create"},
    {lFile::FmOpenOrCreate, platform::Disposition::OpenAlways, "open or create"},
    {lFile::FmOpenTruncate, platform::Disposition::TruncateExisting, "empty"},
    {lFile::FmOpen, platform::Disposition::OpenExisting, "open"},
    {lFile::FmRead, platform::Disposition::OpenExisting, "open"},
};

// Dispositions that name one file exactly and so cannot look for a free numbered name.
constexpr std::uint32_t FixedNameModes =
    lFile::FmCreate | lFile::FmOpen | lFile::FmOpenOrCreate | lFile::FmOpenTruncate;
// A unique mode is allowed only with FmCreateFree, FmAppend or FmRead, whose "exists" failure can
// move on to the next name.
constexpr std::uint32_t UniqueModes = lFile::FmUniqueExt | lFile::FmUniqueName;

// Built from the length rather than the terminator, so the platform receives every byte of the
// name.
std::string View(const lString& s) {
    return std::string(s.CStr(), s.Length());
}

} // namespace

lFile::lFile(const lString& name, std::uint32_t mode) : Mode(mode) {
    Name = FExpand(name, &ErrorText);
    // The text's AuxValue is taken as the error code of the failed expansion.
    if (ErrorText.Length() != 0) {
        LastError = ErrorText.AuxValue;
        // Failed keeps the destructor from calling Close on a handle that was never opened.
        State = HandleState::Failed;
        if ((Mode & SoftErrors) == 0)
            LmFatal(ErrorText);
        return;
    }
    // Defaults of no look-behind and 5120-byte reads; callers may change them afterwards with
    // SetCachePrm.
    SetCachePrm(0, DefaultReadSize);
    // The name as given is used only in internal-error messages; Name, possibly renumbered, is
    // what gets opened.
    iOpen(name);
}

void lFile::iOpen(const lString& givenName) {
    for (;;) {
        if ((Mode & FixedNameModes) != 0 && (Mode & UniqueModes) != 0)
            LmInternal("Bad open/create file \"" + givenName + "\" modes combination \"" +
                       HexStr8(Mode) + "h");
        const DispositionRule* rule = nullptr;
        for (const auto& r : DispositionRules)
            if (rule == nullptr && (Mode & r.Flag) != 0)
                rule = &r;
        // A mode with only FmWrite, for example, names no disposition and ends here.
        if (rule == nullptr)
            LmInternal("Undefined file \"" + givenName + "\" open mode is " + HexStr8(Mode) + "h");

        platform::OpenRequest request;
        request.Read = (Mode & FmRead) != 0;
        request.Write = (Mode & FmWrite) != 0;
        request.OpenMode = rule->Disposition;
        // Hidden unless FmNormal, so the target is replaced only by Publish at a successful close.
        request.HiddenUntilClosed = (Mode & FmNormal) == 0;
        request.DeleteOnClose = (Mode & FmDeleteOnClose) != 0;
        request.Append = (Mode & FmAppend) != 0;
        request.OrdinaryOnly = (Mode & FmOrdinaryOnly) != 0;
        request.Hint = (Mode & FmRandomAccess) != 0 ? platform::AccessHint::Random
                                                    : platform::AccessHint::Sequential;
        const int rc = Handle.Open(View(Name), request);
        if (rc == 0)
            break;

        // Any later success sets Open again.
        State = HandleState::Failed;
        if (rc == platform::kErrPathNotFound && (Mode & FmCreatePath) != 0) {
            if (!iCreatePath())
                return;
            // Cleared so that a second "path not found" after creating the folders is reported
            // instead of looping.
            Mode &= ~FmCreatePath;
            continue;
        }
        // NextNumberedExt and NextNumberedName change Name in place and return false when no
        // further name is left.
        if (rc == platform::kErrFileExists && (Mode & UniqueModes) != 0) {
            if (((Mode & FmUniqueExt) != 0 && NextNumberedExt(Name)) ||
                ((Mode & FmUniqueName) != 0 && NextNumberedName(Name)))
                continue;
            iSetError("find a free numbered name for", rc);
            return;
        }
        iSetError(rule->What, rc);
        return;
    }

    State = HandleState::Open;
    if ((Mode & (FmRead | FmWrite)) != 0) {
        std::uint64_t size = 0;
        // A failure here is reported under "seek in".
        const int rc = Handle.Size(size);
        if (rc != 0) {
            iSetError("seek in", rc);
            return;
        }
        SysPos = FileSize = size;
    }
    // Makes the first write load a window at the end of the file.
    if ((Mode & FmAppend) != 0)
        Pos = FileSize;
    // A file opened for writing asks for a system flush at close even if nothing was written.
    NeedsSysFlush = (Mode & FmWrite) != 0;
}

// Creates each missing directory of the file's path, from the root down.
bool lFile::iCreatePath() {
    const lString dir = FileDir(Name);
    // Starts at 1 so a leading root separator never yields an empty folder name. For "/a/b/" it
    // creates "/a" and then "/a/b", each prefix ending just before a separator.
    for (std::uint32_t i = 1; i < dir.Length(); ++i) {
        if (!platform::IsPathSeparator(dir[i]))
            continue;
        const lString parent = dir.Copy(0, i);
        const int rc = platform::CreateDirectory(View(parent));
        // A folder that already exists counts as done.
        if (rc != 0 && rc != platform::kErrAlreadyExists) {
            iSetError("create the folder \"" + parent + "\" for", rc);
            return false;
        }
    }
    return true;
}

lFile::~lFile() {
    Check.Enter("lFile::destructor", LM_CALLER());
    if (State != HandleState::Failed)
        Close();
    Check.Kill("lFile::destructor", LM_CALLER());
}

// Changes no state; callers decide whether to go on after it returns under SoftErrors.
void lFile::iSetError(const lString& what, std::int32_t code) {
    LastError = static_cast<std::uint32_t>(code);
    ErrorText = SFormat(FailureFormat, what.CStr(), Name.CStr(), LmSysErrText(code).CStr());
    if ((Mode & SoftErrors) == 0)
        LmFatal(ErrorText);
}

void lFile::SetCachePrm(std::uint32_t lookBehind, std::uint32_t readSize) {
    Check.Enter("lFile::SetCachePrm", LM_CALLER());
    // With 0 given, ReadSize becomes 1 and LookBehind 0.
    ReadSize = std::clamp<std::uint32_t>(readSize, 1, CacheSize);
    // LookBehind stays below ReadSize, so a read window keeps at least one byte at or after the
    // position. For example, asking for 8000 with a 5120-byte read size gives 5119.
    LookBehind = std::min(lookBehind, ReadSize - 1);
}

const lString& lFile::GetFName() const {
    Check.Enter("lFile::GetFName", LM_CALLER());
    return Name;
}

void lFile::Seek(std::uint64_t position) {
    Check.Enter("lFile::Seek", LM_CALLER());
    Pos = position;
    // Nothing is flushed here; a dirty window is written only when the next transfer falls outside
    // it.
    Offset = NotPlaced;
}

// Returns 1 or 0 rather than bool; SysPos only tracks where the last transfer ended.
int lFile::iRealSeek() {
    Check.Enter("lFile::iRealSeek", LM_CALLER());
    if (SysPos != Base) {
        // Positioned transfers carry the position themselves; only one beyond what the system
        // can address is refused here.
        if (Base > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            iSetError(SFormat(RealSeekFormat, Base), platform::kErrInvalidArgument);
            return 0;
        }
        SysPos = Base;
    }
    return 1;
}

int lFile::iFlushCache() {
    Check.Enter("lFile::iFlushCache", LM_CALLER());
    if (!Dirty)
        return 1;
    if (!iRealSeek())
        return 0;
    std::uint32_t written = 0;
    int rc = Handle.WriteAt(Base, Cache, Fill, written);
    // A short write counts as a full disk, so success means all Fill bytes were written.
    if (rc == 0 && written < Fill)
        rc = platform::kErrDiskFull;
    if (rc != 0) {
        iSetError("write to", rc);
        return 0;
    }
    SysPos += Fill;
    Dirty = false;
    NeedsSysFlush = true;
    return 1;
}

// Returns the bytes usable from Pos in the window (room for writing, data for reading), 0 at end
// of file, or -1 after a failure.
std::int64_t lFile::iLoadCache(bool forWriting) {
    Check.Enter("lFile::iLoadCache", LM_CALLER());
    if (forWriting) {
        // Reuse needs no gap between the written data and Pos. With Base 0 and Fill 100, Pos 100
        // gives Offset 100 and 32668 bytes of room, while Pos 200 starts a new window at 200.
        if (Base <= Pos && Pos < Base + CacheSize && Pos <= Base + Fill) {
            Offset = static_cast<std::uint32_t>(Pos - Base);
            return CacheSize - Offset;
        }
        if (!iFlushCache())
            return -1;
        Fill = 0;
        Base = Pos;
        Offset = 0;
        // With FmPreLoad, Fill covers the file bytes already there, so reads inside the window see
        // them.
        if ((Mode & FmPreLoad) != 0 && !iReadWindow("read"))
            return -1;
        return CacheSize - Offset;
    }

    if (Base <= Pos && Pos < Base + Fill) {
        Offset = static_cast<std::uint32_t>(Pos - Base);
        return Fill - Offset;
    }
    if (!iFlushCache())
        return -1;
    // The window starts up to LookBehind bytes before Pos, clipped at 0. With LookBehind 100 and
    // Pos 1000: Base 900, Offset 100, and up to 5020 bytes are returned after a 5120-byte read.
    const std::uint32_t behind =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(LookBehind, Pos));
    Base = Pos - behind;
    Offset = behind;
    Fill = 0;
    if (!iReadWindow("read"))
        return -1;
    // A read that ends at or before Pos means end of file and yields 0.
    return Fill > Offset ? Fill - Offset : 0;
}

// Fills the cache from the file at base; a failure is recorded under what.
bool lFile::iReadWindow(const char* what) {
    if (!iRealSeek())
        return false;
    std::uint32_t got = 0;
    // ReadSize is at most CacheSize because SetCachePrm clamps it.
    const int rc = Handle.ReadAt(Base, Cache, ReadSize, got);
    if (rc != 0) {
        iSetError(what, rc);
        return false;
    }
    Fill = got;
    SysPos += got;
    return true;
}

std::uint32_t lFile::Read(void* dest, std::uint32_t count) {
    Check.Enter("lFile::Read", LM_CALLER());
    auto* out = static_cast<unsigned char*>(dest);
    std::uint32_t copied = 0;
    while (copied < count) {
        std::uint32_t available;
        // Data left in the current window is used without touching the system.
        if (Offset < Fill) {
            available = Fill - Offset;
        } else {
            const std::int64_t loaded = iLoadCache(false);
            if (loaded < 0)
                return 0;
            if (loaded == 0)
                return copied;
            available = static_cast<std::uint32_t>(loaded);
        }
        const std::uint32_t n = std::min(count - copied, available);
        std::memcpy(out + copied, Cache + Offset, n);
        Pos += n;
        Offset += n;
        copied += n;
    }
    return copied;
}

void lFile::Write(const void* src, std::uint32_t count) {
    Check.Enter("lFile::Write", LM_CALLER());
    iPut(src, count);
    iWriteThrough();
}

void lFile::iWriteThrough() {
    if ((Mode & FmWriteThrough) == 0 || !iFlushCache())
        return;
    // The next write must not send these bytes again (an appending file would hold them twice).
    Base = Pos;
    Fill = 0;
    Offset = 0;
}

void lFile::iPut(const void* src, std::uint32_t count) {
    if ((Mode & FmWrite) == 0) {
        iSetError("write", platform::kErrInvalidAccess);
        return;
    }
    const auto* in = static_cast<const unsigned char*>(src);
    std::uint32_t placed = 0;
    while (placed < count) {
        std::uint32_t room;
        // After Seek, Offset is NotPlaced, above CacheSize, so the window is always consulted
        // first.
        if (Offset < CacheSize) {
            room = CacheSize - Offset;
        } else {
            const std::int64_t loaded = iLoadCache(true);
            if (loaded < 0)
                return;
            room = static_cast<std::uint32_t>(loaded);
        }
        const std::uint32_t n = std::min(count - placed, room);
        std::memcpy(Cache + Offset, in + placed, n);
        Offset += n;
        Dirty = true;
        // Overwriting inside the window keeps Fill; writing past it extends Fill.
        Fill = std::max(Fill, Offset);
        Pos += n;
        FileSize = std::max(FileSize, Pos);
        placed += n;
    }
}

unsigned char lFile::PeekChr() {
    Check.Enter("lFile::PeekChr", LM_CALLER());
    if (Offset < Fill)
        return Cache[Offset];
    unsigned char c = 0;
    // A zero byte in the file and the end of the file both read as 0.
    if (Read(&c, 1) == 0)
        return 0;
    // Undoes the one-byte Read; that Read left Offset at 1 or more, so the step stays inside the
    // window.
    iStepBack();
    return c;
}

void lFile::iStepBack() {
    --Pos;
    --Offset;
}

unsigned char lFile::iNextByte() {
    if (Offset < Fill) {
        ++Pos;
        return Cache[Offset++];
    }
    unsigned char c = 0;
    // Read failures also give 0, which ReadLn treats as the end of the line.
    return Read(&c, 1) == 1 ? c : 0;
}

void lFile::WriteLn(const lString& line) {
    Check.Enter("lFile::WriteLn", LM_CALLER());
    // One system write per line when writing through.
    iPut(line.Bytes(), line.Length());
    iPut("\r\n", 2);
    iWriteThrough();
    ++LineCount;
}

int lFile::ReadLn(lString& line) {
    Check.Enter("lFile::ReadLn", LM_CALLER());
    line = "";
    // Counted even when the call finds the end of the file.
    ++LineCount;
    // One spare byte for the terminator added before each append.
    char chunk[LineChunk + 1];
    std::uint32_t used = 0;
    bool endedAtZero = false;
    for (;;) {
        const unsigned char c = iNextByte();
        if (c == '\n')
            break;
        if (c == '\r') {
            const unsigned char next = PeekChr();
            if (next == '\n')
                iNextByte();
            // A CR followed by the end of the file gets the same empty-line test as a zero byte.
            endedAtZero = next == 0;
            break;
        }
        if (c == 0) {
            endedAtZero = true;
            break;
        }
        chunk[used++] = static_cast<char>(c);
        if (used == LineChunk) {
            chunk[used] = '\0';
            // Appending stops at the first zero, but a zero byte never gets into chunk because it
            // ends the line.
            line += chunk;
            used = 0;
        }
    }
    chunk[used] = '\0';
    line += chunk;
    // For "abc" with no terminator, the first call returns "abc". The next one meets the end at
    // once and returns 0. For "\0x", the test reads 'x', steps back and returns 1 with an empty
    // line.
    if (endedAtZero && line.Length() == 0) {
        // An empty line at a zero byte is a line only if more of the file follows.
        unsigned char c = 0;
        if (Read(&c, 1) == 0)
            return 0;
        iStepBack();
    }
    return 1;
}

void lFile::Flush() {
    Check.Enter("lFile::Flush", LM_CALLER());
    iFlush();
}

bool lFile::iFlush() {
    if (!iFlushCache())
        return false;
    if (!NeedsSysFlush)
        return true;
    const int rc = Handle.Flush();
    if (rc != 0) {
        iSetError("flush data to", rc);
        return false;
    }
    NeedsSysFlush = false;
    return true;
}

void lFile::Close() {
    Check.Enter("lFile::Close", LM_CALLER());
    if (State != HandleState::Open)
        return;
    // Read-only files skip the flush and always count as complete.
    const bool complete = (Mode & FmWrite) == 0 || iFlush();
    const int rc = Handle.Close();
    // The system releases the descriptor even when it reports a failure: it is gone either way.
    State = HandleState::None;
    if (rc != 0) {
        iSetError("close", rc);
        return;
    }
    if (!complete) {
        // Data that did not reach the file must not replace the previous one.
        Handle = platform::File();
        return;
    }
    // Under SoftErrors, a failed flush has already been recorded by iFlush before the handle is
    // dropped.
    const int published = Handle.Publish();
    if (published != 0)
        iSetError("save", published);
}
