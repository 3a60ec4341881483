/*
 * Draws the effect entries of a frame by passing each effect kind to the group method that handles
 * it, and holds the drop shadow's own drawing. A shadow group is drawn in two passes, the tinted
 * copies first and then, unless they are hidden, the elements over them. The first pass informs
 * the rest of the renderer through members (group depth, shadow flag, shadow level, pick flag)
 * that are set before the content is drawn and put back afterwards. The tint is found through the
 * shadow level kept there.
 */
#include "scene/AS_DopeSheetRenderer.h"

#include "scene/AS_ComposedFrame.h"
#include "scene/AS_EffectLevel.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_DropShadow.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptor.h"

#include "canvas/VS_Canvas.h"

namespace {

FX_Base* EffectOf(const AS_DopeSheetLevelObj* level) {
    const auto* effectLevel = dynamic_cast<const AS_EffectLevel*>(level);
    return effectLevel != nullptr ? effectLevel->GetEffect() : nullptr;
}

FX_DropShadow* DropShadowOf(const AS_DopeSheetLevelObj* level) {
    FX_Base* effect = EffectOf(level);
    // The kind is tested first because static_cast checks nothing itself; a null effect never
    // reaches GetKind.
    return effect != nullptr && effect->GetKind() == FX_Base::kDropShadowKind ? static_cast<FX_DropShadow*>(effect)
                                                                              : nullptr;
}

}  // namespace

void AS_DopeSheetRenderer::DrawEffectEntry(const AS_RenderEntry& entry, VS_Matrix4* matrixOut) {
    FX_Base* effect = EffectOf(entry.level);
    if (effect == nullptr) return;
    // A colour transform that is not flattened is already in its elements' entries.
    switch (effect->GetKind()) {
        case FX_Base::kClipKind: DrawClipGroup(entry, matrixOut); break;
        case FX_Base::kColorTransformKind:
            if (static_cast<const FX_ColorTransform*>(effect)->GetFlatten()) DrawFlattenGroup(entry, matrixOut);
            break;
        case FX_Base::kDropShadowKind:
            if (static_cast<const FX_DropShadow*>(effect)->GetEnabled()) DrawShadowGroup(entry, matrixOut);
            break;
        default: break;
    }
}

void AS_DopeSheetRenderer::DrawShadowGroup(const AS_RenderEntry& entry, VS_Matrix4* matrixOut) {
    if (m_context == nullptr || m_context->GetCanvas() == nullptr || entry.subFrame == nullptr) return;
    const FX_DropShadow* shadow = DropShadowOf(entry.level);
    if (shadow == nullptr) return;
    GR_GraphicOps& context = *m_context;
    VS_Canvas& canvas = *context.GetCanvas();
    GR_RendererAdaptor* adaptor = context.GetRendererAdaptor();
    const AS_ComposedFrame& group = *entry.subFrame;
    const bool picking = IsElementPicking();
    const bool pickAsEffect = m_pickAsEffect;
    const bool shadowPass = m_shadowPass;
    AS_DopeSheetLevelObj* shadowLevel = m_shadowEffectLevel;
    // The old values were saved rather than assumed, so a shadow nested in another shadow's
    // content returns to the outer one's state.
    if (picking) m_pickAsEffect = true;

    // The tinted copies, flattened into one layer.
    if (m_groupDepth == 0) {
        // Only the outermost group opens the state, the object mask and flag 2. The depth is back
        // at 0 for the matching test below, which keeps begin and end paired.
        canvas.PushState();
        if (adaptor != nullptr) adaptor->BeginObjectMask(context);
        context.SetSceneRenderFlag(2, true);
    }
    ++m_groupDepth;
    m_shadowPass = true;
    m_shadowEffectLevel = entry.level;
    DrawGroupContent(group, matrixOut, context.GetSceneRenderFlag(1), true, entry.level);
    --m_groupDepth;
    m_shadowPass = shadowPass;
    m_shadowEffectLevel = shadowLevel;
    if (m_groupDepth == 0) {
        context.SetSceneRenderFlag(2, false);
        if (adaptor != nullptr) adaptor->EndObjectMask(context);
        canvas.PopState();
    }
    if (picking) m_pickAsEffect = pickAsEffect;

    // The elements casting the shadow, over it.
    if (shadow->GetHideElements()) return;
    // The pick flag already has its old value again here, so it is forced on for the shadow copies
    // alone.
    canvas.PushState();
    DrawGroupContent(group, matrixOut, false, false, nullptr);
    DrawGroupPegs(group, matrixOut);
    canvas.PopState();
}

// Without a shadow level both arrays stay untouched, so the caller must fill them beforehand.
void AS_DopeSheetRenderer::GetShadowColor(std::array<float, 4>& multipliers, std::array<float, 4>& offsets) const {
    if (const FX_DropShadow* shadow = DropShadowOf(m_shadowEffectLevel))
        shadow->GetShadowColorTransform(multipliers, offsets);
}
