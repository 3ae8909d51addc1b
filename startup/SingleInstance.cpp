/*
 * Lets a program run only once at a time, through a named system guard derived from the program
 * file's name in upper case. The probe only checks whether the guard exists. Registering first
 * refuses when it already exists, then acquires it. A close hook registered with the library
 * releases it again.
 */
#include "startup/SingleInstance.h"

#include "lmlib/LmHelpers.h"
#include "lmlib/LmReport.h"
#include "lmlib/LmState.h"
#include "platform/instance_guard.h"

namespace {

// The guard this process holds from TrRegister until the library closes.
platform::InstanceGuard TrSemaphore;

lString GuardName(const lString& name) {
    // Upper-casing makes the guard name match whatever case the program was started with.
    return UpperStr(name.Length() == 0 ? LmLib::State()->ProgramFileName : name);
}

[[noreturn]] void RefuseSecondCopy(const lString& displayName) {
    LmFatal("Same copy of the " + displayName + " is already/still active");
}

void ReleaseTrSemaphore() {
    TrSemaphore.Release();
}

} // namespace

bool lTrIsRun(const lString& name) {
    const platform::GuardResult probe = platform::ProbeInstanceGuard(GuardName(name).CStr());
    if (probe.State == platform::GuardState::Failed)
        LmFatal("lTrIsRun - Could not open TrSemaphore -- " + LmSysErrText(probe.Error));
    return probe.State == platform::GuardState::Running;
}

void TrRefuseIfRun(const lString& displayName) {
    if (lTrIsRun(lString()))
        RefuseSecondCopy(displayName);
}

void TrRegister(const lString& displayName) {
    if (TrSemaphore.Held())
        LmInternal("TrRegister is called twice");
    // The probe comes before acquisition, so a running copy is refused without this process taking
    // the guard even briefly.
    TrRefuseIfRun(displayName);
    const platform::GuardResult created = TrSemaphore.Acquire(GuardName(lString()).CStr());
    // A copy that started in the same instant and won the name is refused like any other.
    if (created.State == platform::GuardState::Running)
        RefuseSecondCopy(displayName);
    if (created.State == platform::GuardState::Failed)
        LmFatal("Could not open/create TrSemaphore -- " + LmSysErrText(created.Error));
    // The hook is added only after a successful acquisition, so it never releases a guard this
    // process does not hold.
    LmLib::LmAddCloseHook(ReleaseTrSemaphore);
}
