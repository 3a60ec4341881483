/*
 * Turns a media object shown in several separate stretches into one nested timeline that is
 * composed once and then placed by reference. CountRuns has to see the frames before IsSprite can
 * give its final answer. ExportMediaSegment then looks the media object up in the sprite map,
 * builds it on a miss and adds a placement to the movie frame. Building goes through the movie
 * builder's own display list export, so the view state and the size reporter's override are saved
 * around it and put back afterwards.
 */
#include "swf/export/FL_SpriteExporter.h"

#include "swf/export/FL_DisplayEntry.h"
#include "swf/export/FL_MovieBuilder.h"
#include "swf/export/FL_SizeReporter.h"
#include "swf/flaFrame.h"
#include "swf/flaSprite.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_ComposedFrame.h"
#include "scene/AS_DopeSheetCompositor.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_RenderEntry.h"

#include <memory>

FL_SpriteExporter::FL_SpriteExporter(FL_MovieBuilder& builder, FL_SizeReporter& reporter)
    : m_builder(builder), m_reporter(reporter) {}

void FL_SpriteExporter::CountRuns(const AS_MediaLinkLevelObj& level, std::int32_t frame) {
    const AS_MediaSegment* segment = level.FindSegmentAt(frame);
    if (segment == nullptr || segment->GetMedia() == nullptr) return;
    const AS_MediaObj* media = segment->GetMedia();
    const auto found = m_runs.find(media);
    // The first meeting counts 1 without looking at the frame before, so a range that begins in
    // the middle of a stretch still counts it. The count belongs to the media object, not to the
    // level: two levels showing it add up.
    if (found == m_runs.end()) {
        m_runs.emplace(media, 1);
        return;
    }
    // A segment that plays on where the one before ends is the same stretch.
    const AS_MediaSegment* before = level.FindSegmentAt(frame - 1);
    // With segments at frames 3 to 5 and 9 to 10, frame 3 enters 1, frames 4 and 5 find their own
    // segment before them, frame 9 finds none and makes it 2, and frame 10 adds nothing. Frames
    // must come once each and in rising order: taken backwards, the same segments would count 3.
    if (before != segment && (before == nullptr || !before->IsContinuedBy(*segment))) ++found->second;
}

std::int32_t FL_SpriteExporter::GetRunCount(const AS_MediaObj* media) const {
    const auto found = m_runs.find(media);
    return found != m_runs.end() ? found->second : 0;
}

bool FL_SpriteExporter::IsSprite(const AS_MediaLinkLevelObj& level, std::int32_t frame) const {
    const AS_MediaSegment* segment = level.FindSegmentAt(frame);
    const AS_MediaObj* media = segment != nullptr ? segment->GetMedia() : nullptr;
    if (media == nullptr || media->GetPaletteList() == nullptr) return false;
    return GetRunCount(media) > 1;
}

flaSprite* FL_SpriteExporter::FindSprite(const AS_MediaObj* media) const {
    const auto found = m_sprites.find(media);
    return found != m_sprites.end() ? found->second : nullptr;
}

void FL_SpriteExporter::ExportMediaSegment(flaFrame& frame, std::int32_t exportFrame, const FL_DisplayEntry& entry,
                                           std::int32_t depth, const AS_MediaLinkLevelObj& level,
                                           std::int32_t levelCategory, const flaMatrix& placement) {
    const AS_MediaSegment* segment = level.FindSegmentAt(exportFrame);
    AS_MediaObj* media = segment != nullptr ? segment->GetMedia() : nullptr;
    // The sprite map gets its entry only when a build is complete, so without the second test a
    // scene that contains itself would be built again without end.
    if (media == nullptr || m_building.count(media) != 0) return;
    if (media->GetPaletteList() == nullptr) {
        m_sprites.emplace(media, nullptr);  // embeds no scene: never a sprite
        return;
    }
    flaSprite* sprite = nullptr;
    // The test is for an entry, not for a non-null pointer. A build that fails for want of a movie
    // stores no entry and is tried again at the next placement.
    if (const auto found = m_sprites.find(media); found != m_sprites.end())
        sprite = found->second;
    else
        sprite = BuildSprite(*media, *segment, levelCategory);
    if (sprite != nullptr) FL_PlaceSprite(frame, *sprite, entry, depth, placement, *segment, exportFrame);
}

flaSprite* FL_SpriteExporter::BuildSprite(AS_MediaObj& media, const AS_MediaSegment& segment,
                                          std::int32_t levelCategory) {
    flaMovie* movie = m_builder.GetMovie();
    if (movie == nullptr) return nullptr;
    m_building.insert(&media);
    // The state returned here has to go back through LeaveSprite; no return may be added between
    // the two.
    FL_MovieBuilder::ViewState saved = m_builder.EnterSprite(media.GetPaletteList(), media.GetNumber());
    const std::int32_t category = m_reporter.AddCategory(segment.GetName(), levelCategory);
    const std::int32_t previousOverride = m_reporter.GetOverride();
    m_reporter.SetOverride(category);

    auto sprite = std::make_unique<flaSprite>(movie->NextCharacterId(), *movie);
    sprite->SetSizeCategory(category);
    // A media object of length 0 still gets one frame.
    const std::int32_t frames = std::max(media.GetLength(), 1);
    sprite->AddFrames(frames);
    AS_CellIterator cells;
    const bool hasScene = media.ResetCellIterator(cells);
    AS_ComposedFrame composed;
    composed.SetPaletteList(media.GetPaletteList());
    composed.SetPaletteContext(media.GetNumber());
    const AS_RenderEntry identity;
    for (std::int32_t i = 0; i < frames; ++i) {
        flaFrame* spriteFrame = sprite->GetFrame(i);
        // Without a cell iterator the frames stay empty, but the sprite is still registered and
        // placed.
        if (spriteFrame == nullptr || !hasScene) continue;
        AS_DopeSheetCompositor compositor;
        compositor.SetIncludeSounds(true);
        compositor.ComposeFrame(composed, cells.GetCompositionOrder(), i, nullptr, nullptr, true, false, false, 1);
        AS_DopeSheetCompositor::FlattenPerspective(composed);
        FL_DisplayList list;
        // The content is flattened with an untouched render entry, as position and colour come
        // from each placement of the sprite.
        m_builder.FlattenComposedFrame(list, composed, i, false, identity, nullptr);
        // Depths start at 1 in each frame: a sprite has a display list of its own, apart from the
        // movie's.
        std::int32_t depth = 1;
        m_builder.ExportDisplayList(*spriteFrame, i, list, depth, category);
    }

    // An override of 0 is taken as none set, so it is cleared and not set to 0.
    if (previousOverride != 0)
        m_reporter.SetOverride(previousOverride);
    else
        m_reporter.ClearOverride();
    m_builder.LeaveSprite(std::move(saved));
    m_building.erase(&media);
    flaSprite* made = sprite.get();
    // A sprite nested in this one was added during the loop and so stands before it, as SWF wants
    // a character defined before it is placed.
    movie->AddCharacter(std::move(sprite));
    m_sprites.emplace(&media, made);
    return made;
}

void FL_PlaceSprite(flaFrame& frame, flaSprite& sprite, const FL_DisplayEntry& entry, std::int32_t depth,
                    const flaMatrix& placement, const AS_MediaSegment& segment, std::int32_t exportFrame) {
    flaPlacedObject object;
    object.character = &sprite;
    object.depth = depth;
    object.matrix = placement;
    // A segment that starts at frame 10 with offset 4 shows media frame 4 + 12 - 10 = 6 at export
    // frame 12.
    object.spriteFrame = segment.MediaFrameOf(exportFrame);
    object.colorTransform = entry.GetSwfColorTransform();
    frame.AddObject(object);
}
