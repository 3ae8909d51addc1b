#pragma once
// Who a drive is: what it answers of itself, joined with what the system tells of where it sits.

#include "lmlib/lString.h"
#include "platform/drive_identity.h"
#include "platform/drives.h"

class lDirIo;

// The open drive's INQUIRY names and unit serial number (asked now) and how it is reached; the
// system's description fills only what the drive leaves empty. `name` is what opened it.
platform::DriveIdentity IdentifyDrive(lDirIo& device, const lString& name);

// A drive the user may open only once a test starts: the system's description of it alone. The
// description's serial is left out: for a SCSI disk sysfs gives a name made up from INQUIRY there,
// not the unit serial number.
platform::DriveIdentity DescribedIdentity(const platform::DiskDescription& disk,
                                          const lString& name);
