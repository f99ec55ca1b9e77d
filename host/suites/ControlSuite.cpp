// The action control suite and the UI hooks suite: event playback, property
// reads, suspended history and the plug-in's name value.
#include "model/StatusCodes.h"
#include "runtime/ActionControl.h"
#include "runtime/GuardedCall.h"
#include "suites/SuiteTables.h"

#include <memory>

namespace kestrow::host {
namespace {

HostStatus HOSTCALL Play(ActionDescriptorHandle* result, FourCode event, ActionDescriptorHandle descriptor,
                         int32_t dialogOption)
{
    return GuardedCall("ActionControl.Play", [&](Host& host) -> HostStatus {
        uintptr_t resultToken = 0;
        // A result slot is passed only when the plug-in gave one, so otherwise no result
        // descriptor is made.
        const HostStatus played = PlayEvent(host, event, TokenOf(descriptor), dialogOption, result ? &resultToken : nullptr);
        if (played == 0 && result) *result = HandleOf<ActionDescriptorHandle>(resultToken);
        return played;
    });
}

HostStatus HOSTCALL Get(ActionDescriptorHandle* result, ActionReferenceHandle reference)
{
    return GuardedCall("ActionControl.Get", [&](Host& host) -> HostStatus {
        if (!result) return kHostStatusBadParameter;
        uintptr_t resultToken = 0;
        const HostStatus got = GetReferenced(host, TokenOf(reference), &resultToken);
        // *result is written only on success and stays as it was on any failure.
        if (got == 0) *result = HandleOf<ActionDescriptorHandle>(resultToken);
        return got;
    });
}

HostStatus HOSTCALL Suspend(ActionReferenceHandle reference, SuspendedProc proc, ActionParameters* data,
                            HostNameValue name)
{
    return GuardedCall("ActionControl.SuspendHistory", [&](Host& host) {
        return SuspendHistory(host, TokenOf(reference), proc, data, TokenOf(name));
    });
}

HostStatus HOSTCALL GetPluginName(PluginRef plugin, HostNameValue* name)
{
    return GuardedCall("UIHooks.GetPluginName", [&](Host& host) -> HostStatus {
        if (!name) return kHostStatusBadParameter;
        // Only the handle the host gave this plug-in is accepted.
        if (plugin != host.PluginHandle()) return kHostStatusBadHandle;
        // The name value is host-owned, so the plug-in must not free it. Its token goes into
        // callNames, and Editor::Run frees those after the entry point returns.
        const uintptr_t token = host.handles.Add(std::make_unique<NameValue>(NameValue{host.pluginName}), HandleOwner::Host);
        host.callNames.push_back(token);
        *name = HandleOf<HostNameValue>(token);
        return kHostStatusOK;
    });
}

// Aggregate initialization fills each table's fields in declaration order, so the entries must
// follow the field order of their suite type.
const ActionControlSuite2 kControl = {Play, Get, Suspend};
const UIHooksSuite1 kUIHooks = {GetPluginName};
const ExtraActionSuite1 kExtraAction = {nullptr};
const HandleSuite1 kHandle = {nullptr};

}  // namespace

const ActionControlSuite2& ControlSuiteTable() { return kControl; }
const UIHooksSuite1& UIHooksSuiteTable() { return kUIHooks; }
const ExtraActionSuite1& ExtraActionSuiteTable() { return kExtraAction; }
const HandleSuite1& HandleSuiteTable() { return kHandle; }

}  // namespace kestrow::host
