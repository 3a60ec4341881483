/*
 * Loads a library template on demand into a private scene and answers from it for drawing, bounds,
 * hit tests, length and sound. The methods that need frames or clips go through EnsureLoaded,
 * which fills the scene and its palette list from the node and afterwards hands back the same
 * scene. Rendering, bounds and hit tests compose their frame afresh on each call, while the length
 * is cached until the scene changes. A loaded scene refers to the palette list, so it has to be
 * destroyed first.
 */
#include "scene/AS_MediaObj.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_ComposedFrame.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetCompositor.h"
#include "scene/AS_DopeSheetRenderer.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_SoundPart.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_PasteOptions.h"
#include "scene/TB_Node.h"

#include "color/CM_PaletteList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "geometry/GR_BezierPath2d.h"
#include "persistence/DB_Archive.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "canvas/C3DBoundingBox.h"

#include <algorithm>

namespace {

constexpr std::int32_t kFirstVersionWithKey = 32;  // versions 30 and 31 name the media by path
constexpr std::int32_t kCameraView = 1;

// Composes one frame of the embedded scene, without pegs and cameras.
void composeMediaFrame(AS_ComposedFrame& out, CDopeSheetObj& scene, std::int32_t mediaFrame) {
    AS_DopeSheetCompositor compositor;
    compositor.ComposeFrame(out, scene.GetCompositionOrder(), mediaFrame, nullptr, nullptr, false, false, false,
                            kCameraView);
}

// The drawing level of an entry that lies in front of the camera: its level, else null.
AS_DrawingLevelObj* drawingInFront(const AS_RenderEntry& entry) {
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(entry.level);
    if (level == nullptr) return nullptr;
    // Compared in the matrix's own precision, so that a drawing placed at the distance is at it.
    const auto d = static_cast<float>(AS_DopeSheetCompositor::kFlattenDistance);
    return entry.matrix.GetTranslation().z < d ? level : nullptr;
}

}  // namespace

// Defined here because the header only forward declares the owned scene and palette list, and
// unique_ptr needs their full types to delete them.
AS_MediaObj::AS_MediaObj() = default;

AS_MediaObj::AS_MediaObj(TB_Node* node, std::int32_t number) : m_number(number), m_node(node) {
    if (node != nullptr) m_mediaId = node->GetId();
}

// The copy starts with length -1 and no failed load, so it makes its own attempt to load from the
// same node. The kept flag is not carried over.
AS_MediaObj::AS_MediaObj(const AS_MediaObj& other)
    : CPersistentObjBase(other),
      UT_ShareBase(other),
      m_localBank(other.m_localBank),
      m_number(other.m_number),
      m_mediaId(other.m_mediaId),
      m_path(other.m_path),
      m_node(other.m_node) {}

AS_MediaObj::~AS_MediaObj() = default;

void AS_MediaObj::Store(DB_Archive& archive) {
    archive.WriteUniqueId(m_mediaId);
    archive.WriteString(m_path);
    // Load reads the number under the same condition; both tests must change together or the
    // archive is read out of step.
    if (archive.IsCopyMode()) archive.WriteInt32(m_number);
}

// Each branch reads into locals and assigns at the end, so a read that throws leaves the object as
// it was.
void AS_MediaObj::Load(DB_Archive& archive) {
    if (archive.GetVersion() < kFirstVersionWithKey) {
        const bool localBank = archive.ReadBool();
        UT_String path = archive.ReadString();
        std::replace(path.begin(), path.end(), u'\\', u'/');
        { [[maybe_unused]] auto descriptor = archive.ReadNewObject(); }  // the old file descriptor is not needed
        m_localBank = localBank;
        m_path = std::move(path);
        return;
    }
    const UT_UniqueId id = archive.ReadUniqueId();
    UT_String path = archive.ReadString();
    const std::int32_t number = archive.IsCopyMode() ? archive.ReadInt32() : m_number;
    m_mediaId = id;
    m_path = std::move(path);
    m_number = number;
}

void AS_MediaObj::SetLibraryPath(const UT_String& path, bool localBank) {
    m_path = path;
    m_localBank = localBank;
}

// Path and key stay, so GetName can still answer with the last part of the path. Detach differs in
// keeping the bank flag.
void AS_MediaObj::ClearLibraryBinding() noexcept {
    ClearScene();
    m_node = nullptr;
    m_localBank = false;
}

void AS_MediaObj::ClearScene() noexcept {
    m_scene.reset();
    m_paletteList.reset();
    m_loadFailed = false;
    m_defaultPalette = false;
    m_length = -1;
}

void AS_MediaObj::Detach() noexcept {
    ClearScene();
    m_node = nullptr;
}

// Fills local objects and moves them into the members only after the insert succeeds, so a failure
// leaves no half-filled scene behind.
CDopeSheetObj* AS_MediaObj::EnsureLoaded() {
    if (m_scene != nullptr) return m_scene.get();
    // A missing node is not recorded as a failure, so loading can still work once SetLibraryNode
    // has supplied one.
    if (m_loadFailed || m_node == nullptr) return nullptr;

    auto paletteList = std::make_unique<CM_PaletteList>();
    auto scene = std::make_unique<CDopeSheetObj>();
    const UT_String name = m_node->GetName();
    scene->Init(m_number, UT_FormatWString(UT_GetLocalizedString("IDS_AS_MEDIA_DOPESHEET_BASE_NAME", "AS_Strings"), name),
                paletteList.get());
    DS_PasteOptions options;
    options.selectionFlags[0] = true;
    options.pasteMode = DS_PasteOptions::kInsert;
    options.rangeValue = 2;
    options.createKeyframe = false;
    if (m_node->InsertTemplateInto(*scene, options)) {
        m_paletteList = std::move(paletteList);
        m_scene = std::move(scene);
        m_length = -1;
        return m_scene.get();
    }
    scene.reset();  // before the palette list it refers to
    // Set before the warning is shown, so a call that comes in while it is up returns null and
    // neither loads nor warns again.
    m_loadFailed = true;
    m_node->MarkFailed();
    UT_ShowWarning(UT_FormatWString(UT_GetLocalizedString("IDS_AS_MEDIA_NO_LOAD", "AS_Strings"), GetName()));
    return nullptr;
}

void AS_MediaObj::NameEmbeddedScene() {
    if (m_node == nullptr || m_scene == nullptr) return;
    m_scene->SetName(UT_FormatWString(UT_GetLocalizedString("IDS_AS_MEDIA_BASE_NAME", "AS_Strings"), m_node->GetName()));
}

void AS_MediaObj::EnsureDefaultPalette() {
    if (m_defaultPalette || m_paletteList == nullptr || m_paletteList->GetPaletteCount() != 0) return;
    m_paletteList->CreateDefaultPalette();
    m_defaultPalette = true;
}

void AS_MediaObj::RenderFrame(GR_GraphicOps& context, std::int32_t mediaFrame) {
    CDopeSheetObj* scene = EnsureLoaded();
    if (scene == nullptr) return;
    AS_ComposedFrame frame;
    frame.SetPaletteList(GetPaletteList());
    frame.SetPaletteContext(m_number);
    composeMediaFrame(frame, *scene, mediaFrame);
    // The embedded scene takes its colours from its own palette list, so the context is switched
    // for the draw and then gets its earlier list and number back.
    const auto previous = context.SetPaletteList(GetPaletteList(), m_number);
    AS_DopeSheetRenderer renderer;
    renderer.RenderFrame(context, frame, nullptr);
    context.SetPaletteList(previous.first, previous.second);
}

void AS_MediaObj::GetFrameBounds(std::int32_t mediaFrame, C3DBoundingBox& box) {
    CDopeSheetObj* scene = EnsureLoaded();
    if (scene == nullptr) return;
    AS_ComposedFrame frame;
    composeMediaFrame(frame, *scene, mediaFrame);
    const double d = AS_DopeSheetCompositor::kFlattenDistance;
    for (const AS_RenderEntry& entry : frame.GetDrawables()) {
        AS_DrawingLevelObj* level = drawingInFront(entry);
        if (level == nullptr) continue;
        // The perspective of the camera at distance d, applied to the drawing's plane.
        const double z = entry.matrix.GetTranslation().z;
        // drawingInFront lets only z below d through, so the divisor is positive. At z = 0 the
        // factor is 1, at z = d / 2 it is 2 and at z = -d it is 0.5: nearer drawings grow and
        // farther ones shrink.
        const auto s = static_cast<float>(d / (d - z));
        VS_Matrix4 scale;
        scale.SetScale(s, s, 1.0f);
        VS_Matrix4 matrix;
        matrix.SetProduct(entry.matrix, scale);
        // The depth has already gone into the scale, so the drawing is put on the plane z 0 before
        // it is measured.
        matrix.Set(3, 2, 0.0f);
        const GR_BoundingBox bounds = level->GetDrawingBounds(mediaFrame, matrix);
        if (bounds.IsEmpty()) continue;
        box.AddPoints(VS_Vec3{static_cast<float>(bounds.GetXMin()), static_cast<float>(bounds.GetYMin()), 0.0f},
                      VS_Vec3{static_cast<float>(bounds.GetXMax()), static_cast<float>(bounds.GetYMax()), 0.0f});
    }
}

// Takes the path back into each drawing's own coordinates with the inverse matrix instead of
// transforming the drawing. The first drawing touched ends the search, and one whose matrix cannot
// be inverted counts as not hit.
bool AS_MediaObj::HitTest(std::int32_t mediaFrame, const GR_BezierPath2d& path) {
    CDopeSheetObj* scene = EnsureLoaded();
    if (scene == nullptr) return false;
    AS_ComposedFrame frame;
    composeMediaFrame(frame, *scene, mediaFrame);
    for (const AS_RenderEntry& entry : frame.GetDrawables()) {
        AS_DrawingLevelObj* level = drawingInFront(entry);
        VS_Matrix4 inverse;
        if (level == nullptr || !inverse.Invert(entry.matrix)) continue;
        // Copied afresh for each drawing, because the loop below overwrites its points.
        GR_BezierPath2d local = path;  // knots stay where they are
        for (int i = 0; i < local.GetPointCount(); ++i) {
            const GR_Point2d p = local.GetPoint(i);
            GR_Point2d q;
            inverse.TransformPoint2D(p.x, p.y, q.x, q.y);
            local.SetPoint(i, q);
        }
        if (level->HitTestDrawing(mediaFrame, local)) return true;
    }
    return false;
}

// Hands out pointers to the clips of the sound levels, not copies, in composition order.
void AS_MediaObj::CollectSounds(std::vector<const AS_SoundClip*>& clips, bool enabledOnly) {
    CDopeSheetObj* scene = EnsureLoaded();
    if (scene == nullptr) return;
    const AS_CompositionOrder* order = scene->GetCompositionOrder();
    if (order == nullptr) return;
    for (std::int32_t i = 0; i < order->GetCount(); ++i) {
        const auto* sound = dynamic_cast<const AS_SoundLevel*>(order->GetLevelAt(i));
        if (sound == nullptr || (enabledOnly && !order->IsVisibleAt(i))) continue;
        for (const AS_SoundClip& clip : sound->GetClips()) clips.push_back(&clip);
    }
}

// Embedded media contribute only their own sound levels, through CollectSounds; media links inside
// an embedded scene are not followed. With includeMedia set, the call can load the template of
// each segment's media.
void AS_MediaObj::CollectSceneSoundParts(const AS_CellIterator& cells, bool enabledOnly, bool includeMedia,
                                         AS_SoundPartList& parts, std::int32_t track) {
    const AS_CompositionOrder* order = cells.GetCompositionOrder();
    if (order == nullptr) return;
    const std::int32_t kind = cells.GetSelectionViewKind();
    for (std::int32_t column = 0; column < order->GetViewCount(kind); ++column) {
        const AS_ViewPosition position{kind, column};
        AS_DopeSheetLevelObj* level = order->GetViewLevel(position);
        if (const auto* sound = dynamic_cast<const AS_SoundLevel*>(level)) {
            if (enabledOnly && !order->IsViewVisible(position)) continue;
            for (const AS_SoundClip& clip : sound->GetClips())
                parts.Add(AS_SoundPart{track, 0, clip.GetStartFrame(), clip.GetStopFrame(), &clip});
            continue;
        }
        const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(level);
        if (media == nullptr || !includeMedia) continue;
        for (const AS_MediaSegment& segment : media->GetSegments()) {
            AS_MediaObj* object = segment.GetMedia();
            if (object == nullptr) continue;
            std::vector<const AS_SoundClip*> clips;
            object->CollectSounds(clips, enabledOnly);
            const std::int32_t m = segment.GetOffset();
            // Turns media frames into scene frames. With start 10, stop 20 and offset 5 the shift
            // is 5, so a clip at 8 to 12 plays at 13 to 17.
            const std::int32_t shift = segment.GetStart() - m;
            for (const AS_SoundClip* clip : clips) {
                AS_SoundPart part{track, 0, clip->GetStartFrame() + shift, clip->GetStopFrame() + shift, clip};
                if (clip->GetStartFrame() < m) {
                    // Starts before the segment shows the media: it plays from the segment's
                    // first frame, that far into the clip.
                    part.firstFrame = segment.GetStart();
                    part.offset = m - clip->GetStartFrame();
                }
                // In the same segment a clip at 2 to 30 is first moved to 7 to 35 and then cut to
                // 10 to 20, with part offset 3.
                part.lastFrame = std::min(part.lastFrame, segment.GetStop());
                // A clip wholly outside the segment has its first frame at or after its last by
                // now and is dropped: one at 0 to 4 has become 10 to 9.
                if (part.firstFrame < part.lastFrame) parts.Add(part);
            }
        }
    }
}

UT_String AS_MediaObj::GetName() const {
    if (m_node != nullptr) return m_node->GetName();
    // "Props/Lamp" gives "Lamp". Load turns the back slashes of old paths into "/", so this search
    // works for them too.
    const std::size_t slash = m_path.rfind(u'/');
    return slash == UT_String::npos ? m_path : m_path.substr(slash + 1);
}

bool AS_MediaObj::ResetCellIterator(AS_CellIterator& cells) {
    CDopeSheetObj* scene = EnsureLoaded();
    if (scene == nullptr) return false;
    cells.SetScene(scene, scene->GetCompositionOrder());
    return true;
}

CM_PaletteList* AS_MediaObj::GetPaletteList() const noexcept {
    return m_scene != nullptr ? m_scene->GetPaletteList() : nullptr;
}

// The cached length belongs to the old scene and goes with it. EnsureLoaded tests for a scene
// before the failed flag, so the given scene is used even after a failed load.
void AS_MediaObj::SetScene(std::unique_ptr<CDopeSheetObj> scene) {
    m_scene = std::move(scene);
    m_length = -1;
}

std::int32_t AS_MediaObj::GetLength() {
    if (m_length >= 0) return m_length;
    // This 0 is not cached, so a later successful load still yields the real length.
    if (EnsureLoaded() == nullptr) return 0;
    constexpr std::int32_t kFramesOfEmptyScene = 2;
    std::int32_t count = kFramesOfEmptyScene;
    bool anyLevel = false;
    for (std::int32_t i = 0; i < m_scene->GetLevelCount(); ++i) {
        const AS_SceneLevelEntry& entry = m_scene->GetEntry(i);
        if (entry.removed || !entry.level) continue;
        const std::int32_t frames = entry.level->GetLastExposedFrame() + 1;
        // The first level replaces the starting 2 instead of competing with it, so a scene with
        // one single-frame level has length 1. Last exposed frames 11 and 23 give 24.
        count = anyLevel ? std::max(count, frames) : frames;
        anyLevel = true;
    }
    m_length = count;
    return count;
}
