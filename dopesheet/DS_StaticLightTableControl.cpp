/*
 * Keeps a set of pinned drawings, each with a small preview, and draws the visible ones washed out
 * under or over the current drawing. Entries hold ids, and Resolve finds the drawing again through
 * the current project; FollowCurrentProject therefore comes first when adding, refreshing or
 * drawing, and empties the set after a project change. DrawPass paints a cached whole-canvas
 * picture, rendered again when its signature differs, or renders the drawings directly; both ways
 * go through ForEachShownDrawing. A drawing not in memory is left out of that paint and queued,
 * and LoadQueued later loads it and asks for a repaint.
 */
#include "dopesheet/DS_StaticLightTableControl.h"

#include "render/views/JyxCanvasImplementation.h"
#include "render/views/MMX_RenderDrawingToCanvas.h"

#include "bitmap/BM_BoxScaling.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"
#include "drawing/GR_DrawingObj.h"
#include "color/CM_Palette.h"
#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_ColorTransformScope.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "platform/PR_Preferences.h"
#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/software/SR_ScreenImage.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtCore/QTimer>

#include <array>
#include <tuple>
#include <vector>

// What a pass picture shows and how: the picture is rendered again whenever any of it differs.
struct DS_LightTablePassSignature {
    using Shown = std::tuple<DS_LightTableKey, GR_VersionId, CM_PaletteList*, std::int32_t>;
    // The palette list is compared by address, so a colour edited inside it does not show here;
    // paletteEdits covers that case.
    std::vector<Shown> shown;  // in drawing order
    bool washed = false;
    std::uint64_t paletteEdits = 0;
    std::array<std::int32_t, 4> viewport{};
    std::array<std::int32_t, 4> canvasViewport{};
    std::int32_t canvasWidth = 0;
    std::int32_t canvasHeight = 0;
    VS_Matrix4 projection;
    VS_Matrix4 camera;
    VS_Matrix4 model;
    // Compared by address only; rendering takes the view from the live context, not from here.
    const VL_View* view = nullptr;
    bool highQuality = false;
    bool antialias = false;
    bool fragments = false;
    std::int32_t renderPass = 0;

    // A field added to the struct joins the comparison by itself, so DrawCachedPass must fill it
    // before comparing.
    bool operator==(const DS_LightTablePassSignature&) const = default;
};

// One pass's picture: the whole canvas, transparent where no pinned drawing shows.
struct DS_LightTablePassPicture {
    DS_LightTablePassSignature signature;
    std::shared_ptr<const SR_ScreenImage> image;
    // Kept from one rendering to the next, and made anew only when antialias or fragments change,
    // as both are fixed at its construction.
    std::unique_ptr<SR_BitMapRenderer> renderer;
};

namespace static_light_table {

// With 3, a 64 x 61 picture is rendered at 192 x 183 and each 3 x 3 block becomes one pixel.
constexpr std::int32_t kSupersampling = 3;  // pictures are rendered this much larger, then reduced

// Red sits in the lowest byte: 0x336699 gives red 0x99, green 0x66, blue 0x33, with full alpha.
CM_ColorRGBA OpaqueOf(std::uint32_t bgr) {
    return CM_ColorRGBA(static_cast<std::uint8_t>(bgr), static_cast<std::uint8_t>(bgr >> 8),
                        static_cast<std::uint8_t>(bgr >> 16), 255);
}

// The shade is on when the preference was never written. It is read on each pass, so a change
// takes effect at the next paint.
bool ShadeEnabled() {
    return PR_Preferences::ReadInt(u"OnionSkinColor", u"enableSLTShade", 1) != 0;
}

}  // namespace static_light_table

// This canvas and renderer serve the small entry pictures one after another; the pass pictures use
// their own.
DS_StaticLightTableControl::DS_StaticLightTableControl()
    : m_canvas(std::make_unique<SR_BitMapCanvasQImage>()),
      m_renderer(std::make_unique<SR_BitMapRenderer>(false, false, false, false, true, true, false)) {}

DS_StaticLightTableControl::~DS_StaticLightTableControl() { *m_alive = false; }

// Dropping both pictures makes the next paint start afresh, whichever way caching is switched. No
// repaint is requested here.
void DS_StaticLightTableControl::SetPassCaching(bool on) {
    m_passCaching = on;
    for (auto& picture : m_passPictures) picture.reset();
}

// Checks the project before any lookup, because the same ids could name something else in another
// project. A missing scene or level, or one that is not a drawing level, gives null. It never
// loads: the record found may still have no drawing in memory.
AS_DopeSheetDrawingObj* DS_StaticLightTableControl::Resolve(const DS_LightTableKey& key) const {
    const CAnimationSetObj* project = GetCurrentAnimationSet();
    if (project == nullptr || project != m_project) return nullptr;
    const CDopeSheetObj* scene = project->GetScene(key.scene);
    const auto* level = scene != nullptr ? dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevel(key.level)) : nullptr;
    return level != nullptr ? level->GetDrawingById(key.drawing) : nullptr;
}

// The drawing must be the one the key names: Rerender looks it up again by key, and the pointer
// serves only for the null and loaded tests. The returned pointer stays valid while other entries
// come and go, until this one is erased.
DS_LightTableEntry* DS_StaticLightTableControl::AddDrawing(AS_DopeSheetDrawingObj* drawing, const DS_LightTableKey& key,
                                                           const QString& name, std::uint32_t background,
                                                           bool visible) {
    if (drawing == nullptr) return nullptr;
    FollowCurrentProject();
    // Must follow FollowCurrentProject: set earlier, it would hide the project change and keep the
    // old project's entries.
    m_project = GetCurrentAnimationSet();
    if (m_entries.contains(key)) return nullptr;
    DS_LightTableEntry entry;
    entry.key = key;
    entry.name = name;
    entry.background = background;
    entry.visible = visible ? 1 : 0;
    DS_LightTableEntry& added = m_entries.emplace(key, std::move(entry)).first->second;
    Rerender(added);
    // Rerender takes no stamp without a loaded drawing. A fresh id differs from the drawing's own
    // version, so RefreshStale makes the picture once the drawing is in memory.
    if (drawing->GetLoadedDrawing() == nullptr) added.stamp = GR_VersionId::New();
    return &added;
}

DS_LightTableEntry* DS_StaticLightTableControl::AddByKey(const DS_LightTableKey& key, std::uint32_t background) {
    FollowCurrentProject();
    // Resolve refuses every key while m_project differs from the current project, so this comes
    // before the lookup.
    m_project = GetCurrentAnimationSet();
    AS_DopeSheetDrawingObj* drawing = Resolve(key);
    if (drawing == nullptr) return nullptr;
    return AddDrawing(drawing, key, QString::fromStdU16String(drawing->GetFileStem()), background, true);
}

DS_LightTableEntry* DS_StaticLightTableControl::Find(const DS_LightTableKey& key) {
    const auto found = m_entries.find(key);
    return found != m_entries.end() ? &found->second : nullptr;
}

bool DS_StaticLightTableControl::Remove(const DS_LightTableKey& key) {
    const bool removed = m_entries.erase(key) > 0;
    Repaint();
    return removed;
}

// Pointers to entries obtained earlier dangle after this. The queued keys go too, since after a
// project change they could name unrelated drawings.
void DS_StaticLightTableControl::RemoveAll() {
    m_entries.clear();
    m_pendingLoads.clear();
    m_currentIndex = -1;
    Repaint();
}

void DS_StaticLightTableControl::SetAllOverlay(bool overlay) {
    for (auto& [key, entry] : m_entries) entry.overlay = overlay ? 1 : 0;
    Repaint();
}

void DS_StaticLightTableControl::SetAllVisible(bool visible) {
    for (auto& [key, entry] : m_entries) entry.visible = visible ? 1 : 0;
    Repaint();
}

void DS_StaticLightTableControl::ToggleVisible(const DS_LightTableKey& key) {
    if (DS_LightTableEntry* entry = Find(key)) entry->visible = entry->visible != 0 ? 0 : 1;
    Repaint();
}

void DS_StaticLightTableControl::ToggleOverlay(const DS_LightTableKey& key) {
    if (DS_LightTableEntry* entry = Find(key)) entry->overlay = entry->overlay != 0 ? 0 : 1;
    Repaint();
}

// A key that is not pinned hides every entry.
void DS_StaticLightTableControl::ShowOnly(const DS_LightTableKey& key) {
    for (auto& [entryKey, entry] : m_entries) entry.visible = entryKey == key ? 1 : 0;
    Repaint();
}

// Renders the drawing enlarged on the shared canvas and averages it down into the small picture.
// The stamp is taken only from a loaded drawing, so an entry without one stays stale for
// RefreshStale.
void DS_StaticLightTableControl::Rerender(DS_LightTableEntry& entry) {
    using static_light_table::kSupersampling;
    AS_DopeSheetDrawingObj* record = Resolve(entry.key);
    const GR_DrawingObj* drawing = record != nullptr ? record->GetLoadedDrawing() : nullptr;
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetScene(entry.key.scene) : nullptr;
    const std::int32_t bigWidth = kPictureWidth * kSupersampling;
    const std::int32_t bigHeight = kPictureHeight * kSupersampling;
    QImage small(kPictureWidth, kPictureHeight, QImage::Format_ARGB32);
    // Filled first, so the entry still gets a plain background picture if the canvas cannot be
    // sized.
    small.fill(QColor(static_cast<int>(entry.background & 0xFF), static_cast<int>((entry.background >> 8) & 0xFF),
                      static_cast<int>((entry.background >> 16) & 0xFF)));
    if (m_canvas->SetSize(bigWidth, bigHeight, 32)) {
        m_canvas->SetViewport(0, 0, bigWidth, bigHeight);
        (void)MMX_RenderDrawingToCanvas(drawing, scene, *m_canvas, static_light_table::OpaqueOf(entry.background),
                                        m_renderer.get(), true, true);
        const QImage& big = m_canvas->GetImage();
        // Both maps are views on the images' own pixels, not copies. constBits avoids the deep
        // copy that bits could make of a shared image; the cast only satisfies the map's
        // constructor, as the source is just read.
        const BM_PixelMap<BM_PixelBgra32> source(const_cast<std::uint8_t*>(big.constBits()), bigWidth, bigHeight,
                                                 static_cast<std::int32_t>(big.bytesPerLine()), false);
        BM_PixelMap<BM_PixelBgra32> reduced(small.bits(), kPictureWidth, kPictureHeight,
                                            static_cast<std::int32_t>(small.bytesPerLine()), false);
        (void)BM_BoxReduce(source, kSupersampling, kSupersampling, reduced, kPictureWidth, kPictureHeight);
    }
    entry.picture = QPixmap::fromImage(small);
    if (drawing != nullptr) entry.stamp = drawing->GetVersionId();
    Repaint();
}

bool DS_StaticLightTableControl::RerenderAll() {
    FollowCurrentProject();
    bool any = false;
    for (auto& [key, entry] : m_entries) {
        const AS_DopeSheetDrawingObj* record = Resolve(key);
        // Entries whose drawing is not in memory keep their present picture; nothing is loaded for
        // a preview.
        if (record == nullptr || record->GetLoadedDrawing() == nullptr) continue;
        Rerender(entry);
        any = true;
    }
    return any;
}

bool DS_StaticLightTableControl::RefreshStale() {
    FollowCurrentProject();
    bool any = false;
    for (auto& [key, entry] : m_entries) {
        const AS_DopeSheetDrawingObj* record = Resolve(key);
        const GR_DrawingObj* drawing = record != nullptr ? record->GetLoadedDrawing() : nullptr;
        if (drawing == nullptr || drawing->GetVersionId() == entry.stamp) continue;
        Rerender(entry);
        any = true;
    }
    return any;
}

// An empty set needs no check, because the next pin records the project anew.
void DS_StaticLightTableControl::FollowCurrentProject() {
    if (!m_entries.empty() && GetCurrentAnimationSet() != m_project) RemoveAll();
}

// The pass is both the index into m_passPictures and the value matched with an entry's overlay, so
// it must be 0 or 1.
void DS_StaticLightTableControl::DrawPass(GR_GraphicOps& context, std::int32_t pass) {
    FollowCurrentProject();
    if (m_entries.empty()) {
        m_passPictures[pass].reset();
        return;
    }
    if (m_passCaching && DrawCachedPass(context, pass)) return;
    // Declared before the scope that refers to it, so that it is destroyed after that scope ends.
    GR_GraphicOpsWashColorTransform wash(kShadeAmount);
    GR_ColorTransformScope transform(context);
    if (static_light_table::ShadeEnabled()) transform.Set(&wash);
    ForEachShownDrawing(pass, [&](const DS_LightTableKey&, const GR_DrawingObj& drawing, const CDopeSheetObj& scene) {
        // Each pin is drawn with its own scene's palettes. The context belongs to the caller, so
        // its palette list is put back after each drawing.
        const auto previous = context.SetPaletteList(scene.GetPaletteList(), scene.GetNumber());
        drawing.Render(context);
        (void)context.SetPaletteList(previous.first, previous.second);
    });
}

template <typename Visit>
void DS_StaticLightTableControl::ForEachShownDrawing(std::int32_t pass, Visit&& visit) {
    // Goes in key order, by scene, then level, then drawing id, so a pin with a higher key is
    // drawn later, over the earlier ones.
    for (const auto& [key, entry] : m_entries) {
        if (entry.visible == 0 || entry.overlay != pass) continue;
        AS_DopeSheetDrawingObj* record = Resolve(key);
        if (record == nullptr) continue;
        const GR_DrawingObj* drawing = record->GetLoadedDrawing();
        if (drawing == nullptr) {
            QueueLoad(key);  // loading may report an error: never from inside a paint
            continue;
        }
        // Resolve has just gone through this scene, so the lookup cannot give null here.
        visit(key, *drawing, *m_project->GetScene(key.scene));
    }
}

bool DS_StaticLightTableControl::DrawCachedPass(GR_GraphicOps& context, std::int32_t pass) {
    auto* frameRenderer = dynamic_cast<SR_BitMapRenderer*>(context.GetRendererAdaptor());
    auto* frameCanvas = dynamic_cast<SR_BitMapCanvas*>(context.GetCanvas());
    // A flat picture cannot answer picking, and the wash would clash with a colour transform
    // already set on the context; such passes go back to DrawPass for direct rendering.
    if (frameRenderer == nullptr || frameCanvas == nullptr || context.GetPickingMode() != GR_GraphicOps::kPickNone ||
        !context.IsDefaultColorTransform() || frameCanvas->GetWidth() <= 0 || frameCanvas->GetHeight() <= 0)
        return false;

    DS_LightTablePassSignature signature;
    // Collecting the signature also queues the missing drawings. Once loaded they join the list,
    // the signature differs and the picture is rendered again.
    ForEachShownDrawing(pass, [&](const DS_LightTableKey& key, const GR_DrawingObj& drawing, const CDopeSheetObj& scene) {
        signature.shown.emplace_back(key, drawing.GetVersionId(), scene.GetPaletteList(), scene.GetNumber());
    });
    std::unique_ptr<DS_LightTablePassPicture>& picture = m_passPictures[pass];
    // True because the pass is complete with nothing to paint; false would send DrawPass through
    // the same entries again.
    if (signature.shown.empty()) {
        picture.reset();
        return true;
    }
    signature.washed = static_light_table::ShadeEnabled();
    signature.paletteEdits = CM_Palette::GetEditGeneration();
    signature.viewport = context.GetViewport();
    frameCanvas->GetViewport(signature.canvasViewport[0], signature.canvasViewport[1], signature.canvasViewport[2],
                             signature.canvasViewport[3]);
    signature.canvasWidth = frameCanvas->GetWidth();
    signature.canvasHeight = frameCanvas->GetHeight();
    signature.projection = context.GetProjectionMatrix();
    signature.camera = context.GetCameraMatrix();
    signature.model = context.GetModelMatrix();
    signature.view = context.GetView();
    signature.highQuality = context.IsHighQuality();
    signature.antialias = frameRenderer->IsAntialiased();
    signature.fragments = frameRenderer->IsFragmentsEnabled();
    signature.renderPass = context.GetRenderPass();

    if (picture == nullptr || picture->image == nullptr || !(picture->signature == signature)) {
        if (picture == nullptr) picture = std::make_unique<DS_LightTablePassPicture>();
        if (picture->renderer == nullptr || picture->signature.antialias != signature.antialias ||
            picture->signature.fragments != signature.fragments)
            picture->renderer = std::make_unique<SR_BitMapRenderer>(false, signature.fragments, false, false,
                                                                    signature.antialias, true, true);
        // A new canvas and image every time: the previous picture may still be shared by a render.
        picture->image.reset();
        SR_BitMapCanvasQImage canvas;
        if (!canvas.SetSize(signature.canvasWidth, signature.canvasHeight, 32)) {
            // Without a canvas the picture is given up and the pass is rendered directly for this
            // frame; the next paint tries again.
            picture.reset();
            return false;
        }
        canvas.SetViewport(signature.canvasViewport[0], signature.canvasViewport[1], signature.canvasViewport[2],
                           signature.canvasViewport[3]);
        // Fully transparent, so the frame's own content shows wherever no pin is drawn.
        canvas.SetBackgroundColor(CM_ColorRGBA(0, 0, 0, 0));

        // Repeats the frame's viewport, matrices and quality settings, so that the picture lines
        // up with the frame's canvas pixel for pixel.
        GR_GraphicOps ops(picture->renderer.get());
        ops.SetHighQuality(signature.highQuality);
        ops.SetRenderPass(signature.renderPass);
        ops.SetViewport(signature.viewport[0], signature.viewport[1], signature.viewport[2], signature.viewport[3]);
        ops.SetView(context.GetView());
        ops.SetProjectionMatrix(signature.projection);
        ops.SetCameraMatrix(signature.camera);
        ops.SetModelMatrix(signature.model);
        GR_CanvasBinding binding(ops, &canvas);
        GR_GraphicOpsWashColorTransform wash(kShadeAmount);
        GR_ColorTransformScope transform(ops);
        if (signature.washed) transform.Set(&wash);
        (void)canvas.BeginFrame(true, true, false);
        picture->renderer->BeginRender();
        // The signature holds keys, not drawings, so each is resolved again. The palette list
        // needs no restoring, as ops lives only for this rendering.
        for (const auto& [key, stamp, palettes, paletteContext] : signature.shown) {
            const AS_DopeSheetDrawingObj* record = Resolve(key);
            const GR_DrawingObj* drawing = record != nullptr ? record->GetLoadedDrawing() : nullptr;
            if (drawing == nullptr) continue;
            (void)ops.SetPaletteList(palettes, paletteContext);
            drawing->Render(ops);
        }
        picture->renderer->EndRender();
        canvas.EndFrame(true);
        picture->image = std::make_shared<const SR_ScreenImage>(canvas.GetImage());
        // Stored last, since the rendering above reads from it; the local signature is empty of
        // use after the move.
        picture->signature = std::move(signature);
        ++m_passRenders;
    }
    frameRenderer->RenderScreenImage(picture->image);
    return true;
}

void DS_StaticLightTableControl::QueueLoad(const DS_LightTableKey& key) {
    // Only the first key into an empty set starts the timer. With three missing drawings the set
    // grows to 1, 2 and 3, and the last two return here, so one timer loads them all.
    if (!m_pendingLoads.insert(key).second || m_pendingLoads.size() > 1) return;
    // The weak pointer expires when the control is destroyed, and the timer then does nothing. A
    // delay of 0 runs it from the event loop, after the current paint.
    QTimer::singleShot(0, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired()) LoadQueued();
    });
}

void DS_StaticLightTableControl::LoadQueued() {
    // The keys are moved out first, so a key queued during the loading goes into the member set
    // and starts its own timer instead of changing the set being walked.
    const std::set<DS_LightTableKey> keys = std::move(m_pendingLoads);
    m_pendingLoads.clear();
    for (const DS_LightTableKey& key : keys) {
        if (AS_DopeSheetDrawingObj* record = Resolve(key)) (void)record->GetDrawing();
    }
    Repaint();
}

void DS_StaticLightTableControl::Repaint() const {
    // The widget pointer turns null by itself when the widget is destroyed; both tests then fail
    // and nothing is requested.
    if (auto* backEnd = dynamic_cast<JyxCanvasImplementation*>(m_widget.data()))
        backEnd->RequestRender();
    else if (m_widget != nullptr)
        m_widget->update();
}

// The maker runs once per request, so each caller gets a control with its own pins.
void DS_InstallStaticLightTable() noexcept {
    DS_StaticLightTableInterface::InstallMaker(
        []() -> std::unique_ptr<DS_StaticLightTableInterface> { return std::make_unique<DS_StaticLightTableControl>(); });
}
