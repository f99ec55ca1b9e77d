// Reading the playback descriptor into the canvas state, and writing the
// recorded values into a new descriptor for the host. Absolute mode is
// chosen by a usable anchor ('Hrzn' or 'Vrtc'); relative mode otherwise.
#include "params/Parameters.h"

#include "params/CanvasState.h"
#include "params/Units.h"
#include "shell/HostServices.h"

namespace {

// Each size found sets its bit in changedDims, so width and height together give 3, which
// ExecuteAbsolute passes on as the which of PlayCanvasResize, meaning both sizes.
void ReadAbsoluteSizes(ActionDescriptorHandle descriptor)
{
    CanvasState& s = gCanvasState;
    s.changedDims = 0;
    if (descriptorSuite->GetFloat(descriptor, FourCC("Wdth"), &s.newWidth) == 0)
        s.changedDims = kChangedWidth;
    if (descriptorSuite->GetFloat(descriptor, FourCC("Hght"), &s.newHeight) == 0)
        s.changedDims += kChangedHeight;
    s.absoluteMode = true;
}

// All margins start at zero, so a key the descriptor lacks is a zero margin, which ExecuteRelative
// skips; uniformity is reset so ApplyUniformity keeps the margins read here.
void ReadMargins(ActionDescriptorHandle descriptor)
{
    CanvasState& s = gCanvasState;
    s.uniformMargin = 0;
    s.marginRight = 0;
    s.marginBottom = 0;
    s.marginLeft = 0;
    s.marginTop = 0;
    s.uniformity = kUniformNone;
    descriptorSuite->GetFloat(descriptor, FourCC("Top "), &s.marginTop);
    descriptorSuite->GetFloat(descriptor, FourCC("Left"), &s.marginLeft);
    descriptorSuite->GetFloat(descriptor, FourCC("Btom"), &s.marginBottom);
    descriptorSuite->GetFloat(descriptor, FourCC("Rght"), &s.marginRight);
    s.absoluteMode = false;
}

} // namespace

// With no descriptor the state is left as it is and 0 is returned.
PlugStatus ReadParameters(ActionParameters* parameters)
{
    if (descriptorSuite == nullptr || parameters == nullptr || parameters->descriptor == nullptr)
        return 0;
    ActionDescriptorHandle descriptor = parameters->descriptor;
    CanvasState& s = gCanvasState;

    FourCode unitsType = FourCC("RlrU");
    // -1 matches no code in the units table, so an absent or unknown unit falls back to pixels in
    // UnitsEnumToIndex.
    FourCode units = static_cast<FourCode>(-1);
    descriptorSuite->GetEnumerated(descriptor, FourCC("RlrU"), &unitsType, &units);
    s.unitsIndex = static_cast<int16_t>(UnitsEnumToIndex(units));

    s.anchor = 0;
    FourCode anchorType = FourCC("ADSt");
    FourCode horizontalCode = 0;
    FourCode verticalCode = 0;
    descriptorSuite->GetEnumerated(descriptor, FourCC("Hrzn"), &anchorType, &horizontalCode);
    // The type is passed by pointer to the first read and may come back changed, so it is set
    // again before the second.
    anchorType = FourCC("ADSt");
    descriptorSuite->GetEnumerated(descriptor, FourCC("Vrtc"), &anchorType, &verticalCode);
    // Each code maps to 1..3, or to 0 when absent or unknown; the centre code is shared by column
    // and row.
    const int32_t h = AlignmentToIndex(horizontalCode);
    const int32_t v = AlignmentToIndex(verticalCode);
    // The anchor is (v - 1) * 3 + h: right column (3) and bottom row (3) give 9. With only one
    // alignment, the missing one counts as the top row or the left column.
    if (h != 0 && v != 0)
        s.anchor = static_cast<int16_t>((v - 1) * 3 + h);
    else if (h != 0)
        s.anchor = static_cast<int16_t>(h);
    else if (v != 0)
        s.anchor = static_cast<int16_t>((v - 1) * 3 + 1);

    if (s.anchor != 0)
        ReadAbsoluteSizes(descriptor);
    else
        ReadMargins(descriptor);
    return 0;
}

PlugStatus WriteParameters(ActionParameters* parameters)
{
    if (descriptorSuite == nullptr || parameters == nullptr)
        return 0;
    const CanvasState& s = gCanvasState;

    ActionDescriptorHandle descriptor = nullptr;
    PlugStatus status = Widen(descriptorSuite->Make(&descriptor));
    if (status != 0) {
        if (descriptor != nullptr)
            descriptorSuite->Free(descriptor);
        return status;
    }
    if (descriptor == nullptr)
        return 0;

    // A recording is handed over whole or not at all: one with a size but no
    // anchor, or without its unit, would play back as something else.
    if (s.absoluteMode) {
        const bool width = (s.changedDims & kChangedWidth) != 0;
        const bool height = (s.changedDims & kChangedHeight) != 0;
        if ((width || height) && (s.anchor < 1 || s.anchor > 9))
            status = kPlugStatusParameterMissing;
        if (status == 0 && width)
            status = Widen(descriptorSuite->PutFloat(descriptor, FourCC("Wdth"), s.recordedWidth));
        if (status == 0 && height)
            status = Widen(descriptorSuite->PutFloat(descriptor, FourCC("Hght"), s.recordedHeight));
        // Each alignment is written only with the size it positions, so a width-only recording
        // carries 'Hrzn' alone and reads back as a top-row anchor.
        if (status == 0 && width)
            status = Widen(descriptorSuite->PutEnumerated(descriptor, FourCC("Hrzn"), FourCC("ADSt"),
                                                          AnchorToAlignment(s.anchor, 1)));
        if (status == 0 && height)
            status = Widen(descriptorSuite->PutEnumerated(descriptor, FourCC("Vrtc"), FourCC("ADSt"),
                                                          AnchorToAlignment(s.anchor, 0)));
    } else {
        const struct {
            FourCode key;
            double value;
        } margins[] = {{FourCC("Top "), s.recordedTop},
                       {FourCC("Left"), s.recordedLeft},
                       {FourCC("Btom"), s.recordedBottom},
                       {FourCC("Rght"), s.recordedRight}};
        // Zero margins are left out; ReadMargins reads an absent key as zero, so the round trip
        // keeps them.
        for (const auto& margin : margins) {
            if (status == 0 && margin.value != 0.0)
                status = Widen(descriptorSuite->PutFloat(descriptor, margin.key, margin.value));
        }
    }
    // The unit is written in both modes, even when no size or margin was.
    if (status == 0)
        status = Widen(descriptorSuite->PutEnumerated(descriptor, FourCC("RlrU"), FourCC("RlrU"),
                                                      UnitsIndexToEnum(s.unitsIndex)));
    // On failure the partly filled descriptor is freed and parameters keeps what the host passed
    // in.
    if (status != 0) {
        descriptorSuite->Free(descriptor);
        return status;
    }

    parameters->recordOption = 0;
    // The host receives the new descriptor; from here this code no longer frees it.
    parameters->descriptor = descriptor;
    return 0;
}
