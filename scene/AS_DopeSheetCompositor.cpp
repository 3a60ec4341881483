#include "scene/AS_DopeSheetCompositor.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_DropShadow.h"

#include "geometry/GR_BoundingBox.h"

#include <cmath>
#include <numbers>

namespace {

using Level = AS_DopeSheetLevelObj;

// Half the size of the square a media element without a scene stands in for.
constexpr float kPlaceholderHalfSize = 100.0f;

VS_Matrix4 Product(const VS_Matrix4& a, const VS_Matrix4& b) {
    VS_Matrix4 out;
    out.SetProduct(a, b);
    return out;
}

VS_Matrix4 LevelMatrixAt(const AS_DopeSheetLevelObj& level, std::int32_t frame) {
    VS_Matrix4 own = VS_Matrix4::MakeIdentity();
    level.GetMatrixAtFrame(own, frame);
    return own;
}

}  // namespace

// The distance at which a 5000-unit-wide field fills a 30-degree view.
const double AS_DopeSheetCompositor::kFlattenDistance = 2500.0 / std::tan(std::numbers::pi / 12.0);

AS_DopeSheetCompositor::~AS_DopeSheetCompositor() = default;

bool AS_DopeSheetCompositor::IsShown(const Walk& walk, std::int32_t index) {
    if (walk.order->IsVisibleAt(index) && walk.order->IsRenderedAt(index)) return true;
    const std::int32_t forced = ForcedId(walk.forcedLevelId);
    return forced != -1 && walk.order->GetLevelIdAt(index) == forced;
}

void AS_DopeSheetCompositor::TakeColor(Walk& walk, const AS_RenderState& top) {
    walk.entry.SetColor(top.colorMultipliers, top.colorOffsets);
    walk.entry.parameterDepth = top.parameterDepth;
}

void AS_DopeSheetCompositor::Push(AS_RenderState state, std::int32_t depth) {
    state.minimumDepth = depth + 1;
    m_stack.push_back(state);
}

void AS_DopeSheetCompositor::ComposeFrame(AS_ComposedFrame& out, const AS_CompositionOrder* order, std::int32_t frame,
                                          const std::int32_t* forcedLevelId, AS_CameraLevelObj* viewCamera,
                                          bool includePegsAndCameras, bool showHiddenPegs, bool effectsOff,
                                          std::int32_t viewKind) {
    m_stack.clear();
    out.Clear();
    out.SetFrame(frame);
    if (order == nullptr) return;

    Walk walk;
    walk.out = &out;
    walk.order = order;
    walk.frame = frame;
    walk.forcedLevelId = forcedLevelId;
    walk.viewCamera = viewCamera;
    walk.includePegsAndCameras = includePegsAndCameras;
    walk.showHiddenPegs = showHiddenPegs;
    walk.effectsOff = effectsOff;
    walk.viewKind = viewKind;
    walk.entry.frame = frame;

    AS_RenderState root;
    root.target = &out;
    m_stack.push_back(root);  // top-level entries have depth 1

    const std::int32_t count = order->GetCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t depth = order->GetDepth(i);
        while (m_stack.size() > 1 && depth < m_stack.back().minimumDepth) m_stack.pop_back();
        AS_RenderState state = m_stack.back();
        AS_DopeSheetLevelObj* level = order->GetLevelAt(i);
        if (level == nullptr) continue;
        switch (level->GetKind()) {
            case Level::kVectorDrawing:
            case Level::kBitmapDrawing:
            case Level::kMediaLink: ComposeElement(walk, i, *level, state); break;
            case Level::kSound:
                if (m_includeSounds && order->IsVisibleAt(i)) {
                    walk.entry.matrix.SetIdentity();
                    walk.entry.compositionIndex = i;
                    walk.entry.level = level;
                    walk.entry.subFrame = state.target;
                    state.target->InsertEntry(walk.entry);
                }
                break;
            case Level::kPeg: ComposePeg(walk, i, *level, state); break;
            case Level::kCamera: ComposeCamera(walk, i, *level, state); break;
            case Level::kEffect: ComposeEffect(walk, i, *level, state); break;
            case Level::kParamGroup:
                if (state.groupStarted) ++state.parameterDepth;
                Push(state, depth);
                break;
            default: break;
        }
    }
    m_stack.clear();
}

void AS_DopeSheetCompositor::ComposeElement(Walk& walk, std::int32_t index, AS_DopeSheetLevelObj& level,
                                            AS_RenderState& state) {
    const AS_RenderState top = m_stack.back();
    AS_RenderEntry& entry = walk.entry;
    AS_PegLevelBase* peg = AS_GetPegSide(&level);
    VS_Matrix4 offset = VS_Matrix4::MakeIdentity();
    if (peg != nullptr) peg->GetOffsetMatrix(offset);
    const VS_Matrix4 offsetUnderParent = Product(offset, state.matrix);
    // An element's own matrix is its peg side's: evaluated once for both uses.
    VS_Matrix4 pegMatrix = VS_Matrix4::MakeIdentity();
    if (peg != nullptr) peg->GetMatrix(pegMatrix, walk.frame);
    const bool ownIsPeg = peg != nullptr && dynamic_cast<const AS_BaseLevelElement*>(&level) != nullptr;

    if (IsShown(walk, index)) {
        TakeColor(walk, top);
        entry.matrix = Product(ownIsPeg ? pegMatrix : LevelMatrixAt(level, walk.frame), state.matrix);
        entry.pegMatrix = offsetUnderParent;
        entry.compositionIndex = index;
        entry.level = &level;
        entry.subFrame = state.target;
        if (level.GetKind() != Level::kMediaLink) {
            state.target->InsertEntry(entry);
            const float z = entry.matrix.TransformPoint(VS_Vec3{}).z;
            if (const auto* element = dynamic_cast<const AS_BaseLevelElement*>(&level)) {
                const GR_BoundingBox box = element->GetDrawingBounds(walk.frame, entry.matrix);
                walk.out->ExtendBoundsByPoints(
                    VS_Vec3{static_cast<float>(box.GetXMin()), static_cast<float>(box.GetYMax()), z},
                    VS_Vec3{static_cast<float>(box.GetXMax()), static_cast<float>(box.GetYMin()), z});
            }
        } else if (auto* media = dynamic_cast<AS_MediaLinkLevelObj*>(&level);
                   media != nullptr &&
                   ComposeMedia(*walk.out, *media, walk.frame, walk.forcedLevelId, walk.viewKind, entry)) {
            state.target->InsertEntry(entry);
            // The embedded scene's box, mapped, at the depth of the element.
            const C3DBoundingBox& inner = entry.subFrame->GetBounds();
            if (!inner.IsEmpty()) {
                const float z = entry.GetOriginDepth();
                VS_Vec3 low = entry.matrix.TransformPoint(inner.GetMin());
                VS_Vec3 high = entry.matrix.TransformPoint(inner.GetMax());
                low.z = z;
                high.z = z;
                walk.out->ExtendBoundsByPoints(low, high);
            }
        } else if (m_placeholders) {
            entry.subFrame = nullptr;
            state.target->InsertEntry(entry);
            walk.out->ExtendBoundsByPoints(
                entry.matrix.TransformPoint(VS_Vec3{-kPlaceholderHalfSize, -kPlaceholderHalfSize, 0.0f}),
                entry.matrix.TransformPoint(VS_Vec3{kPlaceholderHalfSize, kPlaceholderHalfSize, 0.0f}));
        }
    }

    if (peg != nullptr) {
        C3DBoundingBox path;
        peg->GetPathBounds(path, offsetUnderParent);
        walk.out->ExtendBounds(path);
        state.matrix = Product(pegMatrix, top.matrix);
    }
    Push(state, walk.order->GetDepth(index));
}

bool AS_DopeSheetCompositor::ComposeMedia(AS_ComposedFrame& out, AS_MediaLinkLevelObj& level, std::int32_t frame,
                                          const std::int32_t* forcedLevelId, std::int32_t viewKind,
                                          AS_RenderEntry& entry) {
    if (m_mediaNesting >= kMaxMediaNesting) return false;
    const AS_MediaSegment* segment = level.FindSegmentAt(frame);
    AS_MediaObj* media = segment != nullptr ? segment->GetMedia() : nullptr;
    if (media == nullptr) return false;
    AS_CellIterator cells;
    if (!media->ResetCellIterator(cells)) return false;

    AS_ComposedFrame& child = out.NewChild();
    child.SetPaletteList(media->GetPaletteList());
    child.SetPaletteContext(media->GetNumber());
    entry.subFrame = &child;
    AS_DopeSheetCompositor nested;
    nested.m_includeSounds = m_includeSounds;
    nested.m_mediaNesting = m_mediaNesting + 1;
    nested.ComposeFrame(child, cells.GetCompositionOrder(), segment->MediaFrameOf(frame), forcedLevelId, nullptr,
                        false, false, false, viewKind);
    FlattenPerspective(child);
    return true;
}

void AS_DopeSheetCompositor::ComposePeg(Walk& walk, std::int32_t index, AS_DopeSheetLevelObj& level,
                                        AS_RenderState& state) {
    const AS_RenderState top = m_stack.back();
    AS_RenderEntry& entry = walk.entry;
    AS_PegLevelBase* peg = AS_GetPegSide(&level);
    if (peg != nullptr && walk.includePegsAndCameras && (walk.showHiddenPegs || IsShown(walk, index))) {
        TakeColor(walk, top);
        VS_Matrix4 offset = VS_Matrix4::MakeIdentity();
        peg->GetOffsetMatrix(offset);
        entry.pegMatrix = Product(offset, state.matrix);
        entry.matrix = entry.pegMatrix;
        entry.compositionIndex = index;
        entry.level = &level;
        entry.subFrame = state.target;
        state.target->InsertEntry(entry);
        C3DBoundingBox path;
        peg->GetPathBounds(path, entry.pegMatrix);
        walk.out->ExtendBounds(path);
    }
    state.matrix = Product(LevelMatrixAt(level, walk.frame), top.matrix);
    Push(state, walk.order->GetDepth(index));
}

void AS_DopeSheetCompositor::ComposeCamera(Walk& walk, std::int32_t index, AS_DopeSheetLevelObj& level,
                                           const AS_RenderState& state) {
    if (!walk.includePegsAndCameras || !IsShown(walk, index)) return;
    AS_RenderEntry& entry = walk.entry;
    TakeColor(walk, m_stack.back());
    entry.matrix.SetIdentity();
    AS_ComputeLevelMatrix(walk.order, walk.frame, level.GetId(), kLevelMatrixPlacement, entry.matrix, -1);
    entry.compositionIndex = index;
    entry.level = &level;
    entry.subFrame = state.target;
    state.target->InsertEntry(entry);
    auto* camera = dynamic_cast<AS_CameraLevelObj*>(&level);
    if (camera == nullptr || camera == walk.viewCamera) return;
    C3DBoundingBox box;
    camera->GetCameraBounds(box, walk.frame, walk.viewKind);
    walk.out->ExtendBounds(box);
}

void AS_DopeSheetCompositor::ComposeEffect(Walk& walk, std::int32_t index, AS_DopeSheetLevelObj& level,
                                           AS_RenderState& state) {
    const std::int32_t depth = walk.order->GetDepth(index);
    auto* effectLevel = dynamic_cast<AS_EffectLevel*>(&level);
    FX_Base* effect = effectLevel != nullptr ? effectLevel->GetEffect() : nullptr;
    const std::int32_t forced = ForcedId(walk.forcedLevelId);
    const bool skipped = (walk.effectsOff || !(walk.order->IsVisibleAt(index) && walk.order->IsRenderedAt(index))) &&
                         !(forced != -1 && level.GetId() == forced);
    auto plainGroup = [&] {
        state.parameterDepth = 0;
        Push(state, depth);
    };
    if (effect == nullptr) {
        plainGroup();
        return;
    }
    switch (effect->GetKind()) {
        case FX_Base::kColorTransformKind: {
            const auto& transform = static_cast<const FX_ColorTransform&>(*effect);
            if (skipped) {
                plainGroup();
                return;
            }
            // The inherited transform applies first, the effect's after it.
            std::array<float, 4> multipliers{};
            std::array<float, 4> offsets{};
            transform.GetTransform(multipliers, offsets, effectLevel->ToEffectFrame(walk.frame));
            for (std::size_t c = 0; c < 4; ++c) {
                state.colorOffsets[c] = multipliers[c] * state.colorOffsets[c] + offsets[c];
                state.colorMultipliers[c] = multipliers[c] * state.colorMultipliers[c];
            }
            if (transform.GetFlatten()) {
                OpenGroup(walk, index, level, state, false);
            } else {
                plainGroup();
            }
            return;
        }
        case FX_Base::kClipKind:
            if (skipped) {
                state.groupStarted = false;
                plainGroup();
            } else {
                OpenGroup(walk, index, level, state, true);
            }
            return;
        case FX_Base::kDropShadowKind: {
            auto& shadow = static_cast<FX_DropShadow&>(*effect);
            if (skipped || !shadow.GetEnabled()) {
                plainGroup();
                return;
            }
            // At drawing time entry matrix x shadow matrix puts the content in the shadow's
            // place: the shadow's map acts in the frame of the effect's parent transform.
            VS_Matrix4 inverse = VS_Matrix4::MakeIdentity();
            if (!inverse.Invert(state.matrix)) inverse.SetIdentity();
            walk.entry.shadowMatrix = Product(inverse, Product(shadow.GetShadowMatrix(), state.matrix));
            OpenGroup(walk, index, level, state, false);
            return;
        }
        default: plainGroup(); return;
    }
}

void AS_DopeSheetCompositor::OpenGroup(Walk& walk, std::int32_t index, AS_DopeSheetLevelObj& level,
                                       AS_RenderState& state, bool isClip) {
    AS_RenderEntry& entry = walk.entry;
    TakeColor(walk, m_stack.back());
    AS_ComposedFrame& child = walk.out->NewChild();
    entry.subFrame = &child;
    entry.level = &level;
    entry.compositionIndex = index;
    state.groupStarted = true;

    // The group sorts where its first shown vector drawing would.
    const std::int32_t depth = walk.order->GetDepth(index);
    const std::int32_t forced = ForcedId(walk.forcedLevelId);
    const std::int32_t count = walk.order->GetCount();
    for (std::int32_t j = index + 1; j < count && walk.order->GetDepth(j) > depth; ++j) {
        AS_DopeSheetLevelObj* below = walk.order->GetLevelAt(j);
        if (below == nullptr) continue;
        const bool shown = IsShown(walk, j);
        if (isClip && below->GetKind() == Level::kParamGroup) {
            entry.showMask = shown && !m_hideMasks;
            continue;
        }
        if (below->GetKind() != Level::kVectorDrawing || !shown) continue;
        if (forced != -1 && below->GetId() == forced) entry.showMask = !m_hideMasks;
        if (const auto* element = dynamic_cast<const AS_BaseLevelElement*>(below)) {
            const std::int32_t mode = element->GetCompositingMode();
            if (mode >= 0 && mode <= 2) entry.effectSortMode = AS_RenderEntry::SortModeOfElementMode(mode);
        }
        VS_Matrix4 parents = VS_Matrix4::MakeIdentity();
        std::int32_t pegLevelId = below->GetId();
        if (const AS_PegLevelBase* peg = AS_GetPegSide(below)) peg->GetLevelId(pegLevelId);
        AS_ComputeLevelMatrix(walk.order, walk.frame, pegLevelId, kLevelMatrixWhole, parents, -1);
        entry.matrix = Product(LevelMatrixAt(*below, walk.frame), parents);
        break;
    }

    state.target->InsertEntry(entry);
    state.target = &child;
    state.parameterDepth = 0;
    Push(state, depth);
}

void AS_DopeSheetCompositor::ComposeCells(AS_ComposedFrame* out, AS_CellIterator* cells, std::int32_t frame) {
    if (out == nullptr || cells == nullptr) return;
    AS_RenderEntry entry;
    entry.frame = frame;
    out->Clear();
    out->SetFrame(frame);
    if (!cells->FirstSelectedColumn()) return;
    std::int32_t k = 1;
    do {
        AS_DopeSheetLevelObj* level = cells->GetCurrentLevel();
        const std::int32_t index = k++;
        if (level == nullptr) continue;
        entry.compositionIndex = index;
        entry.level = level;
        entry.subFrame = out;
        switch (level->GetKind()) {
            case Level::kVectorDrawing:
            case Level::kBitmapDrawing:
            case Level::kSound: out->InsertEntry(entry); break;
            case Level::kMediaLink:
                if (auto* media = dynamic_cast<AS_MediaLinkLevelObj*>(level);
                    media != nullptr && ComposeMedia(*out, *media, frame, nullptr, 1, entry)) {
                    out->InsertEntry(entry);
                } else if (m_placeholders) {
                    entry.subFrame = nullptr;
                    out->InsertEntry(entry);
                }
                break;
            default: break;
        }
    } while (cells->NextSelectedColumn());
}

void AS_DopeSheetCompositor::FlattenPerspective(AS_ComposedFrame& frame) {
    const double h = kFlattenDistance;
    AS_ComposedFrame::Drawables flattened;
    std::int32_t n = 0;
    std::vector<AS_ComposedFrame*> nested;
    const AS_ComposedFrame::Drawables& drawables = frame.GetDrawables();
    for (auto it = drawables.rbegin(); it != drawables.rend(); ++it) {
        AS_RenderEntry entry = *it;
        const double z = entry.GetOriginDepth();
        if (!(z < h)) continue;
        const double t = entry.matrix.At(3, 2);
        const double s = h / (h - t);
        if (!std::isfinite(s)) continue;
        entry.matrix.Scale(static_cast<float>(s), static_cast<float>(s), 1.0f);
        entry.matrix.Set(3, 2, 0.0f);
        entry.compositionIndex = n++;
        entry.PrepareSortKeys();
        flattened.insert(entry);
        if (entry.subFrame != nullptr && entry.subFrame != &frame) nested.push_back(entry.subFrame);
    }
    frame.ReplaceDrawables(std::move(flattened));
    for (AS_ComposedFrame* child : nested) FlattenPerspective(*child);
}
