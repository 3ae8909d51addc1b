/*
 * Writes files so that a reader finds the old file, no file or the whole new one. PublishNewFile
 * opens the path hidden until published, writes everything through WriteAll, flushes, publishes
 * the name and syncs the folder that FolderOf names. ReplaceFileAtomically wraps that for text and
 * always closes the file. MakePrivateFolder creates missing parents first, from the top down.
 */
#include "engine/AtomicFile.h"

#include <algorithm>

std::string FolderOf(const std::string& path) {
    // Both separators count. For example, "dir/a.txt" gives "dir" and "/a.txt" gives "/".
    const auto slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    // A file in the root folder: the root, not an empty name.
    return path.substr(0, slash == 0 ? 1 : slash);
}

int MakePrivateFolder(const std::string& folder) {
    if (platform::KindOfPath(folder) == platform::PathKind::Other)
        return 0;
    const std::string parent = FolderOf(folder);
    // The recursion stops at a folder that is its own parent, such as "/", or at a bare name. For
    // "a/b/c" it makes "a", then "a/b", then "a/b/c".
    if (parent != folder && parent != "." && !parent.empty())
        if (const int rc = MakePrivateFolder(parent); rc != 0)
            return rc;
    const int rc = platform::CreatePrivateDirectory(folder);
    // An existing folder counts as success, so calling this again, or on parents that already
    // exist, returns 0.
    return rc == platform::kErrAlreadyExists ? 0 : rc;
}

int WriteAll(platform::File& file, uint64_t pos, std::span<const unsigned char> data) {
    std::size_t written = 0;
    while (written < data.size()) {
        uint32_t done = 0;
        // Each write asks for at most 1 MiB (1 << 20), so the count fits in uint32_t. For example,
        // 3.5 MiB of data takes four writes.
        const auto count =
            static_cast<uint32_t>(std::min<std::size_t>(data.size() - written, 1u << 20));
        if (const int rc = file.WriteAt(pos + written, data.data() + written, count, done); rc != 0)
            return rc;
        // A write that reports success but moves nothing would loop forever, so it is taken as a
        // full disk.
        if (done == 0)
            return platform::kErrDiskFull;
        written += done;
    }
    return 0;
}

int PublishNewFile(platform::File& file, const std::string& path, platform::Disposition mode,
                   std::span<const unsigned char> data, bool ownerOnly) {
    platform::OpenRequest request;
    request.Write = true;
    request.OpenMode = mode;
    request.HiddenUntilClosed = true;
    request.OwnerOnly = ownerOnly;
    int rc = file.Open(path, request);
    if (rc == 0)
        rc = WriteAll(file, 0, data);
    // The data reaches the medium before the name does: a power loss after the rename must not
    // leave the name on an empty or torn file.
    if (rc == 0)
        rc = file.Flush();
    if (rc == 0)
        rc = file.Publish();
    // The folder is synced so that the published name itself survives a power loss.
    if (rc == 0)
        rc = platform::SyncDirectory(FolderOf(path));
    return rc;
}

int ReplaceFileAtomically(const std::string& path, std::string_view text) {
    platform::File file;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    int rc = PublishNewFile(file, path, platform::Disposition::CreateAlways, {bytes, text.size()},
                            false);
    // Close runs whenever the file opened, even after a failure. Its error is returned only when
    // every earlier step succeeded, so the first failure is the one reported.
    if (const int closed = file.IsOpen() ? file.Close() : 0; rc == 0)
        rc = closed;
    return rc;
}
