/*
 * Lists one directory lazily, returning only the entries that pass its filters. The constructor
 * splits the path into a wildcard mask (the file-name part) and the expanded folder. Each Search
 * call opens the listing on its first use, then reads entries until one passes the directory,
 * hidden and mask filters, and fills the public result fields. Failures pass through
 * iResolveFailed or iRecord, which set LastError and call LmFatal when ErrorMode is 0. Finished is
 * set at the end of the listing, or when construction fails, so that later Search calls return
 * false at once.
 */
#include "lmlib/lFindFile.h"

#include "lmlib/FileNames.h"
#include "lmlib/LmReport.h"
#include "lmlib/SFormat.h"
#include "lmlib/lMatNam.h"
#include "platform/files.h"

namespace {

constexpr const char* SearchFailedFormat = "Could not %s the folder \"%s%s\" -- %s";
constexpr const char* EmptyNameMarker = "<EmptyFileName>";

bool IsDotEntry(const lString& name) {
    return name == "." || name == "..";
}

} // namespace

lFindFile::lFindFile(const lString& path, std::uint32_t flags, std::int32_t errorMode)
    : Flags(flags), ErrorMode(errorMode) {
    // The mask is taken from the path as given, before expansion.
    Mask = FileNameOf(path);
    const lString full = FExpand(path, &ErrorText);
    if (ErrorText.Length() != 0) {
        iResolveFailed();
        // With a nonzero error mode the object still exists after a failed expansion, and this
        // flag makes every Search return false without touching the folder.
        Finished = true;
        return;
    }
    Dir = FileDir(full);
}

lFindFile::~lFindFile() {
    Check.Enter("lFindFile::destructor", LM_CALLER());
    if (Listing.IsOpen()) {
        const int rc = Listing.Close();
        if (rc != 0)
            iRecord("close", rc);
    }
    Check.Kill("lFindFile::destructor", LM_CALLER());
}

bool lFindFile::Search() {
    Check.Enter("lFindFile::Search", LM_CALLER());
    platform::DirEntry entry;
    for (;;) {
        if (Finished)
            return false;
        const bool first = !Listing.IsOpen();
        // Open runs only while no listing is open; on later calls rc starts at 0, so the code goes
        // straight to Next.
        int rc = first ? Listing.Open(std::string(Dir.CStr(), Dir.Length())) : 0;
        if (rc == 0)
            rc = Listing.Next(entry);
        // Only the end of the listing sets Finished; a failure below leaves it unset, so the next
        // call reaches the listing again.
        if (rc == platform::kErrNoMoreFiles) {
            Finished = true;
            return false;
        }
        if (rc != 0) {
            iRecord(first ? "open" : "read", rc);
            return false;
        }

        SubDir = "";
        // lMatNam treats an empty candidate as an internal error, so an empty entry name is
        // replaced by a marker before matching.
        Name = entry.Name.empty() ? EmptyNameMarker : entry.Name.c_str();
        Size = entry.Size;
        Attributes = entry.Attributes;

        const bool visible = (Attributes & AttrHidden) == 0 || (Flags & FfHidden) != 0;
        // A directory passes only with FfDirs and never as "." or "..". For example, with Flags =
        // FfDirs (16), a visible directory "sub" goes on to the mask test.
        if ((Attributes & AttrDirectory) != 0) {
            if (IsDotEntry(Name) || (Flags & FfDirs) == 0)
                continue;
        }
        if (!visible || !lMatNam(Mask, Name))
            continue;

        // SubDir is always empty at this point, so the result is Dir + Name expanded; a failed
        // expansion still returns true, with ErrorText set.
        FullName = FExpand(Dir + SubDir + Name, &ErrorText);
        if (ErrorText.Length() != 0)
            iResolveFailed();
        return true;
    }
}

void lFindFile::iResolveFailed() {
    LastError = ErrorText.AuxValue;
    if (ErrorMode == 0)
        LmFatal(ErrorText);
}

void lFindFile::iRecord(const char* operation, std::int32_t code) {
    LastError = static_cast<std::uint32_t>(code);
    ErrorText = SFormat(SearchFailedFormat, operation, Dir.CStr(), SubDir.CStr(),
                        LmSysErrText(code).CStr());
    if (ErrorMode == 0)
        LmFatal(ErrorText);
}
