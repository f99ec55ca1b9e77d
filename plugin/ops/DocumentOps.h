// Measuring the target document and playing canvas-size events.
#ifndef KESTROW_OPS_DOCUMENTOPS_H
#define KESTROW_OPS_DOCUMENTOPS_H

#include "HostTypes.h"
#include "resources/DialogItems.h"

// Side items of the margin fields: which side a relative event grows.
enum : int32_t { kSideTop = kItemTop, kSideLeft = kItemLeft, kSideBottom = kItemBottom, kSideRight = kItemRight };

void MeasureDocument(int32_t pixelFlag);
PlugStatus GetDocumentProperty(FourCode classCode, FourCode key, void* output, void* extra);
PlugStatus ReadDescriptorItem(ActionDescriptorHandle descriptor, FourCode key, void* output, void* extra);

PlugStatus ExecuteAbsolute(int32_t unitsIndex, int32_t which);
PlugStatus PlayCanvasResize(int32_t anchor, double width, double height, FourCode eventUnit, int32_t which);

PlugStatus ExecuteRelative(int32_t unitsIndex);
PlugStatus PlayMarginResize(int32_t sideItem, double newDimension, FourCode eventUnit);

#endif
