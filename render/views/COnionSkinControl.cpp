/*
 * Draws faded copies of the drawings around the current one, stepping a local iterator so that the
 * global current cell does not move. Draw checks the counts and places the iterator, DrawSide
 * walks out to one side and back again, and DrawOne renders the drawing the iterator stands on.
 * The walk back depends on the number of steps the walk out really made, so the two loops in
 * DrawSide belong together.
 */
#include "render/views/COnionSkinControl.h"

#include "render/views/JyxAppServices.h"

#include "drawing/GR_DrawingObj.h"
#include "drawing/GR_DrawingRenderBridge.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsColorWashColorTransform.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "platform/PR_Preferences.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DrawingLevelObj.h"

void COnionSkinControl::Draw(GR_GraphicOps& context) {
    if (g_AppRenderInterface->IsPlaying()) return;
    const std::int32_t previous = g_AppRenderInterface->GetOnionSkinPrevious();
    const std::int32_t next = g_AppRenderInterface->GetOnionSkinNext();
    if (previous <= 0 && next <= 0) return;

    const AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    AS_CellIterator iterator(global);
    iterator.SelectAll(true);  // so that a step may reach every frame of the scene
    iterator.SetCurrentCell(global.GetCurrentCell());
    if (iterator.GetCurrentDrawingLevel() == nullptr) return;  // only drawing elements step
    if (previous > 0) DrawSide(context, iterator, previous, true);
    // The earlier side may have left the iterator away from the start, so both sides begin from
    // the global current cell.
    iterator.SetCurrentCell(global.GetCurrentCell());
    if (next > 0) DrawSide(context, iterator, next, false);
}

void COnionSkinControl::DrawSide(GR_GraphicOps& context, AS_CellIterator& iterator, std::int32_t count,
                                 bool previous) {
    // Counts only the steps that succeed, so a scene edge shortens the walk. With count 3 and two
    // drawings on that side, steps is 2: the far one is drawn with 0.6 + 0.125 * 2 = 0.85, the
    // near one with 0.725, and the loop ends back on the current drawing.
    std::int32_t steps = 0;
    while (steps < count && (previous ? iterator.PrevDrawingInSelection() : iterator.NextDrawingInSelection()))
        ++steps;
    // The farthest drawing first and most washed out; the current drawing is never drawn.
    for (; steps > 0; --steps) {
        DrawOne(context, iterator, kBaseWash + kWashPerStep * static_cast<float>(steps), previous);
        if (!(previous ? iterator.NextDrawingInSelection() : iterator.PrevDrawingInSelection())) break;
    }
}

void COnionSkinControl::DrawOne(GR_GraphicOps& context, const AS_CellIterator& iterator, float amount,
                                bool previous) {
    const PR_Preferences& preferences = PR_Preferences::Instance();
    GR_GraphicOpsColorWashColorTransform tint(
        amount, previous ? preferences.GetOnionSkinColorBefore() : preferences.GetOnionSkinColorAfter());
    GR_GraphicOpsWashColorTransform wash(amount);
    // The context keeps a pointer to one of the two locals above, so the saved transform must be
    // put back before this method returns, also when there is no drawing.
    GR_GraphicOpsColorTransform* saved = context.SetColorTransform(
        preferences.GetEnableOSShade() ? static_cast<GR_GraphicOpsColorTransform*>(&tint) : &wash);
    const AS_DrawingLevelObj* level = iterator.GetCurrentDrawingLevel();
    if (const GR_DrawingObj* drawing = level != nullptr ? level->GetContentAtFrame(iterator.GetCurrentFrame())
                                                        : nullptr) {
        if (preferences.GetOutlineOnOnionSkin())
            drawing->RenderDirect(context, GR_PackRgba(context.TransformRgba({0, 0, 0, 255})));
        else
            drawing->Render(context);
    }
    context.SetColorTransform(saved);
}
