#pragma once
// lFindFile: the entries of one directory, one at a time, whose names match the file-name part
// of the path given at construction. Hidden entries and directories are returned only when the
// flags ask for them; "." and ".." never. Failures are fatal with error mode 0, otherwise
// recorded in LastError and ErrorText.
#include <cstdint>

#include "lmlib/lCheck.h"
#include "lmlib/lString.h"
#include "platform/dirlist.h"

class lFindFile {
public:
    static constexpr std::uint32_t FfHidden = 2; // also hidden entries
    static constexpr std::uint32_t FfDirs = 16;  // also directories

    // Attribute bits of the result.
    static constexpr std::uint32_t AttrReadOnly = platform::kAttrReadOnly;
    static constexpr std::uint32_t AttrHidden = platform::kAttrHidden;
    static constexpr std::uint32_t AttrSystem = platform::kAttrSystem;
    static constexpr std::uint32_t AttrDirectory = platform::kAttrDirectory;

    lFindFile(const lString& path, std::uint32_t flags, std::int32_t errorMode);
    ~lFindFile();
    lFindFile(const lFindFile&) = delete;
    lFindFile& operator=(const lFindFile&) = delete;

    // True with the result fields set for the next matching entry; false when there are no more
    // entries and after a recorded failure.
    bool Search();

    // Read directly by the caller.
    lString Mask;
    std::uint32_t Flags;
    std::int32_t ErrorMode;
    lString Dir;
    lString SubDir;
    lString Name;
    lString FullName;
    std::uint64_t Size = 0;
    std::uint32_t Attributes = 0;
    lString ErrorText;
    std::uint32_t LastError = 0;

private:
    void iRecord(const char* operation, std::int32_t code);
    void iResolveFailed();

    platform::DirListing Listing;
    bool Finished = false;
    lCheck Check{"lFindFile constructor"};
};
