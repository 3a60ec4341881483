/*
 * Draws a bitmap level, shrinking it when the fit switch is on and the bitmap is narrower than the
 * viewport, and makes new levels, clones and duplicates. A clone uses the source's bank, while a
 * duplicate gets a new one; both pass the source's shared peg as the template for their own.
 * DrawAtFrame asks GetFitScale for the factor and leaves the drawing itself to the base class.
 */
#include "scene/AS_BitmapLevelObj.h"

#include "scene/AS_CommonBitmapDrawingLevel.h"
#include "scene/AS_SceneConfig.h"
#include "drawing/render/GR_GraphicOps.h"

AS_BitmapLevelObj::AS_BitmapLevelObj() : AS_DrawingLevelObj(nullptr, 0, kBitmapDrawing) {}

AS_BitmapLevelObj::AS_BitmapLevelObj(std::int32_t id, AS_CommonBitmapDrawingLevel* bank,
                                     const AS_CommonPegLevel* templatePeg)
    : AS_DrawingLevelObj(bank, id, kBitmapDrawing, templatePeg) {}

std::unique_ptr<AS_BitmapLevelObj> AS_BitmapLevelObj::Create(const UT_String& name, std::int32_t id) {
    return std::make_unique<AS_BitmapLevelObj>(id, new AS_CommonBitmapDrawingLevel(name, id));
}

// The cast relies on the bank being the bitmap kind, the only one the constructors accept; a null
// bank stays null.
std::unique_ptr<AS_ClonableLevel> AS_BitmapLevelObj::Clone(std::int32_t newId, std::int32_t option) {
    auto clone = std::make_unique<AS_BitmapLevelObj>(newId, static_cast<AS_CommonBitmapDrawingLevel*>(GetBank()),
                                                     GetSharedPeg());
    CopyTo(*clone, option != 0);
    return clone;
}

std::unique_ptr<AS_ClonableLevel> AS_BitmapLevelObj::Duplicate(const UT_String& name, std::int32_t newId,
                                                               std::int32_t option) {
    auto copy =
        std::make_unique<AS_BitmapLevelObj>(newId, new AS_CommonBitmapDrawingLevel(name, newId), GetSharedPeg());
    CopyTo(*copy, option != 0);
    // Drawings are copied only when there is a source bank, since a level from the default
    // constructor has none.
    if (option != 0 && GetBank() != nullptr) copy->GetBank()->CopyDrawingsFrom(*GetBank());
    return copy;
}

double AS_BitmapLevelObj::GetFitScale(const GR_GraphicOps& context, std::int32_t frame) const {
    if (!AS_SceneConfig::GetFlag(AS_SceneConfig::Flag::BitmapFit)) return 1.0;
    const auto viewport = context.GetViewport();
    // The viewport is taken as two corners, so sizes are differences of its entries.
    const double width = viewport[2] - viewport[0];
    const double height = viewport[3] - viewport[1];
    const GR_BoundingBox box = GetDrawingBox(frame);
    // An empty box counts as size 0, which the test below turns into a scale of 1 before any
    // division.
    const double w = box.IsEmpty() ? 0.0 : box.GetWidth();
    const double h = box.IsEmpty() ? 0.0 : box.GetHeight();
    // Degenerate sizes give no meaningful aspect: drawn as they are.
    if (width <= 0.0 || height <= 0.0 || w <= 0.0 || h <= 0.0) return 1.0;
    if (w / h >= width / height) return 1.0;
    // Here the result is the bitmap's aspect divided by the viewport's, so it shrinks. A 300 by
    // 400 bitmap in an 800 by 600 viewport gives (600 * 300) / (800 * 400) = 0.5625.
    return (height * w) / (width * h);
}

void AS_BitmapLevelObj::DrawAtFrame(GR_GraphicOps& context, std::int32_t frame) {
    const double scale = GetFitScale(context, frame);
    // The exact comparison works because GetFitScale returns the literal 1.0 when no scaling
    // applies.
    if (scale == 1.0) {
        AS_DrawingLevelObj::DrawAtFrame(context, frame);
        return;
    }
    const VS_Matrix4 saved = context.GetModelMatrix();
    VS_Matrix4 scaled = saved;
    scaled.Scale(static_cast<float>(scale), static_cast<float>(scale), static_cast<float>(scale));
    context.SetModelMatrix(scaled);
    AS_DrawingLevelObj::DrawAtFrame(context, frame);
    context.SetModelMatrix(saved);
}
