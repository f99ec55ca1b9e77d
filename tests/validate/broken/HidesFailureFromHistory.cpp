// Fault: the run sequence reports a failed command from the entry point but
// tells the editor's suspended history step that it succeeded, so the editor
// keeps what the command had changed. The real shell reaches the control
// suite through a table whose SuspendHistory hands over a procedure that
// always returns 0.
#include "ActionSuites.h"

extern const ActionControlSuite2* controlSuite;
extern const ActionControlSuite2* kestrowForgetfulControlSuite;

namespace {

SuspendedProc realProcedure = nullptr;

PlugStatus HOSTCALL Forgetful(ActionParameters* parameters)
{
    realProcedure(parameters);
    return 0;
}

HostStatus HOSTCALL SuspendHistory(ActionReferenceHandle reference, SuspendedProc proc, ActionParameters* data,
                                   HostNameValue name)
{
    realProcedure = proc;
    return controlSuite->SuspendHistory(reference, Forgetful, data, name);
}

ActionControlSuite2 MakeTable()
{
    ActionControlSuite2 table = {};
    table.SuspendHistory = SuspendHistory;
    return table;
}

const ActionControlSuite2 kForgetful = MakeTable();

} // namespace

const ActionControlSuite2* kestrowForgetfulControlSuite = &kForgetful;

#define controlSuite kestrowForgetfulControlSuite
#include "shell/PluginMain.cpp"
