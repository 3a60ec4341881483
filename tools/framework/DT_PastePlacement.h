#pragma once
#include "tools/framework/DT_PasteOffset.h"
#include "tools/framework/DT_SelectionManipulator.h"

#include "geometry/GR_Point2d.h"
#include "platform/UT_IntRect.h"
#include "platform/UT_UniqueId.h"

class DT_VectorToolContext;
class GR_GraphicOps;

// Where repeated pastes of the same copied content land: each paste moves a 5-pixel step
// further from the place of the copy, and the content never leaves the visible view. Offsets
// are in drawing units; view rectangles in pixels, first the left-top corner, second the
// right-bottom one, both bounds inside.

// Grows the record's step by the drawing vector of 5 pixels right and down; the position
// base + step that results.
GR_Point2d DT_AdvancePasteOffset(const GR_GraphicOps& ops, DT_PasteOffset& offset);

// Advances the record and tries the anchor displaced by it; when that leaves the view, tries
// the base moved 15 pixels right with the step restarted, then the base at zero with a
// double step. False when one of these keeps the anchor in view: the record then holds it and
// the displacement is its base + step. True when none does: the displacement then takes the
// anchor to the centre of the view and the record is left as it was.
[[nodiscard]] bool DT_PastePlacement(const GR_GraphicOps& ops, GR_Point2d anchor, const UT_IntRect& view,
                                     DT_PasteOffset& offset, GR_Point2d& displacement);

// The displacement of a paste of the content (its paths by layer) copied under the source
// identifier into the context's current drawing. Content this context did not copy, and the
// first paste into a drawing other than the one copied from, land where they were copied
// (0, 0); a foreign source also clears every record and becomes the context's copy source.
[[nodiscard]] GR_Point2d DT_ComputePasteOffset(DT_VectorToolContext& context, const GR_GraphicOps& ops,
                                               const UT_IntRect& view, const DT_LayerCopyMap& content,
                                               const UT_UniqueId& source);

// The same, in the view the graphic ops show (their viewport, corners in any order). Without a
// viewport (no view) the content lands where it was copied and no record changes.
[[nodiscard]] GR_Point2d DT_ComputePasteOffsetInViewport(DT_VectorToolContext& context, const GR_GraphicOps& ops,
                                                         const DT_LayerCopyMap& content, const UT_UniqueId& source);
