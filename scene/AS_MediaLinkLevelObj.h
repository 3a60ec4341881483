#pragma once
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_MediaSegment.h"
#include "scene/AS_NamedCellLevelInterface.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AS_CommonSoundLevel;
class AS_MediaManager;
class DD_DragObjectTable;
class MMX_SoundBuffer;
class TB_Node;

// A column whose cells show frames of media objects (library templates used in the project):
// kind 5, persistent type 12, registered without a name. Its segments each show consecutive
// media frames of one media over a range of scene frames; cells are named by media frame
// number ("1", "2", ...), so the named-cell operations expose, hold and retime media frames
// as they do drawings. A held media frame is a chain of one-frame segments showing the same
// media frame, which never continue one another.
//
// Invariants: the segments are ordered by start frame and do not overlap; the frame index
// has one entry per frame from 0 to the last segment's stop - 1, the position of the first
// segment whose stop is after the frame, and is rebuilt after every change. Shared content:
// an AS_CommonSoundLevel holding the name. The media manager is the project's.
class AS_MediaLinkLevelObj : public AS_BaseLevelElement, public AS_NamedCellLevelInterface {
public:
    static constexpr std::uint16_t kTypeId = 12;
    using SegmentList = std::vector<AS_MediaSegment>;

    AS_MediaLinkLevelObj();  // no content yet, for the reader
    // The shared peg is made from the template's animation when one is given.
    AS_MediaLinkLevelObj(std::int32_t id, AS_CommonSoundLevel* content, const AS_CommonPegLevel* templatePeg = nullptr);
    ~AS_MediaLinkLevelObj() override;

    // A level on a new AS_CommonSoundLevel of that name (content id = the level id).
    [[nodiscard]] static std::unique_ptr<AS_MediaLinkLevelObj> CreateWithNewContent(const UT_String& name,
                                                                                   std::int32_t id);

    // ---- Persistence: the element part, int32 segment count, the segments (int32 start,
    // stop, offset and the media as a shared reference), then the element block. Media
    // objects are matched with the current project's media manager by key.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
    void StoreWithoutContent(DB_Archive& archive) override;
    void LoadWithoutContent(DB_Archive& archive) override;

    // ---- Level operations.
    void MarkSaved(int flag) override;
    [[nodiscard]] std::int32_t GetExposedLength() const override;
    [[nodiscard]] bool IsRangeEmpty(std::int32_t firstFrame, std::int32_t lastFrame) const override;
    [[nodiscard]] std::int32_t GetFirstExposedFrame() const override;
    [[nodiscard]] std::int32_t GetLastExposedFrame() const override;
    [[nodiscard]] std::int32_t GetLastFrame() const override { return GetLastExposedFrame(); }
    [[nodiscard]] UT_String GetFileExtension() const override { return u"med"; }
    [[nodiscard]] UT_String GetContentFolderName() const override { return u"Sound"; }
    void LoadFromDragData(DD_DragDataStore& store, bool takeNote) override;
    [[nodiscard]] std::unique_ptr<DD_DragDataStore> CreateDragData() override;
    bool PasteCells(const AS_PasteCellsArgs& args) override;
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> CopyCells(const AS_CopyCellsArgs& args) override;
    // The media draws its frames when media objects carry their scenes' renderers; nothing here.
    void DrawAtFrame(GR_GraphicOps& context, std::int32_t frame) override;
    // Removes the segments, then lets the manager drop media objects nothing uses.
    void ReleaseContent() override;
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Duplicate(const UT_String& name, std::int32_t newId,
                                                              std::int32_t option) override;
    [[nodiscard]] bool CanDuplicate() const override { return true; }
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Clone(std::int32_t newId, std::int32_t option) override;
    [[nodiscard]] bool CanClone() const override { return true; }
    // Every segment moves by frame - the first exposed frame.
    virtual void MoveTo(std::int32_t frame);

    // ---- AS_CellLevelInterface.
    // With insert, count empty frames open at frame; without, nothing.
    void ClearCells(std::int32_t frame, bool insert, std::int32_t count) override;
    // Sub-mode 0 closes the gap, other sub-modes leave empty frames.
    void DeleteCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options) override;

    // ---- AS_NamedCellLevelInterface.
    void ListDrawings(std::vector<AS_NamedCell>& cells) override;
    void ExposeNamedDrawing(const AS_NamedCell& cell, std::int32_t itemIndex, std::int32_t firstFrame,
                            std::int32_t count) override;
    void GetNamedCell(std::int32_t frame, AS_NamedCell& cell) override;
    [[nodiscard]] bool CanNameDrawings() const override { return false; }
    std::int32_t CreateDrawingNamed(const UT_String& name) override;
    std::int32_t CreateDrawingAuto() override;
    [[nodiscard]] std::int32_t FindDrawingId(const UT_String& name) const override;
    void SetCells(std::int32_t itemId, std::int32_t firstFrame, std::int32_t count) override;
    void SetCell(std::int32_t itemId, std::int32_t frame) override;
    void SetExposureLength(std::int32_t frame, std::int32_t count, std::int32_t length, std::int32_t& first,
                           std::int32_t& end) override;
    std::int32_t GetRunAt(std::int32_t& frame) override;
    void GetRunLengths(std::int32_t& first, std::int32_t last, std::vector<std::int32_t>& lengths) override;

    // ---- Segments.
    void SetMediaManager(AS_MediaManager* manager) noexcept { m_mediaManager = manager; }
    [[nodiscard]] AS_MediaManager* GetMediaManager() const noexcept { return m_mediaManager; }
    [[nodiscard]] const SegmentList& GetSegments() const noexcept { return m_segments; }
    // Replaces the segment list and derives the frame index from it again.
    void SetSegments(SegmentList segments);
    [[nodiscard]] const std::vector<std::uint32_t>& GetFrameIndex() const noexcept { return m_frameIndex; }
    // The segment covering frame (count 1) or overlapping frame .. frame + count - 1; null
    // when none.
    [[nodiscard]] const AS_MediaSegment* FindSegmentAt(std::int32_t frame, std::int32_t count = 1) const;
    // Places the library item at the frame (mode 1 opens room for it, other modes place it
    // only on a free frame, cut at the next segment). False in mode 3, without a manager or
    // when the media is not loaded; frames tells how many frames it took.
    bool InsertMedia(TB_Node& node, std::int32_t frame, const DS_PasteOptions& options, std::int32_t& frames);
    // Shows media frame mediaFrame (0-based) in count cells from firstFrame.
    void SetMediaCells(AS_MediaObj* media, std::int32_t mediaFrame, std::int32_t firstFrame, std::int32_t count);
    // Opens count empty frames at frame, splitting a segment that covers it.
    void InsertFrames(std::int32_t frame, std::int32_t count);
    void MergeSegments();
    void RebuildFrameIndex();
    // Every segment touching frame .. frame + count plays its media from the start again, cut
    // at the next segment; true when any was touched.
    bool ResetSegments(std::int32_t frame, std::int32_t count);
    // The media's name on the first frame of a media, "| n" with the media frame number on
    // the frames that follow it; false and empty without a segment.
    bool GetCellText(std::int32_t frame, UT_String& text) const;
    // The media frame number shown (counted from 1); false without a segment.
    bool GetMediaFrameNumber(std::int32_t frame, std::int32_t& number) const;
    // The cell's tooltip; empty without a segment.
    [[nodiscard]] UT_String GetCellAnnotation(std::int32_t frame) const;
    // The level's segments, frame index and manager into another level.
    void CopyContentTo(AS_MediaLinkLevelObj& other) const;

    // ---- Drag data, with the drag-wide object table the copy does not need.
    [[nodiscard]] std::unique_ptr<DD_DragDataStore> CopyCells(std::int32_t firstFrame, std::int32_t count,
                                                              const DS_PasteOptions* options);
    // Pastes the segments of a store at firstFrame; false in mode 3, for data that is not a
    // store and without a media manager.
    bool PasteCells(std::int32_t firstFrame, std::int32_t count, CPersistentObjBase* dragData,
                    const DS_PasteOptions& options);

private:
    void StoreSegments(DB_Archive& archive);
    void LoadSegments(DB_Archive& archive);
    // Index of the segment at index[frame], or the number of segments past the index.
    [[nodiscard]] std::size_t PositionAt(std::int32_t frame) const;
    // Inserts before the first segment whose start is not less than the segment's.
    void InsertSorted(AS_MediaSegment segment);
    void CopyLevelFieldsTo(AS_MediaLinkLevelObj& other, bool withContent) const;
    [[nodiscard]] std::int32_t GetIndexEnd() const noexcept { return static_cast<std::int32_t>(m_frameIndex.size()); }

    SegmentList m_segments;
    std::vector<std::uint32_t> m_frameIndex;
    AS_MediaManager* m_mediaManager = nullptr;  // the project's; not owned
};
