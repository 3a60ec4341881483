/*
 * Draws composed scene frames entry by entry into a rendering context. RenderFrame and
 * RenderFrameWithGhosts set the canvas up with BeginRender, pass each drawable through
 * RenderEntryAt and finish with EndRender. RenderEntryAt decides on depth, selection and ghost
 * colours, then DrawEntry picks the drawing path by level kind. Media scenes and groups walk a
 * child frame and come back through DrawEntry, so the nested matrix and colours, the group depth
 * and the shadow flag travel in members, not arguments. The methods below DrawEntry read
 * m_context, which a render call must have set first.
 */
#include "scene/AS_DopeSheetRenderer.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_ComposedFrame.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"

#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsColorWashColorTransform.h"
#include "drawing/render/GR_GraphicOpsHiliteColorTransform.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "drawing/render/GR_RendererAdaptor.h"

#include "canvas/VS_Canvas.h"

#include "platform/PR_Preferences.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

using Level = AS_DopeSheetLevelObj;

// One pointer serves all renderers and is not owned. Whoever installs an object must install null
// or another object before destroying it, because GetSPRendering hands out a reference to whatever
// is stored here.
AS_DopeSheetRenderer::SPRendering* s_installed = nullptr;

// Depth function codes of the canvas.
constexpr std::int32_t kDepthLessOrEqual = 1;
constexpr std::int32_t kDepthAlways = 4;
constexpr std::int32_t kDepthNever = 5;
// Render-pass codes of the context: a drawing level's drawing, a clip mask's content.
constexpr std::int32_t kDrawingPass = 1;
constexpr std::int32_t kMaskPass = 4;
// How strongly selected elements are highlighted.
constexpr float kHighlightAmount = 0.6f;
// Ghosts wash out by this much, and this much more per frame away.
constexpr float kGhostWash = 0.6f;
constexpr float kGhostWashPerFrame = 0.125f;
// The alpha of a shown mask: a faint black shape.
constexpr float kShownMaskAlpha = 64.0f;

// The left factor applies first: DrawClipGroup builds its model-to-clip matrix as
// Product(modelView, projection). Swapping the arguments changes the result, so an entry's matrix
// goes on the left and the matrix of its surroundings on the right.
VS_Matrix4 Product(const VS_Matrix4& a, const VS_Matrix4& b) {
    VS_Matrix4 out;
    out.SetProduct(a, b);
    return out;
}

// False for an entry without a level, so callers may use the level after a true answer without
// testing it again.
bool IsKind(const AS_RenderEntry& entry, std::int32_t kind) {
    return entry.level != nullptr && entry.level->GetKind() == kind;
}

// A copy of the installed transform (same kind and settings) that can take an entry's
// colour without touching the installed one; null for a kind that cannot be copied.
std::unique_ptr<GR_GraphicOpsColorTransform> CopyTransform(const GR_GraphicOpsColorTransform& installed) {
    // The exact dynamic type is compared, not a base class test, so a class derived from one of
    // these kinds is not cut down to its base by the copy. It yields null instead and is written
    // in place by DrawDrawingEntry.
    const std::type_info& kind = typeid(installed);
    if (kind == typeid(GR_GraphicOpsHiliteColorTransform))
        return std::make_unique<GR_GraphicOpsHiliteColorTransform>(
            static_cast<const GR_GraphicOpsHiliteColorTransform&>(installed));
    if (kind == typeid(GR_GraphicOpsWashColorTransform))
        return std::make_unique<GR_GraphicOpsWashColorTransform>(
            static_cast<const GR_GraphicOpsWashColorTransform&>(installed));
    if (kind == typeid(GR_GraphicOpsColorWashColorTransform))
        return std::make_unique<GR_GraphicOpsColorWashColorTransform>(
            static_cast<const GR_GraphicOpsColorWashColorTransform&>(installed));
    return nullptr;
}

// The highlight of selected drawings, shared by every renderer.
GR_GraphicOpsHiliteColorTransform& SelectionHighlight() {
    // Built on the first call and kept until the program ends, so the context can hold its address
    // during a draw without any lifetime concern.
    static GR_GraphicOpsHiliteColorTransform highlight(kHighlightAmount);
    return highlight;
}

}  // namespace

// ---- Scene-planning interface.

AS_DopeSheetRenderer::SPRendering::~SPRendering() = default;

void AS_DopeSheetRenderer::SPRendering::GetPickingColor(CM_ColorRGBA& out, GR_GraphicOps& /*context*/,
                                                        AS_DopeSheetLevelObj* /*level*/) {
    out = CM_ColorRGBA(0, 0, 0, 255);
}

void AS_DopeSheetRenderer::SPRendering::DrawPeg(AS_DopeSheetRenderer& /*renderer*/, const AS_RenderEntry& /*entry*/) {}

void AS_DopeSheetRenderer::SPRendering::DrawCamera(AS_DopeSheetRenderer& /*renderer*/,
                                                   const AS_RenderEntry& /*entry*/) {}

AS_DopeSheetRenderer::SPRendering& AS_DopeSheetRenderer::GetSPRendering() {
    // The installed object is looked up on every call, so an installation takes effect at the next
    // peg, camera or picking colour, even within a frame. The fallback is built the first time
    // nothing is installed.
    if (s_installed != nullptr) return *s_installed;
    static SPRendering fallback;
    return fallback;
}

void AS_DopeSheetRenderer::SetSPRendering(SPRendering* rendering) noexcept { s_installed = rendering; }

AS_DopeSheetRenderer::~AS_DopeSheetRenderer() = default;

// ---- Helpers.

bool AS_DopeSheetRenderer::IsElementPicking() const {
    return m_context != nullptr && m_context->GetPickingMode() == GR_GraphicOps::kPickElements;
}

// Answers false when the application has no global cell selection, so drawing works without one.
// The id test comes first; the lookup in the composition order runs only for ids that are
// selected.
bool AS_DopeSheetRenderer::IsInCellSelection(const AS_DopeSheetLevelObj* level) {
    if (level == nullptr) return false;
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    if (cells == nullptr || !cells->IsLevelSelected(level->GetId())) return false;
    // The id must name this level in the selection's scene, not one of an embedded scene.
    const AS_CompositionOrder* order = cells->GetCompositionOrder();
    // Comparing addresses settles equal ids. If the selection holds id 3 of the outer scene and an
    // embedded scene also has a level 3, the lookup returns the outer level, which differs from
    // the one passed in, and the answer is false.
    return order != nullptr && order->GetLevelAt(order->FindLevelIndex(level->GetId())) == level;
}

// Each call needs a later RestorePickingColor with the returned value. Without a picking transform
// nothing is set and the new colour is returned; RestorePickingColor makes the same test and then
// does nothing, so the pair stays balanced.
CM_ColorRGBA AS_DopeSheetRenderer::MakePickingColorCurrent(AS_DopeSheetLevelObj* level) {
    CM_ColorRGBA color(0, 0, 0, 255);
    GetSPRendering().GetPickingColor(color, *m_context, level);
    GR_PickingColorTransform* picking = m_context->GetPickingColorTransform();
    if (picking == nullptr) return color;
    const CM_ColorRGBA previous = picking->GetPickingColor();
    picking->SetCurrentColor(color);
    return previous;
}

void AS_DopeSheetRenderer::RestorePickingColor(CM_ColorRGBA previous) {
    if (GR_PickingColorTransform* picking = m_context->GetPickingColorTransform()) picking->SetCurrentColor(previous);
}

// ---- Frames.

void AS_DopeSheetRenderer::BeginRender(GR_GraphicOps& context, bool& depthState) {
    // The camera entry is cleared here and not in EndRender, so GetCameraEntry still answers after
    // a render call and keeps its value until the next one begins.
    m_context = &context;
    m_cameraEntry = AS_RenderEntry();
    m_nested = false;
    m_nestedMatrix.SetIdentity();
    VS_Canvas& canvas = *context.GetCanvas();
    canvas.PushState();
    const bool depthTest = canvas.IsDepthTestEnabled();
    // depthState remembers which depth function the canvas has: true for less-or-equal, false for
    // always. RenderEntryAt compares each entry with it and touches the canvas only on a change,
    // so nothing else in the loop may switch the function without undoing it.
    depthState = canvas.IsDepthFuncEnabled();
    if (!depthTest) canvas.SetDepthTest(true, depthState);
    canvas.SetDepthFunc(depthState ? kDepthLessOrEqual : kDepthAlways);
}

// Pairs with the PushState in BeginRender. m_context is left set, so the context must still exist
// if a draw method is called directly afterwards.
void AS_DopeSheetRenderer::EndRender() {
    m_context->GetCanvas()->PopState();
    m_nested = false;
    m_nestedMatrix.SetIdentity();
    m_nestedOffsets = {0.0f, 0.0f, 0.0f, 0.0f};
    m_nestedMultipliers = {1.0f, 1.0f, 1.0f, 1.0f};
    m_groupDepth = 0;
    m_pickAsEffect = false;
    m_shadowEffectLevel = nullptr;
    m_shadowPass = false;
}

void AS_DopeSheetRenderer::RenderEntryAt(const AS_RenderEntry& entry, VS_Matrix4* matrixOut, bool ghosts,
                                         std::int32_t ownFrame, bool& depthCleared, bool& depthState) {
    VS_Canvas& canvas = *m_context->GetCanvas();
    // In a plain render every entry counts as the frame's own, whatever its frame number; only the
    // ghost variant compares the numbers.
    const bool own = !ghosts || entry.frame == ownFrame;
    const bool selected = m_selectedLevel != nullptr && entry.level == m_selectedLevel;
    if (matrixOut != nullptr && selected && own) {
        *matrixOut = entry.matrix;
        // The level is left out only after its matrix has been reported, which lets a caller learn
        // where the selected level lies and draw it by itself. Without matrixOut this setting is
        // not consulted.
        if (!ghosts && !m_drawSelectedLevel) return;
    }
    if (m_capturedCamera != nullptr && entry.level == m_capturedCamera) {
        m_cameraEntry = entry;
        return;
    }
    // An entry without a level gets kind -1 and counts as plain; DrawEntry later returns for it
    // without drawing.
    const std::int32_t kind = entry.level != nullptr ? entry.level->GetKind() : -1;
    const bool plain = kind != Level::kVectorDrawing && kind != Level::kBitmapDrawing && kind != Level::kMediaLink &&
                       kind != Level::kEffect;
    // Entries sorted behind come before the clear, so the depths they leave cannot hide what
    // follows. The clear happens at most once per render, at the first entry that is not behind;
    // in high quality the flag is set but the depth buffer is left alone.
    if (!depthCleared && entry.GetCachedSortMode() != AS_RenderEntry::kSortBehind) {
        depthCleared = true;
        if (!m_context->IsHighQuality()) canvas.ClearDepth();
    }
    // Plain entries such as pegs and cameras are tested against depth, while drawings, media and
    // effects pass always and cover each other in frame order. For drawing, peg, peg, drawing,
    // starting from false, the canvas is switched at the first peg and at the last drawing.
    if (plain != depthState) {
        canvas.SetDepthTest(true, plain);
        canvas.SetDepthFunc(plain ? kDepthLessOrEqual : kDepthAlways);
        depthState = plain;
    }
    if (!ghosts && IsElementPicking() && entry.level != nullptr && entry.level->IsLocked()) return;
    // Without ghosts the mode applies to vector drawings alone, and a selected level of another
    // kind is drawn as usual. With ghosts it applies to any kind, but only to the frame's own
    // entry, so the ghosts of the selected level stay visible.
    if (selected && own && (ghosts || kind == Level::kVectorDrawing) && m_selectedLevelMode != 1) {
        if (m_selectedLevelMode == 2 && m_overlay != nullptr) m_overlay->DrawFrom(*m_context, 1);
        return;
    }
    if (own) {
        DrawEntry(entry, matrixOut, false);
        return;
    }
    // A ghost of a neighbouring frame, washed by its distance.
    const std::int32_t delta = entry.frame - ownFrame;
    // One frame away gives 1 * 0.125 + 0.6 = 0.725, two frames away 0.85. The sign of delta does
    // not matter here; it chooses the before or after colour below.
    const float amount = static_cast<float>(std::abs(delta)) * kGhostWashPerFrame + kGhostWash;
    const PR_Preferences& preferences = PR_Preferences::Instance();
    GR_GraphicOpsColorWashColorTransform colorWash(
        amount, delta < 0 ? preferences.GetOnionSkinColorBefore() : preferences.GetOnionSkinColorAfter());
    GR_GraphicOpsWashColorTransform wash(amount);
    // Both transforms live on the stack, so the previous one must be put back before this method
    // returns, or the context would keep a dangling pointer.
    GR_GraphicOpsColorTransform* previous =
        m_context->SetColorTransform(preferences.GetEnableOSShade() ? static_cast<GR_GraphicOpsColorTransform*>(&colorWash)
                                                                     : &wash);
    const bool oneColor = m_context->GetSceneRenderFlag(0);
    m_context->SetSceneRenderFlag(0, preferences.GetOutlineOnOnionSkin());
    DrawEntry(entry, nullptr, true);  // the matrix out comes from the frame's own entries only
    m_context->SetSceneRenderFlag(0, oneColor);
    m_context->SetColorTransform(previous);
}

void AS_DopeSheetRenderer::RenderFrame(GR_GraphicOps& context, const AS_ComposedFrame& frame, VS_Matrix4* matrixOut) {
    m_context = &context;
    // This test must come before BeginRender, which uses the canvas without checking it. Returning
    // here also skips EndRender, so no state is popped that was not pushed.
    if (context.GetCanvas() == nullptr) return;
    bool depthState = false;
    BeginRender(context, depthState);
    bool depthCleared = false;
    for (const AS_RenderEntry& entry : frame.GetDrawables())
        RenderEntryAt(entry, matrixOut, false, frame.GetFrame(), depthCleared, depthState);
    EndRender();
}

void AS_DopeSheetRenderer::RenderFrameWithGhosts(GR_GraphicOps& context, const AS_ComposedFrame& frame,
                                                 const ViewMatricesByFrame& viewMatrices, VS_Matrix4* matrixOut) {
    m_context = &context;
    if (context.GetCanvas() == nullptr) return;
    const VS_Matrix4 projection = context.GetProjectionMatrix();
    const VS_Matrix4 camera = context.GetCameraMatrix();
    bool matricesChanged = false;
    bool depthState = false;
    BeginRender(context, depthState);
    bool depthCleared = false;
    // Starting from the frame's own number leaves its entries under the caller's matrices as long
    // as no ghost has come before them.
    std::int32_t previousFrame = frame.GetFrame();
    for (const AS_RenderEntry& entry : frame.GetDrawables()) {
        if (entry.frame != previousFrame) {
            previousFrame = entry.frame;
            // A frame missing from the map keeps the matrices in force for the entry before it.
            // When the frame's own entries follow ghosts, the map must therefore hold its own
            // number too.
            if (const auto found = viewMatrices.find(entry.frame); found != viewMatrices.end()) {
                context.SetProjectionMatrix(found->second.projection);
                context.SetCameraMatrix(found->second.camera);
                matricesChanged = true;
            }
        }
        RenderEntryAt(entry, matrixOut, true, frame.GetFrame(), depthCleared, depthState);
    }
    // The caller's view comes back with its matrices.
    if (matricesChanged) {
        context.SetProjectionMatrix(projection);
        context.SetCameraMatrix(camera);
    }
    EndRender();
}

// ---- Entries.

void AS_DopeSheetRenderer::DrawEntry(const AS_RenderEntry& entry, VS_Matrix4* matrixOut, bool ghost) {
    if (m_context == nullptr || m_context->GetCanvas() == nullptr || entry.level == nullptr) return;
    switch (entry.level->GetKind()) {
        case Level::kVectorDrawing:
        case Level::kBitmapDrawing:
            if (m_shadowPass) {
                // The entry belongs to the composed frame and is const, so the shadow's matrix and
                // tint go into a copy. The shadow matrix applies after the entry's own, and the
                // tint replaces the entry's colours instead of combining with them.
                AS_RenderEntry shadow = entry;
                shadow.matrix = Product(entry.matrix, entry.shadowMatrix);
                GetShadowColor(shadow.colorMultipliers, shadow.colorOffsets);
                DrawDrawingEntry(shadow);
            } else {
                DrawDrawingEntry(entry);
                if (!ghost && IsInCellSelection(entry.level)) GetSPRendering().DrawPeg(*this, entry);
            }
            break;
        case Level::kPeg: GetSPRendering().DrawPeg(*this, entry); break;
        case Level::kCamera: GetSPRendering().DrawCamera(*this, entry); break;
        case Level::kMediaLink: DrawMediaEntry(entry, matrixOut); break;
        case Level::kEffect: DrawEffectEntry(entry, matrixOut); break;
        default: break;
    }
}

void AS_DopeSheetRenderer::DrawDrawingEntry(const AS_RenderEntry& entry) {
    if (m_context == nullptr || m_context->GetCanvas() == nullptr || entry.level == nullptr) return;
    GR_GraphicOps& context = *m_context;
    VS_Canvas& canvas = *context.GetCanvas();
    const bool picking = IsElementPicking();
    const std::int32_t renderPass = context.GetRenderPass();
    const VS_Matrix4 model = context.GetModelMatrix();
    context.SetRenderPass(kDrawingPass);

    // The entry's colour goes through a transform of its own, made on the installed one;
    // the installed transform (often the shared identity) is never written.
    GR_GraphicOpsColorTransform* installed = context.GetColorTransform();
    // Read before the entry's own transform goes in; asked later, the context would answer for
    // that transform and the highlight test below would be wrong.
    const bool installedIsDefault = context.IsDefaultColorTransform();
    std::unique_ptr<GR_GraphicOpsColorTransform> copy;
    std::array<float, 4> savedMultipliers{};
    std::array<float, 4> savedOffsets{};
    bool writtenInPlace = false;
    if (!picking) {
        std::array<float, 4> multipliers = entry.colorMultipliers;
        std::array<float, 4> offsets = entry.colorOffsets;
        // The entry's colour applies first and the embedding scene's second. With entry multiplier
        // 0.5 and offset 20 inside nested multiplier 0.5 and offset 10, the result is multiplier
        // 0.25 and offset 0.5 * 20 + 10 = 20.
        if (m_nested) {
            for (int i = 0; i < 4; ++i) {
                offsets[i] = m_nestedMultipliers[i] * entry.colorOffsets[i] + m_nestedOffsets[i];
                multipliers[i] = m_nestedMultipliers[i] * entry.colorMultipliers[i];
            }
        }
        GR_GraphicOpsColorTransform* local = nullptr;
        // CopyTransform returns null for the normal transform, so this test has to come first;
        // otherwise the installed one would be written in place.
        if (typeid(*installed) == typeid(GR_GraphicNormalColorTransform)) {
            local = &m_entryTransform;
        } else if ((copy = CopyTransform(*installed)) != nullptr) {
            local = copy.get();
        }
        if (local != nullptr) {
            local->SetMultipliers(multipliers);
            local->SetOffsets(offsets);
            context.SetColorTransform(local);
        } else {
            // A kind that cannot be copied takes the colour for the draw and gets its own back.
            savedMultipliers = installed->GetMultipliers();
            savedOffsets = installed->GetOffsets();
            installed->SetMultipliers(multipliers);
            installed->SetOffsets(offsets);
            writtenInPlace = true;
        }
    }

    context.SetModelMatrix(m_nested ? Product(entry.matrix, m_nestedMatrix) : entry.matrix);

    CM_ColorRGBA previousPicking;
    const bool pickingColorSet = picking;
    if (picking) {
        // With m_pickAsEffect set, a hit on the drawing answers with the colour of the effect
        // level, so the effect is picked and not the drawing under it.
        previousPicking = MakePickingColorCurrent(m_pickAsEffect ? m_shadowEffectLevel : entry.level);
    } else if (!m_nested && !m_shadowPass && !m_highlightOff && installedIsDefault && IsInCellSelection(entry.level)) {
        context.SetColorTransform(&SelectionHighlight());
    }

    canvas.PushState();
    if (!picking) {
        if (m_smoothDrawings) {
            canvas.SetAntialiasingRecordable(true);
            canvas.SetBlending(true);
        } else if (m_blendDrawings) {
            canvas.SetBlending(true);
        }
    }
    entry.level->DrawAtFrame(context, entry.frame);
    canvas.PopState();

    if (pickingColorSet) RestorePickingColor(previousPicking);
    // Must happen before the method ends: the context may still point at the copy, which is
    // destroyed on return.
    context.SetColorTransform(installed);
    if (writtenInPlace) {
        installed->SetMultipliers(savedMultipliers);
        installed->SetOffsets(savedOffsets);
    }
    context.SetRenderPass(renderPass);
    context.SetModelMatrix(model);
}

void AS_DopeSheetRenderer::DrawMediaEntry(const AS_RenderEntry& entry, VS_Matrix4* matrixOut) {
    if (m_context == nullptr || m_context->GetCanvas() == nullptr) return;
    const AS_ComposedFrame* scene = entry.subFrame;
    if (scene == nullptr || scene->GetPaletteList() == nullptr) return;
    GR_GraphicOps& context = *m_context;
    const bool picking = IsElementPicking();
    GR_GraphicOpsColorTransform* installed = context.GetColorTransform();
    GR_GraphicOpsHiliteColorTransform highlight(kHighlightAmount);
    CM_ColorRGBA previousPicking;
    if (picking) {
        previousPicking = MakePickingColorCurrent(entry.level);
    } else if (entry.level == m_selectedLevel && !PR_Preferences::Instance().GetUseBoxHiliting()) {
        // Installed before the inner entries are drawn: DrawDrawingEntry finds it in the context,
        // copies it and writes each entry's combined colours into the copy, so the whole embedded
        // scene is highlighted.
        context.SetColorTransform(&highlight);
    }

    m_nested = true;
    m_nestedOffsets = entry.colorOffsets;
    m_nestedMultipliers = entry.colorMultipliers;
    m_nestedMatrix = entry.matrix;
    const auto palette = context.SetPaletteList(scene->GetPaletteList(), scene->GetPaletteContext());
    // Pegs, cameras and further media links of the embedded scene are left out. The members set
    // above must stay in place for the whole loop, since the inner draws read them.
    for (const AS_RenderEntry& inner : scene->GetDrawables()) {
        if (IsKind(inner, Level::kVectorDrawing) || IsKind(inner, Level::kBitmapDrawing) ||
            IsKind(inner, Level::kEffect))
            DrawEntry(inner, matrixOut, false);
    }
    // SetPaletteList returned the pair that was in force before, and that pair goes back here, so
    // later entries of the outer scene find their own palettes.
    context.SetPaletteList(palette.first, palette.second);
    m_nested = false;
    m_nestedMatrix.SetIdentity();
    m_nestedOffsets = {0.0f, 0.0f, 0.0f, 0.0f};
    m_nestedMultipliers = {1.0f, 1.0f, 1.0f, 1.0f};

    if (picking) {
        RestorePickingColor(previousPicking);
    } else {
        context.SetColorTransform(installed);
    }
}

// ---- Groups.

void AS_DopeSheetRenderer::DrawGroupContent(const AS_ComposedFrame& frame, VS_Matrix4* matrixOut, bool reverse,
                                            bool shadowCopies, AS_DopeSheetLevelObj* effect) {
    auto draw = [&](const AS_RenderEntry& entry) {
        if (shadowCopies) {
            DrawShadowCopy(entry, effect, matrixOut);
            return;
        }
        if (m_capturedCamera != nullptr && entry.level == m_capturedCamera) {
            m_cameraEntry = entry;
            return;
        }
        if (IsKind(entry, Level::kPeg)) return;
        if (matrixOut != nullptr && m_selectedLevel != nullptr && entry.level == m_selectedLevel)
            *matrixOut = entry.matrix;
        DrawEntry(entry, matrixOut, false);
    };
    const AS_ComposedFrame::Drawables& drawables = frame.GetDrawables();
    if (reverse) {
        for (auto it = drawables.rbegin(); it != drawables.rend(); ++it) draw(*it);
    } else {
        for (const AS_RenderEntry& entry : drawables) draw(entry);
    }
}

void AS_DopeSheetRenderer::DrawGroupPegs(const AS_ComposedFrame& frame, VS_Matrix4* matrixOut) {
    for (const AS_RenderEntry& entry : frame.GetDrawables())
        if (IsKind(entry, Level::kPeg)) DrawEntry(entry, matrixOut, false);
}

void AS_DopeSheetRenderer::DrawFlattenGroup(const AS_RenderEntry& entry, VS_Matrix4* matrixOut) {
    if (m_context == nullptr || m_context->GetCanvas() == nullptr || entry.subFrame == nullptr) return;
    GR_GraphicOps& context = *m_context;
    VS_Canvas& canvas = *context.GetCanvas();
    GR_RendererAdaptor* adaptor = context.GetRendererAdaptor();
    // Only the outermost group saves the canvas and opens the object mask. For a group inside a
    // group the depth runs 0, 1, 2, 1, 0, and the closing branch runs once, at the last step.
    if (m_groupDepth == 0) {
        canvas.PushState();
        if (adaptor != nullptr) adaptor->BeginObjectMask(context);
    }
    ++m_groupDepth;
    DrawGroupContent(*entry.subFrame, matrixOut, context.GetSceneRenderFlag(1), false, nullptr);
    DrawGroupPegs(*entry.subFrame, matrixOut);
    if (--m_groupDepth == 0) {
        if (adaptor != nullptr) adaptor->EndObjectMask(context);
        canvas.PopState();
    }
}

void AS_DopeSheetRenderer::DrawClipGroup(const AS_RenderEntry& entry, VS_Matrix4* matrixOut) {
    if (m_context == nullptr || m_context->GetCanvas() == nullptr || entry.subFrame == nullptr) return;
    GR_GraphicOps& context = *m_context;
    VS_Canvas& canvas = *context.GetCanvas();
    GR_RendererAdaptor* adaptor = context.GetRendererAdaptor();
    const AS_ComposedFrame& group = *entry.subFrame;
    const VS_Matrix4 model = context.GetModelMatrix();
    canvas.PushState();

    // The mask content comes first; its first vector drawing is the mask.
    auto content = group.GetDrawables().begin();
    const AS_RenderEntry* mask = nullptr;
    // The loop leaves content at the first entry with parameter depth 0, where the clipped drawing
    // starts later. Mask entries must therefore stand first in the frame; those other than the
    // chosen one are passed over and not drawn.
    for (; content != group.GetDrawables().end() && content->parameterDepth != 0; ++content)
        if (mask == nullptr && IsKind(*content, Level::kVectorDrawing)) mask = &*content;

    if (mask != nullptr) {
        // Set before the canvas matrices are read, so that the model-view matrix fetched below
        // includes the mask's placement.
        context.SetModelMatrix(m_nested ? Product(mask->matrix, m_nestedMatrix) : mask->matrix);
        VS_Matrix4 modelView;
        VS_Matrix4 projection;
        canvas.GetModelViewMatrix(modelView);
        canvas.GetProjectionMatrix(projection);
        const VS_Matrix4 toClip = Product(modelView, projection);
        const float z = toClip.IsAtInfinity(VS_Vec3{}) ? INFINITY : toClip.TransformPoint(VS_Vec3{}).z;
        // Written as a negated range test so that infinity and NaN fail too. A mask whose origin
        // lies outside the clip depth range drops the whole group, pegs included, and the model
        // matrix and canvas state are undone before leaving.
        if (!(z >= -1.0f && z <= 1.0f)) {
            context.SetModelMatrix(model);
            canvas.PopState();
            return;
        }
        if (!canvas.IsPickingCanvas()) {
            // Every depth becomes the mask's, so the whole group lies at its depth.
            VS_Matrix4 flatten = VS_Matrix4::MakeIdentity();
            flatten.Set(2, 2, 0.0f);
            // The new clip depth is w * z, which the division by w turns into z for every point,
            // while x, y and w are unchanged. With z = 0.25 and w = 2 the clip depth is 0.5, and
            // 0.5 / 2 = 0.25.
            flatten.Set(3, 2, z);
            canvas.SetProjectionMatrix(Product(projection, flatten));
        }

        const std::int32_t renderPass = context.GetRenderPass();
        const std::int32_t pickingMode = context.GetPickingMode();
        const bool highQuality = context.IsHighQuality();
        const bool elementPicking = IsElementPicking();
        const bool picking = elementPicking && !highQuality;
        GR_GraphicOpsColorTransform* installed = context.GetColorTransform();
        GR_GraphicNormalColorTransform maskColor;
        bool blendingChanged = false;
        const bool blending = canvas.IsBlendingEnabled();
        CM_ColorRGBA previousPicking;
        bool pickingColorSet = false;
        context.SetRenderPass(kMaskPass);
        if (highQuality || !mask->showMask || m_nested) {
            // Only marks the mask.
            maskColor.SetMultipliers({0.0f, 0.0f, 0.0f, 0.0f});
            context.SetColorTransform(&maskColor);
            if (!highQuality) {
                canvas.SetDepthFunc(kDepthNever);
                if (picking) context.SetPickingMode(GR_GraphicOps::kPickNone);
            }
        } else if (elementPicking) {
            previousPicking = MakePickingColorCurrent(mask->level);
            pickingColorSet = true;
        } else {
            // A faint black shape.
            canvas.SetBlending(true);
            blendingChanged = true;
            maskColor.SetMultipliers({0.0f, 0.0f, 0.0f, 0.0f});
            // Multipliers of 0 remove the drawing's own colours and leave the offsets: a red of
            // 200 becomes 0 * 200 + 0 = 0, and the alpha is 64 whatever it was.
            maskColor.SetOffsets({0.0f, 0.0f, 0.0f, kShownMaskAlpha});
            context.SetColorTransform(&maskColor);
        }
        if (adaptor != nullptr) adaptor->BeginMask(!picking);
        if (matrixOut != nullptr && m_selectedLevel != nullptr && mask->level == m_selectedLevel)
            *matrixOut = mask->matrix;
        mask->level->DrawAtFrame(context, mask->frame);
        if (adaptor != nullptr) adaptor->EndMaskDefinition();
        if (pickingColorSet) RestorePickingColor(previousPicking);
        context.SetColorTransform(installed);
        // The mask may have been drawn with picking turned off; the mode must be back before the
        // content is drawn, or its elements could not be picked.
        context.SetPickingMode(pickingMode);
        if (blendingChanged) canvas.SetBlending(blending);
        context.SetRenderPass(renderPass);
        context.SetModelMatrix(model);
    }

    for (; content != group.GetDrawables().end(); ++content) {
        const AS_RenderEntry& inner = *content;
        if (m_capturedCamera != nullptr && inner.level == m_capturedCamera) {
            m_cameraEntry = inner;
            continue;
        }
        if (IsKind(inner, Level::kPeg)) continue;
        if (matrixOut != nullptr && m_selectedLevel != nullptr && inner.level == m_selectedLevel)
            *matrixOut = inner.matrix;
        DrawEntry(inner, matrixOut, false);
    }
    // The mask stays in force through the content and is popped before the pegs, so pegs are not
    // clipped. The test for mask matches the branch that called BeginMask, which keeps begin and
    // pop paired.
    if (mask != nullptr && adaptor != nullptr) adaptor->PopMask();
    DrawGroupPegs(group, matrixOut);
    canvas.PopState();
}

void AS_DopeSheetRenderer::DrawShadowCopy(const AS_RenderEntry& entry, AS_DopeSheetLevelObj* /*effect*/,
                                          VS_Matrix4* matrixOut) {
    if (m_capturedCamera != nullptr && entry.level == m_capturedCamera) {
        m_cameraEntry = entry;
        return;
    }
    if (IsKind(entry, Level::kPeg)) return;
    if (matrixOut != nullptr && m_selectedLevel != nullptr && entry.level == m_selectedLevel) *matrixOut = entry.matrix;
    // The shadow's matrix and tint come from DrawEntry, and only while m_shadowPass is set. The
    // matrix reported above is the entry's own, without the shadow's displacement.
    DrawEntry(entry, matrixOut, false);
}
