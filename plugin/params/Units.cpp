// The units table and the choices made by it: codes, formats and the
// execution factors of absolute and relative runs.
#include "params/Units.h"

#include <string.h>

const UnitInfo UnitsTable[kUnitCount] = {
    {"pixels", "pixels", FourCC("RrPx"), 0},
    {"percent", "%", FourCC("RrPr"), 0},
    {"mm", "mm", FourCC("RrMm"), 25.4},
    {"cm", "cm", FourCC("RrCm"), 2.54},
    {"inches", "inches", FourCC("RrIn"), 1},
    {"points", "points", FourCC("RrPt"), 72},
    {"picas", "picas", FourCC("RrPi"), 6},
};

ExecutionUnit ExecutionUnitFor(int32_t unitsIndex, int32_t relative)
{
    if (unitsIndex < 0 || unitsIndex >= kUnitCount)
        return {1.0, FourCC("#Pxl"), 0};
    const double perInch = UnitsTable[unitsIndex].perInch;
    // Pixels and percent go to the event in pixels; a percent margin is a
    // fraction of the document's size.
    if (perInch == 0)
        return {unitsIndex == kUnitPercent && relative ? 0.01 : 1.0, FourCC("#Pxl"), 1};
    return {kPointsPerInch / perInch, FourCC("#Rlt"), 0};
}

FourCode UnitsIndexToEnum(int32_t unitsIndex)
{
    if (unitsIndex < 0 || unitsIndex >= kUnitCount)
        return FourCC("RrPx");
    return UnitsTable[unitsIndex].code;
}

int32_t UnitsEnumToIndex(FourCode code)
{
    for (int32_t index = 0; index < kUnitCount; ++index) {
        if (UnitsTable[index].code == code)
            return index;
    }
    return kUnitPixels;
}

int32_t UnitsLabelToIndex(const char* displayLabel)
{
    for (int32_t index = 0; index < kUnitCount; ++index) {
        if (strcmp(UnitsTable[index].displayLabel, displayLabel) == 0)
            return index;
    }
    return -1;
}

int32_t IsPixelLabel(const char* displayLabel)
{
    return strcmp(displayLabel, UnitsTable[kUnitPixels].displayLabel) == 0;
}

const char* EditFormat(const char* displayLabel)
{
    return IsPixelLabel(displayLabel) ? "%.0f" : "%0.3f";
}

const char* LabelFormat(const char* displayLabel)
{
    return IsPixelLabel(displayLabel) ? "%.0f %s" : "%0.3f %s";
}
