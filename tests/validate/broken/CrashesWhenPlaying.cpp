// Fault: the executors read through a null pointer as they play their first
// canvas event, so every run that changes the canvas crashes the editor.
#include "ActionSuites.h"

extern const ActionControlSuite2* controlSuite;
extern const ActionControlSuite2* kestrowCrashingControlSuite;

namespace {

HostStatus HOSTCALL Play(ActionDescriptorHandle* result, FourCode event, ActionDescriptorHandle descriptor,
                         int32_t dialogOption)
{
    volatile HostStatus* nowhere = nullptr;
    *nowhere = controlSuite->Play(result, event, descriptor, dialogOption);
    return *nowhere;
}

ActionControlSuite2 MakeTable()
{
    ActionControlSuite2 table = {};
    table.Play = Play;
    return table;
}

const ActionControlSuite2 kCrashing = MakeTable();

} // namespace

const ActionControlSuite2* kestrowCrashingControlSuite = &kCrashing;

#define controlSuite kestrowCrashingControlSuite
#include "ops/AbsoluteResize.cpp"
#include "ops/RelativeMargins.cpp"
