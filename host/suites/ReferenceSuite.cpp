// The action reference suite: making references and adding their parts.
#include "model/StatusCodes.h"
#include "runtime/GuardedCall.h"
#include "suites/SuiteTables.h"

#include <memory>

namespace kestrow::host {
namespace {

using Handle = ActionReferenceHandle;

// Runs body on the reference behind a plug-in handle inside GuardedCall. An unknown handle returns
// kHostStatusBadHandle and body is not called. Otherwise the result is kHostStatusOK, so a body
// has no way to report a failure of its own.
template <class Body>
HostStatus WithReference(const char* operation, Handle handle, Body&& body)
{
    return GuardedCall(operation, [&](Host& host) -> HostStatus {
        Reference* reference = host.handles.FindReference(TokenOf(handle), operation);
        if (!reference) return kHostStatusBadHandle;
        body(*reference);
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL Make(Handle* reference)
{
    return GuardedCall("ActionReference.Make", [&](Host& host) -> HostStatus {
        // A null out-pointer is refused before any handle is added, so nothing is left in the
        // table for the plug-in to free.
        if (!reference) return kHostStatusBadParameter;
        *reference = HandleOf<Handle>(host.handles.Add(std::make_unique<Reference>(), HandleOwner::Plugin));
        return kHostStatusOK;
    });
}

HostStatus HOSTCALL Free(Handle reference)
{
    return GuardedCall("ActionReference.Free", [&](Host& host) {
        // The handle table checks that the token is of kind Reference, and its status is returned
        // unchanged.
        return host.handles.FreeFromPlugin(TokenOf(reference), HandleKind::Reference, "ActionReference.Free");
    });
}

HostStatus HOSTCALL PutProperty(Handle reference, FourCode classCode, FourCode key)
{
    return WithReference("ActionReference.PutProperty", reference,
                         [&](Reference& r) { r.AddProperty(classCode, key); });
}

HostStatus HOSTCALL PutEnumerated(Handle reference, FourCode classCode, FourCode type, FourCode value)
{
    return WithReference("ActionReference.PutEnumerated", reference,
                         [&](Reference& r) { r.AddEnumerated(classCode, type, value); });
}

// Aggregate initialisation is positional, so these entries must stay in the member order of
// ActionReferenceSuite2.
const ActionReferenceSuite2 kTable = {Make, Free, PutProperty, PutEnumerated};

}  // namespace

const ActionReferenceSuite2& ReferenceSuiteTable() { return kTable; }

}  // namespace kestrow::host
