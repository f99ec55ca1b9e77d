/*
 * Holds the fixed list of "Suite.Operation" names used for call counting and fault injection. It
 * derives the list of suite names from it by taking the text before each name's dot.
 */
#include "runtime/HostOperations.h"

namespace kestrow::host {

// Built once on first call and kept for the life of the program, so the returned reference stays
// valid. The names are grouped by suite, and HostOperationSuites depends on that grouping.
const std::vector<std::string>& HostOperations()
{
    // Named after the fields of the suite tables the editor hands out.
    static const std::vector<std::string> names = {
        "Basic.AcquireSuite", "Basic.IsEqual", "Basic.ReleaseSuite",
        "ActionDescriptor.Free", "ActionDescriptor.FreeAlias", "ActionDescriptor.FreeList",
        "ActionDescriptor.GetAlias", "ActionDescriptor.GetBoolean", "ActionDescriptor.GetClass",
        "ActionDescriptor.GetCount", "ActionDescriptor.GetEnumerated", "ActionDescriptor.GetFloat",
        "ActionDescriptor.GetGlobalObject", "ActionDescriptor.GetInteger", "ActionDescriptor.GetKey",
        "ActionDescriptor.GetList", "ActionDescriptor.GetObject", "ActionDescriptor.GetReference",
        "ActionDescriptor.GetString", "ActionDescriptor.GetStringLength", "ActionDescriptor.GetType",
        "ActionDescriptor.GetUnitFloat", "ActionDescriptor.HasKey", "ActionDescriptor.Make",
        "ActionDescriptor.PutBoolean", "ActionDescriptor.PutClass", "ActionDescriptor.PutEnumerated",
        "ActionDescriptor.PutFloat", "ActionDescriptor.PutInteger", "ActionDescriptor.PutString",
        "ActionDescriptor.PutUnitFloat",
        "ActionReference.Free", "ActionReference.Make", "ActionReference.PutEnumerated",
        "ActionReference.PutProperty",
        "ActionControl.Get", "ActionControl.Play", "ActionControl.SuspendHistory",
        "UIHooks.GetPluginName",
        "Dialog.EndModal", "Dialog.GetItem", "Dialog.GetMask", "Dialog.Modal", "Dialog.SetMask",
        "Dialog.SetTrackProc",
        "Item.Activate", "Item.DefaultTrack", "Item.Enable", "Item.GetBooleanValue", "Item.GetDialog", "Item.GetID",
        "Item.GetList", "Item.GetText", "Item.SetBooleanValue", "Item.SetDisabledPictureID", "Item.SetItemStyle",
        "Item.SetMaxTextLength", "Item.SetNotifyProc", "Item.SetPictureID", "Item.SetPrecision",
        "Item.SetSelectedPictureID", "Item.SetText", "Item.SetUnits",
        "List.GetActiveEntry", "List.GetEntry", "List.InsertEntry", "List.SetMenuID",
        "Entry.GetIndex", "Entry.Select", "Entry.SetID", "Entry.SetText",
        "Tracker.TestAction",
    };
    return names;
}

std::vector<std::string> HostOperationSuites()
{
    std::vector<std::string> suites;
    for (const std::string& name : HostOperations()) {
        // "Basic.AcquireSuite" gives "Basic". A name without a dot gives itself whole, since
        // substr then takes the rest of the string.
        const std::string suite = name.substr(0, name.find('.'));
        // Only a change from the previous name's suite adds an entry, so each suite appears once
        // only while its names stay together. The list above gives ten suites, beginning "Basic",
        // "ActionDescriptor", "ActionReference".
        if (suites.empty() || suites.back() != suite) suites.push_back(suite);
    }
    return suites;
}

}  // namespace kestrow::host
