/*
 * Prepares a named drive for a test and builds the texts around that step. PrepareDrive first
 * unmounts the drive's file systems, then asks the platform for access to the device. It stops at
 * the first step that fails and returns a sentence naming the drive and the cause. The question
 * text lists the drive's mount points, joined with commas.
 */
#include "startup/DrivePreparation.h"

#include "lmlib/LmReport.h"

namespace {

constexpr const char* QuestionStart = "Drive ";
constexpr const char* QuestionMiddle = " has mounted partitions: ";
constexpr const char* QuestionEnd = ". Unmount them and test?";
constexpr const char* UnmountFailedStart = "Could not unmount drive \"";
constexpr const char* OpenFailedStart = "Could not open drive \"";
constexpr const char* SentenceMiddle = "\" -- ";

std::string Refusal(const char* start, const std::string& driveName, int error,
                    const std::string& reason) {
    // The platform's own reason is preferred; only when it is empty is the error number turned
    // into the system's text.
    return start + driveName + SentenceMiddle +
           (reason.empty() ? std::string(LmSysErrText(error).CStr()) : reason);
}

} // namespace

std::string JoinedMountPoints(const std::vector<std::string>& mountPoints) {
    std::string text;
    for (const std::string& point : mountPoints)
        text += (text.empty() ? "" : ", ") + point;
    return text;
}

std::string UnmountQuestionText(const std::string& driveName,
                                const std::vector<std::string>& mountPoints) {
    return QuestionStart + driveName + QuestionMiddle + JoinedMountPoints(mountPoints) +
           QuestionEnd;
}

std::string PrepareDrive(const std::string& driveName,
                         std::unique_ptr<platform::DeviceGrant>& grant) {
    std::string reason;
    if (const int error = platform::UnmountFileSystems(driveName, reason); error != 0)
        return Refusal(UnmountFailedStart, driveName, error, reason);
    platform::DeviceAccessResult access = platform::AcquireDeviceAccess(driveName);
    if (access.Error != 0)
        return Refusal(OpenFailedStart, driveName, access.Error, access.Reason);
    // Grant is assigned only on full success, so on any failure the caller's pointer still holds
    // what it held before.
    grant = std::move(access.Grant);
    return {};
}
