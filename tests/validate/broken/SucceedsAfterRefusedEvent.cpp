// Fault: a command whose canvas event the editor refused reports success,
// as if the refusal had not happened, and so records it. The real executors
// are compiled under other names; the routines the run sequence and the OK
// button call swallow their status.
#include "ops/DocumentOps.h"

#define ExecuteAbsolute KestrowRealExecuteAbsolute
#define ExecuteRelative KestrowRealExecuteRelative
#include "ops/AbsoluteResize.cpp"
#include "ops/RelativeMargins.cpp"
#undef ExecuteAbsolute
#undef ExecuteRelative

PlugStatus ExecuteAbsolute(int32_t unitsIndex, int32_t which)
{
    KestrowRealExecuteAbsolute(unitsIndex, which);
    return 0;
}

PlugStatus ExecuteRelative(int32_t unitsIndex)
{
    KestrowRealExecuteRelative(unitsIndex);
    return 0;
}
