#pragma once
// Files a crash or a power loss never leaves torn: the data goes to a hidden name in the same
// folder, reaches the medium, and only then takes the file's name; the folder is synced so the
// name stays too. A reader sees the old file, or no file, or the whole new one.

#include "platform/files.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The folder part of a path; "." for a bare name, "/" for a file in the root folder.
std::string FolderOf(const std::string& path);

// The folder and any of its parents that are missing, each open to its owner only; 0 or the
// system's error.
int MakePrivateFolder(const std::string& folder);

// Every byte of data at pos, or the system's error.
int WriteAll(platform::File& file, uint64_t pos, std::span<const unsigned char> data);

// Creates path through a hidden name (mode CreateAlways or CreateNew) holding data, flushed
// before it takes its name; file stays open for more writes. 0 or the system's error.
int PublishNewFile(platform::File& file, const std::string& path, platform::Disposition mode,
                   std::span<const unsigned char> data, bool ownerOnly);

// Puts text at path in one step, replacing a file of that name.
int ReplaceFileAtomically(const std::string& path, std::string_view text);
