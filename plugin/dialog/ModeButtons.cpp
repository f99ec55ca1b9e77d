// The mode radios, OK, Cancel (Reset while the modifier is held), the
// dialog's tracker, and the About box.
#include "dialog/Dialogs.h"
#include "ops/DocumentOps.h"
#include "params/CanvasState.h"
#include "params/Units.h"
#include "resources/AboutTexts.h"
#include "shell/HostServices.h"

namespace {

// kRelativeGroup items are enabled only in relative mode, and kAbsoluteGroup items (the nine
// anchors, both size fields and the absolute popup) only in absolute mode.
const int32_t kRelativeGroup[] = {kItemTop, kItemLeft, kItemBottom, kItemRight, kItemUniform,
                                  kItemBoth, kItemHorizontal, kItemVertical, kItemRelativeUnits};
const int32_t kAbsoluteGroup[] = {kItemAnchorBase + 1, kItemAnchorBase + 2, kItemAnchorBase + 3,
                                  kItemAnchorBase + 4, kItemAnchorBase + 5, kItemAnchorBase + 6,
                                  kItemAnchorBase + 7, kItemAnchorBase + 8, kItemAnchorBase + 9,
                                  kItemWidth, kItemHeight, kItemAbsoluteUnits};

// The dialog stays open. Fields and stored values go back to the document size in the current
// unit; the unit itself is not changed.
void ResetDialog(DialogRef dialog)
{
    CanvasState& s = gCanvasState;
    const int32_t margins[] = {kItemTop, kItemLeft, kItemBottom, kItemRight, kItemUniform};
    for (int32_t id : margins)
        itemSuite->SetText(dialogSuite->GetItem(dialog, id), "0");

    // After a unit switch, docWidth and docHeight are already in the current unit, so they can be
    // shown with its format directly.
    const char* format = EditFormat(s.unitName);
    SetItemNumber(dialogSuite->GetItem(dialog, kItemWidth), format, s.docWidth);
    SetItemNumber(dialogSuite->GetItem(dialog, kItemHeight), format, s.docHeight);

    // GetText copies at most 50 characters plus a terminator, so s.textBuffer must hold at least
    // 51 bytes.
    const int32_t labelLength = 50;
    itemSuite->GetText(dialogSuite->GetItem(dialog, kItemCurrentWidthLabel), s.textBuffer, labelLength);
    itemSuite->SetText(dialogSuite->GetItem(dialog, kItemNewWidthLabel), s.textBuffer);
    itemSuite->GetText(dialogSuite->GetItem(dialog, kItemCurrentHeightLabel), s.textBuffer, labelLength);
    itemSuite->SetText(dialogSuite->GetItem(dialog, kItemNewHeightLabel), s.textBuffer);

    // The stored values follow what the reset shows, so OK executes it.
    s.marginTop = s.marginLeft = s.marginBottom = s.marginRight = 0;
    s.uniformMargin = 0;
    s.newWidth = s.relativeWidth = s.docWidth;
    s.newHeight = s.relativeHeight = s.docHeight;

    s.shrinkHeight = 0;
    s.shrinkWidth = 0;
    ItemRef centre = dialogSuite->GetItem(dialog, kItemAnchorCentre);
    itemSuite->SetBooleanValue(centre, 1);
    AnchorButtonClicked(centre, nullptr);
}

} // namespace

// Both radios share this procedure. The mode comes from the item's ID, so a direct call with the
// relative radio selects relative mode.
void HOSTCALL ModeRadioChanged(ItemRef item, NotifierRef)
{
    CanvasState& s = gCanvasState;
    DialogRef dialog = itemSuite->GetDialog(item);
    s.absoluteMode = itemSuite->GetID(item) == kItemAbsolute;

    for (int32_t id : kRelativeGroup)
        itemSuite->Enable(dialogSuite->GetItem(dialog, id), !s.absoluteMode);
    for (int32_t id : kAbsoluteGroup)
        itemSuite->Enable(dialogSuite->GetItem(dialog, id), s.absoluteMode);
    // The loop above enables every relative item, the uniform field included. Re-running the Both
    // checkbox's handling afterwards lets it set those items from the checkbox's state.
    if (!s.absoluteMode)
        BothCheckboxChanged(dialogSuite->GetItem(dialog, kItemBoth), nullptr);

    RecomputeRelativeSize();
    UpdateSizeLabels(item, s.unitName);
}

void HOSTCALL OkButtonClicked(ItemRef item, NotifierRef)
{
    CanvasState& s = gCanvasState;
    DialogRef dialog = itemSuite->GetDialog(item);
    ListRef units = itemSuite->GetList(dialogSuite->GetItem(dialog, kItemRelativeUnits));
    // The relative popup's active entry is read in both modes; UnitsPopupChanged keeps both popups
    // on the same entry.
    s.unitsIndex = static_cast<int16_t>(entrySuite->GetIndex(listSuite->GetActiveEntry(units)));

    // The dialog closes whatever the command reports; the run sequence
    // returns a failed command's status.
    if (s.absoluteMode)
        s.runResult = ExecuteAbsolute(s.unitsIndex, kChangedWidth | kChangedHeight);
    else
        s.runResult = ExecuteRelative(s.unitsIndex);
    // Modal returns s.commandPlayed as its result, whether the command succeeded or not.
    dialogSuite->EndModal(dialog, s.commandPlayed, 0);
}

// Without the modifier, Cancel closes the dialog with result 0. While the modifier is held, the
// button acts as Reset and the dialog stays open.
void HOSTCALL CancelButtonClicked(ItemRef item, NotifierRef)
{
    DialogRef dialog = itemSuite->GetDialog(item);
    if (!gCanvasState.resetMode) {
        dialogSuite->EndModal(dialog, 0, 0);
        return;
    }
    ResetDialog(dialog);
}

// Only modifier down and up events are handled here; the button label and s.resetMode follow the
// key. Any other event returns 0, leaving it to the dialog manager. A modifier event that is also
// a follow-up goes to the Cancel item's default tracking, and its result is returned.
HostBool HOSTCALL MainDialogTracker(DialogRef dialog, TrackerRef tracker)
{
    CanvasState& s = gCanvasState;
    ItemRef cancel = dialogSuite->GetItem(dialog, kItemCancel);
    if (trackerSuite->TestAction(tracker, kTrackModifierDown)) {
        itemSuite->SetText(cancel, "Re&set");
        s.resetMode = true;
    } else if (trackerSuite->TestAction(tracker, kTrackModifierUp)) {
        itemSuite->SetText(cancel, "Cancel");
        s.resetMode = false;
    } else {
        return 0;
    }
    if (trackerSuite->TestAction(tracker, kTrackFollowUp))
        return itemSuite->DefaultTrack(cancel, tracker);
    return 0;
}

void HOSTCALL AboutButtonClicked(ItemRef, NotifierRef)
{
    // Runs the About box as a nested modal dialog inside the main dialog's Modal call; its result
    // is not used.
    dialogSuite->Modal(gCanvasState.pluginRef, "About", kAboutDialogId, 0, AboutDialogInit, nullptr, 0);
}

PlugStatus HOSTCALL AboutDialogInit(DialogRef dialog)
{
    itemSuite->SetText(dialogSuite->GetItem(dialog, kItemWebAddress), KESTROW_WEB_ADDRESS);
    return 0;
}
