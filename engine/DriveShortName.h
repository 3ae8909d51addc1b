#pragma once
// The names a drive goes by when several are tested at once: the short name that prefixes its
// lines and names its row, and the names of its log and report files.

#include <string>
#include <string_view>
#include <vector>

// The word of /Drive:removable, which stands for every removable drive of the drive list.
inline constexpr std::string_view RemovableDrivesWord = "removable";

// Whether a /Drive: value is that word (in any case).
bool NamesRemovableDrives(std::string_view driveName);

// What a drive is called on its lines: "sim<simNumber>" for a simulated drive (counting only
// simulated drives, from 1, in the order given), else the device path's last component ("sdb"),
// a Windows drive letter without its colon ("E").
std::string ShortDriveName(std::string_view driveName, bool simulated, unsigned simNumber);

// The short names made unique: a name already taken gets "-2", "-3", ... so that no two drives
// share a prefix or a file.
std::vector<std::string> UniqueNames(std::vector<std::string> names);

// The short names of drives tested together, in the order given, made unique.
std::vector<std::string> DriveShortNames(const std::vector<std::string>& driveNames);

// A drive's by-path name as part of a file name: every character outside [A-Za-z0-9._-]
// becomes '_'.
std::string PortForFileName(std::string_view port);

// "<short>[-<port>]": the port (as PortForFileName gives it) is left out, with its '-', when
// unknown.
std::string DriveFileStem(std::string_view shortName, std::string_view port);

// /LogDir:FOLDER: "FOLDER/<stem>.log".
std::string LogDirFileName(std::string_view folder, std::string_view stem);

// /Log:FILE and /Report:FILE: FILE with "-<stem>" put before its extension ("run.log" ->
// "run-sdb.log"); a name without an extension gets it at its end.
std::string PerDriveFileName(std::string_view file, std::string_view stem);
