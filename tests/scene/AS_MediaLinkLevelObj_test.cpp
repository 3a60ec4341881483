/*
 * Checks how a media link level places, splits, retimes, copies and stores segments that play
 * template scenes. The fixture gives a project's media manager two media, a walk of 10 frames and
 * a run of 6, and the tests place them on a level through InsertMedia or SetMediaCells. Results
 * are read back as start, stop and offset, or as the media frame shown at a level frame, which is
 * frame - start + offset + 1. Levels share the manager's media objects, so several tests compare
 * media by pointer and count the manager's list.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_CommonSoundLevel.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DS_PasteOptions.h"
#include "scene/TB_Node.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A scene of one drawing level whose drawing is shown for `frames` frames.
std::unique_ptr<CDopeSheetObj> MakeMediaScene(std::int32_t frames) {
    // The one drawing covers frames 0 to frames - 1, which is what gives the media its length. The
    // drawing's id is read before the level moves into the scene.
    auto scene = std::make_unique<CDopeSheetObj>();
    scene->Init(1, u"Template", nullptr);
    auto level = AS_VectorGraphicLevelObj::Create(u"Walk", scene->NewLevelId());
    AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(u"1");
    level->SetCells(drawing->GetId(), 0, frames);
    scene->AddLevel(std::move(level));
    return scene;
}

// A segment covers start up to but not including stop. The media itself is left out, so two
// segments of different media compare equal when their numbers match; tests that care check
// GetMedia as well.
struct Seg {
    std::int32_t start;
    std::int32_t stop;
    std::int32_t offset;
    bool operator==(const Seg&) const = default;
};

// The media frame number shown at each frame, 0 where no segment plays.
std::vector<std::int32_t> FramesOf(const AS_MediaLinkLevelObj& level, std::int32_t frames) {
    std::vector<std::int32_t> numbers;
    for (std::int32_t f = 0; f < frames; ++f) {
        // 0 can stand for an empty frame because media frames count from 1.
        std::int32_t number = 0;
        numbers.push_back(level.GetMediaFrameNumber(f, number) ? number : 0);
    }
    return numbers;
}

std::vector<Seg> SegmentsOf(const AS_MediaLinkLevelObj& level) {
    std::vector<Seg> segments;
    for (const AS_MediaSegment& s : level.GetSegments()) segments.push_back({s.GetStart(), s.GetStop(), s.GetOffset()});
    return segments;
}

DS_PasteOptions WithSubMode(std::int32_t subMode) {
    DS_PasteOptions options;
    options.subMode = subMode;
    return options;
}

class AS_MediaLinkLevelObjTest : public DrawingTest {
protected:
    // The project becomes the current animation set before any media or segment is made. Both
    // nodes are registered before their media are requested, and the media get their scenes last,
    // which fixes the lengths at 10 and 6.
    AS_MediaLinkLevelObjTest() {
        SetCurrentAnimationSet(project.get());
        level->SetMediaManager(manager());
        manager()->RegisterTemplateNode(&walkNode);
        manager()->RegisterTemplateNode(&runNode);
        walk = manager()->GetOrCreateForTemplate(walkNode);
        walk->SetScene(MakeMediaScene(10));
        run = manager()->GetOrCreateForTemplate(runNode);
        run->SetScene(MakeMediaScene(6));
    }
    ~AS_MediaLinkLevelObjTest() override {
        // The level has to go while its project is still current. Left to the normal destruction
        // of members, it would go after this body had already cleared the current set.
        level.reset();
        SetCurrentAnimationSet(nullptr);
    }

    [[nodiscard]] AS_MediaManager* manager() const { return project->GetMediaManager(); }

    std::unique_ptr<CAnimationSetObj> project = std::make_unique<CAnimationSetObj>();
    TB_Node walkNode{UT_UniqueId(0x10u, 0x1u), u"Walk cycle", u"Global/Walk cycle", true};
    TB_Node runNode{UT_UniqueId(0x10u, 0x2u), u"Run", u"Global/Run", true};
    std::unique_ptr<AS_MediaLinkLevelObj> level = AS_MediaLinkLevelObj::CreateWithNewContent(u"Crowd", 2001);
    AS_MediaObj* walk = nullptr;
    AS_MediaObj* run = nullptr;
};

TEST_F(AS_MediaLinkLevelObjTest, AMediaPlacedBeforeASegmentIsCutAtIt) {
    // The arguments are the media, the offset into it, the first level frame and the number of
    // frames. This puts the first frame of the run at frame 12.
    level->SetMediaCells(run, 0, 12, 1);
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kOverwrite;
    std::int32_t frames = -1;
    ASSERT_EQ(walk->GetLength(), 10);
    // The walk would fill frames 5 to 14, but the segment at 12 cuts it to 12 - 5 = 7 frames. The
    // -1 set before shows that the count is written.
    EXPECT_TRUE(level->InsertMedia(walkNode, 5, options, frames));
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(SegmentsOf(*level), (std::vector<Seg>{{5, 12, 0}, {12, 13, 0}}));
    EXPECT_TRUE(level->InsertMedia(walkNode, 6, options, frames));  // occupied: nothing placed
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(level->GetSegments().size(), 2u);

    options.pasteMode = DS_PasteOptions::kDrawingsOnly;
    // Frame 40 is empty, so this refusal comes from the paste mode, and the next one from a node
    // the manager was never given.
    EXPECT_FALSE(level->InsertMedia(walkNode, 40, options, frames));
    TB_Node unloaded{UT_UniqueId(0x10u, 0x3u), u"Jump", u"Global/Jump", true};
    options.pasteMode = DS_PasteOptions::kOverwrite;
    EXPECT_FALSE(level->InsertMedia(unloaded, 40, options, frames));
}

TEST_F(AS_MediaLinkLevelObjTest, InsertingInsideASegmentSplitsItAndKeepsItsMediaFrames) {
    DS_PasteOptions options;
    std::int32_t frames = 0;
    ASSERT_TRUE(level->InsertMedia(walkNode, 0, options, frames));
    // The default options insert instead of overwriting. The walk is cut at frame 4 and its rest
    // moves back by the 6 frames of the run, from 4-10 to 10-16. Its offset becomes 4, so frame 10
    // shows media frame 10 - 10 + 4 + 1 = 5, just as frame 4 did before.
    ASSERT_TRUE(level->InsertMedia(runNode, 4, options, frames));
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(SegmentsOf(*level), (std::vector<Seg>{{0, 4, 0}, {4, 10, 0}, {10, 16, 4}}));
    std::int32_t number = 0;
    ASSERT_TRUE(level->GetMediaFrameNumber(10, number));
    EXPECT_EQ(number, 5);
    EXPECT_EQ(level->GetLastExposedFrame(), 15);
}

TEST_F(AS_MediaLinkLevelObjTest, DeletingFramesClosesUpOrLeavesAGap) {
    struct Case {
        std::int32_t subMode;
        std::vector<Seg> expected;
    };
    // Frames 3 and 4 are deleted from a ten-frame segment. Submode 0 pulls the rest forward to
    // frame 3, submode 1 leaves it at 5. In both cases the rest has offset 5, so it goes on with
    // media frame 6.
    const Case cases[] = {
        {0, {{0, 3, 0}, {3, 8, 5}}},
        {1, {{0, 3, 0}, {5, 10, 5}}},
    };
    for (const Case& c : cases) {
        AS_MediaLinkLevelObj media(2002, new AS_CommonSoundLevel(u"M", 2002));
        media.SetMediaManager(manager());
        std::int32_t frames = 0;
        ASSERT_TRUE(media.InsertMedia(walkNode, 0, DS_PasteOptions(), frames));
        media.DeleteCells(3, 2, WithSubMode(c.subMode));
        EXPECT_EQ(SegmentsOf(media), c.expected) << c.subMode;
        std::int32_t number = 0;
        ASSERT_TRUE(media.GetMediaFrameNumber(c.subMode == 0 ? 3 : 5, number));
        EXPECT_EQ(number, 6);
    }
}

TEST_F(AS_MediaLinkLevelObjTest, DeletingAWholeSegmentLetsTheManagerDropAnUnusedMedia) {
    AS_MediaObj* extra = manager()->GetOrCreateCopy(*walk);  // the walk itself: no new media
    EXPECT_EQ(extra, walk);
    level->SetMediaCells(run, 2, 0, 3);
    ASSERT_EQ(manager()->GetMediaList().size(), 2u);
    // Until this call the walk stays in the manager's list although no segment shows it. The
    // delete removes the last segments of the run and clears both media out, so neither fixture
    // pointer is used afterwards.
    level->DeleteCells(0, 3, WithSubMode(0));
    EXPECT_TRUE(level->GetSegments().empty());
    EXPECT_TRUE(level->GetFrameIndex().empty());
    EXPECT_TRUE(manager()->GetMediaList().empty());  // nothing shows either media now
}

TEST_F(AS_MediaLinkLevelObjTest, HeldMediaFramesAreOneRun) {
    level->SetMediaCells(walk, 4, 10, 3);
    // SetMediaCells holds one media frame, so each level frame gets a segment of its own with the
    // same offset, where InsertMedia makes a single segment that plays on.
    EXPECT_EQ(SegmentsOf(*level), (std::vector<Seg>{{10, 11, 4}, {11, 12, 4}, {12, 13, 4}}));
    std::int32_t frame = 11;
    // The frame is passed by reference and moved to the start of the run, here from 11 to 10. In a
    // gap it stays put, and the length counts from it to the next segment: 10 - 3 = 7.
    EXPECT_EQ(level->GetRunAt(frame), 3);
    EXPECT_EQ(frame, 10);
    frame = 3;  // a gap before the segments
    EXPECT_EQ(level->GetRunAt(frame), 7);
    EXPECT_EQ(frame, 3);
    frame = 20;
    EXPECT_EQ(level->GetRunAt(frame), 1);

    UT_String text;
    ASSERT_TRUE(level->GetCellText(10, text));
    EXPECT_EQ(text, u"Walk cycle");
    ASSERT_TRUE(level->GetCellText(11, text));
    // A held frame shows its media frame number, offset 4 plus 1, in place of the name.
    EXPECT_EQ(text, u"| 5");
    EXPECT_FALSE(level->GetCellText(13, text));
    EXPECT_TRUE(text.empty());
}

TEST_F(AS_MediaLinkLevelObjTest, AFrameOfAPlayingSegmentIsARunOfOne) {
    std::int32_t frames = 0;
    ASSERT_TRUE(level->InsertMedia(walkNode, 0, DS_PasteOptions(), frames));
    std::vector<std::int32_t> lengths;
    std::int32_t first = 0;
    // The range reaches past the content, yet just the ten filled frames are reported. The first
    // frame goes in as 0 and comes back as 10, right after the last run.
    level->GetRunLengths(first, 20, lengths);
    EXPECT_EQ(lengths, std::vector<std::int32_t>(10, 1));
    EXPECT_EQ(first, 10);
}

TEST_F(AS_MediaLinkLevelObjTest, RetimingHoldsEachRunForTheNewLength) {
    std::int32_t frames = 0;
    ASSERT_TRUE(level->InsertMedia(runNode, 0, DS_PasteOptions(), frames));
    std::int32_t first = 0;
    std::int32_t end = 0;
    // Starting at frame 1, two frames are each held for 3. Media frames 2 and 3 then fill 1 to 6,
    // the end comes back as 1 + 2 * 3 = 7, and media frames 4 to 6 move along behind them.
    level->SetExposureLength(1, 2, 3, first, end);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(end, 7);
    EXPECT_EQ(FramesOf(*level, 11), (std::vector<std::int32_t>{1, 2, 2, 2, 3, 3, 3, 4, 5, 6, 0}));
    std::int32_t frame = 2;
    EXPECT_EQ(level->GetRunAt(frame), 3);  // a held frame that continues the segment before it
    EXPECT_EQ(frame, 1);
    // Nothing is exposed at frame 30, so there is nothing to retime, and both results report that
    // with -1.
    level->SetExposureLength(30, 1, 2, first, end);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(end, -1);
}

TEST_F(AS_MediaLinkLevelObjTest, NamedCellsListTheMediaAndExposeTheirFrames) {
    level->SetMediaCells(walk, 0, 0, 2);
    level->SetMediaCells(run, 0, 2, 1);
    std::vector<AS_NamedCell> cells;
    level->ListDrawings(cells);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].sourceName, u"Walk cycle");
    EXPECT_EQ(cells[0].itemNames.size(), 10u);
    EXPECT_EQ(cells[0].itemNames[9], u"10");

    // Item 5 of the run is the name at that index, counted from 0, so it reads 6. It is held over
    // frames 4 and 5, which is why frame 5 still gives 6, and frame 3 stays empty between the
    // segments.
    level->ExposeNamedDrawing(cells[1], 5, 4, 2);
    AS_NamedCell cell;
    level->GetNamedCell(5, cell);
    EXPECT_EQ(cell.sourceName, u"Run");
    EXPECT_EQ(cell.itemNames, std::vector<UT_String>{u"6"});
    level->GetNamedCell(3, cell);
    EXPECT_TRUE(cell.sourceName.empty());
    EXPECT_FALSE(level->CanNameDrawings());
    EXPECT_EQ(level->CreateDrawingAuto(), -1);
    EXPECT_EQ(level->GetFileExtension(), u"med");
    EXPECT_EQ(level->GetContentFolderName(), u"Sound");
}

TEST_F(AS_MediaLinkLevelObjTest, ResettingSegmentsPlaysTheMediaFromItsStart) {
    level->SetMediaCells(walk, 4, 0, 1);
    level->SetMediaCells(run, 0, 6, 1);
    // The one-frame segment with offset 4 is laid out again from the media's first frame. The
    // walk's full 10 frames do not fit, since the run starts at 6.
    EXPECT_TRUE(level->ResetSegments(0, 0));
    EXPECT_EQ(SegmentsOf(*level).front(), (Seg{0, 6, 0}));  // cut at the next segment
    EXPECT_FALSE(level->ResetSegments(40, 2));
}

TEST_F(AS_MediaLinkLevelObjTest, TheAnnotationDescribesTheSegment) {
    level->SetMediaCells(walk, 2, 5, 1);
    const UT_String text = level->GetCellAnnotation(5);
    EXPECT_NE(text.find(u"Walk cycle"), UT_String::npos);
    // Neither the level frame 5 nor the media frame 3 contains these digits, but the walk's length
    // of 10 does.
    EXPECT_NE(text.find(u"10"), UT_String::npos);
    EXPECT_TRUE(level->GetCellAnnotation(6).empty());
}

TEST_F(AS_MediaLinkLevelObjTest, CopiedCellsPasteWithTheirMediaFrames) {
    std::int32_t frames = 0;
    ASSERT_TRUE(level->InsertMedia(walkNode, 0, DS_PasteOptions(), frames));
    const auto store = level->CopyCells(4, 3, nullptr);
    ASSERT_TRUE(store->HasOffset());
    // The stored offset is the negative of the first copied frame.
    EXPECT_EQ(store->GetOffset()->Get(), -4);

    AS_MediaLinkLevelObj target(2002, new AS_CommonSoundLevel(u"T", 2002));
    target.SetMediaManager(manager());
    target.SetMediaCells(run, 0, 0, 4);
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kOverwrite;
    // Level frames 4 to 6 of the source showed media frames 5 to 7. Pasted at 1 they become one
    // segment with offset 4, replacing three of the four held frames, and the one at frame 0
    // remains.
    EXPECT_TRUE(target.PasteCells(1, 3, store.get(), options));
    EXPECT_EQ(SegmentsOf(target), (std::vector<Seg>{{0, 1, 0}, {1, 4, 4}}));
    EXPECT_EQ(target.GetSegments()[1].GetMedia(), walk);

    options.pasteMode = DS_PasteOptions::kDrawingsOnly;
    EXPECT_FALSE(target.PasteCells(1, 3, store.get(), options));
    options.pasteMode = DS_PasteOptions::kInsert;
    DD_DragOffset notAStore;
    EXPECT_FALSE(target.PasteCells(1, 3, &notAStore, options));
    AS_MediaLinkLevelObj orphan(2003, new AS_CommonSoundLevel(u"O", 2003));
    // The store is the one that pasted well above, but this level was never given a manager, so
    // the paste is refused and leaves no segments behind.
    EXPECT_FALSE(orphan.PasteCells(0, 3, store.get(), options));
    EXPECT_TRUE(orphan.GetSegments().empty());
}

TEST_F(AS_MediaLinkLevelObjTest, StoredLevelsShareTheManagersMediaObjects) {
    level->SetMediaCells(walk, 0, 0, 2);
    auto second = AS_MediaLinkLevelObj::CreateWithNewContent(u"Other", 2002);
    second->SetMediaCells(walk, 3, 5, 1);
    DB_MemFile file;
    DB_Archive out(&file, false);
    ASSERT_TRUE(out.WriteObject(*level));
    ASSERT_TRUE(out.WriteObject(*second));
    file.Rewind();
    DB_Archive in(&file, false);
    // Objects have to be read in the order they were written. The media must resolve to the walk
    // already in the manager, so the pointers match and the list keeps its two entries instead of
    // gaining copies.
    const auto first = in.ReadNewObjectOf<AS_MediaLinkLevelObj>();
    const auto other = in.ReadNewObjectOf<AS_MediaLinkLevelObj>();
    ASSERT_EQ(first->GetSegments().size(), 2u);  // two held frames
    ASSERT_EQ(other->GetSegments().size(), 1u);
    EXPECT_EQ(first->GetSegments()[0].GetMedia(), walk);
    EXPECT_EQ(other->GetSegments()[0].GetMedia(), walk);
    EXPECT_EQ(manager()->GetMediaList().size(), 2u);
    EXPECT_EQ(first->GetName(), u"Crowd");
    EXPECT_EQ(first->GetFrameIndex().size(), 2u);
}

TEST_F(AS_MediaLinkLevelObjTest, AStopFrameBeyondTheFrameLimitIsRefused) {
    level->SetMediaCells(walk, 3, 0, 1);
    DB_MemFile file;
    DB_Archive out(&file, false);
    level->Store(out);
    std::vector<std::uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    // Count 1, start 0, stop 1, offset 3: make the stop frame 4000000000.
    const std::vector<std::uint8_t> pattern{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    // The four numbers are stored as 32-bit values, low byte first, so the stop frame begins 8
    // bytes into the match.
    const auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(found, bytes.end());
    const auto at = static_cast<std::size_t>(found - bytes.begin()) + 8;
    const std::uint32_t huge = 4000000000u;
    for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<std::uint8_t>(huge >> (8 * b));
    DB_MemFile damaged;
    damaged.Append(bytes.data(), bytes.size());
    DB_Archive in(&damaged, false);
    AS_MediaLinkLevelObj target(2005, new AS_CommonSoundLevel(u"T", 2005));
    target.SetMediaCells(run, 0, 0, 1);
    // The value does not fit a signed 32-bit frame number, whose largest is 2147483647. The
    // segment placed on the target beforehand shows that a failed load leaves the old content in
    // place.
    EXPECT_THROW(target.Load(in), DB_Exception);
    EXPECT_EQ(SegmentsOf(target), (std::vector<Seg>{{0, 1, 0}}));
}

TEST_F(AS_MediaLinkLevelObjTest, DuplicatesCopyTheSegmentsOnRequest) {
    level->SetMediaCells(walk, 1, 0, 2);
    // The last argument decides whether segments are copied: 1 brings them along here, and 0 in
    // the Clone call below gives a level with none, though it still shares content with the
    // source.
    auto copy = level->Duplicate(u"Copy", 2010, 1);
    auto* media = dynamic_cast<AS_MediaLinkLevelObj*>(copy.get());
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(SegmentsOf(*media), SegmentsOf(*level));
    EXPECT_EQ(media->GetMediaManager(), manager());
    auto clone = level->Clone(2011, 0);
    EXPECT_TRUE(dynamic_cast<AS_MediaLinkLevelObj&>(*clone).GetSegments().empty());
    EXPECT_TRUE(clone->SharesContentWith(*level));
    media->MoveTo(5);
    EXPECT_EQ(media->GetFirstExposedFrame(), 5);
}

TEST_F(AS_MediaLinkLevelObjTest, ScenesGiveTheirMediaLinkLevelsTheProjectsManager) {
    CDopeSheetObj scene;
    scene.Init(7, u"Scene", nullptr);
    auto early = AS_MediaLinkLevelObj::CreateWithNewContent(u"Early", scene.NewLevelId());
    // Moving the unique_ptr hands over ownership but does not move the level, so this pointer can
    // still be used once the scene owns it.
    AS_MediaLinkLevelObj* earlyLevel = early.get();
    scene.AddLevel(std::move(early));  // added before the scene knows a manager, as on load
    EXPECT_EQ(earlyLevel->GetMediaManager(), nullptr);
    scene.SetMediaManager(manager());
    EXPECT_EQ(earlyLevel->GetMediaManager(), manager());
    auto late = AS_MediaLinkLevelObj::CreateWithNewContent(u"Late", scene.NewLevelId());
    AS_MediaLinkLevelObj* lateLevel = late.get();
    scene.AddLevel(std::move(late));
    EXPECT_EQ(lateLevel->GetMediaManager(), manager());
    // The source level is empty, so the store holds no segments, and the paste still succeeds
    // because this level now has a manager. The temporary store lives until the whole expression
    // ends, long enough for the call.
    EXPECT_TRUE(lateLevel->PasteCells(0, 1, level->CopyCells(0, 1, nullptr).get(), DS_PasteOptions()));
}

}  // namespace
