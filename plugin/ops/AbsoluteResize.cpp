// Absolute mode: the canvas gets a new width and height around the anchor,
// in one canvas-size event.
#include "ops/DocumentOps.h"

#include <math.h>

#include "params/CanvasState.h"
#include "params/Units.h"
#include "shell/HostServices.h"

namespace {

// Sizes that differ by no more than this count as unchanged.
const double kChangeTolerance = 0.0001;

// An anchor outside the grid counts as the right column and the bottom row.
FourCode HorizontalAlignment(int32_t anchor)
{
    const int32_t column = anchor >= 1 && anchor <= 9 ? (anchor - 1) % 3 : kColumnRight;
    return AnchorColumns[column].event;
}

FourCode VerticalAlignment(int32_t anchor)
{
    const int32_t row = anchor >= 1 && anchor <= 9 ? (anchor - 1) / 3 : kRowBottom;
    return AnchorRows[row].event;
}

// Which sizes differ from the document size last shown in the dialog.
void RunChangeTest()
{
    CanvasState& s = gCanvasState;
    s.changedDims = 0;
    if (fabs(s.startWidth - s.recordedWidth) > kChangeTolerance)
        s.changedDims = kChangedWidth;
    if (fabs(s.startHeight - s.recordedHeight) > kChangeTolerance)
        s.changedDims += kChangedHeight;
    if (s.changedDims != 0)
        s.commandPlayed = 1;
}

} // namespace

PlugStatus PlayCanvasResize(int32_t anchor, double width, double height, FourCode eventUnit, int32_t which)
{
    const FourCode horizontal = HorizontalAlignment(anchor);
    const FourCode vertical = VerticalAlignment(anchor);
    const bool sendWidth = which == 1 || which == 3;
    const bool sendHeight = which == 2 || which == 3;

    ActionDescriptorHandle descriptor = nullptr;
    ActionDescriptorHandle result = nullptr;
    PlugStatus status = Widen(descriptorSuite->Make(&descriptor));
    if (status == 0 && sendWidth)
        status = Widen(descriptorSuite->PutUnitFloat(descriptor, FourCC("Wdth"), eventUnit, width));
    if (status == 0 && sendHeight)
        status = Widen(descriptorSuite->PutUnitFloat(descriptor, FourCC("Hght"), eventUnit, height));
    if (status == 0)
        status = Widen(descriptorSuite->PutEnumerated(descriptor, FourCC("Hrzn"), FourCC("HrzL"), horizontal));
    if (status == 0)
        status = Widen(descriptorSuite->PutEnumerated(descriptor, FourCC("Vrtc"), FourCC("VrtL"), vertical));
    if (status == 0)
        status = Widen(controlSuite->Play(&result, FourCC("CnvS"), descriptor, 2));

    // Runs without the dialog record the sizes the parameters carried: the
    // change test compares with what a dialog showed, so it only runs there.
    if (status == 0 && gCanvasState.dialogRunning)
        RunChangeTest();

    if (result != nullptr)
        descriptorSuite->Free(result);
    if (descriptor != nullptr)
        descriptorSuite->Free(descriptor);
    return status;
}

PlugStatus ExecuteAbsolute(int32_t unitsIndex, int32_t which)
{
    CanvasState& s = gCanvasState;
    s.recordedWidth = s.newWidth;
    s.recordedHeight = s.newHeight;

    // Only the event gets the converted sizes: newWidth and newHeight stay
    // in the job unit, so a later run without a descriptor plays the same
    // command again instead of converting them a second time.
    const ExecutionUnit unit = ExecutionUnitFor(unitsIndex, 0);
    double width = s.newWidth * unit.factor;
    double height = s.newHeight * unit.factor;

    MeasureDocument(unit.pixelFlag);
    if (unitsIndex == kUnitPercent) {
        width = (s.docWidth * width) * 0.01;
        height = (s.docHeight * height) * 0.01;
    }
    return PlayCanvasResize(s.anchor, width, height, unit.eventUnit, which);
}
