// The basic suite: acquiring and releasing the other suites by name and version.
#include "model/StatusCodes.h"
#include "runtime/GuardedCall.h"
#include "suites/SuiteTables.h"

#include <cstring>

namespace kestrow::host {
namespace {

HostStatus HOSTCALL AcquireSuite(const char* name, int32_t version, const void** suite)
{
    // Cleared before the guard, so the caller sees null after any failure, including no host, a
    // fired fault or an exception.
    if (suite) *suite = nullptr;
    return GuardedCall("Basic.AcquireSuite", [&](Host& host) -> HostStatus {
        if (!name || !suite) return kHostStatusBadParameter;
        // A withheld suite answers as if it did not exist.
        if (host.faults.IsWithheld(name)) return kHostStatusSuiteNotFound;
        const void* table = host.suites.Acquire(name, version);
        if (!table) return kHostStatusSuiteNotFound;
        *suite = table;
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL ReleaseSuite(const char* name, int32_t version)
{
    return GuardedCall("Basic.ReleaseSuite", [&](Host& host) -> HostStatus {
        if (!name) return kHostStatusBadParameter;
        // Release fails when no suite of that name and version is currently held.
        if (!host.suites.Release(name, version)) return kHostStatusSuiteNotHeld;
        return kHostStatusOK;
    });
}

HostBool HOSTCALL IsEqual(const char* left, const char* right)
{
    return GuardedValueCall<HostBool>("Basic.IsEqual", 0, [&](Host&) -> HostBool {
        // A null on either side compares unequal, and a fired fault also answers 0.
        return left && right && std::strcmp(left, right) == 0;
    });
}

const BasicSuite kTable = {AcquireSuite, ReleaseSuite, IsEqual};

}  // namespace

const BasicSuite& BasicSuiteTable() { return kTable; }

}  // namespace kestrow::host
