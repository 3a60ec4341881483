// Flattening a composed frame into the display list of the Flash movie builder.
//
// Matrices act on row vectors (A x B applies A first). An item combines with its parent state
// as matrix = item x parent and, per channel, offset = item offset x parent multiplier + parent
// offset, multiplier = item multiplier x parent multiplier. The compositor puts a clip group's
// mask content first in the group's frame (entries of a non-zero parameter depth); the first
// vector drawing among them is the mask, and it clips the depth slots that the group's items
// take, itself included. The other mask content is not shown.
#include "swf/export/FL_MovieBuilder.h"

#include "swf/export/FL_SpriteExporter.h"

#include "scene/AS_ComposedFrame.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_RenderEntry.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_DropShadow.h"

namespace {

using Level = AS_DopeSheetLevelObj;
using Channels = FL_DisplayEntry::Channels;

FX_Base* EffectOf(const AS_DopeSheetLevelObj* level) {
    const auto* effectLevel = dynamic_cast<const AS_EffectLevel*>(level);
    return effectLevel != nullptr ? effectLevel->GetEffect() : nullptr;
}

FX_DropShadow* DropShadowOf(const AS_DopeSheetLevelObj* level) {
    FX_Base* effect = EffectOf(level);
    return effect != nullptr && effect->GetKind() == FX_Base::kDropShadowKind ? static_cast<FX_DropShadow*>(effect)
                                                                              : nullptr;
}

// The group's own frame of an effect or media drawable; null for any other drawable.
const AS_ComposedFrame* ChildFrameOf(const AS_ComposedFrame& composed, const AS_RenderEntry& drawable) {
    return drawable.subFrame != nullptr && drawable.subFrame != &composed ? drawable.subFrame : nullptr;
}

// The mask of a clip group's frame: its first mask-content vector drawing, or null.
const AS_RenderEntry* MaskOf(const AS_ComposedFrame& composed) {
    for (const AS_RenderEntry& drawable : composed.GetDrawables()) {
        if (drawable.parameterDepth == 0) break;
        if (drawable.level != nullptr && drawable.level->GetKind() == Level::kVectorDrawing) return &drawable;
    }
    return nullptr;
}

// Mask content that is not the mask is left out inside a clip.
bool IsLeftOut(const AS_RenderEntry& drawable, const AS_RenderEntry* mask, bool insideClip) {
    return insideClip && drawable.parameterDepth != 0 && &drawable != mask;
}

VS_Matrix4 Product(const VS_Matrix4& a, const VS_Matrix4& b) {
    VS_Matrix4 out;
    out.SetProduct(a, b);
    return out;
}

void Combine(const Channels& offsets, const Channels& multipliers, const AS_RenderEntry& parent, Channels& outOffsets,
             Channels& outMultipliers) {
    for (std::size_t c = 0; c < 4; ++c) {
        outOffsets[c] = offsets[c] * parent.colorMultipliers[c] + parent.colorOffsets[c];
        outMultipliers[c] = multipliers[c] * parent.colorMultipliers[c];
    }
}

// Applies a transform after the one so far.
void Apply(const Channels& effectMultipliers, const Channels& effectOffsets, Channels& offsets, Channels& multipliers) {
    for (std::size_t c = 0; c < 4; ++c) {
        offsets[c] = offsets[c] * effectMultipliers[c] + effectOffsets[c];
        multipliers[c] = multipliers[c] * effectMultipliers[c];
    }
}

// The drawable as the parent state of its content.
AS_RenderEntry Combined(const AS_RenderEntry& drawable, const AS_RenderEntry& parent) {
    AS_RenderEntry state = drawable;
    state.matrix = Product(drawable.matrix, parent.matrix);
    Combine(drawable.colorOffsets, drawable.colorMultipliers, parent, state.colorOffsets, state.colorMultipliers);
    return state;
}

}  // namespace

bool FL_MovieBuilder::IsSpriteEntry(const AS_RenderEntry& drawable) const {
    const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(drawable.level);
    return media != nullptr && m_pass == Pass::Export && m_sprites &&
           m_spriteExporter->IsSprite(*media, drawable.frame);
}

void FL_MovieBuilder::FlattenComposedFrame(FL_DisplayList& list, const AS_ComposedFrame& composed, std::int32_t frame,
                                           bool insideClip, const AS_RenderEntry& parent,
                                           AS_DopeSheetLevelObj* dropShadow) {
    const AS_RenderEntry* mask = MaskOf(composed);
    const std::int32_t contentFrame = composed.GetFrame();
    auto makeEntry = [&](const AS_RenderEntry& drawable, std::int32_t clipCount) {
        auto entry = std::make_unique<FL_DisplayEntry>();
        entry->matrix = Product(drawable.matrix, parent.matrix);
        Combine(drawable.colorOffsets, drawable.colorMultipliers, parent, entry->offsets, entry->multipliers);
        entry->paletteList = composed.GetPaletteList();
        entry->paletteContext = composed.GetPaletteContext();
        entry->contentFrame = contentFrame;
        entry->clipCount = clipCount;
        return entry;
    };

    for (const AS_RenderEntry& drawable : composed.GetDrawables()) {
        AS_DopeSheetLevelObj* level = drawable.level;
        if (level == nullptr) continue;
        const AS_ComposedFrame* child = ChildFrameOf(composed, drawable);

        if (level->GetKind() == Level::kEffect) {
            if (child == nullptr) continue;
            FX_Base* effect = EffectOf(level);
            const bool isClip = effect != nullptr && effect->GetKind() == FX_Base::kClipKind;
            if (isClip || dropShadow != nullptr) {
                FlattenComposedFrame(list, *child, frame, true, parent, dropShadow);
                continue;
            }
            FX_DropShadow* shadow = DropShadowOf(level);
            auto entry = makeEntry(drawable, 0);
            FlattenComposedFrame(entry->children, *child, frame, true, parent, shadow != nullptr ? level : nullptr);
            if (effect != nullptr && effect->GetKind() == FX_Base::kColorTransformKind) {
                const auto* effectLevel = static_cast<const AS_EffectLevel*>(level);
                Channels multipliers{};
                Channels offsets{};
                static_cast<const FX_ColorTransform*>(effect)->GetTransform(multipliers, offsets,
                                                                            effectLevel->ToEffectFrame(frame));
                Apply(multipliers, offsets, entry->offsets, entry->multipliers);
            } else if (shadow != nullptr) {
                Channels multipliers{};
                Channels offsets{};
                shadow->GetShadowColorTransform(multipliers, offsets);
                Apply(multipliers, offsets, entry->offsets, entry->multipliers);
            }
            list.emplace_back(level, std::move(entry));
            // The object itself over its shadow.
            if (shadow != nullptr && !shadow->GetHideElements())
                FlattenComposedFrame(list, *child, frame, true, parent, nullptr);
            continue;
        }

        if (IsLeftOut(drawable, mask, insideClip)) continue;
        if (level->GetKind() == Level::kMediaLink) {
            const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(level);
            if (m_pass == Pass::Scan && m_sprites && media != nullptr)
                m_spriteExporter->CountRuns(*media, drawable.frame);
            if (!IsSpriteEntry(drawable)) {
                if (child != nullptr)
                    FlattenComposedFrame(list, *child, frame, true, Combined(drawable, parent), dropShadow);
                continue;
            }
        }
        const std::int32_t clipCount = &drawable == mask ? CountDepthSlots(composed, frame, insideClip) : 0;
        auto entry = makeEntry(drawable, clipCount);
        if (const FX_DropShadow* shadow = DropShadowOf(dropShadow)) {
            shadow->GetShadowColorTransform(entry->multipliers, entry->offsets);
            entry->matrix = Product(entry->matrix, drawable.shadowMatrix);
        }
        list.emplace_back(level, std::move(entry));
    }
}

std::int32_t FL_MovieBuilder::CountDepthSlots(const AS_ComposedFrame& composed, std::int32_t frame,
                                              bool insideClip) const {
    const AS_RenderEntry* mask = MaskOf(composed);
    std::int32_t slotCount = 0;
    for (const AS_RenderEntry& drawable : composed.GetDrawables()) {
        const AS_DopeSheetLevelObj* level = drawable.level;
        if (level == nullptr) continue;
        const AS_ComposedFrame* child = ChildFrameOf(composed, drawable);
        switch (level->GetKind()) {
            case Level::kEffect: {
                if (child == nullptr) break;
                const FX_Base* effect = EffectOf(level);
                const std::int32_t inner = CountDepthSlots(*child, frame, true);
                if (effect != nullptr && effect->GetKind() == FX_Base::kClipKind) {
                    slotCount += inner;
                } else if (const FX_DropShadow* shadow = DropShadowOf(level)) {
                    // The shadow's merged drawing, then the object itself unless only the shadow shows.
                    std::int32_t count = shadow->GetHideElements() ? 1 : inner + 1;
                    if (inner <= 0) count -= 1;
                    slotCount += count;
                } else {
                    slotCount += 1;  // one merged drawing
                }
                break;
            }
            case Level::kSound: break;
            case Level::kMediaLink:
                if (IsLeftOut(drawable, mask, insideClip)) break;
                if (IsSpriteEntry(drawable)) ++slotCount;
                else if (child != nullptr) slotCount += CountDepthSlots(*child, frame, true);
                break;
            default:
                if (!IsLeftOut(drawable, mask, insideClip)) ++slotCount;
                break;
        }
    }
    return slotCount;
}
