/*
 * Keeps the media shown on a level as a list of segments, half-open frame runs [start, stop) that
 * each point at a media object and an offset into it. The list is sorted by start and free of
 * overlaps. Beside it, m_frameIndex holds for each frame up to the last stop the position of the
 * first segment ending after that frame, which makes lookups direct. Edits change the list first
 * and then rebuild the index, often through MergeSegments; until that is done, FindSegmentAt and
 * PositionAt give stale answers.
 */
#include "scene/AS_MediaLinkLevelObj.h"

#include "scene/AS_CommonSoundLevel.h"
#include "scene/AS_MediaManager.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <utility>

namespace {

// The fewest bytes of a stored segment: three int32 and a shared reference's flag.
constexpr std::size_t kStoredSegmentBytes = 3 * 4 + 2;

}  // namespace

AS_MediaLinkLevelObj::AS_MediaLinkLevelObj() : AS_BaseLevelElement(nullptr, -1, kMediaLink) {}

AS_MediaLinkLevelObj::AS_MediaLinkLevelObj(std::int32_t id, AS_CommonSoundLevel* content,
                                           const AS_CommonPegLevel* templatePeg)
    : AS_BaseLevelElement(content, id, kMediaLink, templatePeg) {}

AS_MediaLinkLevelObj::~AS_MediaLinkLevelObj() = default;

std::unique_ptr<AS_MediaLinkLevelObj> AS_MediaLinkLevelObj::CreateWithNewContent(const UT_String& name,
                                                                                 std::int32_t id) {
    return std::make_unique<AS_MediaLinkLevelObj>(id, new AS_CommonSoundLevel(name, id));
}

// ---- Persistence.

void AS_MediaLinkLevelObj::Store(DB_Archive& archive) {
    AS_BaseLevelElement::Store(archive);
    StoreSegments(archive);
}

void AS_MediaLinkLevelObj::Load(DB_Archive& archive) {
    AS_BaseLevelElement::Load(archive);
    LoadSegments(archive);
}

void AS_MediaLinkLevelObj::StoreWithoutContent(DB_Archive& archive) {
    AS_BaseLevelElement::StoreWithoutContent(archive);
    StoreSegments(archive);
}

void AS_MediaLinkLevelObj::LoadWithoutContent(DB_Archive& archive) {
    AS_BaseLevelElement::LoadWithoutContent(archive);
    LoadSegments(archive);
}

void AS_MediaLinkLevelObj::StoreSegments(DB_Archive& archive) {
    // LoadSegments reads in this same order: count, segments, then the peg fields.
    archive.WriteInt32(static_cast<std::int32_t>(m_segments.size()));
    for (const AS_MediaSegment& segment : m_segments) segment.Store(archive);
    StoreElementPegFields(archive);
}

void AS_MediaLinkLevelObj::LoadSegments(DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(kStoredSegmentBytes);
    SegmentList segments;
    segments.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        AS_MediaSegment segment;
        if (segment.Load(archive)) segments.push_back(std::move(segment));
    }
    // The check below compares neighbours, so it needs the list sorted. Segments may touch, as [0,
    // 10) and [10, 12), but [0, 10) and [8, 12) are refused. m_segments is replaced after all
    // reads, so a refused list never gets into it.
    std::ranges::stable_sort(segments, {}, &AS_MediaSegment::GetStart);
    for (std::size_t i = 1; i < segments.size(); ++i)
        if (segments[i].GetStart() < segments[i - 1].GetStop()) archive.ThrowUnexpectedData();  // overlapping
    LoadElementPegFields(archive, false, true);
    m_segments = std::move(segments);
    RebuildFrameIndex();
}

// ---- Level operations.

void AS_MediaLinkLevelObj::MarkSaved(int flag) {
    if (AS_CommonLevel* content = GetContent()) content->MarkSaved(flag);
}

std::int32_t AS_MediaLinkLevelObj::GetExposedLength() const {
    // First and last frame are both 0 for an empty list, which would count as length 1. Gaps count
    // too: [5, 10) and [20, 25) give 24 - 5 + 1 = 20.
    if (m_segments.empty()) return 0;
    return GetLastExposedFrame() - GetFirstExposedFrame() + 1;
}

bool AS_MediaLinkLevelObj::IsRangeEmpty(std::int32_t firstFrame, std::int32_t lastFrame) const {
    return FindSegmentAt(firstFrame, lastFrame - firstFrame + 1) == nullptr;
}

std::int32_t AS_MediaLinkLevelObj::GetFirstExposedFrame() const {
    return m_segments.empty() ? 0 : m_segments.front().GetStart();
}

std::int32_t AS_MediaLinkLevelObj::GetLastExposedFrame() const {
    return m_frameIndex.empty() ? 0 : GetIndexEnd() - 1;
}

void AS_MediaLinkLevelObj::LoadFromDragData(DD_DragDataStore& store, bool takeNote) {
    AS_BaseLevelElement::LoadFromDragData(store, takeNote);
    LoadElementDragData(store.GetArchive(), takeNote);
}

std::unique_ptr<DD_DragDataStore> AS_MediaLinkLevelObj::CreateDragData() {
    auto store = std::make_unique<DD_DragDataStore>();
    StoreDragData(*store);
    StoreElementDragData(store->GetArchive());
    return store;
}

void AS_MediaLinkLevelObj::DrawAtFrame(GR_GraphicOps& /*context*/, std::int32_t /*frame*/) {}

void AS_MediaLinkLevelObj::ReleaseContent() {
    // The segments, which point at media, are dropped before the manager purges.
    m_segments.clear();
    m_frameIndex.clear();
    if (m_mediaManager != nullptr) m_mediaManager->Purge();
}

void AS_MediaLinkLevelObj::CopyLevelFieldsTo(AS_MediaLinkLevelObj& other, bool withContent) const {
    other.SetNote(GetNote());
    other.SetFolder(GetFolder());
    CopyPivots(other);
    AssignElementSettings(other);
    // Passed on even without content, since InsertMedia refuses to work without a manager.
    other.m_mediaManager = m_mediaManager;
    if (withContent) CopyContentTo(other);
}

std::unique_ptr<AS_ClonableLevel> AS_MediaLinkLevelObj::Duplicate(const UT_String& name, std::int32_t newId,
                                                                  std::int32_t option) {
    auto copy = std::make_unique<AS_MediaLinkLevelObj>(newId, new AS_CommonSoundLevel(name, newId), GetSharedPeg());
    CopyLevelFieldsTo(*copy, option != 0);
    return copy;
}

std::unique_ptr<AS_ClonableLevel> AS_MediaLinkLevelObj::Clone(std::int32_t newId, std::int32_t option) {
    // The clone is built on this level's own content object, where Duplicate makes new content
    // with its own name and id. The segments belong to the level, so `option` decides in both
    // whether they are copied.
    auto clone = std::make_unique<AS_MediaLinkLevelObj>(newId, static_cast<AS_CommonSoundLevel*>(GetContent()),
                                                        GetSharedPeg());
    CopyLevelFieldsTo(*clone, option != 0);
    return clone;
}

void AS_MediaLinkLevelObj::MoveTo(std::int32_t frame) {
    // One shift for all segments keeps the gaps: starts 5 and 20 moved to 8 become 8 and 23.
    const std::int32_t delta = frame - GetFirstExposedFrame();
    for (AS_MediaSegment& segment : m_segments) segment.Move(delta);
    RebuildFrameIndex();
}

void AS_MediaLinkLevelObj::CopyContentTo(AS_MediaLinkLevelObj& other) const {
    other.m_segments = m_segments;
    other.m_frameIndex = m_frameIndex;
    other.m_mediaManager = m_mediaManager;
}

// ---- Segments.

const AS_MediaSegment* AS_MediaLinkLevelObj::FindSegmentAt(std::int32_t frame, std::int32_t count) const {
    if (frame < 0 || frame >= GetIndexEnd()) return nullptr;
    // In a gap the index names the next segment, so its start must still be tested. With [5, 10)
    // and [20, 25), frame 12 finds the second one: count 5 ends at 17 and misses it, count 10 ends
    // at 22 and hits. The 64-bit sum cannot overflow.
    const AS_MediaSegment& segment = m_segments[m_frameIndex[static_cast<std::size_t>(frame)]];
    return segment.GetStart() < static_cast<std::int64_t>(frame) + count ? &segment : nullptr;
}

std::size_t AS_MediaLinkLevelObj::PositionAt(std::int32_t frame) const {
    if (frame >= GetIndexEnd()) return m_segments.size();
    return m_frameIndex[static_cast<std::size_t>(std::max(frame, 0))];
}

// Leaves m_frameIndex as it was; the caller has to rebuild it after its last insertion.
void AS_MediaLinkLevelObj::InsertSorted(AS_MediaSegment segment) {
    const auto position = std::ranges::find_if(
        m_segments, [&](const AS_MediaSegment& other) { return other.GetStart() >= segment.GetStart(); });
    m_segments.insert(position, std::move(segment));
}

void AS_MediaLinkLevelObj::SetSegments(SegmentList segments) {
    // Taken as given: the caller must pass segments sorted and without overlaps, as LoadSegments
    // checks for its own.
    m_segments = std::move(segments);
    RebuildFrameIndex();
}

void AS_MediaLinkLevelObj::RebuildFrameIndex() {
    m_frameIndex.clear();
    std::int32_t end = 0;
    for (const AS_MediaSegment& segment : m_segments) end = std::max(end, segment.GetStop());
    m_frameIndex.reserve(static_cast<std::size_t>(end));
    // The position only moves forward, which relies on the sort order. Segments [2, 4) and [6, 7)
    // give 0, 0, 0, 0, 1, 1, 1. As `end` is the greatest stop, each entry is a valid position in
    // m_segments.
    std::size_t position = 0;
    for (std::int32_t frame = 0; frame < end; ++frame) {
        while (position < m_segments.size() && m_segments[position].GetStop() <= frame) ++position;
        m_frameIndex.push_back(static_cast<std::uint32_t>(position));
    }
}

void AS_MediaLinkLevelObj::MergeSegments() {
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        // Stays on the same segment while the next one continues it, so a whole run folds into
        // one. The index is rebuilt at the end, which covers insertions made by the caller
        // beforehand.
        while (i + 1 < m_segments.size() && m_segments[i].IsContinuedBy(m_segments[i + 1])) {
            m_segments[i].Extend(m_segments[i + 1]);
            m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
    RebuildFrameIndex();
}

void AS_MediaLinkLevelObj::InsertFrames(std::int32_t frame, std::int32_t count) {
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        AS_MediaSegment& segment = m_segments[i];
        if (segment.GetStart() >= frame) {
            segment.Move(count);
        } else if (frame < segment.GetStop()) {
            // Splits a segment that spans the frame. Inserting 5 frames at 14 into [10, 20) with
            // offset 3 leaves [10, 14) and makes a rest [14, 20) with offset 7; the next pass
            // finds the rest starting at the frame and moves it to [19, 25). The rest must be
            // built before the stop is cut, and `segment` is not valid after the insertion.
            AS_MediaSegment rest(segment.GetMedia(), frame, segment.GetStop(),
                                 segment.GetOffset() + frame - segment.GetStart());
            segment.SetStop(frame);
            m_segments.insert(m_segments.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
        }
    }
    RebuildFrameIndex();
}

bool AS_MediaLinkLevelObj::ResetSegments(std::int32_t frame, std::int32_t count) {
    bool touched = false;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        AS_MediaSegment& segment = m_segments[i];
        if (!(frame < segment.GetStop() && static_cast<std::int64_t>(frame) + count >= segment.GetStart())) continue;
        const std::int32_t frames = segment.GetMedia() != nullptr ? segment.GetMedia()->GetLength() : 0;
        // The start stays and the media runs from its beginning at full length, cut at the next
        // segment: [10, 15) with 20 frames of media and a neighbour at 22 becomes [10, 22).
        std::int32_t stop = segment.GetStart() + frames;
        if (i + 1 < m_segments.size()) stop = std::min(stop, m_segments[i + 1].GetStart());
        segment.SetOffset(0);
        segment.SetStop(stop);
        touched = true;
    }
    RebuildFrameIndex();
    return touched;
}

bool AS_MediaLinkLevelObj::InsertMedia(TB_Node& node, std::int32_t frame, const DS_PasteOptions& options,
                                       std::int32_t& frames) {
    frames = 0;
    if (options.pasteMode == DS_PasteOptions::kDrawingsOnly || m_mediaManager == nullptr) return false;
    AS_MediaObj* media = m_mediaManager->GetOrCreateForTemplate(node);
    if (media == nullptr || !media->IsLoaded()) return false;
    AS_MediaSegment segment(media, frame, frame + media->GetLength(), 0);
    if (options.pasteMode == DS_PasteOptions::kInsert) {
        // Opens a gap of the full media length, so the cut below has nothing to shorten in this
        // mode.
        InsertFrames(frame, segment.GetStop() - segment.GetStart());
    } else if (FindSegmentAt(frame) != nullptr) {
        // An occupied cell is left as it is: success, but with `frames` 0.
        return true;
    }
    const auto position =
        std::ranges::find_if(m_segments, [&](const AS_MediaSegment& other) { return other.GetStart() >= frame; });
    // Media of 30 frames placed at 10 with a neighbour at 25 becomes [10, 25), and 15 is reported.
    if (position != m_segments.end() && position->GetStart() < segment.GetStop()) segment.SetStop(position->GetStart());
    const std::int32_t placed = segment.GetStop() - segment.GetStart();
    m_segments.insert(position, std::move(segment));
    MergeSegments();
    frames = placed;
    return true;
}

void AS_MediaLinkLevelObj::SetMediaCells(AS_MediaObj* media, std::int32_t mediaFrame, std::int32_t firstFrame,
                                         std::int32_t count) {
    DS_PasteOptions options;
    options.velocity = options.motion = options.scaling = options.rotation = options.skew = options.pivotPath = false;
    DeleteCells(firstFrame, count, options);
    // Looked up after the deletion, which changes the list, and relies on the index being current
    // again.
    const std::size_t position = PositionAt(firstFrame);
    // One segment per cell, all with the same offset, so the media frame is held instead of
    // playing on: media frame 7 at 20 for 3 cells gives [20, 21), [21, 22) and [22, 23), each with
    // offset 7.
    for (std::int32_t i = 0; i < count; ++i)
        m_segments.insert(m_segments.begin() + static_cast<std::ptrdiff_t>(position) + i,
                          AS_MediaSegment(media, firstFrame + i, firstFrame + i + 1, mediaFrame));
    MergeSegments();
}

bool AS_MediaLinkLevelObj::GetCellText(std::int32_t frame, UT_String& text) const {
    text.clear();
    const AS_MediaSegment* segment = FindSegmentAt(frame);
    if (segment == nullptr) return false;
    const AS_MediaSegment* previous = FindSegmentAt(frame - 1);
    // Media are compared, not segments, so a touching segment of the same media goes on with
    // numbers. The name appears at frame 0, after a gap or where the media changes.
    if (previous != nullptr && previous->GetMedia() == segment->GetMedia())
        text = UT_FormatString("| %d", segment->MediaFrameOf(frame) + 1);
    else
        text = segment->GetName();
    return true;
}

bool AS_MediaLinkLevelObj::GetMediaFrameNumber(std::int32_t frame, std::int32_t& number) const {
    const AS_MediaSegment* segment = FindSegmentAt(frame);
    if (segment == nullptr) return false;
    number = segment->MediaFrameOf(frame) + 1;
    return true;
}

UT_String AS_MediaLinkLevelObj::GetCellAnnotation(std::int32_t frame) const {
    const AS_MediaSegment* segment = FindSegmentAt(frame);
    if (segment == nullptr) return {};
    AS_MediaObj* media = segment->GetMedia();
    const UT_String name = media != nullptr ? media->GetName() : UT_String();
    const UT_String description = media != nullptr ? media->GetDescription() : UT_String(u"unknown");
    const UT_String frames = media != nullptr && media->IsLoaded()
                                 ? UT_FormatString("%d", media->GetLength())
                                 : UT_GetLocalizedString("IDS_AS_MEDIA_NOT_LOADED", "AS_Strings");
    // Frames are shown counted from 1. The stop needs no + 1, being one past the last frame: [10,
    // 20) reads as 11 to 20, 10 frames.
    return UT_FormatWString(UT_GetLocalizedString("IDS_AS_MEDIA_ANNOT", "AS_Strings"), name, description,
                            segment->GetStart() + 1, segment->GetStop(), segment->GetStop() - segment->GetStart(),
                            segment->GetOffset() + 1, frames);
}
