#include "scene/AS_MediaLinkLevelObj.h"

#include "scene/AS_CopyCellsArgs.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"

#include "platform/UT_FormatString.h"

#include <algorithm>

namespace {

// The fewest bytes of a dragged segment: a media object's key and path count, three int32.
constexpr std::size_t kDraggedSegmentBytes = 8 + 4 + 3 * 4;

[[nodiscard]] DS_PasteOptions withoutMotion(std::int32_t subMode) {
    DS_PasteOptions options;
    options.subMode = subMode;
    options.velocity = options.motion = options.scaling = options.rotation = options.skew = options.pivotPath = false;
    return options;
}

}  // namespace

// ---- AS_CellLevelInterface.

void AS_MediaLinkLevelObj::ClearCells(std::int32_t frame, bool insert, std::int32_t count) {
    if (insert) InsertFrames(frame, count);
}

void AS_MediaLinkLevelObj::DeleteCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options) {
    const bool shift = options.subMode == DS_PasteOptions::kSubModeCloseUp;
    const std::int32_t a = frame;
    const std::int32_t e = frame + count;
    for (std::size_t i = 0; i < m_segments.size();) {
        AS_MediaSegment& segment = m_segments[i];
        const std::int32_t c = segment.GetStart();
        const std::int32_t d = segment.GetStop();
        if (c < a) {
            if (e < d) {
                AS_MediaSegment rest(segment.GetMedia(), shift ? a : e, shift ? d - count : d,
                                     segment.GetOffset() + e - c);
                segment.SetStop(a);
                m_segments.insert(m_segments.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
                i += 2;  // the part after the range is in place already
                continue;
            }
            if (a < d) segment.SetStop(a);
        } else if (e >= d) {
            m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(i));
            if (m_mediaManager != nullptr) m_mediaManager->Purge();
            continue;
        } else if (c < e) {
            segment.SetOffset(segment.GetOffset() + e - c);
            if (shift) {
                segment.SetStart(a);
                segment.SetStop(d - count);
            } else {
                segment.SetStart(e);
            }
        } else if (shift) {
            segment.Move(-count);
        }
        ++i;
    }
    MergeSegments();
}

// ---- AS_NamedCellLevelInterface.

void AS_MediaLinkLevelObj::ListDrawings(std::vector<AS_NamedCell>& cells) {
    for (const AS_MediaSegment& segment : m_segments) {
        AS_MediaObj* media = segment.GetMedia();
        if (media == nullptr || media->GetLength() == 0) continue;
        if (std::ranges::any_of(cells, [&](const AS_NamedCell& cell) { return cell.source.Get() == media; })) continue;
        AS_NamedCell cell;
        cell.sourceName = media->GetName();
        for (std::int32_t i = 1; i <= media->GetLength(); ++i) cell.itemNames.push_back(UT_FormatString("%i", i));
        cell.source.Reset(media);
        cells.push_back(std::move(cell));
    }
}

void AS_MediaLinkLevelObj::ExposeNamedDrawing(const AS_NamedCell& cell, std::int32_t itemIndex,
                                              std::int32_t firstFrame, std::int32_t count) {
    if (auto* media = dynamic_cast<AS_MediaObj*>(cell.source.Get())) SetMediaCells(media, itemIndex, firstFrame, count);
}

void AS_MediaLinkLevelObj::GetNamedCell(std::int32_t frame, AS_NamedCell& cell) {
    cell.Reset();
    const AS_MediaSegment* segment = FindSegmentAt(frame);
    if (segment == nullptr) return;
    cell.sourceName = segment->GetName();
    cell.itemNames.push_back(UT_FormatString("%i", segment->MediaFrameOf(frame) + 1));
}

std::int32_t AS_MediaLinkLevelObj::CreateDrawingNamed(const UT_String& /*name*/) { return -1; }

std::int32_t AS_MediaLinkLevelObj::CreateDrawingAuto() { return -1; }

std::int32_t AS_MediaLinkLevelObj::FindDrawingId(const UT_String& /*name*/) const { return -1; }

void AS_MediaLinkLevelObj::SetCells(std::int32_t /*itemId*/, std::int32_t /*firstFrame*/, std::int32_t /*count*/) {}

void AS_MediaLinkLevelObj::SetCell(std::int32_t /*itemId*/, std::int32_t /*frame*/) {}

std::int32_t AS_MediaLinkLevelObj::GetRunAt(std::int32_t& frame) {
    if (frame < 0 || frame >= GetIndexEnd()) return 1;
    std::size_t position = m_frameIndex[static_cast<std::size_t>(frame)];
    if (frame < m_segments[position].GetStart()) return m_segments[position].GetStart() - frame;
    const std::int32_t shown = m_segments[position].MediaFrameOf(frame);
    std::int32_t start = frame;
    while (position > 0) {
        const AS_MediaSegment& previous = m_segments[position - 1];
        if (previous.GetStop() != start || previous.GetMedia() != m_segments[position].GetMedia() ||
            previous.MediaFrameOf(previous.GetStop() - 1) != shown)
            break;
        --start;
        --position;
    }
    frame = start;
    std::int32_t length = 1;
    while (position + 1 < m_segments.size()) {
        const AS_MediaSegment& current = m_segments[position];
        const AS_MediaSegment& next = m_segments[position + 1];
        if (current.GetStop() != start + length || next.GetStart() != start + length ||
            next.GetMedia() != current.GetMedia() || next.GetOffset() != shown)
            break;
        ++length;
        ++position;
    }
    return length;
}

void AS_MediaLinkLevelObj::GetRunLengths(std::int32_t& first, std::int32_t last, std::vector<std::int32_t>& lengths) {
    if (first >= GetIndexEnd()) return;
    do {
        std::int32_t start = first;
        const std::int32_t run = GetRunAt(start);
        lengths.push_back(run);
        first = start + run;
    } while (first <= last && first < GetIndexEnd());
}

void AS_MediaLinkLevelObj::SetExposureLength(std::int32_t frame, std::int32_t count, std::int32_t length,
                                             std::int32_t& first, std::int32_t& end) {
    if (frame >= GetIndexEnd()) {
        first = end = -1;
        return;
    }
    length = std::max(length, 0);
    bool firstPass = true;
    while (count > 0) {
        std::int32_t start = frame;
        const std::int32_t run = GetRunAt(start);
        const std::int32_t span = run + start - frame;
        if (firstPass) first = start;
        firstPass = false;
        if (start >= GetIndexEnd()) break;
        const AS_MediaSegment& segment = m_segments[m_frameIndex[static_cast<std::size_t>(start)]];
        if (start < segment.GetStart()) {  // a gap
            frame += span;
            count -= span;
            continue;
        }
        const UT_SharePtr<AS_MediaObj> media(segment.GetMedia());
        const std::int32_t shown = segment.MediaFrameOf(start);
        DeleteCells(start, run, withoutMotion(DS_PasteOptions::kSubModeCloseUp));
        ClearCells(start, true, length);
        const std::size_t position = PositionAt(start);
        for (std::int32_t i = 0; i < length; ++i)
            m_segments.insert(m_segments.begin() + static_cast<std::ptrdiff_t>(position) + i,
                              AS_MediaSegment(media.Get(), start + i, start + i + 1, shown));
        MergeSegments();
        frame = start + length;
        count -= span;
    }
    end = frame;
}

// ---- Drag data.

std::unique_ptr<CPersistentObjBase> AS_MediaLinkLevelObj::CopyCells(const AS_CopyCellsArgs& args) {
    return CopyCells(args.firstFrame, args.count, args.options);
}

bool AS_MediaLinkLevelObj::PasteCells(const AS_PasteCellsArgs& args) {
    const DS_PasteOptions defaults;
    return PasteCells(args.firstFrame, args.count, args.dragData, args.options != nullptr ? *args.options : defaults);
}

std::unique_ptr<DD_DragDataStore> AS_MediaLinkLevelObj::CopyCells(std::int32_t firstFrame, std::int32_t count,
                                                                   const DS_PasteOptions* options) {
    auto store = std::make_unique<DD_DragDataStore>();
    DB_Archive& archive = store->GetArchive();
    std::vector<const AS_MediaSegment*> copied;
    for (const AS_MediaSegment& segment : m_segments)
        if (segment.Overlaps(firstFrame, count) && segment.GetMedia() != nullptr) copied.push_back(&segment);
    archive.WriteInt32(static_cast<std::int32_t>(copied.size()));
    for (const AS_MediaSegment* segment : copied) {
        segment->GetMedia()->Store(archive);
        segment->WriteClipped(archive, firstFrame, count);
    }
    // Without a peg side the element keeps no frame value of its own: it counts as frame 0.
    const bool noOffset = options != nullptr && options->selectionFlags[0] && !options->selectionFlags[2];
    store->SetOffset(std::make_unique<DD_DragOffset>(noOffset ? DD_DragOffset::kNoOffset : -firstFrame));
    return store;
}

bool AS_MediaLinkLevelObj::PasteCells(std::int32_t firstFrame, std::int32_t count, CPersistentObjBase* dragData,
                                      const DS_PasteOptions& options) {
    if (options.pasteMode == DS_PasteOptions::kDrawingsOnly) return false;
    auto* store = dynamic_cast<DD_DragDataStore*>(dragData);
    if (store == nullptr || m_mediaManager == nullptr) return false;
    store->Rewind();
    DB_Archive& archive = store->GetArchive();
    const std::size_t entries = archive.ReadCount(kDraggedSegmentBytes);
    SegmentList pasted;
    pasted.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        AS_MediaObj read;
        read.Load(archive);
        AS_MediaSegment segment;
        segment.LoadRange(archive, firstFrame, m_mediaManager->GetOrCreateCopy(read));
        pasted.push_back(std::move(segment));
    }
    if (options.pasteMode == DS_PasteOptions::kOverwrite)
        DeleteCells(firstFrame, count, withoutMotion(DS_PasteOptions().subMode));
    else
        InsertFrames(firstFrame, count);
    for (AS_MediaSegment& segment : pasted) InsertSorted(std::move(segment));
    MergeSegments();
    return true;
}
