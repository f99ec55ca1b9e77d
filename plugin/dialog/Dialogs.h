// The main dialog and the About box: the procedures the dialog manager
// calls back. Dialog and item numbers are the resource script's
// (resources/DialogItems.h).
#ifndef KESTROW_DIALOG_DIALOGS_H
#define KESTROW_DIALOG_DIALOGS_H

#include "DialogSuites.h"
#include "resources/DialogItems.h"

// Icons of the anchor grid.
enum : int32_t { kIconBlank = 130, kIconNone = 140, kGreyIconOffset = 10 };

// Edit fields take at most this many characters.
enum : int32_t { kEditMaxLength = 10 };

PlugStatus HOSTCALL MainDialogInit(DialogRef dialog);
void HOSTCALL AnchorButtonClicked(ItemRef item, NotifierRef notifier);
void HOSTCALL SizeFieldChanged(ItemRef item, NotifierRef notifier);
void HOSTCALL MarginFieldChanged(ItemRef item, NotifierRef notifier);
void UpdateSizeLabels(ItemRef item, const char* unitLabel);
void HOSTCALL UniformityChanged(ItemRef item, NotifierRef notifier);
void HOSTCALL BothCheckboxChanged(ItemRef item, NotifierRef notifier);
void HOSTCALL UnitsPopupChanged(ItemRef item, NotifierRef notifier);
void HOSTCALL ModeRadioChanged(ItemRef item, NotifierRef notifier);
void HOSTCALL OkButtonClicked(ItemRef item, NotifierRef notifier);
void HOSTCALL CancelButtonClicked(ItemRef item, NotifierRef notifier);
HostBool HOSTCALL MainDialogTracker(DialogRef dialog, TrackerRef tracker);
void HOSTCALL AboutButtonClicked(ItemRef item, NotifierRef notifier);
PlugStatus HOSTCALL AboutDialogInit(DialogRef dialog);

// Text helpers shared by the procedures; each writes through textBuffer.
void SetItemNumber(ItemRef item, const char* format, double value);
void SetItemSize(ItemRef item, const char* format, double value, const char* unitLabel);
void SetItemWholePixels(ItemRef item, const char* format, double value);
double ReadItemNumber(ItemRef item);
int32_t WholePixels(double value);

#endif
