/*
 * Builds small Flash movies in memory, or loads sample ones from the test data folder, imports
 * them into a scene and checks the levels, drawings, pegs, effect levels, palettes, messages and
 * pictures that result. The tests enter at three depths: through the import command when undo or
 * the collected warning matters, through FL_FlashImport when the result ids are enough, and
 * through FL_FrameConverter when the recorded values themselves are checked. The last kind follows
 * a fixed order: read the movie, construct the converter, convert and compact frame by frame, then
 * apply the recorders and collect the level ids. Rendering tests compare pictures by the overlap
 * of their inked pixels, so that differences in antialiasing at the edges do not decide the
 * result.
 */
#include "swf/import/FL_FrameConverter.h"

#include "swf/import/FL_ColourImporter.h"
#include "swf/import/FL_FlashImport.h"
#include "swf/import/FL_FlashImportCommand.h"
#include "swf/import/FL_ValueCompactor.h"

#include "swf/flaDump.h"
#include "swf/flaGeometry.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaSprite.h"

#include "tests/commands/CommandTestSupport.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/FX_ColorTransform.h"

#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "functions/CFunctionBase.h"
#include "scene/AS_DrawingLevelObj.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/views/MMX_RenderDrawingToCanvas.h"
#include "render/views/MMX_SceneFrameRenderer.h"
#include "scene/AS_DopeSheetDrawingObj.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "platform/UT_NodePath.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Progress.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <array>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <fstream>
#include <iterator>
#include <set>

namespace fl_frame_converter_test {

using Bytes = std::vector<std::uint8_t>;

// One placement of a test movie: which of its shapes, at which depth, moved right by dx
// (fractions of the movie's width). Shape kSprite places a sprite of one frame that shows
// shapes 1 and 2 at its depths 1 and 2.
constexpr int kSprite = -1;

// The order of the fields matters, because the tests fill this aggregate by position. {0, 1, 0.1f}
// is shape 0 at depth 1 moved by a tenth of the width, with full alpha and an identity matrix; to
// reach a, b, c and d a test must spell out dx and alpha first.
struct Shown {
    int shape = 0;
    std::int32_t depth = 1;
    float dx = 0.0f;
    std::int16_t alpha = flaColorTransform::kUnit;  // the alpha multiplier of the placement
    // A point maps to x' = a*x + c*y + dx and y' = b*x + d*y, so a turn by an angle is written as
    // cosine, sine, minus sine, cosine.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;      // the placement's scale and rotation terms
};

// A movie of `shapes` filled squares (each its own colour) showing the listed placements in
// its frames, written by the library's writer.
[[nodiscard]] Bytes movieBytes(int shapes, const std::vector<std::vector<Shown>>& frames, std::int32_t width = 640,
                               std::int32_t height = 480, std::int32_t rate = 24) {
    flaMovie movie;
    movie.SetSize(width, height);
    movie.SetFrameRate(rate);
    std::vector<flaCharacter*> characters;
    for (int i = 0; i < shapes; ++i) {
        auto shape = std::make_unique<flaGeometry>(movie.NextCharacterId());
        flaShapeGroup* group = shape->AddGroup();
        // Red steps by 40 for each shape, giving 0, 40 and 80 for the first three. Distinct
        // colours let a test count one palette entry for each shape.
        const std::uint8_t color[4] = {static_cast<std::uint8_t>(40 * i), 20, 200, 255};
        const std::uint32_t noId[2] = {0, 0};
        flaStyle* fill = group->FindOrAddSolidFill(color, noId);
        // Each square is 0.04 wide and starts 0.05 after the last, so unmoved shapes stand side by
        // side without touching: shape 2 covers x from 0.10 to 0.14.
        const float x = 0.05f * static_cast<float>(i);
        // The first point is repeated at the end to close the outline. The points run right and
        // then down, with y growing downwards, so the inside lies to the right of the direction of
        // travel.
        auto points = std::make_unique<flaPointList>(
            flaPointList{{x, 0.0f}, {x + 0.04f, 0.0f}, {x + 0.04f, 0.04f}, {x, 0.04f}, {x, 0.0f}});
        auto styles = std::make_unique<flaPathStyles>();
        // Fill 1 is the fill on the right side of the path, which is the inside here. The left
        // side gets no fill.
        styles->fill1 = fill;
        group->AddPath(std::move(points), std::move(styles));
        // The raw pointer is taken before ownership moves to the movie in the next step. Moving
        // the unique_ptr leaves the object where it is, so the pointer can be used for placements
        // while the movie keeps the character.
        characters.push_back(shape.get());
        movie.AddCharacter(std::move(shape));
    }
    // Stays null with fewer than three shapes, because the sprite needs shapes 1 and 2. A test may
    // therefore list kSprite only when it asks for at least three shapes.
    flaCharacter* sprite = nullptr;
    if (shapes >= 3) {
        auto made = std::make_unique<flaSprite>(movie.NextCharacterId(), movie);
        made->AddFrames(1);
        // Counts from 1, which leaves shape 0 out of the sprite, free to be placed next to it.
        // Shape i sits at inner depth i.
        for (int i = 1; i <= 2; ++i) {
            flaPlacedObject inner;
            inner.character = characters[static_cast<std::size_t>(i)];
            inner.depth = i;
            made->GetFrame(0)->AddObject(inner);
        }
        sprite = made.get();
        movie.AddCharacter(std::move(made));
    }
    movie.AddFrames(static_cast<int>(frames.size()));
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (const Shown& shown : frames[f]) {
            flaPlacedObject object;
            // The at() call throws for a shape number outside the movie, so a mistyped placement
            // stops the test instead of reading past the vector.
            object.character = shown.shape == kSprite ? sprite : characters.at(static_cast<std::size_t>(shown.shape));
            object.depth = shown.depth;
            object.matrix = flaMatrix(shown.a, shown.b, shown.c, shown.d, shown.dx, 0.0f);
            // Multipliers are in 256ths: 256 leaves a channel as it is and 128 halves it. The
            // colour channels stay at full strength, and the four offsets are zero, so alpha is
            // the one part a placement can change.
            object.colorTransform.Set(256, 256, 256, shown.alpha, 0, 0, 0, 0);
            movie.GetFrame(static_cast<int>(f))->AddObject(object);
        }
    }
    flaDump dump(width, nullptr);
    // An EXPECT and not an ASSERT, since a fatal assertion returns without a value and cannot
    // stand in a function that returns bytes. The same holds for the other helpers that return
    // something.
    EXPECT_TRUE(movie.Write(dump));
    return dump.GetBuffer();
}

// Reads a sample file whole, in binary mode so that no byte is translated. A file that cannot be
// opened gives an empty vector and no error, which is why callers that need its content assert
// that the bytes are not empty.
[[nodiscard]] Bytes dataBytes(const std::string& name) {
    std::ifstream in(std::filesystem::path(PV_TEST_DATA_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Records every value set; cancels once a value reaches cancelAt.
class RecordingProgress : public UT_Progress {
public:
    // Keeps the latest range alone; the third argument is ignored.
    void SetRange(int first, int last, int) override { range = {first, last}; }
    void Step() override {}
    // The answer depends on the last recorded value, so the cancel takes effect at the first query
    // after a value of cancelAt or more. Before any value is set it answers false.
    bool WasCanceled() override { return !values.empty() && values.back() >= cancelAt; }
    void SetValue(int value) override { values.push_back(value); }
    void ProcessEvents() override {}
    void SetText(const UT_String&) override {}
    void SetTitle(const UT_String&) override {}
    void Start() override {}

    std::pair<int, int> range;
    std::vector<int> values;
    // Far above the 0 to 1000 range that the importer sets, so a recorder left at this default
    // does not cancel.
    int cancelAt = 100000;
};

// Adds reading, importing and level lookup to the command fixture. These helpers work on scene 1
// and call the importer directly, so they produce no undo command; tests of undo build an
// FL_FlashImportCommand themselves.
class FL_FrameConverterTest : public CommandTest {
protected:
    // The file specification is left empty because the movie comes from memory. The tests take a
    // null result as a failed read and check for it before using the movie.
    [[nodiscard]] std::unique_ptr<flaMovie> Read(FL_FlashImport& import, const Bytes& bytes) {
        return import.ReadMovie(PL_FileSpec(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    // Reads and converts in one go with a fresh importer. If the read fails, the expectation
    // records it and an empty result comes back, so a caller's check on the number of levels fails
    // next instead of a null movie being used.
    [[nodiscard]] FL_ImportResult Import(const Bytes& bytes, const UT_String& name = u"movie.swf",
                                         UT_Progress* progress = nullptr) {
        FL_FlashImport import(name, Scene(1), progress);
        std::unique_ptr<flaMovie> movie = Read(import, bytes);
        EXPECT_NE(movie, nullptr);
        if (!movie) return {};
        return import.Convert(*movie);
    }
    // The id must belong to a level that exists in scene 1. The cast is to a reference, so a level
    // that is not a drawing level raises std::bad_cast; in a result list that also holds pegs or
    // effects, pass the track ids, which come first.
    [[nodiscard]] AS_DrawingLevelObj& Track(std::int32_t id) const {
        return dynamic_cast<AS_DrawingLevelObj&>(*Scene(1).GetLevel(id));
    }
    // Counts the drawings held, not the frames that show them: a shape exposed ten times counts
    // once. For tracks with a common bank, asking one of them gives the number for the import.
    [[nodiscard]] static std::size_t DrawingCount(const AS_DrawingLevelObj& level) {
        return static_cast<std::size_t>(std::distance(level.DrawingsBegin(), level.DrawingsEnd()));
    }
};

// The frames place 1, 3 and 1 shapes, so the busiest frame asks for three tracks although the
// movie's other frames need just one.
TEST_F(FL_FrameConverterTest, TheMostCrowdedFrameSetsTheTracksWhichShareOneDrawingBank) {
    const FL_ImportResult result =
        Import(movieBytes(3, {{{0, 1}}, {{0, 1}, {1, 2}, {2, 3}}, {{1, 2}}}));
    // Three tracks, then the pegs of those whose depth values change.
    ASSERT_GE(result.levelIds.size(), 3u);
    // The importer was given "movie.swf"; the extension does not appear in the level name.
    EXPECT_EQ(Track(result.levelIds[0]).GetName(), u"movie");
    for (std::size_t t = 0; t < 3; ++t)
        EXPECT_EQ(Track(result.levelIds[t]).GetBank(), Track(result.levelIds[0]).GetBank());
    // One drawing per shape, in the one bank; frame 1 shows one shape on each track.
    EXPECT_EQ(DrawingCount(Track(result.levelIds[0])), 3u);
    // Collects the drawing ids of frame 1 in a set. Three distinct ids show that no two tracks
    // share a drawing, and the separate check for -1 is needed because a set such as {-1, 4, 5}
    // would also have three members.
    std::set<std::int32_t> shown;
    for (std::size_t t = 0; t < 3; ++t) shown.insert(Track(result.levelIds[t]).GetDrawingIdAtFrame(1));
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown.contains(-1));
    // The shapes' colours went into one new palette named after the movie.
    ASSERT_EQ(result.paletteIds.size(), 1u);
    const CM_Palette* palette = Scene(1).GetPaletteList()->FindPalette(result.paletteIds[0]);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetName(), u"movie");
    EXPECT_EQ(palette->GetColorCount(), 3u);
    EXPECT_TRUE(result.colorIds.empty());
}

TEST_F(FL_FrameConverterTest, AShapeShownInTenFramesIsOneDrawingExposedTenTimesWhateverTheRate) {
    // Ten copies of one frame that holds a single placement, shape 0 at depth 1. The movie runs at
    // 30 frames a second where the helper's default is 24; the exposure count must still equal the
    // number of frames.
    std::vector<std::vector<Shown>> frames(10, std::vector<Shown>{{0, 1}});
    const FL_ImportResult result = Import(movieBytes(1, frames, 640, 480, 30));
    ASSERT_EQ(result.levelIds.size(), 1u);
    const AS_DrawingLevelObj& track = Track(result.levelIds[0]);
    EXPECT_EQ(DrawingCount(track), 1u);
    EXPECT_EQ(track.GetExposureCount(), 10);
    // The id seen in frame 0 is the yardstick for the other frames. Checking that the cell is not
    // null rules out ten equal ids that all mean an empty cell.
    const std::int32_t drawing = track.GetDrawingIdAtFrame(0);
    ASSERT_NE(track.GetDrawingAtFrame(0), nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(track.GetDrawingIdAtFrame(i), drawing) << i;
    // Frame 10 is the first one after the movie's end, so nothing may be exposed there.
    EXPECT_EQ(track.GetDrawingAtFrame(10), nullptr);
    // The shape sits in the same place in every frame: no transform is left on the element.
    EXPECT_DOUBLE_EQ(track.GetOffsetZ(), 0.0);
}

TEST_F(FL_FrameConverterTest, DepthsBecomeSmallOrderedValuesAndAnAbsentTrackKeepsItsLast) {
    // The gaps in the depths are deliberate: 1, 7 and 20, then 1 and 20, then 3 and 9. The
    // expected values below depend on their order and not on their size. The last frame lists
    // shape 2 first, at the lower depth.
    const Bytes bytes = movieBytes(3, {{{0, 1}, {1, 7}, {2, 20}}, {{0, 1}, {2, 20}}, {{2, 3}, {0, 9}}});
    FL_FlashImport import(u"movie", Scene(1), nullptr);
    std::unique_ptr<flaMovie> movie = Read(import, bytes);
    ASSERT_NE(movie, nullptr);
    FL_ColourImporter colours(*movie, Scene(1).GetPaletteList(), u"movie", 1);
    const VS_Matrix4 matrix = FL_FlashImport::MakeImportMatrix(movie->GetAspect());
    // The constructor already makes the tracks, from the busiest frame of the movie, which is why
    // their number can be asserted before any frame is converted.
    FL_FrameConverter converter(Scene(1), import, *movie, colours, matrix);
    ASSERT_EQ(converter.GetTracks().size(), 3u);
    // Lives across the whole loop so that a shape met again in a later frame can be found, while
    // the compactor is new in each pass and so ranks the depths of one frame among themselves.
    FL_FrameConverter::DrawingCache cache;
    for (int i = 0; i < movie->GetFrameCount(); ++i) {
        FL_ValueCompactor compactor;
        converter.ConvertFrame(*movie->GetFrame(i), i, movie->GetFrameCount(), compactor, matrix, cache);
        // Comes after ConvertFrame has handed over the frame's values and before the recorder is
        // read; the small values compared below are those left by this step.
        compactor.Compact();
    }
    const FL_ImportPeg* pegs = converter.GetPegRecorder();
    ASSERT_NE(pegs, nullptr);
    constexpr double step = 1.0 / 256.0;
    // Each value is a rank divided by 256. In frame 1 the absent track brings its old 1/256, which
    // sorts below the depths 1 and 20, so it takes rank 0 and the other two take ranks 1 and 2. In
    // frame 2 the first track brings 1/256, below 3 and 9, and again takes rank 0.
    const double expected[3][3] = {
        {0.0, step, 2 * step},  // depths 1, 7 and 20
        {step, 0.0, 2 * step},  // the middle track is absent and keeps 1/256, below the others
        {0.0, step, 2 * step},  // two shapes swapped: the reference order puts them on the last two tracks
    };
    for (int frame = 0; frame < 3; ++frame)
        for (std::size_t t = 0; t < 3; ++t)
            EXPECT_DOUBLE_EQ(pegs->GetDepthValue(t, frame), expected[frame][t]) << frame << " " << t;
    // The first two tracks' depth values change, so each gets a peg whose path carries them;
    // the last keeps 2/256 throughout.
    converter.ApplyTracks();
    // The list holds the three tracks first and then the pegs in track order. ids[3] is the peg of
    // the first track and ids[4] that of the second, which is why the path below is compared with
    // column 1 of the table.
    std::vector<std::int32_t> ids;
    converter.CollectLevelIds(ids);
    ASSERT_EQ(ids.size(), 5u);
    const auto* peg = dynamic_cast<const AS_PegLevelObj*>(Scene(1).GetLevel(ids[4]));
    ASSERT_NE(peg, nullptr);
    ASSERT_NE(peg->GetMotionPath(), nullptr);
    ASSERT_EQ(peg->GetMotionPath()->GetPoints().size(), 3u);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FLOAT_EQ(peg->GetMotionPath()->GetPoint(frame)->GetPosition().z,
                        static_cast<float>(expected[frame][1]));
    // A depth is carried in one place: by the peg's path where it changes, with the track's own
    // offset left at zero, or by the track itself where it is constant, as with 2/256 here.
    EXPECT_DOUBLE_EQ(Track(converter.GetTracks()[1]).GetOffsetZ(), 0.0);
    EXPECT_DOUBLE_EQ(Track(converter.GetTracks()[2]).GetOffsetZ(), 2 * step);
}

TEST_F(FL_FrameConverterTest, APlacedSpriteContributesTheShapesOfItsFrameNotItself) {
    // Frame 0: shape 0 at depth 1, below the sprite (shapes 1 and 2) at depth 2.
    const FL_ImportResult result = Import(movieBytes(3, {{{0, 1}, {kSprite, 2}}}));
    // No peg joins the list, since a movie of one frame has no change to carry. Three tracks for
    // two placements show that the sprite counts as its two shapes.
    ASSERT_EQ(result.levelIds.size(), 3u);
    EXPECT_EQ(DrawingCount(Track(result.levelIds[0])), 3u);
    std::set<std::int32_t> shown;
    for (std::int32_t id : result.levelIds) shown.insert(Track(id).GetDrawingIdAtFrame(0));
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown.contains(-1));
}

TEST_F(FL_FrameConverterTest, AMovieWithoutDrawingPlacementsMakesNothing) {
    // The movie does define two shapes and shows neither. Equal states before and after show that
    // the definitions alone create no level, drawing or palette.
    const std::vector<std::uint8_t> before = State();
    const FL_ImportResult result = Import(movieBytes(2, {{}, {}, {}}));
    EXPECT_TRUE(result.levelIds.empty());
    EXPECT_TRUE(result.paletteIds.empty());
    EXPECT_EQ(State(), before);
}

TEST_F(FL_FrameConverterTest, TheMovieFitsTheFieldWithYFlipped) {
    // d is the number of field units that the movie's width maps to. The field is 5000 by 3750: a
    // 4:3 movie fills it, a wider one is bound by the width of 5000, and a square one by the
    // height, so its width maps to 3750.
    struct Case {
        double width, height, d;
    };
    for (const Case& c : {Case{1920, 1080, 5000}, Case{640, 480, 5000}, Case{480, 480, 3750}}) {
        const double aspect = c.width / c.height;
        EXPECT_DOUBLE_EQ(FL_FlashImport::FieldScale(aspect), c.d) << c.width << "x" << c.height;
        const VS_Matrix4 in = FL_FlashImport::MakeImportMatrix(aspect);
        // Movie coordinates are fractions of the width for x and y alike, so both are scaled by
        // the same d. For the square movie the point (0.5, 0.25) becomes (1875, -937.5): scaled, y
        // negated, with no offset.
        const VS_Vec3 corner = in.TransformPoint({0.5f, 0.25f, 0.0f});
        EXPECT_NEAR(corner.x, 0.5 * c.d, 1e-3);
        EXPECT_NEAR(corner.y, -0.25 * c.d, 1e-3);
    }
    // Going out, the origin also moves from the centre of the field to the movie's top left
    // corner: x = (X + 2500) / 5000, so -2500 gives 0 and 2500 gives 1. The bottom edge at -1875
    // gives 3750 / 5000 = 0.75, the height as a fraction of the width.
    const VS_Matrix4 out = FL_FlashImport::MakeExportMatrix(4.0 / 3.0);
    EXPECT_NEAR(out.TransformPoint({-2500.0f, 0.0f, 0.0f}).x, 0.0, 1e-6);
    EXPECT_NEAR(out.TransformPoint({2500.0f, 0.0f, 0.0f}).x, 1.0, 1e-6);
    EXPECT_NEAR(out.TransformPoint({0.0f, -1875.0f, 0.0f}).y, 0.75, 1e-6);
}

TEST_F(FL_FrameConverterTest, ReadingFillsEightTenthsOfTheProgressAndEachFrameTheRest) {
    // With a single frame the conversion reports its start, 800, and nothing after it. The count
    // of one shows that reading does not report 800 as well.
    RecordingProgress one;
    (void)Import(movieBytes(1, {{{0, 1}}}), u"one", &one);
    EXPECT_EQ(one.range, (std::pair<int, int>{0, 1000}));
    ASSERT_FALSE(one.values.empty());
    EXPECT_EQ(one.values.back(), 800);
    EXPECT_EQ(std::count(one.values.begin(), one.values.end(), 800), 1);

    RecordingProgress four;
    (void)Import(movieBytes(1, std::vector<std::vector<Shown>>(4, std::vector<Shown>{{0, 1}})), u"four", &four);
    ASSERT_GE(four.values.size(), 4u);
    // The four last values belong to the conversion. Frame i of n reports 800 + 200 * i / n when
    // it starts, which gives 800, 850, 900 and 950; 1000 is not among them because the end of the
    // last frame is not reported.
    const std::vector<int> converting(four.values.end() - 4, four.values.end());
    EXPECT_EQ(converting, (std::vector<int>{800, 850, 900, 950}));
    for (auto it = four.values.begin(); it != four.values.end() - 4; ++it) {
        EXPECT_GE(*it, 0);
        EXPECT_LE(*it, 800);
    }
}

TEST_F(FL_FrameConverterTest, ACancelWhileReadingConvertsTheFramesRead) {
    std::vector<std::vector<Shown>> frames;
    for (int i = 0; i < 40; ++i) frames.push_back({{0, 1, 0.01f * static_cast<float>(i)}});
    const Bytes bytes = movieBytes(1, frames);
    RecordingProgress progress;
    // Reading spans 0 to 800, so 400 falls inside it and part of the 40 frames is left unread. The
    // exact number is not fixed here, just that it lies between 1 and 39.
    progress.cancelAt = 400;
    FL_FlashImport import(u"movie", Scene(1), &progress);
    std::unique_ptr<flaMovie> movie = Read(import, bytes);
    ASSERT_NE(movie, nullptr);
    // A cancelled read still returns a movie, one that holds the frames read so far.
    const int read = movie->GetFrameCount();
    EXPECT_GT(read, 0);
    EXPECT_LT(read, 40);
    // The same progress object still answers that it was cancelled while this runs, as the values
    // reported by now are 400 or more. That the exposures match the frames read shows that the
    // conversion does not stop for it.
    const FL_ImportResult result = import.Convert(*movie);
    ASSERT_GE(result.levelIds.size(), 1u);  // the track, and its peg when the shape moves
    EXPECT_EQ(Track(result.levelIds[0]).GetExposureCount(), read);
}

TEST_F(FL_FrameConverterTest, ImportFromMemoryRecordsNoStepAndAnnouncesNothing) {
    const Bytes bytes = movieBytes(2, {{{0, 1}, {1, 2}}});
    // Set up before the import so that an announcement made during it would be recorded.
    UpdateRecorder updates(*project->GetNotifProxy());
    FL_FlashImport import(u"memory.swf", Scene(1), nullptr);
    EXPECT_TRUE(import.ImportFromMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    EXPECT_NE(Scene(1).FindLevelByName(u"memory"), nullptr);
    EXPECT_TRUE(updates.seen.empty());
    EXPECT_TRUE(History().IsUndoEmpty());

    const Bytes protectedMovie = dataBytes("freehep-protected.swf");
    // Taken after the first import, so it includes the level "memory". The refused movie must
    // leave exactly this state, and must not raise a message either.
    const std::vector<std::uint8_t> before = State();
    FL_FlashImport refused(u"locked", Scene(1), nullptr);
    EXPECT_FALSE(refused.ImportFromMemory(protectedMovie.data(), static_cast<std::uint32_t>(protectedMovie.size())));
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(messages.texts.empty());

    // No collecting handler: the messages of a conversion reach the user one by one.
    FL_FlashImport unnamed(u"", Scene(1), nullptr);
    // With an empty name no level can be created, yet the call still returns true: the movie was
    // read, and the missing tracks are reported as messages. The expected list also fixes their
    // order, the level creation message first.
    EXPECT_TRUE(unnamed.ImportFromMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    EXPECT_EQ(messages.texts, (std::vector<UT_String>{
                                  UT_GetLocalizedString("IDS_DC_CANT_CREATE_LEVEL_WITH_NAME", "DC_Strings"),
                                  UT_GetLocalizedString("IDS_FL_TRACKS_MISSING", "FL_Strings")}));
}

// Without a track for them, shapes are dropped and the user is told once, with the
// level-creation service's own message, in the one collected warning.
TEST_F(FL_FrameConverterTest, ShapesWithoutATrackAreDroppedAndToldOnce) {
    // Shapes lose their track four times over the three frames (2, 1 and 1 placements), which is
    // what makes the check for a single message meaningful.
    const Bytes bytes = movieBytes(2, {{{0, 1}, {1, 2}}, {{0, 1}}, {{1, 4}}});
    const std::vector<std::uint8_t> before = State();
    FL_FlashImportCommand command(bytes.data(), static_cast<std::uint32_t>(bytes.size()), u"", Scene(1), *project,
                                  nullptr);
    // The command returns null when there is nothing to undo, here because no level could be made.
    // The state comparison confirms that no palette or drawing was left behind.
    EXPECT_EQ(command.Execute(), nullptr);
    EXPECT_EQ(State(), before);
    ASSERT_EQ(messages.texts.size(), 1u);
    const UT_String& text = messages.texts[0];
    const UT_String missing = UT_GetLocalizedString("IDS_FL_TRACKS_MISSING", "FL_Strings");
    ASSERT_NE(text.find(missing), UT_String::npos);
    // Searches again from one character after the first match; finding nothing proves that the
    // sentence occurs once in the text.
    EXPECT_EQ(text.find(missing, text.find(missing) + 1), UT_String::npos);
    EXPECT_NE(text.find(UT_GetLocalizedString("IDS_DC_CANT_CREATE_LEVEL_WITH_NAME", "DC_Strings")), UT_String::npos);
}

// Nested sprites that each place the one before twice show thousands of shapes at once from a
// few hundred bytes: the import makes at most the track limit's elements and names the limit.
TEST_F(FL_FrameConverterTest, AFloodOfNestedSpritesMakesNoMoreTracksThanTheLimitAndSaysSo) {
    // The limit falls as the movie gets longer and does not drop below 1. At 100,000 frames it is
    // 20 tracks, that is 2,000,000 cells; at the largest int it is 1. A count of 0 gives the same
    // limit as 1.
    EXPECT_EQ(FL_FrameConverter::TrackLimit(1), FL_FrameConverter::kMaxTracks);
    EXPECT_EQ(FL_FrameConverter::TrackLimit(0), FL_FrameConverter::kMaxTracks);
    EXPECT_EQ(FL_FrameConverter::TrackLimit(100'000), 20);
    EXPECT_EQ(FL_FrameConverter::TrackLimit(std::numeric_limits<int>::max()), 1);

    const Bytes bytes = dataBytes("sprites-doubling-14-frames-1.swf");
    // Checked here so that a missing sample file is reported as such and not as a failed read.
    ASSERT_FALSE(bytes.empty());
    FL_FlashImport import(u"flood", Scene(1), nullptr);
    std::unique_ptr<flaMovie> movie = Read(import, bytes);
    ASSERT_NE(movie, nullptr);
    const FL_ImportResult result = import.Convert(*movie);
    // Pegs and effect levels may be in the list too, so the levels are counted by type instead of
    // taking the size of the list.
    int tracks = 0;
    for (const std::int32_t id : result.levelIds)
        if (dynamic_cast<const AS_VectorGraphicLevelObj*>(Scene(1).GetLevel(id)) != nullptr) ++tracks;
    EXPECT_EQ(tracks, FL_FrameConverter::TrackLimit(movie->GetFrameCount()));
    // The message takes the number twice. As the conversion runs without the command, messages
    // arrive one by one, and the complete text can be looked up as a whole entry.
    const UT_String told = UT_FormatWString(UT_GetLocalizedString("IDS_FL_TOO_MANY_TRACKS", "FL_Strings"), tracks, tracks);
    EXPECT_NE(std::find(messages.texts.begin(), messages.texts.end(), told), messages.texts.end())
        << "the limit is named";
}

// The ink of a picture: pixels that are not near white.
[[nodiscard]] std::vector<bool> Ink(const QImage& image) {
    // One flag for each pixel, row by row, so pixel (x, y) is at y * width + x. The frame box
    // searches below index with a fixed width of 200 and therefore need pictures 200 pixels wide.
    std::vector<bool> ink;
    ink.reserve(static_cast<std::size_t>(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Tests the smallest channel, so a strong colour counts even if one channel is bright:
            // (240, 180, 0) has a smallest value of 0. A pixel half covered by (200, 30, 40) on
            // white has about 142 and counts, while a faint edge pixel does not.
            ink.push_back(std::min({c.red(), c.green(), c.blue()}) < 200);
        }
    return ink;
}

// Shared ink divided by the ink of either picture: 90 common pixels out of 100 inked in one or the
// other give 0.9. Two blank pictures give 0, not 1, so a render that shows nothing cannot pass.
[[nodiscard]] double IntersectionOverUnion(const std::vector<bool>& a, const std::vector<bool>& b) {
    std::size_t both = 0;
    std::size_t either = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        both += a[i] && b[i] ? 1 : 0;
        either += a[i] || b[i] ? 1 : 0;
    }
    return either == 0 ? 0.0 : static_cast<double>(both) / static_cast<double>(either);
}

// The shapes that fixtures/MakeGraphics.java draws, painted by QPainter at the movie's size: each
// fill with the hairline outline the writer gives it, and the wide round-capped line; `place`
// maps the movie's pixels into the picture.
[[nodiscard]] QImage ReferenceGraphics(const QTransform& place) {
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(place);
    const auto fill = [&](const QPainterPath& path, QColor color) {
        // The pen is one movie pixel wide and goes through the same transform as the shapes, so
        // the outline shrinks or grows with them.
        painter.setPen(QPen(color, 1.0));
        painter.setBrush(color);
        painter.drawPath(path);
    };
    QPainterPath rectangle;
    rectangle.addRect(20, 20, 80, 50);
    fill(rectangle, QColor(200, 30, 40));
    QPainterPath oval;
    oval.addEllipse(110, 60, 60, 60);
    fill(oval, QColor(20, 40, 220));
    QPainterPath triangle;
    triangle.addPolygon(QPolygonF({QPointF(20, 90), QPointF(90, 100), QPointF(40, 140)}));
    triangle.closeSubpath();
    fill(triangle, QColor(30, 160, 60));
    // Round caps extend the line by half its width, 4 pixels, beyond both end points; with flat
    // caps the reference would lack that ink.
    painter.setPen(QPen(QColor(240, 180, 0), 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(120, 20), QPointF(180, 40));
    return image;
}

// A movie drawn by another writer's Graphics2D: four DefineShape4 tags placed in one frame.
TEST_F(FL_FrameConverterTest, AnOutsideMovieOfFourShapesBecomesFourTracksAndRendersLikeItsShapes) {
    const Bytes bytes = dataBytes("freehep-graphics2d.swf");
    ASSERT_FALSE(bytes.empty());
    const FL_ImportResult result = Import(bytes, u"graphics.swf");
    // Exactly four: one track for each shape, and neither pegs nor effect levels for a movie of
    // one frame.
    ASSERT_EQ(result.levelIds.size(), 4u);
    std::set<std::int32_t> shown;
    for (std::int32_t id : result.levelIds) {
        const AS_DrawingLevelObj& track = Track(id);
        EXPECT_EQ(track.GetExposureCount(), 1);
        ASSERT_NE(track.GetDrawingAtFrame(0), nullptr);
        shown.insert(track.GetDrawingIdAtFrame(0));
    }
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(DrawingCount(Track(result.levelIds[0])), 4u);

    // Each drawing rendered on the framing of a camera of the movie's size, one over the
    // other on white: the ink covers the shapes' own.
    AS_CameraLevelObj* camera = Scene(1).GetCurrentCamera() ? Scene(1).GetCurrentCamera() : Scene(1).GetDefaultCamera();
    ASSERT_NE(camera, nullptr);
    // The camera takes the movie's size, which is also the size of the canvas, so framing and
    // picture have the same proportions.
    camera->SetSize(200, 150);
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{true, true, false, false, true, true, false};
    ASSERT_TRUE(canvas.SetSize(200, 150, 32));
    canvas.SetViewport(0, 0, 200, 150);
    QImage ours(200, 150, QImage::Format_RGB32);
    ours.fill(Qt::white);
    for (std::int32_t id : result.levelIds) {
        AS_DopeSheetDrawingObj* cell = Track(id).GetDrawingAtFrame(0);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(MMX_RenderDrawingToCanvas(cell->GetDrawing(), &Scene(1), canvas, CM_ColorRGBA(255, 255, 255, 255),
                                              &renderer, true, false));
        // The canvas is used again for each drawing, so its picture is copied out before the next
        // render.
        const QImage one = canvas.GetImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(one.size(), QSize(200, 150));
        // Lays each drawing over the earlier ones by copying the pixels that are not pure white.
        // Edge pixels come already blended with white, which is good enough because the comparison
        // is made on ink and not on exact colours.
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                if (one.pixel(x, y) != qRgb(255, 255, 255)) ours.setPixel(x, y, one.pixel(x, y));
    }
    // These points are the centres of the rectangle (20 + 80 / 2, 20 + 50 / 2) and of the oval
    // (110 + 30, 60 + 30). They lie far from an edge, so a small shift of the frame or
    // antialiasing cannot change their colour.
    EXPECT_EQ(ours.pixelColor(60, 45).rgb(), QColor(200, 30, 40).rgb());
    EXPECT_EQ(ours.pixelColor(140, 90).rgb(), QColor(20, 40, 220).rgb());
    // The movie's frame (x -2500..2500, y -1875..1875) as one drawing through the same framing
    // tells where the renderer puts the frame; the shapes' reference is drawn into that place.
    const CM_Palette* palette = Scene(1).GetPaletteList()->FindPalette(result.paletteIds.at(0));
    ASSERT_NE(palette, nullptr);
    // Created before the layer, which takes a raw pointer to it.
    const auto frameDrawing = std::make_unique<GR_VectorDrawingObj>();
    auto layer = std::make_unique<GR_Layer>(frameDrawing.get(), static_cast<std::int16_t>(0));
    const GR_Point2d corners[] = {{-2500, -1875}, {2500, -1875}, {2500, 1875}, {-2500, 1875}};
    // Four separate strokes, one for each side; the modulo joins the last corner back to the
    // first.
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(corners[i], corners[(i + 1) % 4]);
        // Borrows the first colour of the imported palette, so that the id can be resolved when
        // the drawing is rendered.
        path.GetSideColorRef(0) = GR_Color::CreateFromId(palette->GetColor(0)->GetId());
        (void)layer->CreateStroke(path);
    }
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    ASSERT_TRUE(frameDrawing->InsertLayerNode(UT_NodePath{0, 0}, node));
    ASSERT_TRUE(MMX_RenderDrawingToCanvas(frameDrawing.get(), &Scene(1), canvas, CM_ColorRGBA(255, 255, 255, 255),
                                          &renderer, true, false));
    const std::vector<bool> frameInk = Ink(canvas.GetImage().convertToFormat(QImage::Format_RGB32));
    // Starts as a null rectangle, which takes on the first pixel united with it and then grows to
    // the bounding box of the ink.
    QRect frameBox;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if (frameInk[static_cast<std::size_t>(y * 200 + x)]) frameBox |= QRect(x, y, 1, 1);
    ASSERT_FALSE(frameBox.isEmpty());
    // Scales the 200 by 150 movie pixels to the box and moves them to its corner. With a box 190
    // wide starting at 5, movie pixel 100 lands at 5 + 100 * 0.95 = 100.
    const QTransform place(frameBox.width() / 200.0, 0.0, 0.0, frameBox.height() / 150.0, frameBox.left(),
                           frameBox.top());
    EXPECT_GE(IntersectionOverUnion(Ink(ours), Ink(ReferenceGraphics(place))), 0.95);
}

TEST_F(FL_FrameConverterTest, AnUnchangingPlacementIsTheElementsOwnTransform) {
    // Shape 0 sits still, moved right by 0.1 of the width in every frame; shape 1 moves.
    std::vector<std::vector<Shown>> frames;
    // Shape 0 keeps the same dx of 0.1 in each frame, while shape 1 goes through 0, 0.05 and 0.1.
    for (int i = 0; i < 3; ++i) frames.push_back({{0, 1, 0.1f}, {1, 2, 0.05f * static_cast<float>(i)}});
    const FL_ImportResult result = Import(movieBytes(2, frames));
    ASSERT_EQ(result.levelIds.size(), 3u);  // two tracks and the moving one's peg
    // A shape placed alike in every frame has its placement in its drawing.
    for (std::int32_t id : {result.levelIds[0], result.levelIds[1]}) {
        const AS_DrawingLevelObj& track = Track(id);
        EXPECT_DOUBLE_EQ(track.GetScaleFactorX(), 1.0);
        EXPECT_DOUBLE_EQ(track.GetScaleFactorY(), 1.0);
        EXPECT_DOUBLE_EQ(track.GetRotationOffset(), 0.0);
    }
    // Zero although the shape is placed 0.1 of the width to the right: the offset is part of the
    // drawing's geometry, and setting it on the element too would move the shape twice.
    EXPECT_DOUBLE_EQ(Track(result.levelIds[0]).GetOffsetX(), 0.0);
    EXPECT_DOUBLE_EQ(Track(result.levelIds[1]).GetOffsetX(), 0.0);  // moving: left to its peg
}

using Polygon = std::vector<std::pair<float, float>>;

// A movie of one shape of closed polygons (points in fractions of the movie's width) with one
// fill named on the right side (fill 1) only, placed in its one frame with the matrix:
// straight, or inside a one-frame sprite placed with the matrix.
[[nodiscard]] Bytes placedPolygonBytes(const std::vector<Polygon>& polygons, const flaMatrix& matrix,
                                       bool throughSprite) {
    flaMovie movie;
    movie.SetSize(640, 480);
    movie.SetFrameRate(24);
    auto shape = std::make_unique<flaGeometry>(movie.NextCharacterId());
    flaShapeGroup* group = shape->AddGroup();
    const std::uint8_t color[4] = {20, 20, 200, 255};
    const std::uint32_t noId[2] = {0, 0};
    for (const Polygon& polygon : polygons) {
        auto points = std::make_unique<flaPointList>();
        for (const auto& [x, y] : polygon) points->push_back({x, y});
        // Repeats the first point to close the outline, so a polygon must have at least one point.
        points->push_back(points->front());
        auto styles = std::make_unique<flaPathStyles>();
        // The same colour is asked for in the same group each time, so the polygons are meant as
        // outlines of one fill, which is what makes holes possible.
        styles->fill1 = group->FindOrAddSolidFill(color, noId);
        group->AddPath(std::move(points), std::move(styles));
    }
    // Kept as a plain pointer because the movie takes ownership on the next line. It is pointed at
    // the sprite later if the shape is to be shown through one.
    flaCharacter* shown = shape.get();
    movie.AddCharacter(std::move(shape));
    flaMatrix outer = matrix;
    if (throughSprite) {
        auto sprite = std::make_unique<flaSprite>(movie.NextCharacterId(), movie);
        sprite->AddFrames(1);
        // The shape keeps the default matrix inside the sprite, so the matrix of the outer
        // placement is the whole transform on both routes.
        flaPlacedObject inner;
        inner.character = shown;
        inner.depth = 1;
        sprite->GetFrame(0)->AddObject(inner);
        shown = sprite.get();
        movie.AddCharacter(std::move(sprite));
    }
    movie.AddFrames(1);
    flaPlacedObject object;
    object.character = shown;
    object.depth = 1;
    object.matrix = outer;
    movie.GetFrame(0)->AddObject(object);
    flaDump dump(640, nullptr);
    EXPECT_TRUE(movie.Write(dump));
    return dump.GetBuffer();
}

// Frame 0 of a scene through its camera, 200 by 150.
[[nodiscard]] QImage RenderScene(CDopeSheetObj& scene) {
    // Canvas and renderer are passed to the frame renderer by address. They are declared first so
    // that they are destroyed after it.
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{true, true, false, false, true, true, false};
    MMX_SceneFrameRenderer frames;
    EXPECT_TRUE(frames.Setup(true, 200, 150, &canvas, nullptr, &renderer, 32));
    frames.SetScene(&scene);
    frames.RenderFrame(0);
    return canvas.GetImage().convertToFormat(QImage::Format_RGB32);
}

// A placement that scales, turns or skews a shape shows it as the file does: the movie placing
// a square with the matrix renders like a movie whose polygon is that square already
// transformed, placed as it is.
TEST_F(FL_FrameConverterTest, AStillPlacementKeepsItsScaleRotationAndSkew) {
    const Polygon square{{0.0f, 0.0f}, {0.1f, 0.0f}, {0.1f, 0.1f}, {0.0f, 0.1f}};
    const double turn = 30.0 * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(turn));
    const auto sine = static_cast<float>(std::sin(turn));
    struct Case {
        const char* what;
        flaMatrix matrix;
        bool throughSprite;
    };
    // Translations are chosen so that the result stays inside the movie: the mirrored square runs
    // from x = 0.6 back to 0.4. Mirroring also reverses the direction of the outline, so this case
    // checks that the fill survives that.
    const Case cases[] = {
        {"sprite scaled 2", flaMatrix(2.0f, 0.0f, 0.0f, 2.0f, 0.3f, 0.2f), true},
        {"shape scaled 2 by 1.5", flaMatrix(2.0f, 0.0f, 0.0f, 1.5f, 0.3f, 0.2f), false},
        {"sprite turned 30 degrees", flaMatrix(cosine, sine, -sine, cosine, 0.4f, 0.2f), true},
        {"sprite skewed", flaMatrix(1.5f, 0.0f, 1.0f, 1.5f, 0.3f, 0.2f), true},
        {"shape mirrored", flaMatrix(-2.0f, 0.0f, 0.0f, 2.0f, 0.6f, 0.2f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Polygon transformed;
        // Applies the placement by hand. In the skewed case the corner (0.1, 0.1) goes to x = 0.15
        // + 0.1 + 0.3 = 0.55 and y = 0.15 + 0.2 = 0.35.
        for (const auto& [x, y] : square)
            transformed.emplace_back(c.matrix.a * x + c.matrix.c * y + c.matrix.tx,
                                     c.matrix.b * x + c.matrix.d * y + c.matrix.ty);
        const Bytes placedBytes = placedPolygonBytes({square}, c.matrix, c.throughSprite);
        const Bytes drawnBytes = placedPolygonBytes({transformed}, flaMatrix(), false);
        // The two movies go into different scenes, so each is rendered alone.
        FL_FlashImportCommand placedImport(placedBytes.data(), static_cast<std::uint32_t>(placedBytes.size()),
                                           u"placed.swf", Scene(1), *project, nullptr);
        FL_FlashImportCommand drawnImport(drawnBytes.data(), static_cast<std::uint32_t>(drawnBytes.size()),
                                          u"drawn.swf", Scene(2), *project, nullptr);
        std::unique_ptr<UT_Command> undoPlaced = placedImport.Execute();
        std::unique_ptr<UT_Command> undoDrawn = drawnImport.Execute();
        ASSERT_NE(undoPlaced, nullptr);
        ASSERT_NE(undoDrawn, nullptr);
        const std::vector<bool> placedInk = Ink(RenderScene(Scene(1)));
        const std::vector<bool> drawnInk = Ink(RenderScene(Scene(2)));
        // Demands a real amount of ink first, so that the overlap is not judged on a handful of
        // pixels.
        EXPECT_GT(std::count(drawnInk.begin(), drawnInk.end(), true), 200);
        EXPECT_GE(IntersectionOverUnion(placedInk, drawnInk), 0.95);
        // Each import is recorded and undone before the next one is recorded, because Undo takes
        // back the latest entry. Both scenes must be empty again for the next case, or its
        // pictures would contain the shapes of this one.
        History().Record(std::move(undoPlaced), u"Import");
        ASSERT_TRUE(History().Undo());
        History().Record(std::move(undoDrawn), u"Import");
        ASSERT_TRUE(History().Undo());
    }
}

// Nested squares of one direction with the fill on one side only, as a writer of even-odd
// paths gives them: the player fills every other ring. Our render matches the squares painted
// by QPainter with the odd-even rule, into the place where a frame-sized rectangle renders.
TEST_F(FL_FrameConverterTest, NestedOneSidedSubpathsOfOneDirectionKeepTheirHoles) {
    // Runs right, down, left and, once closed, up, so the squares made here all have the same
    // direction and the hole cannot be told from the winding.
    const auto square = [](float left, float top, float size) {
        return Polygon{{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}};
    };
    // Three squares: filled, a hole, filled again.
    const std::vector<Polygon> nested{square(0.2f, 0.1f, 0.5f), square(0.3f, 0.2f, 0.3f), square(0.4f, 0.3f, 0.1f)};
    const Bytes bytes = placedPolygonBytes(nested, flaMatrix(), false);
    FL_FlashImportCommand import(bytes.data(), static_cast<std::uint32_t>(bytes.size()), u"rings.swf", Scene(1),
                                 *project, nullptr);
    std::unique_ptr<UT_Command> undo = import.Execute();
    ASSERT_NE(undo, nullptr);
    const QImage ours = RenderScene(Scene(1));
    // The movie's frame, 1 by 0.75 of its width, to find where the render puts it.
    const Bytes frameBytes = placedPolygonBytes({{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.75f}, {0.0f, 0.75f}}}, flaMatrix(), false);
    FL_FlashImportCommand frame(frameBytes.data(), static_cast<std::uint32_t>(frameBytes.size()), u"frame.swf", Scene(2),
                                *project, nullptr);
    std::unique_ptr<UT_Command> undoFrame = frame.Execute();
    ASSERT_NE(undoFrame, nullptr);
    const std::vector<bool> frameInk = Ink(RenderScene(Scene(2)));
    // Found as the union of single inked pixels, which gives the place of the movie in the render
    // without assuming how the camera frames it.
    QRect frameBox;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if (frameInk[static_cast<std::size_t>(y * 200 + x)]) frameBox |= QRect(x, y, 1, 1);
    ASSERT_FALSE(frameBox.isEmpty());

    QImage expected(200, 150, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing);
    // The polygons are in fractions of the width, so x is scaled by the box width, and y by the
    // box height divided by 0.75, the movie's height in those units. A box of 200 by 150 gives 200
    // for both.
    painter.setTransform(QTransform(frameBox.width(), 0.0, 0.0, frameBox.height() / 0.75, frameBox.left(), frameBox.top()));
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    // The outlines must go into one path, since the rule counts crossings across all of them: a
    // point in the middle ring is inside two squares and stays empty, a point in the innermost is
    // inside three and is filled.
    for (const Polygon& polygon : nested) {
        QPolygonF outline;
        for (const auto& [x, y] : polygon) outline << QPointF(x, y);
        path.addPolygon(outline);
        path.closeSubpath();
    }
    painter.fillPath(path, Qt::black);
    // Ends the painting before the picture is read, as the painter itself lives until the end of
    // the test.
    painter.end();
    EXPECT_GE(IntersectionOverUnion(Ink(ours), Ink(expected)), 0.9);
    // The hole's middle ring is paper; the innermost square is filled.
    const QTransform place = QTransform(frameBox.width(), 0.0, 0.0, frameBox.height() / 0.75, frameBox.left(), frameBox.top());
    // (0.35, 0.45) is inside the middle square and outside the innermost one; (0.45, 0.35) is the
    // centre of the innermost. Checking them directly catches a filled hole that the overlap score
    // might still let through.
    const QPoint hole = place.map(QPointF(0.35, 0.45)).toPoint();
    const QPoint centre = place.map(QPointF(0.45, 0.35)).toPoint();
    EXPECT_EQ(ours.pixel(hole), qRgb(255, 255, 255));
    EXPECT_NE(ours.pixel(centre), qRgb(255, 255, 255));
}

TEST_F(FL_FrameConverterTest, AMovingPlacementGetsAHiddenExpandedPegThatReplaysIt) {
    // Shape 0 sits still; shape 1 moves right, turns and grows over 5 frames.
    std::vector<std::vector<Shown>> frames;
    for (int i = 0; i < 5; ++i) {
        // In frame i the shape is turned by 0.3 * i radians and scaled by 1 + 0.25 * i, so the
        // last frame has 1.2 radians and twice the size. Both axes share the scale, which keeps
        // the matrix free of skew.
        const double angle = 0.3 * i;
        const auto scale = static_cast<float>(1.0 + 0.25 * i);
        const auto cosine = static_cast<float>(std::cos(angle)) * scale;
        const auto sine = static_cast<float>(std::sin(angle)) * scale;
        frames.push_back({{0, 1, 0.1f}, {1, 2, 0.05f * static_cast<float>(i), 256, cosine, sine, -sine, cosine}});
    }
    const Bytes bytes = movieBytes(2, frames);
    FL_FlashImport import(u"spin", Scene(1), nullptr);
    std::unique_ptr<flaMovie> movie = Read(import, bytes);
    ASSERT_NE(movie, nullptr);
    FL_ColourImporter colours(*movie, Scene(1).GetPaletteList(), u"spin", 1);
    const VS_Matrix4 matrix = FL_FlashImport::MakeImportMatrix(movie->GetAspect());
    FL_FrameConverter converter(Scene(1), import, *movie, colours, matrix);
    FL_FrameConverter::DrawingCache cache;
    for (int i = 0; i < movie->GetFrameCount(); ++i) {
        FL_ValueCompactor compactor;
        converter.ConvertFrame(*movie->GetFrame(i), i, movie->GetFrameCount(), compactor, matrix, cache);
        compactor.Compact();
    }
    converter.ApplyTracks();
    std::vector<std::int32_t> ids;
    converter.CollectLevelIds(ids);
    // Two tracks and one peg: the still shape gets none, and the moving one's peg stands after the
    // tracks at ids[2].
    ASSERT_EQ(ids.size(), 3u);
    const auto* peg = dynamic_cast<AS_PegLevelObj*>(Scene(1).GetLevel(ids[2]));
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(peg->GetName(), u"spin" + UT_GetLocalizedString("IDS_FL_PEG", "FL_Strings"));
    EXPECT_EQ(peg->GetPassLength(), 5);

    AS_CompositionOrder& order = Order(1);
    // Visibility, expansion and parents are asked for by index in the composition order, not by
    // level id, so each id is turned into an index first.
    const std::int32_t pegIndex = order.FindLevelIndex(peg->GetId());
    ASSERT_GE(pegIndex, 0);
    EXPECT_FALSE(order.IsVisibleAt(pegIndex));
    EXPECT_TRUE(order.IsExpandedAt(pegIndex));
    EXPECT_EQ(order.GetParentIndex(order.FindLevelIndex(converter.GetTracks()[1])), pegIndex);
    // A parent index of -1 means the top of the order: the still track hangs under no peg.
    EXPECT_EQ(order.GetParentIndex(order.FindLevelIndex(converter.GetTracks()[0])), -1);

    // The peg's path, scales and rotation give back the placements' decomposed values.
    const FL_ImportPeg& recorder = *converter.GetPegRecorder();
    C3DFunction* path = peg->GetMotionPath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetPoints().size(), 5u);
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        const double frame = static_cast<double>(f);
        // Frames count from 0 here, so frame f is evaluated at exactly f, where its key is.
        const C3DPoint at = path->Evaluate(frame);
        EXPECT_NEAR(at.x, recorder.GetValue(1, FL_ImportPeg::kX, f), 1e-2);
        EXPECT_NEAR(at.y, recorder.GetValue(1, FL_ImportPeg::kY, f), 1e-2);
        EXPECT_NEAR(peg->GetScaleX()->Evaluate(frame), recorder.GetValue(1, FL_ImportPeg::kScaleX, f), 1e-4);
        // Checked against the scale the test put in, 1, 1.25, 1.5, 1.75 and 2, and not just
        // against the recorder, so that an error shared by recorder and peg would show. The
        // rotation is checked in both ways too.
        EXPECT_NEAR(peg->GetScaleY()->Evaluate(frame), 1.0 + 0.25 * f, 1e-3);
        // The functions hold degrees: the 0.6 radians of frame 2 are about 34.4 degrees, positive
        // for the turn written into the matrix.
        EXPECT_NEAR(peg->GetRotation()->Evaluate(frame), recorder.GetValue(1, FL_ImportPeg::kRotation, f), 1e-4);
        // R = -atan2(c, d) with c = -sin: the stored fixed-point terms round the angle a little.
        EXPECT_NEAR(peg->GetRotation()->Evaluate(frame), 0.3 * f * 180.0 / std::numbers::pi, 1e-2);
        // One key for each frame, with none dropped.
        EXPECT_EQ(peg->GetRotation()->GetKeys().size(), 5u);
    }
    // Halfway between two keys the rotation runs straight.
    EXPECT_NEAR(peg->GetRotation()->Evaluate(1.5), 0.45 * 180.0 / std::numbers::pi, 1e-2);
}

TEST_F(FL_FrameConverterTest, AOneFrameMovieMakesAPegOfTwoFramesWithTwoEqualPoints) {
    const Bytes bytes = movieBytes(1, {{{0, 1, 0.2f}}});
    FL_FlashImport import(u"still", Scene(1), nullptr);
    std::unique_ptr<flaMovie> movie = Read(import, bytes);
    ASSERT_NE(movie, nullptr);
    FL_ColourImporter colours(*movie, Scene(1).GetPaletteList(), u"still", 1);
    const VS_Matrix4 matrix = FL_FlashImport::MakeImportMatrix(movie->GetAspect());
    FL_FrameConverter converter(Scene(1), import, *movie, colours, matrix);
    ASSERT_EQ(converter.GetTracks().size(), 1u);
    // A second recorder, separate from the converter's own. Given a scene and a name it can create
    // pegs, and it works on the same tracks and depth table.
    FL_ImportPeg pegs(Scene(1), u"still", 1, converter.GetTracks(), converter.GetDepthTable());
    FL_ValueCompactor compactor;
    FL_FrameConverter::DrawingCache cache;
    converter.ConvertFrame(*movie->GetFrame(0), 0, 1, compactor, matrix, cache);
    // Records the same placement that the converter has just converted, into the same compactor.
    // Compact must wait until both have added their values.
    pegs.RecordFrame({{1, flaMatrix(1.0f, 0.0f, 0.0f, 1.0f, 0.2f, 0.0f)}}, 0, compactor, matrix);
    compactor.Compact();
    // One frame cannot differ from another, so no peg is called for. CreatePeg is called all the
    // same to check what it makes of a movie this short.
    EXPECT_FALSE(pegs.NeedsPeg(0));
    // A second peg of the same name is made unique.
    const std::int32_t first = pegs.CreatePeg(0);
    const std::int32_t second = pegs.CreatePeg(0);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(pegs.GetPegIds(), (std::vector<std::int32_t>{first, second}));
    EXPECT_NE(Scene(1).GetLevel(first)->GetName(), Scene(1).GetLevel(second)->GetName());
    const auto* peg = dynamic_cast<AS_PegLevelObj*>(Scene(1).GetLevel(first));
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(peg->GetPassLength(), 2);
    // Each row holds the value of a single frame. The path still gets two points, the second equal
    // to the first, to match the peg's length of two frames.
    FL_SetPathPoints(*peg->GetMotionPath(), pegs.GetRow(0, FL_ImportPeg::kX), pegs.GetRow(0, FL_ImportPeg::kY),
                     pegs.GetRow(0, FL_ImportPeg::kZ), nullptr);
    ASSERT_EQ(peg->GetMotionPath()->GetPoints().size(), 2u);
    const C3DPoint a = peg->GetMotionPath()->GetPoint(0)->GetPosition();
    const C3DPoint b = peg->GetMotionPath()->GetPoint(1)->GetPosition();
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.x, static_cast<float>(pegs.GetValue(0, FL_ImportPeg::kX, 0)));
    EXPECT_FLOAT_EQ(a.y, b.y);
    FL_SetFunctionValues(*peg->GetScaleX(), pegs.GetRow(0, FL_ImportPeg::kScaleX));
    EXPECT_EQ(peg->GetScaleX()->GetKeys().size(), 2u);
    // The recorder alone makes no pegs.
    FL_ImportPeg recorderOnly(converter.GetTracks(), converter.GetDepthTable());
    EXPECT_EQ(recorderOnly.CreatePeg(0), -1);
}

// Undo takes the pegs away with their elements; redo brings back the same scene.
TEST_F(FL_FrameConverterTest, AnImportWithPegsIsUndoneAndRedoneAsOneStep) {
    std::vector<std::vector<Shown>> frames;
    // The shape moves by 0.05 of the width in each frame, so the import has to make a peg as well
    // as a track.
    for (int i = 0; i < 4; ++i) frames.push_back({{0, 1, 0.05f * static_cast<float>(i)}});
    const Bytes bytes = movieBytes(1, frames);
    const std::vector<std::uint8_t> before = OrderBytes(Order(1));
    FL_FlashImportCommand command(bytes.data(), static_cast<std::uint32_t>(bytes.size()), u"slide.swf", Scene(1),
                                  *project, nullptr);
    std::unique_ptr<UT_Command> undo = command.Execute();
    ASSERT_NE(undo, nullptr);
    const UT_String pegName = u"slide" + UT_GetLocalizedString("IDS_FL_PEG", "FL_Strings");
    ASSERT_NE(Scene(1).FindLevelByName(pegName), nullptr);
    // Execute has already changed the scene, so this is the state that Redo must bring back in
    // full.
    const std::vector<std::uint8_t> after = State();
    History().Record(std::move(undo), u"Import");
    ASSERT_TRUE(History().Undo());
    // Undo is judged by the composition order and by the absence of both names, which covers the
    // peg as well as the track.
    EXPECT_EQ(OrderBytes(Order(1)), before);
    EXPECT_EQ(Scene(1).FindLevelByName(pegName), nullptr);
    EXPECT_EQ(Scene(1).FindLevelByName(u"slide"), nullptr);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);
}

// An imported movie shows through the scene's camera: still and moving shapes alike.
TEST_F(FL_FrameConverterTest, AnImportedMovieShowsThroughTheCamera) {
    std::vector<std::vector<Shown>> frames;
    for (int i = 0; i < 3; ++i) frames.push_back({{0, 1, 0.0f}, {1, 2, 0.02f * static_cast<float>(i)}});
    const FL_ImportResult result = Import(movieBytes(2, frames));
    ASSERT_EQ(result.levelIds.size(), 3u);
    // Canvas and renderer are declared before the frame renderer that receives their addresses, so
    // they outlive it.
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{true, true, false, false, true, true, false};
    MMX_SceneFrameRenderer scene;
    ASSERT_TRUE(scene.Setup(true, 200, 150, &canvas, nullptr, &renderer, 32));
    scene.SetScene(&Scene(1));
    scene.RenderFrame(0);
    const QImage image = canvas.GetImage().convertToFormat(QImage::Format_RGB32);
    // The corner pixel serves as the background colour. The test therefore asks just that the
    // picture is not of one single colour, without saying where the shapes appear.
    const QRgb background = image.pixel(0, 0);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) ++ink;
    EXPECT_GT(ink, 0);
}

TEST_F(FL_FrameConverterTest, ColourTransformsBecomeOneEffectLevelAboveTheirElement) {
    // Shape 0 fades out over 10 frames; shape 1 has a transform only in frame 7 of 12.
    std::vector<std::vector<Shown>> frames;
    for (int i = 0; i < 12; ++i) {
        // Integer steps from 256 in frame 0 down to 0 in frame 9, for example 256 - 85 = 171 in
        // frame 3; the two frames after that stay at 0.
        const auto fade = static_cast<std::int16_t>(i < 10 ? 256 - 256 * i / 9 : 0);
        frames.push_back({{0, 1, 0.0f, fade}, {1, 2, 0.0f, static_cast<std::int16_t>(i == 7 ? 128 : 256)}});
    }
    const Bytes bytes = movieBytes(2, frames);
    FL_FlashImport import(u"fade", Scene(1), nullptr);
    std::unique_ptr<flaMovie> movie = Read(import, bytes);
    ASSERT_NE(movie, nullptr);
    FL_ColourImporter colours(*movie, Scene(1).GetPaletteList(), u"fade", 1);
    const VS_Matrix4 matrix = FL_FlashImport::MakeImportMatrix(movie->GetAspect());
    FL_FrameConverter converter(Scene(1), import, *movie, colours, matrix);
    FL_FrameConverter::DrawingCache cache;
    for (int i = 0; i < movie->GetFrameCount(); ++i) {
        FL_ValueCompactor compactor;
        converter.ConvertFrame(*movie->GetFrame(i), i, movie->GetFrameCount(), compactor, matrix, cache);
        compactor.Compact();
    }
    const FL_ImportColourTrans* recorder = converter.GetColourTransformRecorder();
    ASSERT_NE(recorder, nullptr);
    // Only the colour step is applied here; ApplyTracks is not called, so the four ids below are
    // two tracks and two effect levels.
    converter.ApplyColourTransforms();
    std::vector<std::int32_t> ids;
    converter.CollectLevelIds(ids);
    ASSERT_EQ(ids.size(), 4u);

    std::vector<const AS_EffectLevel*> effects;
    AS_CompositionOrder& order = Order(1);
    for (std::int32_t id : ids)
        if (const auto* effect = dynamic_cast<const AS_EffectLevel*>(Scene(1).GetLevel(id))) effects.push_back(effect);
    ASSERT_EQ(effects.size(), 2u);
    const UT_String name = UT_GetLocalizedString("IDS_FL_LEVEL_PREFIX", "FL_Strings");
    for (const AS_EffectLevel* effect : effects) {
        // The effect levels of one import share this name, so they are told apart by their values
        // further down.
        EXPECT_EQ(effect->GetName(), name);
        const std::int32_t index = order.FindLevelIndex(effect->GetId());
        // The effect holds one element and is at the top of the order.
        EXPECT_EQ(order.GetParentIndex(index), -1);
        std::int32_t children = 0;
        // Counts direct children by going through the whole order and comparing parent indices.
        for (std::int32_t i = 0; i < order.GetCount(); ++i) {
            if (order.GetParentIndex(i) != index) continue;
            ++children;
            EXPECT_NE(dynamic_cast<const AS_DrawingLevelObj*>(Scene(1).GetLevel(order.GetLevelIdAt(i))), nullptr);
        }
        EXPECT_EQ(children, 1);
        const auto* transform = dynamic_cast<const FX_ColorTransform*>(effect->GetEffect());
        ASSERT_NE(transform, nullptr);
        const CFunctionBase* alpha = transform->GetChannelFunction(FX_ColorTransform::kMultAlpha);
        ASSERT_NE(alpha, nullptr);
        // A key for each of the 12 frames, including for shape 1, whose alpha differs from full in
        // just one of them.
        EXPECT_EQ(alpha->GetKeys().size(), 12u);
        std::array<float, 4> multipliers{};
        std::array<float, 4> offsets{};
        transform->GetTransform(multipliers, offsets, 7.0);
        // Tells the two effects apart by frame 7. Shape 1 has 128 / 256, exactly 0.5 in a float,
        // so comparing with == works; the fading shape has 256 - 199 = 57 there, about 0.22.
        if (multipliers[3] == 0.5f) {
            // The frames around the change are back at full strength, so the single transform must
            // not spread to its neighbour.
            transform->GetTransform(multipliers, offsets, 8.0);
            EXPECT_FLOAT_EQ(multipliers[3], 1.0f);
            transform->GetTransform(multipliers, offsets, 0.0);
            EXPECT_FLOAT_EQ(multipliers[3], 1.0f);
            EXPECT_FLOAT_EQ(offsets[0], 0.0f);
        } else {
            transform->GetTransform(multipliers, offsets, 0.0);
            EXPECT_FLOAT_EQ(multipliers[3], 1.0f);
            // Frame 9 is the end of the fade: 256 - 256 * 9 / 9 = 0.
            transform->GetTransform(multipliers, offsets, 9.0);
            EXPECT_FLOAT_EQ(multipliers[3], 0.0f);
        }
    }
}

// The import command's undo removes the effect levels with the elements below them.
TEST_F(FL_FrameConverterTest, AnImportWithEffectLevelsIsUndoneAsOneStep) {
    std::vector<std::vector<Shown>> frames;
    // Alpha goes through 256, 192, 128 and 64. The position stays fixed, so the colour change is
    // the only reason for an extra level.
    for (int i = 0; i < 4; ++i) frames.push_back({{0, 1, 0.0f, static_cast<std::int16_t>(256 - 64 * i)}});
    const Bytes bytes = movieBytes(1, frames);
    const std::vector<std::uint8_t> before = OrderBytes(Order(1));
    FL_FlashImportCommand command(bytes.data(), static_cast<std::uint32_t>(bytes.size()), u"fade.swf", Scene(1),
                                  *project, nullptr);
    std::unique_ptr<UT_Command> undo = command.Execute();
    ASSERT_NE(undo, nullptr);
    const UT_String name = UT_GetLocalizedString("IDS_FL_LEVEL_PREFIX", "FL_Strings");
    ASSERT_NE(Scene(1).FindLevelByName(name), nullptr);
    ASSERT_NE(Scene(1).FindLevelByName(u"fade"), nullptr);
    // The import was done by Execute; Record hands its undo command to the history, so the single
    // Undo that follows has to remove both levels.
    History().Record(std::move(undo), u"Import");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(OrderBytes(Order(1)), before);
    EXPECT_EQ(Scene(1).FindLevelByName(name), nullptr);
    EXPECT_EQ(Scene(1).FindLevelByName(u"fade"), nullptr);
}

TEST_F(FL_FrameConverterTest, AMovieWithoutColourTransformsRecordsNone) {
    // Two equal frames at full alpha, so neither a colour change nor a movement is there to be
    // recorded.
    const Bytes bytes = movieBytes(1, {{{0, 1}}, {{0, 1}}});
    FL_FlashImport import(u"plain", Scene(1), nullptr);
    std::unique_ptr<flaMovie> movie = Read(import, bytes);
    ASSERT_NE(movie, nullptr);
    FL_ColourImporter colours(*movie, Scene(1).GetPaletteList(), u"plain", 1);
    const VS_Matrix4 matrix = FL_FlashImport::MakeImportMatrix(movie->GetAspect());
    FL_FrameConverter converter(Scene(1), import, *movie, colours, matrix);
    FL_FrameConverter::DrawingCache cache;
    for (int i = 0; i < movie->GetFrameCount(); ++i) {
        FL_ValueCompactor compactor;
        converter.ConvertFrame(*movie->GetFrame(i), i, movie->GetFrameCount(), compactor, matrix, cache);
        compactor.Compact();
    }
    ASSERT_NE(converter.GetColourTransformRecorder(), nullptr);
    // The recorder exists even for such a movie, but its first row for the track is empty instead
    // of holding a neutral value for each frame.
    EXPECT_TRUE(converter.GetColourTransformRecorder()->GetTrackValues(0)[0].empty());
    // With nothing recorded this adds no level, and the track remains the single id in the list.
    converter.ApplyColourTransforms();
    std::vector<std::int32_t> ids;
    converter.CollectLevelIds(ids);
    EXPECT_EQ(ids.size(), 1u);
}

}  // namespace fl_frame_converter_test
