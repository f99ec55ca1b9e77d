// Relative mode: margins added on each side, one canvas-size event per
// non-zero side, anchored on the opposite side so the new area appears on
// the margin's side.
#include "ops/DocumentOps.h"

#include "params/CanvasState.h"
#include "params/Units.h"
#include "shell/HostServices.h"

namespace {

// One margin side: the dimension its event changes and the alignment that pins the opposite edge,
// so the added area appears on this side.
struct SideEvent {
    int32_t item;
    FourCode dimensionKey;
    FourCode alignmentKey;
    FourCode alignmentType;
    FourCode alignment;
};

// The order top, left, bottom, right matches the margins array in ExecuteRelative, which indexes
// both by the same side number.
const SideEvent kSides[4] = {
    {kSideTop, FourCC("Hght"), FourCC("Vrtc"), FourCC("VrtL"), AnchorRows[kRowBottom].event},
    {kSideLeft, FourCC("Wdth"), FourCC("Hrzn"), FourCC("HrzL"), AnchorColumns[kColumnRight].event},
    {kSideBottom, FourCC("Hght"), FourCC("Vrtc"), FourCC("VrtL"), AnchorRows[kRowTop].event},
    {kSideRight, FourCC("Wdth"), FourCC("Hrzn"), FourCC("HrzL"), AnchorColumns[kColumnLeft].event},
};

// Returns null for an item that is not one of the four sides.
const SideEvent* FindSide(int32_t sideItem)
{
    for (const SideEvent& side : kSides) {
        if (side.item == sideItem)
            return &side;
    }
    return nullptr;
}

// The uniform margin replaces the per-side margins of the axes that uniformity selects;
// kUniformNone or any unknown value leaves all four as they are.
void ApplyUniformity()
{
    CanvasState& s = gCanvasState;
    if (s.uniformity == kUniformHorizontal || s.uniformity == kUniformBoth) {
        s.marginLeft = s.uniformMargin;
        s.marginRight = s.uniformMargin;
    }
    if (s.uniformity == kUniformVertical || s.uniformity == kUniformBoth) {
        s.marginTop = s.uniformMargin;
        s.marginBottom = s.uniformMargin;
    }
}

} // namespace

// Plays one canvas-size event that sets the side's dimension to newDimension, given in eventUnit,
// with the side's fixed anchor.
PlugStatus PlayMarginResize(int32_t sideItem, double newDimension, FourCode eventUnit)
{
    gCanvasState.commandPlayed = 1;

    const SideEvent* side = FindSide(sideItem);
    if (side == nullptr)
        return kPlugStatusParameterMissing;

    ActionDescriptorHandle descriptor = nullptr;
    ActionDescriptorHandle result = nullptr;
    PlugStatus status = Widen(descriptorSuite->Make(&descriptor));
    if (status == 0)
        status = Widen(descriptorSuite->PutUnitFloat(descriptor, side->dimensionKey, eventUnit, newDimension));
    if (status == 0)
        status = Widen(descriptorSuite->PutEnumerated(descriptor, side->alignmentKey, side->alignmentType, side->alignment));
    if (status == 0)
        status = Widen(controlSuite->Play(&result, FourCC("CnvS"), descriptor, 2));

    if (result != nullptr)
        descriptorSuite->Free(result);
    if (descriptor != nullptr)
        descriptorSuite->Free(descriptor);
    return status;
}

PlugStatus ExecuteRelative(int32_t unitsIndex)
{
    CanvasState& s = gCanvasState;
    ApplyUniformity();
    s.recordedTop = s.marginTop;
    s.recordedLeft = s.marginLeft;
    s.recordedBottom = s.marginBottom;
    s.recordedRight = s.marginRight;

    // Only the events get the converted margins: the four margins stay in
    // the job unit, so a later run without a descriptor plays the same
    // command again instead of converting them a second time.
    const ExecutionUnit unit = ExecutionUnitFor(unitsIndex, 1);
    const double margins[4] = {s.marginTop * unit.factor, s.marginLeft * unit.factor, s.marginBottom * unit.factor,
                               s.marginRight * unit.factor};

    MeasureDocument(unit.pixelFlag);
    // The base size is taken once, before any event, so a percent margin is a fraction of the
    // original size, not of a size already grown by an earlier side.
    const double baseWidth = s.docWidth;
    const double baseHeight = s.docHeight;
    const bool percent = unitsIndex == kUnitPercent;

    for (int side = 0; side < 4; ++side) {
        const double margin = margins[side];
        if (margin == 0.0)
            continue;
        // Measured again before each event because earlier sides have changed the size: with a
        // height of 1000 pixels, top 10 and bottom 20, the top event asks for 1010 and the bottom
        // one for 1030.
        MeasureDocument(unit.pixelFlag);
        const bool vertical = kSides[side].dimensionKey == FourCC("Hght");
        const double present = vertical ? s.docHeight : s.docWidth;
        const double base = vertical ? baseHeight : baseWidth;
        // Percent: the factor 0.01 turns 10 into 0.1, so a 1000-pixel base adds 100.
        const double dimension = percent ? present + margin * base : present + margin;
        const PlugStatus status = PlayMarginResize(kSides[side].item, dimension, unit.eventUnit);
        // The first failing event stops the loop; events already played are not undone here.
        if (status != 0)
            return status;
    }
    return 0;
}
