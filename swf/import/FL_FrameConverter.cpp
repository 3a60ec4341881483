/*
 * Turns the display lists of movie frames into drawings on a set of vector elements, the tracks.
 * The constructor walks every frame to find how many tracks are needed and creates them.
 * ConvertFrame then maps stacking depths to tracks, makes or reuses drawings, and records
 * placements and colours. After the last frame, ApplyTracks and ApplyColourTransforms turn these
 * records into pegs, element positions and effect levels, and CollectLevelIds can list everything
 * made. A track's index in m_tracks is also its index in the peg recorder, so the order of
 * m_tracks must not change.
 */
#include "swf/import/FL_FrameConverter.h"

#include "swf/import/FL_ColourImporter.h"
#include "swf/import/FL_FlashImport.h"
#include "swf/import/FL_ValueCompactor.h"

#include "swf/FL_ConvertShape.h"
#include "swf/flaDisplayListWalk.h"
#include "swf/flaGeometry.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaTextGeometry.h"

#include "commands/DC_CreateLevelCommand.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_VectorDrawingObj.h"

#include "functions/CCatmullCurve.h"

#include <algorithm>

namespace {

// Calls visit(object, depth) for every drawing placement of the frame in stacking order,
// depth counting every object walked from 1; stops after the walk limit.
template <class Visit>
void walkDrawingPlacements(const flaFrame& frame, const FL_DrawingCharacterType& characters, Visit&& visit) {
    flaDisplayListWalk walk(frame);
    std::int32_t depth = 0;
    while (const flaPlacedObject* object = walk.Next()) {
        // Depth rises for objects that are not drawings too: a shape, another object and a shape
        // get depths 1 and 3 for the shapes. Every walk must number alike, because the depths
        // listed for the depth table are looked up again in ConvertFrame.
        if (++depth > FL_DrawingCharacterType::kMaxWalkedObjects) break;
        if (characters.Contains(object->character)) {
            if (!visit(*object, walk, depth)) break;
        }
    }
}

}  // namespace

// Appends to the list without clearing it. A frame number without a frame adds nothing.
void FL_FrameDepthDrawing::ListDepthObjects(int frame, std::vector<FL_DepthObject>& objects) {
    const flaFrame* shown = m_converter.GetMovie().GetFrame(frame);
    if (shown == nullptr) return;
    objects.reserve(objects.size() + static_cast<std::size_t>(shown->GetObjectCount()));
    int listed = 0;
    walkDrawingPlacements(*shown, m_converter.GetDrawingCharacters(),
                          [&](const flaPlacedObject& object, const flaDisplayListWalk&, std::int32_t depth) {
                              // The count covers this call alone, not what the list held before.
                              // With a cap of 3 and five placements, the three lowest are listed
                              // and the fourth ends the walk.
                              if (m_cap != kNoCap && listed >= m_cap) return false;
                              objects.push_back({object.character->GetId(), depth});
                              ++listed;
                              return true;
                          });
}

int FL_FrameDepthDrawing::CountDepthObjects(int frame) {
    const flaFrame* shown = m_converter.GetMovie().GetFrame(frame);
    if (shown == nullptr) return 0;
    int count = 0;
    walkDrawingPlacements(*shown, m_converter.GetDrawingCharacters(),
                          [&](const flaPlacedObject&, const flaDisplayListWalk&, std::int32_t) {
                              ++count;
                              // Stops as soon as the cap is reached, so the result for five
                              // placements under a cap of 3 is 3.
                              return m_cap == kNoCap || count < m_cap;
                          });
    return count;
}

FL_FrameConverter::FL_FrameConverter(CDopeSheetObj& scene, FL_FlashImport& import, flaMovie& movie,
                                     FL_ColourImporter& colours, const VS_Matrix4& geometryMatrix)
    : m_scene(scene), m_import(import), m_movie(movie), m_colours(colours), m_geometryMatrix(geometryMatrix),
      m_characters(movie), m_depthTable(m_tracks) {
    FL_FrameDepthDrawing frames(*this);
    // The busiest frame decides: frames with 2, 5 and 3 placements need five tracks.
    for (int i = 0; i < movie.GetFrameCount(); ++i) m_needed = std::max(m_needed, frames.CountDepthObjects(i));
    if (const int limit = TrackLimit(movie.GetFrameCount()); m_needed > limit) {
        m_needed = limit;
        m_limited = true;
    }
    // A movie without drawings gets no element. m_pegs and m_colourTransforms then stay null,
    // which the later methods test for.
    if (m_needed == 0) return;
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> contentIds;
    // One element is created and the others are cloned from it. A clone that fails is skipped, so
    // there may be fewer tracks than needed; ConvertFrame counts the placements that then find no
    // room.
    if (DC_CreateLevels(scene, 1, import.GetName(), kDC_VectorLevelKind, 0, ids, contentIds) != nullptr &&
        ids.size() == 1) {
        m_tracks.push_back(ids.front());
        for (int t = 1; t < m_needed; ++t) {
            const std::int32_t clone = scene.CloneLevel(m_tracks.front(), -1, 0);
            if (clone != -1) m_tracks.push_back(clone);
        }
    }
    if (m_tracks.empty()) return;
    // Needs the finished track list, and comes before the peg and colour recorders are given the
    // table.
    m_depthTable.ChooseReferenceOrder(movie, frames);
    m_pegs = std::make_unique<FL_ImportPeg>(scene, import.GetName(), movie.GetFrameCount(), m_tracks, m_depthTable);
    m_colourTransforms = std::make_unique<FL_ImportColourTrans>(scene, m_tracks, m_depthTable);
}

FL_FrameConverter::~FL_FrameConverter() = default;

// Limits tracks × frames to kMaxTrackFrames, so a longer movie gets fewer tracks. A movie with
// more frames than that would divide to 0 and still gets one track. A frame count of 0 is treated
// as 1 to avoid dividing by zero.
int FL_FrameConverter::TrackLimit(int frameCount) noexcept {
    const std::int64_t frames = std::max(frameCount, 1);
    return static_cast<int>(std::clamp<std::int64_t>(kMaxTrackFrames / frames, 1, kMaxTracks));
}

// Shows the character's drawing in the element's cell at this frame and returns the drawing's id,
// or -1 when there is none to show. A character that gave no drawing is not cached, so its next
// placement tries again.
std::int32_t FL_FrameConverter::DrawingFor(flaCharacter& character, std::int32_t levelId, int frame,
                                           DrawingCache& cache) {
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_scene.GetLevel(levelId));
    if (level == nullptr) return -1;
    // The cache is keyed by character alone, so the id may come from a drawing made on another
    // track. Reuse spares decoding and converting the character again.
    if (const auto found = cache.find(&character); found != cache.end()) {
        level->SetCell(found->second, frame);
        return found->second;
    }
    std::unique_ptr<GR_VectorDrawingObj> drawing;
    if (auto* shape = dynamic_cast<flaGeometry*>(&character)) {
        // The outline has to be decoded before FL_ConvertShape can read it.
        shape->Decode();
        drawing.reset(FL_ConvertShape(*shape, m_colours, m_geometryMatrix));
        shape->ClearGroups();  // converted once: the parsed shape is not needed again
    } else if (auto* text = dynamic_cast<flaTextGeometry*>(&character)) {
        text->Decode(m_movie);
        drawing.reset(FL_ConvertShape(text->GetGeometry(), m_colours, m_geometryMatrix));
    }
    if (!drawing) return -1;
    AS_DopeSheetDrawingObj* made = level->NewDrawingAuto();
    if (made == nullptr) return -1;
    level->InsertCell(frame, made);
    made->SetDrawing(std::move(drawing));
    cache.emplace(&character, made->GetId());
    return made->GetId();
}

void FL_FrameConverter::ConvertFrame(const flaFrame& frame, int index, int, FL_ValueCompactor& compactor,
                                     const VS_Matrix4& placementMatrix, DrawingCache& cache) {
    const int trackCount = static_cast<int>(m_tracks.size());
    FL_FrameDepthDrawing all(*this);
    const int placed = all.CountDepthObjects(index);
    // Counted before the early return, so that placements are also reported when no track could be
    // made. Seven placements on five tracks add 2.
    if (placed > trackCount) m_dropped += placed - trackCount;
    if (trackCount == 0) return;
    // Only as many placements as there are tracks reach the depth table: the frame's lowest.
    FL_FrameDepthDrawing fitting(*this, trackCount);
    // Must run before the walk below, since LevelIdAtDepth answers from the mapping made for this
    // frame.
    m_dropped += m_depthTable.MapFrame(index, fitting);

    struct Shown {
        std::int32_t levelId = -1;
        FL_PlacementRecord placement;
        flaColorTransform colour;
    };
    std::vector<Shown> shown;
    walkDrawingPlacements(frame, m_characters,
                          [&](const flaPlacedObject& object, const flaDisplayListWalk& walk, std::int32_t depth) {
                              const std::optional<std::int32_t> levelId = m_depthTable.LevelIdAtDepth(depth);
                              // A depth without a track is passed over, and the walk goes on to
                              // the placements above it.
                              if (!levelId) return true;
                              (void)DrawingFor(*object.character, *levelId, index, cache);
                              shown.push_back({*levelId, FL_PlacementRecord{depth, walk.GetWorldMatrix()},
                                               walk.GetWorldColorTransform()});
                              return true;
                          });
    if (!m_pegs) return;
    std::vector<FL_PlacementRecord> placements;
    std::vector<FL_ColourTransValues> colours;
    for (const Shown& each : shown) {
        const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(m_scene.GetLevel(each.levelId));
        // A placement whose drawing could not be made has no cell here and is left out of both
        // lists, so placements and colours keep matching entries.
        if (level == nullptr || level->GetDrawingAtFrame(index) == nullptr) continue;
        placements.push_back(each.placement);
        colours.emplace_back(each.colour, each.placement.depth);
    }
    m_pegs->RecordFrame(placements, index, compactor, placementMatrix);
    m_colourTransforms->RecordFrame(colours, index);
    // Holds the highest frame index plus one: after index 4 it is 5. The effect levels are later
    // made for that many frames.
    m_framesConverted = std::max(m_framesConverted, index + 1);
}

void FL_FrameConverter::ApplyColourTransforms() {
    // The new ids go to m_effectLevels, from which CollectLevelIds takes them.
    if (m_colourTransforms) m_colourTransforms->CreateEffectLevels(m_framesConverted, m_effectLevels);
}

// Gives every track its movement in one of two ways: a peg with a value per frame, or a fixed
// position on the element itself. Must run after the last ConvertFrame, because it reads the
// recorded rows.
void FL_FrameConverter::ApplyTracks() {
    if (!m_pegs) return;
    for (std::size_t t = 0; t < m_tracks.size(); ++t) {
        if (m_pegs->NeedsPeg(t)) {
            // A moving, scaled, turned or skewed placement is replayed by a peg above the
            // element; a peg that cannot be made leaves the element without a transform.
            const std::int32_t pegId = m_pegs->CreatePeg(t);
            auto* peg = pegId >= 0 ? dynamic_cast<AS_PegLevelObj*>(m_scene.GetLevel(pegId)) : nullptr;
            if (peg == nullptr) continue;
            if (C3DFunction* path = peg->GetMotionPath()) {
                // A velocity link is passed on only when the path is a Catmull curve; for other
                // paths it is null.
                const auto* curve = dynamic_cast<const CCatmullCurve*>(path);
                FL_SetPathPoints(*path, m_pegs->GetRow(t, FL_ImportPeg::kX), m_pegs->GetRow(t, FL_ImportPeg::kY),
                                 m_pegs->GetRow(t, FL_ImportPeg::kZ),
                                 curve != nullptr ? curve->GetVelocityLink() : nullptr);
            }
            // Every channel is tested on its own, so a peg lacking one function still gets the
            // others.
            if (CFunctionBase* scaleX = peg->GetScaleX())
                FL_SetFunctionValues(*scaleX, m_pegs->GetRow(t, FL_ImportPeg::kScaleX));
            if (CFunctionBase* scaleY = peg->GetScaleY())
                FL_SetFunctionValues(*scaleY, m_pegs->GetRow(t, FL_ImportPeg::kScaleY));
            if (CFunctionBase* rotation = peg->GetRotation())
                FL_SetFunctionValues(*rotation, m_pegs->GetRow(t, FL_ImportPeg::kRotation));
            if (CFunctionBase* skew = peg->GetSkew()) FL_SetFunctionValues(*skew, m_pegs->GetRow(t, FL_ImportPeg::kSkew));
            // The peg carries the position, so the element's own offsets are left alone; setting
            // them as well would move the drawing twice.
            continue;
        }
        auto* element = dynamic_cast<AS_BaseLevelElement*>(m_scene.GetLevel(m_tracks[t]));
        if (element == nullptr) continue;
        // A placement that never changes and only moves is the element's own position.
        element->SetOffsetZ(m_pegs->GetDepthValue(t, 0));
        element->SetOffsetX(m_pegs->GetValue(t, FL_ImportPeg::kX, 0));
        element->SetOffsetY(m_pegs->GetValue(t, FL_ImportPeg::kY, 0));
    }
}

// Appends tracks, then pegs, then effect levels. Pegs and effect levels appear only once
// ApplyTracks and ApplyColourTransforms have run.
void FL_FrameConverter::CollectLevelIds(std::vector<std::int32_t>& ids) const {
    ids.insert(ids.end(), m_tracks.begin(), m_tracks.end());
    if (m_pegs) ids.insert(ids.end(), m_pegs->GetPegIds().begin(), m_pegs->GetPegIds().end());
    ids.insert(ids.end(), m_effectLevels.begin(), m_effectLevels.end());
}
