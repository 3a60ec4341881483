// The Flash movie builder: construction, the two passes over the frame ranges, the export of a
// display list and the writing of the file. The flattening of composed frames into display
// lists is in FL_MovieBuilder_DisplayList.cpp.
#include "swf/export/FL_MovieBuilder.h"

#include "swf/export/FL_BitmapExporter.h"
#include "swf/export/FL_DrawingExporter.h"
#include "swf/export/FL_SizeReporter.h"
#include "swf/export/FL_SoundExporter.h"
#include "swf/export/FL_SpriteExporter.h"
#include "swf/export/FL_ViewTransform.h"
#include "swf/flaDump.h"
#include "swf/flaMovie.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_ComposedFrame.h"
#include "scene/AS_DopeSheetCompositor.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "render/views/VL_Views.h"

#include "drawing/GR_BitmapDrawingObj.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "canvas/C3DBoundingBox.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Progress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Level = AS_DopeSheetLevelObj;
constexpr const char* kFlStrings = "FL_Strings";
// The range set at construction. ScanRange replaces it with the number of frames scanned so far,
// so that ExportFrame's one step per frame fits it.
constexpr std::int32_t kProgressSteps = 100;

VS_Matrix4 Translation(float x, float y, float z) {
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    m.SetTranslation(x, y, z);
    return m;
}

// Null for a level that is not a drawing level. Callers pass the result through dynamic_cast,
// which lets null through unchanged.
GR_DrawingObj* ContentAt(const AS_DopeSheetLevelObj& level, std::int32_t frame) {
    const auto* drawingLevel = dynamic_cast<const AS_DrawingLevelObj*>(&level);
    return drawingLevel != nullptr ? drawingLevel->GetContentAtFrame(frame) : nullptr;
}

// Accepts null. ExportEffectEntry uses this same test in each of its loops over the children, so
// the depth, the cache key and the merged content are drawn from the same kinds of level.
bool IsDrawingKind(const AS_DopeSheetLevelObj* level) {
    return level != nullptr &&
           (level->GetKind() == Level::kVectorDrawing || level->GetKind() == Level::kBitmapDrawing);
}

}  // namespace

// The aspect falls back to 1 when either side is zero, so the division by m_aspect further down
// has a usable divisor; 1920 by 1080 gives about 1.778. It is computed from the settings, not from
// m_width and m_height, and so does not depend on the order in which the members are declared.
FL_MovieBuilder::FL_MovieBuilder(const Settings& settings)
    : m_reporter(std::make_unique<FL_SizeReporter>(this)),
      m_width(settings.width),
      m_height(settings.height),
      m_aspect(settings.width > 0 && settings.height > 0 ? static_cast<float>(settings.width) / settings.height : 1.0f),
      m_sprites(settings.sprites),
      m_compress(settings.compress),
      m_progress(settings.progress),
      m_wholeScene(settings.wholeScene),
      m_composedStore(std::make_unique<AS_ComposedFrame>()),
      m_paletteList(settings.paletteList),
      m_paletteContext(settings.paletteContext) {
    // A plain pointer to the frame that m_composedStore owns. EnterSprite can set it to null and
    // LeaveSprite can put it back without the frame being destroyed.
    m_composed = m_composedStore.get();
    m_composed->SetPaletteList(m_paletteList);
    m_composed->SetPaletteContext(m_paletteContext);
    if (m_progress != nullptr) m_progress->SetRange(0, kProgressSteps, 1);

    // The view from the settings is copied, so forcing both aspects to 1 leaves the caller's view
    // as it was.
    m_view = settings.view != nullptr ? std::make_unique<VL_DrawingView>(*settings.view)
                                      : std::make_unique<VL_DrawingView>();
    m_view->SetAspectRatio(1.0);
    m_view->SetReferenceAspect(1.0);

    m_movie = std::make_unique<flaMovie>();
    // The sizes are unsigned 32-bit values and the movie takes signed ones: anything above
    // 2147483647 is cut to that value, where a bare cast would give a negative size.
    constexpr auto kLargestSize = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    m_movie->SetSize(static_cast<std::int32_t>(std::min(m_width, kLargestSize)),
                     static_cast<std::int32_t>(std::min(m_height, kLargestSize)));
    m_movie->SetFrameRate(settings.framesPerSecond);
    m_movie->SetProtected(settings.protect);
    m_movie->SetOwnTag(settings.palette);

    // Scene units into the movie's unit frame: x / 5000 + 0.5, -y / 5000 + 0.5 / aspect.
    m_exportTransform = VS_Matrix4::MakeIdentity();
    // The scale comes before the translation, so the offsets are already in movie units and are
    // not divided by 5000. With an aspect of 2, the scene point (2500, 0) lands on (1.0, 0.25).
    m_exportTransform.Scale(static_cast<float>(1.0 / FL_ViewTransform::kDrawingUnitsPerMovie),
                            static_cast<float>(-1.0 / FL_ViewTransform::kDrawingUnitsPerMovie), 1.0f);
    m_exportTransform.Translate3(0.5f, 0.5f / m_aspect, 0.0f);

    // The exporters come last because they are handed the movie, the finished export transform and
    // the reporter; the drawing exporter also needs the bitmap exporter. A JPEG quality of 130 is
    // taken as 100, and -5 as 0.
    m_bitmapExporter =
        std::make_unique<FL_BitmapExporter>(*m_movie, std::clamp(settings.jpegQuality, 0, 100), m_exportTransform);
    m_bitmapExporter->SetSizeReporter(m_reporter.get());
    m_drawingExporter = std::make_unique<FL_DrawingExporter>(*m_movie, *m_bitmapExporter, m_paletteList,
                                                             m_exportTransform, *m_reporter, m_paletteContext);
    m_soundExporter = std::make_unique<FL_SoundExporter>(*this, *m_movie, *m_reporter);
    m_spriteExporter = std::make_unique<FL_SpriteExporter>(*this, *m_reporter);
}

// Defaulted here, where the included headers make the exporter and view types complete: a
// unique_ptr needs the complete type to delete its object.
FL_MovieBuilder::~FL_MovieBuilder() = default;

// Keeps one copy of each text, in the order of first appearance, so a problem met on every frame
// is listed once.
void FL_MovieBuilder::AddMessage(const UT_String& text) {
    if (std::find(m_messages.begin(), m_messages.end(), text) == m_messages.end()) m_messages.push_back(text);
}

// The largest scale ScanList saw for the level, or 0 for a level it never met. The level that
// holds merged effect drawings is never scanned, which is why ExportEffectEntry works out its own
// scale.
float FL_MovieBuilder::GetLevelScale(const AS_DopeSheetLevelObj* level) const {
    const auto found = m_levelScales.find(level);
    return found != m_levelScales.end() ? found->second : 0.0f;
}

// The parent is part of the key: a level that turns up under two scenes gets a category under
// each, while repeated frames of one scene share one.
std::int32_t FL_MovieBuilder::LevelCategory(const AS_DopeSheetLevelObj& level, std::int32_t parent) {
    const auto key = std::make_pair(&level, parent);
    if (const auto found = m_categories.find(key); found != m_categories.end()) return found->second;
    const std::int32_t category = m_reporter->AddCategory(level.GetDisplayName(), parent);
    m_categories.emplace(key, category);
    return category;
}

// Needed at the start of each range in both passes, because the camera and the composition order
// come from the scene of these cells. The current camera wins over the default one; with neither,
// the camera stays null and MakePlacement uses the drawing view.
void FL_MovieBuilder::MakePlacementMaker(const AS_CellIterator& cells) {
    AS_CameraLevelObj* camera = nullptr;
    if (m_wholeScene && cells.GetScene() != nullptr) {
        camera = cells.GetScene()->GetCurrentCamera();
        if (camera == nullptr) camera = cells.GetScene()->GetDefaultCamera();
    }
    m_placements = std::make_unique<FL_ViewTransform>(camera, m_wholeScene ? cells.GetCompositionOrder() : nullptr,
                                                      static_cast<double>(m_aspect));
}

// An empty result means the entry cannot be placed, and callers then leave it out. It is also
// empty until MakePlacementMaker has run.
std::optional<flaMatrix> FL_MovieBuilder::MakePlacement(const VS_Matrix4& matrix, std::int32_t frame) const {
    if (!m_placements) return std::nullopt;
    // A scene without any camera is seen through the drawing view.
    if (m_wholeScene && m_placements->GetCamera() != nullptr) {
        static const C3DBoundingBox kNoBounds;
        return m_placements->CameraPlacement(matrix, frame, m_composed != nullptr ? m_composed->GetBounds() : kNoBounds);
    }
    return m_placements->DrawingViewPlacement(matrix, *m_view);
}

// ---- The passes.

bool FL_MovieBuilder::ScanRange(const AS_CellIterator& cells) {
    // Runs before RunFrames advances m_framesDone, which at this point is still the movie frame
    // where this range begins.
    m_soundExporter->CollectStreamTracks(cells, m_framesDone, !m_sprites);
    m_pass = Pass::Scan;
    MakePlacementMaker(cells);
    const bool finished = RunFrames(cells, &FL_MovieBuilder::ScanFrame);
    // m_framesDone now covers all ranges scanned so far, so after the last scan the progress range
    // equals the number of frames to export.
    if (m_progress != nullptr) m_progress->SetRange(0, m_framesDone, 1);
    return finished;
}

// Call once between the last ScanRange and the first ExportRange. Resetting m_framesDone makes the
// export walk the same movie frames again: ranges of 10 and 5 frames leave it at 15, and the
// export then fills frames 0 to 9 and 10 to 14. Without the reset the export would start at frame
// 15.
void FL_MovieBuilder::FinishScan(std::int32_t frameCount) {
    m_soundExporter->WriteStreamBlocks(frameCount);
    m_framesDone = 0;
}

bool FL_MovieBuilder::ExportRange(const AS_CellIterator& cells) {
    const CDopeSheetObj* scene = cells.GetScene();
    m_sceneCategory = m_reporter->AddCategory(scene != nullptr ? scene->GetName() : UT_String(), 0);
    m_pass = Pass::Export;
    MakePlacementMaker(cells);
    const bool finished = RunFrames(cells, &FL_MovieBuilder::ExportFrame);
    // A drawing made later at an address of this level must not pass for one already converted.
    if (m_effectLevel) m_drawingExporter->ForgetLevel(*m_effectLevel);
    // The cached ids in m_mergedDrawings name drawings of this level, so the level and the cache
    // have to go together. The next range creates a new level on demand.
    m_effectLevel.reset();
    m_mergedDrawings.clear();
    return finished;
}

// The walk shared by both passes: each selected frame is composed, flattened into a display list
// and handed to the step. The result is false only when a step asks to stop; an empty selection,
// or reaching the movie's frame limit, counts as finished.
bool FL_MovieBuilder::RunFrames(const AS_CellIterator& cells, FrameStep step) {
    // Works on a copy, so the caller's iterator stays where it is and the same cells can serve the
    // scan and then the export.
    AS_CellIterator walk(cells);
    if (!walk.GoToSelectionStart()) return true;
    const std::int32_t last = walk.GetSelectionEndCell().frame;
    CDopeSheetObj* scene = walk.GetScene();
    std::int32_t i = 0;
    bool finished = true;
    for (;;) {
        // Movie frame n exists (n + 1 frames) before it is used.
        const std::int32_t movieFrame = m_framesDone + i;
        if (movieFrame >= flaMovie::kMaxFrameCount) break;
        // Adds just the missing frames: with 3 frames present and movie frame 5 wanted, it adds 3.
        // In the export pass the frames already exist from the scan.
        if (m_movie->GetFrameCount() <= movieFrame) m_movie->AddFrames(movieFrame + 1 - m_movie->GetFrameCount());
        flaFrame* frame = m_movie->GetFrame(movieFrame);
        if (scene != nullptr) {
            // The colour is unpacked from the low byte up: 0xFF332211 is passed on as 0x11, 0x22,
            // 0x33, 0xFF.
            const std::uint32_t background = scene->GetBackgroundColor();
            frame->SetBackground(static_cast<std::uint8_t>(background), static_cast<std::uint8_t>(background >> 8),
                                 static_cast<std::uint8_t>(background >> 16),
                                 static_cast<std::uint8_t>(background >> 24));
        }

        const std::int32_t sceneFrame = walk.GetCurrentFrame();
        // One composed frame is reused for the whole walk, so the previous frame's content has to
        // go first.
        m_composed->Clear();
        AS_DopeSheetCompositor compositor;
        compositor.SetIncludeSounds(true);
        if (m_wholeScene) {
            // The same camera that MakePlacement uses, so composition and placement agree on the
            // view.
            AS_CameraLevelObj* camera = m_placements ? m_placements->GetCamera() : nullptr;
            compositor.ComposeFrame(*m_composed, walk.GetCompositionOrder(), sceneFrame, nullptr, camera, true, false,
                                    false, 1);
        } else {
            // The compositor gets a non-const iterator, so it is given a copy; the position of the
            // walk itself must not shift.
            AS_CellIterator columns(walk);
            compositor.ComposeCells(m_composed, &columns, sceneFrame);
        }
        FL_DisplayList list;
        const AS_RenderEntry identity;
        FlattenComposedFrame(list, *m_composed, sceneFrame, false, identity, nullptr);
        const bool go = (this->*step)(walk, list, *frame, i);
        // Counted before the step's answer is looked at, so the frame on which the user cancels is
        // included in m_framesDone.
        ++i;
        if (!go) {
            finished = false;
            break;
        }
        if (sceneFrame >= last || !walk.NextFrameInSelection()) break;
    }
    // Advanced only after the loop. During a step m_framesDone is still the start of the range,
    // and the movie frame is m_framesDone plus the index.
    m_framesDone += i;
    return finished;
}

// Places nothing: it gathers the scales and mask drawings that the export reads later. Without a
// progress object the scan cannot be cancelled.
bool FL_MovieBuilder::ScanFrame(const AS_CellIterator& /*cells*/, const FL_DisplayList& list, flaFrame& /*frame*/,
                                std::int32_t index) {
    m_movie->SetFrameBackground(m_framesDone + index);
    ScanList(list);
    if (m_progress == nullptr) return true;
    m_progress->ProcessEvents();
    return !m_progress->WasCanceled();
}

void FL_MovieBuilder::ScanList(const FL_DisplayList& list) {
    for (const auto& [level, entry] : list) {
        if (level == nullptr) continue;
        if (level->GetKind() == Level::kVectorDrawing) {
            // Measures the scale by the length of the transformed diagonal (1, 1, 0) over the
            // square root of 2, which a rotation does not change. A uniform scale of 2 gives 2;
            // scales of 3 and 1 give sqrt(10) / sqrt(2), about 2.24.
            const VS_Vec3 diagonal = entry->matrix.TransformVector(VS_Vec3{1.0f, 1.0f, 0.0f});
            const float scale = std::sqrt(diagonal.x * diagonal.x + diagonal.y * diagonal.y + diagonal.z * diagonal.z) /
                                std::numbers::sqrt2_v<float>;
            // A new level starts at 0, so its first scale is kept, and later frames can only raise
            // it.
            float& kept = m_levelScales[level];
            kept = std::max(kept, scale);
            // Collected over all ranges before the export starts, so a drawing that clips only in
            // a late frame is already known as a mask when an earlier frame exports it.
            if (entry->clipCount > 0)
                if (const auto* drawing = dynamic_cast<const GR_VectorDrawingObj*>(ContentAt(*level, entry->contentFrame)))
                    m_maskDrawings.insert(drawing);
        } else if (level->GetKind() == Level::kEffect) {
            // Goes down into the children, since ExportEffectEntry later asks for their level
            // scales.
            ScanList(entry->children);
        }
    }
}

bool FL_MovieBuilder::ExportFrame(const AS_CellIterator& cells, const FL_DisplayList& list, flaFrame& frame,
                                  std::int32_t index) {
    // Continues above the highest depth the frame already uses: depths 1, 2 and 5 give 6, and an
    // empty frame starts at 1.
    std::int32_t depth = frame.GetDisplayList().empty() ? 1 : frame.GetDisplayList().rbegin()->first + 1;
    ExportDisplayList(frame, cells.GetCurrentFrame(), list, depth, m_sceneCategory);
    if (m_progress != nullptr) {
        m_progress->Step();
        if (m_progress->WasCanceled()) return false;
    }
    // The index restarts with each range, so frame names can repeat between scenes; the scene
    // category as parent keeps them apart.
    const UT_String name =
        UT_FormatWString(UT_GetLocalizedString("IDS_FL_FRAME_REPORT", kFlStrings), static_cast<int>(index + 1));
    frame.SetSizeCategory(m_reporter->AddCategory(name, m_sceneCategory));
    return true;
}

// ---- A display list into a frame.

void FL_MovieBuilder::ExportDisplayList(flaFrame& frame, std::int32_t frameNumber, const FL_DisplayList& list,
                                        std::int32_t& depth, std::int32_t reportParent) {
    // An index loop because a mask that was not placed moves the index forward past the entries it
    // clips.
    for (std::size_t i = 0; i < list.size(); ++i) {
        AS_DopeSheetLevelObj* level = list[i].first;
        const FL_DisplayEntry& entry = *list[i].second;
        if (level == nullptr) continue;
        switch (level->GetKind()) {
            case Level::kVectorDrawing: {
                const std::int32_t category = LevelCategory(*level, reportParent);
                const GR_DrawingObj* drawing = ContentAt(*level, entry.contentFrame);
                // The clip count includes the mask itself. An unplaced mask at index 2 with a
                // count of 4 skips 3, 4 and 5, and the loop resumes at 6; the min keeps the index
                // within the list when the count reaches past its end.
                const bool placed = ExportVectorEntry(frame, frameNumber, *level, entry, depth, category,
                                                      GetLevelScale(level), IsMaskDrawing(drawing));
                // An empty mask drops what it would have clipped.
                if (!placed && entry.clipCount > 0)
                    i += std::min<std::size_t>(static_cast<std::size_t>(entry.clipCount - 1), list.size() - 1 - i);
                break;
            }
            case Level::kBitmapDrawing: {
                const auto* bitmapLevel = dynamic_cast<const AS_DrawingLevelObj*>(level);
                if (bitmapLevel != nullptr && bitmapLevel->GetDrawingAtFrame(entry.contentFrame) != nullptr)
                    if (const auto placement = MakePlacement(entry.matrix, frameNumber))
                        m_bitmapExporter->ExportBitmapLevel(frame, entry.contentFrame, *placement, *bitmapLevel,
                                                            LevelCategory(*level, reportParent), depth,
                                                            entry.GetSwfColorTransform(), entry.clipCount);
                // Taken even when no bitmap was placed, so the depths of the entries above do not
                // depend on whether this one shows.
                ++depth;
                break;
            }
            case Level::kPeg:
            // These draw nothing but still take up a depth.
            case Level::kCamera: ++depth; break;
            case Level::kSound: {
                auto* sound = dynamic_cast<AS_SoundLevel*>(level);
                // Stream tracks are written as blocks by FinishScan; exporting them here as well
                // would add the same sound twice.
                if (sound == nullptr || m_soundExporter->IsStreamTrack(*sound)) break;
                m_soundExporter->ExportSoundLevelFrame(frame, entry.contentFrame, *sound,
                                                       LevelCategory(*level, reportParent));
                break;
            }
            case Level::kMediaLink: {
                const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(level);
                // A link that is not exported as a sprite leaves the depth unchanged, while a
                // sprite without a segment at this frame still takes one.
                if (media == nullptr || m_pass != Pass::Export || !m_sprites ||
                    !m_spriteExporter->IsSprite(*media, entry.contentFrame))
                    break;
                if (media->FindSegmentAt(entry.contentFrame) != nullptr)
                    if (const auto placement = MakePlacement(entry.matrix, frameNumber))
                        m_spriteExporter->ExportMediaSegment(frame, entry.contentFrame, entry, depth, *media,
                                                             LevelCategory(*level, reportParent), *placement);
                ++depth;
                break;
            }
            case Level::kEffect: ExportEffectEntry(frame, frameNumber, *level, entry, depth, reportParent); break;
            default: break;
        }
    }
}

// False means nothing was placed, which ExportDisplayList uses to drop the entries under a mask.
bool FL_MovieBuilder::ExportVectorEntry(flaFrame& frame, std::int32_t frameNumber, AS_DopeSheetLevelObj& level,
                                        const FL_DisplayEntry& entry, std::int32_t& depth, std::int32_t category,
                                        float scale, bool mask) {
    auto* drawingLevel = dynamic_cast<AS_DrawingLevelObj*>(&level);
    if (drawingLevel == nullptr || drawingLevel->GetDrawingAtFrame(entry.contentFrame) == nullptr) return false;
    const auto placement = MakePlacement(entry.matrix, frameNumber);
    if (!placement) return false;
    // Saved from the exporter and not from m_paletteList, because inside a sprite EnterSprite has
    // set another palette. Both early returns come before the switch, so they leave the exporter's
    // palette untouched.
    CM_PaletteList* palettes = m_drawingExporter->GetPaletteList();
    const std::int32_t context = m_drawingExporter->GetPaletteContext();
    m_drawingExporter->SetPaletteList(entry.paletteList);
    m_drawingExporter->SetPaletteContext(entry.paletteContext);
    const bool placed =
        m_drawingExporter->ExportDrawing(frame, depth, entry.contentFrame, *placement, *drawingLevel, category,
                                         entry.GetSwfColorTransform(), entry.clipCount, scale, mask);
    m_drawingExporter->SetPaletteList(palettes);
    m_drawingExporter->SetPaletteContext(context);
    return placed;
}

// Merges the children's drawings into a single drawing on m_effectLevel and exports that as one
// vector entry. Merged drawings are cached by content and matrices, so an effect that stays still
// for 24 frames is merged once.
bool FL_MovieBuilder::ExportEffectEntry(flaFrame& frame, std::int32_t frameNumber, AS_DopeSheetLevelObj& level,
                                        const FL_DisplayEntry& entry, std::int32_t& depth, std::int32_t parent) {
    if (!m_effectLevel) m_effectLevel = AS_VectorGraphicLevelObj::Create(UT_String(), -1);

    // The merged drawing sits at the depth of the last drawing among the children.
    float z = 0.0f;
    // The last drawing child wins; without one, z stays 0.
    for (const auto& [child, childEntry] : entry.children)
        if (IsDrawingKind(child)) z = childEntry->matrix.At(3, 2);
    if (!MakePlacement(Translation(0.0f, 0.0f, z), frameNumber)) return false;

    // The cache key: each placeable child's drawing with its full matrix, in order. Its filter
    // must match that of the merging loop below, or a cached drawing could be reused for different
    // children.
    std::vector<std::pair<const GR_DrawingObj*, std::array<float, 16>>> content;
    float scale = 0.0f;
    for (const auto& [child, childEntry] : entry.children) {
        if (!IsDrawingKind(child) || !MakePlacement(childEntry->matrix, frameNumber)) continue;
        std::array<float, 16> matrix{};
        // Row by row: index 14 is row 3, column 2, the z translation.
        for (int i = 0; i < 16; ++i) matrix[static_cast<std::size_t>(i)] = childEntry->matrix.At(i / 4, i % 4);
        content.emplace_back(ContentAt(*child, childEntry->contentFrame), matrix);
        scale = std::max(scale, GetLevelScale(child));
    }
    if (const auto found = m_mergedDrawings.find(content); found != m_mergedDrawings.end()) {
        m_effectLevel->SetCell(found->second, entry.contentFrame);
    } else {
        AS_DopeSheetDrawingObj* record = m_effectLevel->NewDrawingAuto();
        if (record == nullptr) return false;
        m_effectLevel->SetCell(record->GetId(), entry.contentFrame);
        // A new drawing record holds no content yet: the children are merged into an empty drawing.
        if (record->GetDrawing() == nullptr) record->SetDrawing(std::make_unique<GR_VectorDrawingObj>());
        GR_DrawingObj* merged = record->GetDrawing();
        for (const auto& [child, childEntry] : entry.children) {
            if (!IsDrawingKind(child) || !MakePlacement(childEntry->matrix, frameNumber)) continue;
            // A child whose content is not a vector drawing gives null here and adds nothing to
            // the merge, though it is still part of the key.
            const auto* drawing = dynamic_cast<const GR_VectorDrawingObj*>(ContentAt(*child, childEntry->contentFrame));
            if (drawing != nullptr && merged != nullptr)
                m_drawingExporter->AppendDrawing(*merged, *drawing, childEntry->matrix);
        }
        // The key is moved from here, so content must not be used after this line.
        m_mergedDrawings.emplace(std::move(content), record->GetId());
    }
    // The children's matrices are already applied in the merged drawing, so only the depth is left
    // to place. Colours, palette and clip count come from the effect entry, and the size is
    // reported under the effect's own level.
    FL_DisplayEntry mergedEntry(entry.offsets, entry.multipliers, Translation(0.0f, 0.0f, z), entry.paletteList,
                                entry.paletteContext, entry.contentFrame, entry.clipCount);
    return ExportVectorEntry(frame, frameNumber, *m_effectLevel, mergedEntry, depth, LevelCategory(level, parent),
                             scale, true);
}

// ---- Sprites.

FL_MovieBuilder::ViewState::ViewState() = default;
FL_MovieBuilder::ViewState::ViewState(ViewState&&) noexcept = default;
FL_MovieBuilder::ViewState& FL_MovieBuilder::ViewState::operator=(ViewState&&) noexcept = default;
FL_MovieBuilder::ViewState::~ViewState() = default;

// Switches to a plain drawing view with no camera and no composed frame while a sprite's content
// is exported. The returned state owns the outer view, so it has to be kept and handed to
// LeaveSprite. m_placements stays in place: with m_wholeScene false, MakePlacement does not use
// its camera.
FL_MovieBuilder::ViewState FL_MovieBuilder::EnterSprite(CM_PaletteList* paletteList, std::int32_t paletteContext) {
    ViewState saved;
    saved.wholeScene = m_wholeScene;
    saved.view = std::move(m_view);
    saved.composed = m_composed;
    saved.paletteList = m_drawingExporter->GetPaletteList();
    saved.paletteContext = m_drawingExporter->GetPaletteContext();
    m_wholeScene = false;
    m_composed = nullptr;
    m_view = std::make_unique<VL_DrawingView>();
    m_view->SetAspectRatio(1.0);
    m_view->SetReferenceAspect(1.0);
    m_drawingExporter->SetPaletteList(paletteList);
    m_drawingExporter->SetPaletteContext(paletteContext);
    return saved;
}

// Takes the state by value, and as ViewState can only be moved, the caller gives it up. Nested
// sprites must be left in the reverse order of entry.
void FL_MovieBuilder::LeaveSprite(ViewState state) {
    m_wholeScene = state.wholeScene;
    m_view = std::move(state.view);
    m_composed = state.composed;
    m_drawingExporter->SetPaletteList(state.paletteList);
    m_drawingExporter->SetPaletteContext(state.paletteContext);
}

// ---- Writing.

bool FL_MovieBuilder::Write(const PL_FileSpec& path) {
    // Works once: the movie is released at the end, so a second call returns false. The exporters
    // were handed this movie, so no export may follow a write.
    if (!m_movie) return false;
    flaDump dump(m_movie->GetWidth(), m_reporter.get());
    // SaveFile gets the address of a local copy and may change it; m_compress afterwards tells
    // whether a file was written compressed, and is false after a failure.
    bool compress = m_compress;
    bool written = m_movie->Write(dump);
    if (written) {
        written = dump.SaveFile(path, &compress);
        if (!written) AddMessage(UT_FormatWString(u"Cannot open file for write: %S\n", path.GetString()));
    }
    m_compress = written && compress;
    // Read after the dump, which was given the same reporter. Whole bytes only: 8007 bits count as
    // 1000.
    const auto bytes = static_cast<long long>(m_reporter->GetTotalBits() / 8);
    m_reporter->AddHeaderLine(UT_FormatWString(UT_GetLocalizedString("IDS_FL_REPORT_DUMP", kFlStrings),
                                               path.GetString(), bytes, static_cast<unsigned>(m_width),
                                               static_cast<unsigned>(m_height), m_movie->GetFrameRate()));
    // Must stay after the header line, which still reads the movie's frame rate.
    m_movie.reset();
    return written;
}
