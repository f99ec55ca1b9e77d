// The dialog suite: running a dialog modally and reaching its items.
// Handles are checked against the open dialogs before use, so a stale or
// null dialog makes an operation do nothing instead of crashing.
#include "runtime/GuardedCall.h"
#include "suites/SuiteTables.h"

namespace kestrow::host {
namespace {

// The lookup goes through the host's list of open dialogs, so a null or closed handle gives null,
// and each caller below then does nothing or returns its default.
Dialog* FindDialog(Host& host, DialogRef dialog) { return host.dialogs.FindDialog(dialog); }

// This call checks for an active host and catches exceptions itself, returning kHostStatusNoHost
// or kHostStatusInternal; its unnamed parameters are ignored.
int32_t HOSTCALL Modal(PluginRef, const char* name, int32_t resourceId, int32_t, DialogInitProc initProc,
                       void* userData, int32_t)
{
    Host* host = ActiveHost();
    if (!host) return kHostStatusNoHost;
    try {
        // When the host's fault list gives a status for this call, that status is returned and no
        // dialog opens.
        if (auto fault = host->faults.OnCall("Dialog.Modal")) return *fault;
        // A null name is passed on as empty text.
        return host->dialogs.Modal(name ? name : "", resourceId, initProc, userData);
    } catch (...) {
        return kHostStatusInternal;
    }
}

ItemRef HOSTCALL GetItem(DialogRef dialog, int32_t itemId)
{
    return GuardedValueCall<ItemRef>("Dialog.GetItem", nullptr, [&](Host& host) -> ItemRef {
        Dialog* d = FindDialog(host, dialog);
        // The item is handed out as an opaque ItemRef; an unknown dialog gives null, the same
        // value used as this call's fallback.
        return d ? reinterpret_cast<ItemRef>(d->Item(itemId)) : nullptr;
    });
}

void HOSTCALL EndModal(DialogRef dialog, int32_t result, HostBool cancelling)
{
    GuardedVoidCall("Dialog.EndModal", [&](Host& host) {
        // Any nonzero cancelling value counts as true.
        if (Dialog* d = FindDialog(host, dialog)) d->End(result, cancelling != 0);
    });
}

int32_t HOSTCALL GetMask(DialogRef dialog)
{
    return GuardedValueCall<int32_t>("Dialog.GetMask", 0, [&](Host& host) {
        Dialog* d = FindDialog(host, dialog);
        // An unknown dialog reads as mask 0.
        return d ? d->mask : 0;
    });
}

void HOSTCALL SetMask(DialogRef dialog, int32_t mask)
{
    GuardedVoidCall("Dialog.SetMask", [&](Host& host) {
        if (Dialog* d = FindDialog(host, dialog)) d->mask = mask;
    });
}

void HOSTCALL SetTrackProc(DialogRef dialog, DialogTrackProc trackProc)
{
    GuardedVoidCall("Dialog.SetTrackProc", [&](Host& host) {
        if (Dialog* d = FindDialog(host, dialog)) d->trackProc = trackProc;
    });
}

// Aggregate initialisation fills the suite's function pointers in the order of its fields.
const DialogSuite5 kTable = {Modal, GetItem, EndModal, GetMask, SetMask, SetTrackProc};
// The other three suites have their first entry set to null, and their remaining members are
// value-initialised.
const DialogBasicSuite3 kDialogBasic = {nullptr};
const DrawerSuite3 kDrawer = {nullptr};
const NotifierSuite1 kNotifier = {nullptr};

}  // namespace

const DialogSuite5& DialogSuiteTable() { return kTable; }
const DialogBasicSuite3& DialogBasicSuiteTable() { return kDialogBasic; }
const DrawerSuite3& DrawerSuiteTable() { return kDrawer; }
const NotifierSuite1& NotifierSuiteTable() { return kNotifier; }

}  // namespace kestrow::host
