#pragma once
// How drives tested side by side are told apart in their log lines, rows and file names.

#include <string>
#include <string_view>
#include <vector>

// The short name of each drive, in the order given: the device path's last component ("sdb",
// "loop3"), a Windows drive letter without its colon ("E"), and simulated drives "sim1", "sim2",
// ... counting only simulated drives. Two drives whose names end alike ("/dev/sdb" and
// "/mnt/img/sdb") get "-2", "-3", ... after the later ones: each drive's files must be its own.
std::vector<std::string> DriveShortNames(const std::vector<std::string>& driveNames);

// The port (by-path name) as part of a file name: every character outside [A-Za-z0-9._-]
// becomes '_'.
std::string PortFilePart(std::string_view port);

// The file of one of several drives: file without its extension, "-" short name, "-" port when
// the port is known, then the extension ("run.log" -> "run-sdb-pci-0000_00_14.0.log").
std::string PerDriveFileName(const std::string& file, const std::string& shortName,
                             std::string_view port);
