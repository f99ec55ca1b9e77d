// The canvas state record and its derived values: the size the margins give,
// and the anchor's column and row as scripting codes.
#include "params/CanvasState.h"

CanvasState gCanvasState;

void RecomputeRelativeSize()
{
    CanvasState& s = gCanvasState;
    if (s.uniformity == kUniformHorizontal || s.uniformity == kUniformBoth)
        s.relativeWidth = (s.uniformMargin + s.uniformMargin) + s.docWidth;
    else
        s.relativeWidth = (s.marginRight + s.marginLeft) + s.docWidth;

    if (s.uniformity == kUniformVertical || s.uniformity == kUniformBoth)
        s.relativeHeight = (s.uniformMargin + s.uniformMargin) + s.docHeight;
    else
        s.relativeHeight = (s.marginBottom + s.marginTop) + s.docHeight;
}

FourCode AnchorToAlignment(int32_t anchor, int32_t horizontal)
{
    if (anchor < 1 || anchor > 9)
        return 0;
    if (horizontal != 0)
        return AnchorColumns[(anchor - 1) % 3].recorded;
    return AnchorRows[(anchor - 1) / 3].recorded;
}

int32_t AlignmentToIndex(FourCode code)
{
    for (int32_t line = 0; line < 3; ++line) {
        if (AnchorColumns[line].recorded == code || AnchorRows[line].recorded == code)
            return line + 1;
    }
    return 0;
}
