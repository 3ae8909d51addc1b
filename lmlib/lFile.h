#pragma once
// lFile: the library's file object. Opens a file by a set of open-mode flags, keeps a 32 KiB
// write-back cache, addresses the file with 64-bit positions and reads and writes text lines.
// Every failure has one message, "Could not <what> the file "<name>" -- <system text>", <what>
// in plain words (no internal step names, as users read it): by default
// it ends the process; with SoftErrors it is recorded in LastError and ErrorText instead.
// A file created without fmNormal stays hidden until it is closed (it is written under a hidden
// temporary name and replaces the target at close). Used by one thread at a time.
#include <cstdint>

#include "lmlib/lCheck.h"
#include "lmlib/lString.h"
#include "platform/files.h"

class lFile {
public:
    // Open-mode flags.
    static constexpr std::uint32_t FmRead = 0x1;
    static constexpr std::uint32_t FmWrite = 0x2;
    static constexpr std::uint32_t FmAppend = 0x4; // open or create, every write at the end
    static constexpr std::uint32_t FmNormal = 0x8; // visible from the start
    static constexpr std::uint32_t FmDeleteOnClose = 0x10;
    // Each Write and WriteLn reaches the system before it returns (no flush to the medium).
    static constexpr std::uint32_t FmWriteThrough = 0x20;
    static constexpr std::uint32_t FmRandomAccess = 0x40;  // else a sequential-scan hint
    static constexpr std::uint32_t FmUniqueExt = 0x80;     // exists: try NextNumberedExt names
    static constexpr std::uint32_t FmCreatePath = 0x100;   // create missing directories
    static constexpr std::uint32_t FmPreLoad = 0x200;      // read the file under a new write window
    static constexpr std::uint32_t FmUniqueName = 0x400;   // exists: try NextNumberedName names
    static constexpr std::uint32_t FmOrdinaryOnly = 0x800; // refuse folders, devices and pipes
    static constexpr std::uint32_t SoftErrors = 0x1000;
    static constexpr std::uint32_t FmCreateFree = 0x10000; // create; fails if it exists
    static constexpr std::uint32_t FmCreate = 0x20000;     // create, replacing
    static constexpr std::uint32_t FmOpen = 0x40000;       // open an existing file
    static constexpr std::uint32_t FmOpenOrCreate = 0x80000;
    static constexpr std::uint32_t FmOpenTruncate = 0x100000;

    static constexpr std::uint32_t CacheSize = 32768;
    static constexpr std::uint32_t DefaultReadSize = 5120;
    // The offset value that makes the next read or write consult the cache window.
    static constexpr std::uint32_t NotPlaced = CacheSize + 1;

    lFile(const lString& name, std::uint32_t mode);
    ~lFile();
    lFile(const lFile&) = delete;
    lFile& operator=(const lFile&) = delete;

    // Bytes copied to dest; 0 at the end of the file or after a failure.
    std::uint32_t Read(void* dest, std::uint32_t count);
    void Write(const void* src, std::uint32_t count);
    void Seek(std::uint64_t position);
    // The next byte without consuming it; 0 at the end of the file.
    unsigned char PeekChr();
    // The line and CR LF.
    void WriteLn(const lString& line);
    // 1 with the next line (ended by LF, CR, CR LF, a zero byte or the end of the file, the
    // terminator removed), 0 at the end of the file.
    int ReadLn(lString& line);
    // Writes the cache and asks the system to put the data on the medium.
    void Flush();
    void Close();
    // The full path as resolved at construction (or the unique name finally chosen).
    const lString& GetFName() const;
    void SetCachePrm(std::uint32_t lookBehind, std::uint32_t readSize);

    bool IsOpen() const { return State == HandleState::Open; }
    std::uint64_t Position() const { return Pos; }
    std::uint64_t Size() const { return FileSize; }

    // Read directly by the owners.
    std::uint32_t LineCount = 0;
    std::uint32_t LastError = 0;
    lString ErrorText;

private:
    enum class HandleState { None, Failed, Open };

    void iOpen(const lString& givenName);
    bool iCreatePath();
    int iRealSeek();
    int iFlushCache();
    // Copies count bytes into the cache at the position.
    void iPut(const void* src, std::uint32_t count);
    // With FmWriteThrough, writes the cache and starts an empty one at the position.
    void iWriteThrough();
    // Flush; false when data did not reach the medium.
    bool iFlush();
    std::int64_t iLoadCache(bool forWriting);
    bool iReadWindow(const char* what);
    void iSetError(const lString& what, std::int32_t code);
    // The next byte of the file, 0 when none can be read.
    unsigned char iNextByte();
    void iStepBack();

    platform::File Handle;
    HandleState State = HandleState::None;
    lString Name;
    std::uint32_t Mode;
    bool Dirty = false;
    std::uint32_t Fill = 0;
    std::uint64_t Base = 0;
    std::uint32_t Offset = NotPlaced;
    std::uint64_t Pos = 0;
    std::uint64_t SysPos = 0;
    std::uint64_t FileSize = 0;
    std::uint32_t LookBehind = 0;
    std::uint32_t ReadSize = DefaultReadSize;
    bool NeedsSysFlush = false;
    lCheck Check{"lFile constructor"};
    unsigned char Cache[CacheSize];
};
