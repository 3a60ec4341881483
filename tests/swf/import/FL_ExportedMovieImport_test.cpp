// Our own exported movies imported back into the project they came from: with the palette
// record the colours are found again and the palettes gain none; the stream sound comes back as
// one sound element as long as the stream.
#include "swf/import/FL_FlashImportCommand.h"

#include "swf/export/FL_MovieBuilder.h"

#include "tests/commands/CommandTestSupport.h"
#include "tests/sound/SoundFileFixtures.h"
#include "tests/support/TestFolder.h"

#include "sound/MMX_CreateSoundDataIterator.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/MMX_SoundBufferSettings.h"
#include "scene/MMX_SoundData.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_NodePath.h"
#include "platform/UT_SharePtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace fl_exported_movie_import_test {

// The project and the export settings both use this rate, so one movie frame is one scene frame,
// and the 24 frames of the sound test last exactly 2 seconds.
constexpr std::int32_t kFps = 12;

class FL_ExportedMovieImportTest : public CommandTest {
protected:
    // The base set-up has to run first, because it provides the project that the last line
    // configures. Sound decoding is installed for each test and taken out again in TearDown, so it
    // does not stay installed for tests of other fixtures.
    void SetUp() override {
        CommandTest::SetUp();
        MMX_InstallSoundDecoding();
        project->SetFrameRateAndCameraSize(kFps, 640, 480);
    }
    void TearDown() override { MMX_UninstallSoundDecoding(); }

    // Every level of scene 1 exported as a movie of the frames.
    [[nodiscard]] std::filesystem::path Export(std::int32_t frames, bool palette) const {
        // The builder works in two passes over the same cells. The scan comes first and is closed
        // with the number of frames it got through, then the export pass runs, and Write comes
        // last. The size and rate repeat those given to the project in SetUp.
        FL_MovieBuilder::Settings settings;
        settings.wholeScene = true;
        settings.framesPerSecond = kFps;
        settings.width = 640;
        settings.height = 480;
        settings.palette = palette;
        settings.paletteList = Scene(1).GetPaletteList();
        settings.paletteContext = 1;
        FL_MovieBuilder builder(settings);
        AS_CellIterator cells(&Scene(1), &Order(1));
        // The last frame and last level are inclusive, hence the two "- 1": for 3 frames the
        // selection runs over frames 0 to 2, and over every index of the composition order.
        cells.SetSelection(AS_CellIterator::kGlobalViewKind, 0, 0, frames - 1, Order(1).GetCount() - 1);
        EXPECT_TRUE(builder.ScanRange(cells));
        builder.FinishScan(builder.GetFramesDone());
        EXPECT_TRUE(builder.ExportRange(cells));
        // The name depends on the palette flag, so one test can hold both versions in the same
        // folder without the second overwriting the first.
        const std::filesystem::path path = folder.Path() / (palette ? "with-palette.swf" : "plain.swf");
        EXPECT_TRUE(builder.Write(PL_FileSpec(UT_String(path.u16string()))));
        return path;
    }
    // The movie imported into scene 1; the ids of the levels it added.
    std::vector<std::int32_t> Import(const std::filesystem::path& path) const {
        // The counter has to be read before the import. Ids are handed out upwards, so whatever
        // lies above this value afterwards came from the import.
        const std::int32_t lastId = Scene(1).GetLevelIdCounter();
        const PL_FileSpec file(UT_String(path.u16string()));
        FL_FlashImportCommand command(file, file.GetFileName(true), Scene(1), *project, nullptr, false);
        EXPECT_NE(command.Execute(), nullptr);
        std::vector<std::int32_t> ids;
        // The upper bound is the counter after the import. An id that was handed out but has no
        // level, or whose level is not in the composition order, is left out.
        for (std::int32_t id = lastId + 1; id <= Scene(1).GetLevelIdCounter(); ++id)
            if (Scene(1).GetLevel(id) != nullptr && Order(1).FindLevelIndex(id) != -1) ids.push_back(id);
        return ids;
    }
    // The colour count of every palette of the project.
    [[nodiscard]] std::vector<std::size_t> ColourCounts() const {
        std::vector<std::size_t> counts;
        const CM_PaletteList& list = *Scene(1).GetPaletteList();
        for (std::size_t i = 0; i < list.GetPaletteCount(); ++i) counts.push_back(list.GetPalette(i)->GetColorCount());
        return counts;
    }

    TestFolder folder;
};

// A square filled with the colour, as the only drawing of a new vector level of scene 1 shown
// in frames 0..2.
void AddSquareLevel(CDopeSheetObj& scene, GR_Color* fill) {
    // The ASSERT macros leave only this function when they fail, which is also why it returns
    // void; the calling test goes on and its own checks then fail.
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto owned = std::make_unique<GR_Layer>(drawing.get(), 100);
    // The plain pointer is taken before the layer moves into its node, since the strokes are
    // created through it afterwards.
    GR_Layer* layer = owned.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
    ASSERT_TRUE(drawing->InsertLayerNode(UT_NodePath{0, 0}, node));
    const GR_Point2d corners[4] = {{-800, -800}, {800, -800}, {800, 800}, {-800, 800}};
    // Each side is a stroke of its own, and the index wraps round: for i = 3 the line runs from
    // corner 3 back to corner 0. Going round in one direction keeps side 0 on the same side of the
    // outline for all four strokes, so the fill colour bounds one area.
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(corners[i], corners[(i + 1) % 4]);
        path.SetSideColor(0, fill);
        ASSERT_NE(layer->CreateStroke(path), nullptr);
    }
    auto level = AS_VectorGraphicLevelObj::Create(u"square", scene.NewLevelId());
    // The cells refer to drawing 1, so it is put in place before SetCells spreads it over the 3
    // frames the test exports.
    level->ReplaceCellDrawing(0, 1, u"square", std::move(drawing));
    level->SetCells(1, 0, 3);
    ASSERT_TRUE(scene.AddLevel(std::move(level)));
}

TEST_F(FL_ExportedMovieImportTest, WithThePaletteRecordTheColoursAreFoundAgainAndThePalettesGainNone) {
    CM_PaletteList& list = *Scene(1).GetPaletteList();
    ASSERT_GT(list.GetPaletteCount(), 0u);
    CM_Palette& palette = *list.GetPalette(0);
    const UT_UniqueId version = palette.GetFlavours()[0].version;
    // The id is made first because it is the only link between the two objects: the palette colour
    // carries it, and the drawing's GR_Color refers to it.
    const UT_UniqueId id = UT_UniqueId::New();
    auto colour = std::make_unique<CM_Color>(version, u"teal", CM_Color::kSolid, id, true);
    colour->AddGradientStop(version, {0.0, CM_ColorRGBA(0, 128, 128, 255)});
    palette.AppendColor(std::move(colour));
    UT_SharePtr<GR_Color> teal(new GR_Color(id));
    AddSquareLevel(Scene(1), teal.Get());

    // Both movies are written before either is imported. Export takes every level of the scene, so
    // a movie written later would also contain the imported levels.
    const std::filesystem::path recorded = Export(3, true);
    const std::filesystem::path plain = Export(3, false);
    const std::size_t palettes = list.GetPaletteCount();
    const std::vector<std::size_t> colours = ColourCounts();

    EXPECT_FALSE(Import(recorded).empty());
    EXPECT_EQ(list.GetPaletteCount(), palettes);
    // The counts are compared palette by palette, so a colour moved from one palette to another
    // would fail here even though the total stayed the same.
    EXPECT_EQ(ColourCounts(), colours);

    // Without the record the same movie brings its colour in: the check above could fail.
    EXPECT_FALSE(Import(plain).empty());
    std::size_t before = 0;
    std::size_t after = 0;
    for (const std::size_t count : colours) before += count;
    for (const std::size_t count : ColourCounts()) after += count;
    // The colour may land in an old palette or in a new one, so both kinds of growth are added up.
    // With 10 colours before, one more colour in one new palette gives 11 + 1 = 12, which is above
    // 10.
    EXPECT_GT(after + (list.GetPaletteCount() - palettes), before);
}

TEST_F(FL_ExportedMovieImportTest, TheStreamSoundComesBackAsOneSoundElementAsLongAsTheStream) {
    constexpr std::int32_t kFrames = 24;
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    // 2 * 22050 samples at 22050 per second make 2 seconds of sound, the same length as 24 frames
    // at 12 per second and as the clip's stop time below.
    ASSERT_TRUE(sound->SetBytes(MakeWaveFile(2 * 22050, 22050, 2, 16, 3), u"tone.wav"));
    auto streamed = AS_SoundLevel::CreateWithNewContent(u"speech", Scene(1).NewLevelId());
    streamed->SetSoundSelected(true);
    MMX_SoundBufferSettings params;
    params.startFrame = 0;
    params.stopFrame = kFrames;
    params.stopTime = 2.0f;
    ASSERT_GT(streamed->AddClip(sound.Get(), params), 0);
    ASSERT_TRUE(Scene(1).AddLevel(std::move(streamed)));

    // The original "speech" level is still in the scene, but Import returns only the ids added
    // after it, so the single sound level counted below is the imported one.
    const std::vector<std::int32_t> ids = Import(Export(kFrames, false));
    std::vector<AS_SoundLevel*> sounds;
    for (const std::int32_t id : ids)
        if (auto* level = dynamic_cast<AS_SoundLevel*>(Scene(1).GetLevel(id))) sounds.push_back(level);
    ASSERT_EQ(sounds.size(), 1u);
    ASSERT_EQ(sounds[0]->GetClips().size(), 1u);
    EXPECT_EQ(sounds[0]->GetClips()[0].GetStartFrame(), 0);
    // The start must be exact, while the end may be off by one frame, so a stop frame from 23 to
    // 25 passes.
    EXPECT_NEAR(sounds[0]->GetClips()[0].GetStopFrame(), kFrames, 1);
}

}  // namespace fl_exported_movie_import_test
