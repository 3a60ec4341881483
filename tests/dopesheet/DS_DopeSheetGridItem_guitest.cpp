/*
 * Checks how a dope sheet cell draws its content, first through static functions of
 * DS_DopeSheetGridItem that need no grid, then through a grid over a sound element. The fixture
 * puts one clip of "voice.wav" at frame 3 and keeps raw pointers to the sound and its level, so
 * frame numbers below are scene frames and a clip frame is the scene frame less 3. Its tests cover
 * selecting along the clip, cutting the wave form into frames and painting the lip-sync mouths.
 * Painted results are read from pictures grabbed off the viewport.
 */
#include "tests/dopesheet/GridTestSupport.h"

#include "dopesheet/DS_DopeSheetGridItem.h"

#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundClip.h"
#include "scene/AS_SoundLevel.h"
#include "scene/MMX_SoundBuffer.h"

#include "platform/UT_ResourceImages.h"

#include "tests/gui/ProgramResources.h"
#include "tests/scene/SoundTestSupport.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

TEST(DS_DopeSheetGridItem, MouthShapesOneToSevenAreAToGAndEveryOtherIsX) {
    // The pairs sit on both sides of the range: 0 and 8 are its nearest outsiders, while -1 and
    // 255 show that no value reaches a picture name outside the set.
    const std::pair<int, const char*> cases[] = {{0, "X"}, {1, "A"}, {2, "B"}, {4, "D"}, {7, "G"},
                                                 {8, "X"}, {9, "X"}, {255, "X"}, {-1, "X"}};
    for (const auto& [shape, letter] : cases)
        EXPECT_EQ(DS_DopeSheetGridItem::MouthPictureName(shape),
                  QStringLiteral("icons/LipSyncLib/Mouth") + QLatin1String(letter) + QStringLiteral("_big.png"))
            << shape;
    ProgramResources resources;
    // Shapes 0 to 8 go through all eight pictures, X twice, so a name that is well formed but has
    // no file behind it fails here.
    for (int shape = 0; shape <= 8; ++shape)
        EXPECT_FALSE(UT_LoadResourcePixmap(DS_DopeSheetGridItem::MouthPictureName(shape).toStdU16String()).isNull())
            << shape;
}

// The widest bar of each pixel row of the picture: first and last non-background column.
std::pair<int, int> InkedSpan(const QImage& image, int y, const QColor& background) {
    // Both stay -1 when the whole row is background, so an undrawn row gives {-1, -1} and cannot
    // pass for a bar at column 0.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) != background) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

TEST(DS_DopeSheetGridItem, TheWaveFormDrawsStereoAtSixteenAndFortyEightAndMonoAtThirtyTwo) {
    const QColor background(200, 210, 220);
    // The left value is 64 and the right -128, so one sample tests two widths and that a negative
    // value widens the bar by its size.
    const MMX_WaveFormEntry one[] = {{64, -128}};  // a single sample fills the height
    const QImage stereo = DS_DopeSheetGridItem::RenderWaveForm(one, true, background);
    ASSERT_EQ(stereo.size(), QSize(64, 50));
    // Left: |64 x 64/512| = 8 around x = 16; right: |-128 x 64/512| = 16 around x = 48.
    EXPECT_EQ(stereo.pixelColor(8, 0), QColor(Qt::black));
    // The left bar runs from 16 - 8 = 8 to 16 + 8 = 24. Row 0 is part of the outline's top edge
    // and row 25 crosses its sides, hence the background at 16 there.
    EXPECT_EQ(stereo.pixelColor(24, 0), QColor(Qt::black));
    EXPECT_EQ(stereo.pixelColor(7, 25), background);
    EXPECT_EQ(stereo.pixelColor(8, 25), QColor(Qt::black));
    EXPECT_EQ(stereo.pixelColor(25, 25), background);
    // The right bar would run from 48 - 16 = 32 to 48 + 16 = 64. Column 64 is one past the
    // 64-pixel picture, so just the left side is checked.
    EXPECT_EQ(stereo.pixelColor(32, 25), QColor(Qt::black));
    EXPECT_EQ(stereo.pixelColor(31, 25), background);
    EXPECT_EQ(stereo.pixelColor(16, 25), background);  // an outline, not a fill

    const QImage mono = DS_DopeSheetGridItem::RenderWaveForm(one, false, background);
    // |64 x 64/256| = 16 around x = 32.
    EXPECT_EQ(InkedSpan(mono, 25, background), (std::pair{16, 48}));

    // Fifty samples: one pixel row each, widths following the samples.
    std::vector<MMX_WaveFormEntry> ramp;
    // The largest value is 49 x 2 = 98, which still fits the signed 8-bit sample.
    for (int i = 0; i < 50; ++i) ramp.push_back({static_cast<std::int8_t>(i * 2), 0});
    const QImage rows = DS_DopeSheetGridItem::RenderWaveForm(ramp, false, background);
    for (int y : {0, 10, 49}) {
        // The scale is 64/256 = 0.25 and the cast drops the fraction: row 10 gives 5, so columns
        // 27 to 37; row 49 gives 24.5, cut to 24, so 8 to 56; row 0 is the single column 32.
        const int half = static_cast<int>(y * 2 * 0.25);
        EXPECT_EQ(InkedSpan(rows, y, background), (std::pair{32 - half, 32 + half})) << y;
    }
    EXPECT_EQ(DS_DopeSheetGridItem::RenderWaveForm({}, true, background).pixelColor(32, 25), background);
}

TEST(DS_DopeSheetGridItem, TheCurrentCellsFrameNumberIsBoldAndFivePointsLarger) {
    QFont font;
    font.setPointSize(9);
    const QFont highlighted = DS_DopeSheetGridItem::FrameNumberFont(font, true);
    EXPECT_EQ(highlighted.weight(), QFont::Bold);  // weight 75 of the older scale
    EXPECT_EQ(highlighted.pointSize(), 14);
    const QFont plain = DS_DopeSheetGridItem::FrameNumberFont(font, false);
    EXPECT_EQ(plain.weight(), QFont::Normal);
    EXPECT_EQ(plain.pointSize(), 9);
}

// A grid over a sound element whose one clip plays "voice.wav" (2 s) from frame 3.
class GridSoundTest : public DopeSheetGridTest {
protected:
    // The level pointer is taken before the level is moved into the scene, because the unique_ptr
    // is empty afterwards. The pointer is good for as long as the scene keeps the level.
    GridSoundTest() {
        voice = project.GetSoundBank()->AddFromMemory(u"voice.wav", MakeWave(2.0, 8000, 1));
        auto created = AS_SoundLevel::CreateWithNewContent(u"Dialogue", scene->NewLevelId());
        sound = created.get();
        (void)scene->AddLevel(std::move(created));
        clipLength = sound->AddClip(voice, 3);
    }

    MMX_SoundData* voice = nullptr;
    AS_SoundLevel* sound = nullptr;
    std::int32_t clipLength = 0;
};

TEST_F(GridSoundTest, ADoubleClickSelectsTheWholeClipAndRangesRunToItsEnds) {
    ASSERT_EQ(clipLength, 25);  // frames 3 to 27
    DS_DopeSheetGrid& g = MakeGrid(40);
    g.SetShowThumbnails(false);
    g.UpdateRowHeights();
    g.resize(1200, 100);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const int row = RowOf(*sound);
    const QPoint cell = g.CellGeometryAt(5, row).center();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    int firstFrame = 0, firstElement = 0, lastFrame = 0, lastElement = 0;
    const QModelIndexList cells = g.selectionModel()->selectedIndexes();
    ASSERT_FALSE(cells.empty());
    // The limits start crossed, so the first cell sets both of them.
    int low = 1000, high = -1;
    for (const QModelIndex& cell : cells) {
        EXPECT_EQ(cell.row(), row);
        low = std::min(low, cell.column());
        high = std::max(high, cell.column());
    }
    EXPECT_EQ(low, 3);
    EXPECT_EQ(high, 27);

    g.SetCurrentCell(3, row);
    // A -1 leaves that end to the clip: (10, -1) runs from the clip's start at 3 to frame 10, and
    // (-1, 12) below runs from frame 12 to the clip's last frame, 3 + 25 - 1 = 27.
    g.SelectSoundRange(10, -1, row);
    g.GetSelectionBounds(firstFrame, firstElement, lastFrame, lastElement);
    EXPECT_EQ(std::pair(firstFrame, lastFrame), std::pair(3, 10));
    g.SelectSoundRange(-1, 12, row);
    g.SetCurrentCell(12, row);
    g.GetSelectionBounds(firstFrame, firstElement, lastFrame, lastElement);
    EXPECT_EQ(std::pair(firstFrame, lastFrame), std::pair(12, 27));
    // A frame outside every clip selects nothing new.
    g.clearSelection();
    g.SelectSoundRange(35, 36, row);
    EXPECT_TRUE(g.selectionModel()->selectedIndexes().empty());
}

TEST_F(GridSoundTest, AFramesSamplesAreItsTwelfthOfASecondOfTheWaveForm) {
    auto form = std::make_unique<MMX_SoundData::WaveForm>(3000);  // 1500 entries per second
    // Each entry holds the number of its own clip frame: 1500 entries per second at 12 frames per
    // second are 125 per frame, so entries 250 to 374 hold 2.
    for (std::size_t i = 0; i < form->size(); ++i) (*form)[i].left = static_cast<std::int8_t>(i / 125);
    voice->SetWaveForm(std::move(form));
    const AS_SoundClip* clip = sound->FindClipAt(5);
    ASSERT_NE(clip, nullptr);
    // Set to the wrong answer beforehand, so that the check below fails if FrameSamples does not
    // write the flag for this one-channel sound.
    bool stereo = true;
    const auto samples = DS_DopeSheetGridItem::FrameSamples(*clip, 5, 12, stereo);  // second frame 2 of the clip
    EXPECT_FALSE(stereo);
    ASSERT_EQ(samples.size(), 125U);
    EXPECT_EQ(samples.front().left, 2);
    // A frame rate of 0 gives no samples instead of a division by zero.
    EXPECT_TRUE(DS_DopeSheetGridItem::FrameSamples(*clip, 5, 0, stereo).empty());
}

}  // namespace

namespace {

TEST_F(GridSoundTest, ALipSyncClipShowsTheMouthOfEachFrameAndXForUnknownShapes) {
    ProgramResources resources;
    AS_SoundClip* clip = sound->FindClipAt(3);
    ASSERT_NE(clip, nullptr);
    clip->SetLipSyncShown(true);
    const std::pair<int, std::uint8_t> shapes[] = {{4, 4}, {5, 0}, {6, 8}, {7, 9}, {8, 1}};
    for (const auto& [frame, shape] : shapes) clip->SetLipSyncPhoneme(frame, shape, false);
    DS_DopeSheetGrid& g = MakeGrid(12);
    UseStyle(g, LargeCellSkin(QColor(250, 250, 250), 0));
    g.resize(1300, 200);
    const int row = RowOf(*sound);
    const QImage image = g.viewport()->grab().toImage();
    // The bottom 20 pixels are cut off because they hold the frame number, which differs from cell
    // to cell and would make equal mouths compare unequal.
    const auto cell = [&](int frame) { return image.copy(g.CellGeometryAt(frame, row).adjusted(0, 0, 0, -20)); };
    EXPECT_EQ(cell(5), cell(6));  // 0 and 8 are "X"
    EXPECT_EQ(cell(5), cell(7));  // so is anything above 7
    EXPECT_NE(cell(4), cell(5));
    EXPECT_NE(cell(8), cell(4));
    const QImage mouthD = UT_LoadResourceImage(u"icons/LipSyncLib/MouthD_big.png");
    ASSERT_FALSE(mouthD.isNull());
    const QRect d = g.CellGeometryAt(4, row);
    // The mouth is stretched to the full column width and to 58 pixels, the row's height without
    // the 20-pixel number strip. Comparing the centre pixel with a picture scaled the same way
    // checks both the choice of picture and its size.
    const QSize content(d.width(), 58);
    EXPECT_EQ(image.pixelColor(d.topLeft() + QPoint(content.width() / 2, content.height() / 2)),
              mouthD.scaled(content).pixelColor(content.width() / 2, content.height() / 2));
}

}  // namespace
