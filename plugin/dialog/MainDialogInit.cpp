// Setting up the main dialog: relative mode, no margins, pixels in both
// units popups, the document size in every size field and label, the
// centre anchor, and every procedure installed on its item.
#include <string.h>

#include "dialog/Dialogs.h"
#include "ops/DocumentOps.h"
#include "params/CanvasState.h"
#include "params/Units.h"
#include "shell/HostServices.h"

namespace {

// Tracker actions the dialog manager must deliver on top of its own.
const int32_t kTrackerMask = 0x8840880;

// Each UnitsTable row becomes one entry whose number equals its table index, so an entry's
// position, its number and its UnitsTable row always agree. UnitsPopupChanged relies on this when
// it looks up the same unit in the other popup with GetEntry(otherList, index).
void FillUnitsPopup(ItemRef popup, int32_t popupId)
{
    ListRef list = itemSuite->GetList(popup);
    listSuite->SetMenuID(list, popupId);
    itemSuite->SetNotifyProc(popup, UnitsPopupChanged);
    EntryRef first = nullptr;
    for (int32_t index = 0; index < kUnitCount; ++index) {
        EntryRef entry = listSuite->InsertEntry(list, index);
        entrySuite->SetText(entry, UnitsTable[index].popupLabel);
        entrySuite->SetID(entry, index);
        if (index == 0)
            first = entry;
    }
    // Index 0 starts chosen in every popup, so both popups open on the same unit.
    entrySuite->Select(first, 1);
}

} // namespace

// Modal calls this once, before the dialog shows. Each open resets the shared state to relative
// mode, zero margins, no uniformity and pixels. Anything set by an earlier run is therefore not
// carried into the new dialog.
PlugStatus HOSTCALL MainDialogInit(DialogRef dialog)
{
    CanvasState& s = gCanvasState;
    s.absoluteMode = false;
    s.marginTop = s.marginLeft = s.marginBottom = s.marginRight = 0;
    s.uniformMargin = 0;
    s.uniformity = kUniformNone;
    strncpy(s.unitName, UnitsTable[kUnitPixels].displayLabel, kUnitNameSize);
    s.shrinkWidth = 0;
    s.shrinkHeight = 0;

    // The five margin fields are set up alike: numeric style 2, precision 0, at most
    // kEditMaxLength characters, and MarginFieldChanged as their notify procedure.
    const int32_t margins[] = {kItemTop, kItemLeft, kItemBottom, kItemRight, kItemUniform};
    for (int32_t id : margins) {
        ItemRef field = dialogSuite->GetItem(dialog, id);
        itemSuite->SetPrecision(field, 0);
        itemSuite->SetMaxTextLength(field, kEditMaxLength);
        itemSuite->SetItemStyle(field, 2);
        itemSuite->SetNotifyProc(field, MarginFieldChanged);
    }
    // The uniform margin field starts disabled.
    itemSuite->Enable(dialogSuite->GetItem(dialog, kItemUniform), 0);

    itemSuite->SetNotifyProc(dialogSuite->GetItem(dialog, kItemHorizontal), UniformityChanged);
    itemSuite->SetNotifyProc(dialogSuite->GetItem(dialog, kItemVertical), UniformityChanged);
    itemSuite->SetNotifyProc(dialogSuite->GetItem(dialog, kItemBoth), BothCheckboxChanged);

    // Both popups are filled in the same order, so one index names the same unit in either popup.
    FillUnitsPopup(dialogSuite->GetItem(dialog, kItemRelativeUnits), kItemRelativeUnits);
    FillUnitsPopup(dialogSuite->GetItem(dialog, kItemAbsoluteUnits), kItemAbsoluteUnits);

    ItemRef cancel = dialogSuite->GetItem(dialog, kItemCancel);
    itemSuite->SetNotifyProc(cancel, CancelButtonClicked);
    itemSuite->SetText(cancel, s.resetMode ? "Re&set" : "Cancel");

    // OR-ing keeps the actions the dialog manager already delivers and adds kTrackerMask. This
    // lets MainDialogTracker see the modifier key going down and up.
    dialogSuite->SetMask(dialog, dialogSuite->GetMask(dialog) | kTrackerMask);
    dialogSuite->SetTrackProc(dialog, MainDialogTracker);

    itemSuite->SetNotifyProc(dialogSuite->GetItem(dialog, kItemAbout), AboutButtonClicked);

    // MeasureDocument(1) leaves the document size in pixels, the unit both popups start on. Every
    // start, relative, recorded, new and percent-base size copies that size, so 100 percent maps
    // back to the unmodified document.
    MeasureDocument(1);
    s.startWidth = s.relativeWidth = s.recordedWidth = s.newWidth = s.percentBaseWidth = s.docWidth;
    s.startHeight = s.relativeHeight = s.recordedHeight = s.newHeight = s.percentBaseHeight = s.docHeight;

    // SetItemWholePixels leaves its text in s.textBuffer, and the next line shows that same text
    // in the current-size label. Each pair must stay in this order because the height call
    // overwrites the buffer.
    SetItemWholePixels(dialogSuite->GetItem(dialog, kItemNewWidthLabel), "%d pixels", s.docWidth);
    itemSuite->SetText(dialogSuite->GetItem(dialog, kItemCurrentWidthLabel), s.textBuffer);
    SetItemWholePixels(dialogSuite->GetItem(dialog, kItemNewHeightLabel), "%d pixels", s.docHeight);
    itemSuite->SetText(dialogSuite->GetItem(dialog, kItemCurrentHeightLabel), s.textBuffer);

    const int32_t sizes[] = {kItemWidth, kItemHeight};
    for (int32_t id : sizes) {
        ItemRef field = dialogSuite->GetItem(dialog, id);
        itemSuite->SetPrecision(field, -1);
        itemSuite->SetMaxTextLength(field, kEditMaxLength);
        itemSuite->SetItemStyle(field, 2);
        itemSuite->SetUnits(field, 0);
        itemSuite->SetNotifyProc(field, SizeFieldChanged);
    }
    SetItemWholePixels(dialogSuite->GetItem(dialog, kItemWidth), "%d", s.docWidth);
    SetItemWholePixels(dialogSuite->GetItem(dialog, kItemHeight), "%d", s.docHeight);

    // The nine anchor cells are numbered kItemAnchorBase + 1 to + 9. Each one shows kIconBlank
    // while it is on.
    for (int32_t cell = 1; cell <= 9; ++cell) {
        ItemRef button = dialogSuite->GetItem(dialog, kItemAnchorBase + cell);
        itemSuite->SetNotifyProc(button, AnchorButtonClicked);
        itemSuite->SetSelectedPictureID(button, kIconBlank);
    }
    ItemRef centre = dialogSuite->GetItem(dialog, kItemAnchorCentre);
    itemSuite->SetBooleanValue(centre, 1);
    // Calling the notify procedure directly with a null notifier runs the anchor handling as if
    // the user had clicked the centre cell.
    AnchorButtonClicked(centre, nullptr);

    itemSuite->SetNotifyProc(dialogSuite->GetItem(dialog, kItemAbsolute), ModeRadioChanged);
    ItemRef relative = dialogSuite->GetItem(dialog, kItemRelative);
    itemSuite->SetBooleanValue(relative, 1);
    itemSuite->SetNotifyProc(relative, ModeRadioChanged);
    // This runs after the popups, fields and notify procedures are in place, because
    // ModeRadioChanged enables and disables those items and refreshes their labels.
    ModeRadioChanged(relative, nullptr);

    itemSuite->SetNotifyProc(dialogSuite->GetItem(dialog, kItemOk), OkButtonClicked);
    itemSuite->Activate(dialogSuite->GetItem(dialog, kItemTop), 1);
    // A DialogInitProc returns 0.
    return 0;
}
