/*
 * Paints one row of the members with the context's flatten mode switched on.
 */
#include "render/software/SR_FlattenLayer.h"

#include "render/software/SR_ScanlineContext.h"

void SR_FlattenLayer::PaintRow(SR_ScanlineContext& context) {
    context.SetFlattenMode(true);
    SR_LayerContainer::PaintRow(context);
    context.SetFlattenMode(false);
}
