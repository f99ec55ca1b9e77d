// Switching the display unit in either units popup: both popups follow, the
// requested size and the document size are converted, the labels refreshed.
// Margins keep their typed numbers, which then count in the new unit.
#include <string.h>

#include "dialog/Dialogs.h"
#include "ops/DocumentOps.h"
#include "params/CanvasState.h"
#include "params/Units.h"
#include "shell/HostServices.h"

namespace {

// Pixels per display unit, by the display label the values are in now:
// the resolution times the inches in one unit (percent is handled apart).
double PixelsPerUnit(const char* label, double r)
{
    const int32_t index = UnitsLabelToIndex(label);
    if (index < 0 || UnitsTable[index].perInch == 0)
        return 1.0;
    return r * (1.0 / UnitsTable[index].perInch);
}

// Display units per pixel, by the new units index (percent is handled apart).
double UnitsPerPixel(int32_t index, double r)
{
    if (index < 0 || index >= kUnitCount || UnitsTable[index].perInch == 0)
        return 1.0;
    return UnitsTable[index].perInch / r;
}

void ConvertRequestedSize(int32_t index)
{
    CanvasState& s = gCanvasState;
    double widthPixels;
    double heightPixels;
    if (UnitsLabelToIndex(s.unitName) == kUnitPercent) {
        widthPixels = s.percentBaseWidth * s.newWidth * 0.01;
        heightPixels = s.percentBaseHeight * s.newHeight * 0.01;
    } else {
        const double factor = PixelsPerUnit(s.unitName, s.resolution);
        widthPixels = s.newWidth * factor;
        heightPixels = s.newHeight * factor;
    }

    if (index == kUnitPercent) {
        s.newWidth = (widthPixels * 100) / s.percentBaseWidth;
        s.newHeight = (heightPixels * 100) / s.percentBaseHeight;
    } else {
        const double factor = UnitsPerPixel(index, s.resolution);
        s.newWidth = widthPixels * factor;
        s.newHeight = heightPixels * factor;
    }
}

// The document measured again, in the new unit: points as the editor
// measures them, other lengths from the pixels and the resolution.
void MeasureDocumentIn(int32_t index)
{
    CanvasState& s = gCanvasState;
    MeasureDocument(1);
    const double r = s.resolution;
    const double perInch = UnitsTable[index].perInch;
    if (index == kUnitPercent) {
        s.docWidth = 100;
        s.docHeight = 100;
    } else if (index == kUnitPoints) {
        MeasureDocument(0);
    } else if (index == kUnitPicas) {
        // Picas multiply before they divide: the last bit decides how a
        // value half-way between two shown digits rounds, so the order stays.
        s.docWidth = (s.docWidth * perInch) / r;
        s.docHeight = (s.docHeight * perInch) / r;
    } else if (perInch != 0) {
        s.docWidth = (s.docWidth / r) * perInch;
        s.docHeight = (s.docHeight / r) * perInch;
    }
}

} // namespace

void HOSTCALL UnitsPopupChanged(ItemRef item, NotifierRef)
{
    CanvasState& s = gCanvasState;
    DialogRef dialog = itemSuite->GetDialog(item);
    const int32_t id = itemSuite->GetID(item);
    const int32_t index = entrySuite->GetIndex(listSuite->GetActiveEntry(itemSuite->GetList(item)));
    // A popup without a chosen unit has nothing to switch to.
    if (index < 0 || index >= kUnitCount)
        return;

    const int32_t otherId = id == kItemRelativeUnits ? kItemAbsoluteUnits : kItemRelativeUnits;
    ListRef otherList = itemSuite->GetList(dialogSuite->GetItem(dialog, otherId));
    entrySuite->Select(listSuite->GetEntry(otherList, index), 1);

    ConvertRequestedSize(index);
    MeasureDocumentIn(index);
    strncpy(s.unitName, UnitsTable[index].displayLabel, kUnitNameSize - 1);
    s.unitName[kUnitNameSize - 1] = '\0';

    RecomputeRelativeSize();
    UpdateSizeLabels(item, s.unitName);

    const char* format = EditFormat(s.unitName);
    SetItemNumber(dialogSuite->GetItem(dialog, kItemWidth), format, s.newWidth);
    SetItemNumber(dialogSuite->GetItem(dialog, kItemHeight), format, s.newHeight);
}
