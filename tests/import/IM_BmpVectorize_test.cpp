/*
 * Exercises the bitmap vectorizer from its convolution kernels up to finished drawings on a vector
 * level. Small grey maps with known pixels go through ApplyKernel and ThresholdGrayToBits, and the
 * results are read back pixel by pixel. The later tests drive a whole IM_BmpVectorize object, in
 * which the filter list and the colour are prepared before the bits, and the bits before the
 * tracing. Import from files and import from a scanner end alike: a palette with one colour per
 * picture, cells on the level and a single undo step.
 */
#include "tests/commands/ImportTestSupport.h"

#include "import/IM_BmpVectorize.h"
#include "import/IM_Filter.h"
#include "import/Import_MessageHandler.h"

#include "dopesheet/DS_ImportDialogs.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_ImageFiles.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace im_bmp_vectorize_test {

using GreyMap = BM_PixelMap<BM_PixelGray8>;
using Pin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

[[nodiscard]] UT_String text(const char* key) { return UT_GetLocalizedString(key, "IM_Strings"); }

// A grey map whose pixel (x, y) is value(x, y).
[[nodiscard]] std::unique_ptr<GreyMap> makeGrey(int width, int height, const std::function<int(int, int)>& value) {
    // The pin is filled by LockPixels before an address is taken and stays in scope until the last
    // pixel is written. The result of value is narrowed to a byte, so 256 would be stored as 0.
    // The lock is checked with EXPECT_TRUE because ASSERT_TRUE returns without a value, which does
    // not compile in a function that returns a map.
    auto map = std::make_unique<GreyMap>(width, height);
    Pin pin;
    EXPECT_TRUE(map->LockPixels(pin));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) *map->GetPixelAddress(x, y) = static_cast<std::uint8_t>(value(x, y));
    return map;
}

[[nodiscard]] int greyAt(const GreyMap& map, int x, int y) {
    Pin pin;
    EXPECT_TRUE(map.LockPixels(pin));
    return *map.GetConstPixelAddress(x, y);
}

// Eight pixels share a byte, the leftmost in the highest bit. For x = 10 the byte is row[1] and
// the mask is 0x80 >> 2 = 0x20. The address is therefore taken for the start of the row and the
// byte is picked here.
[[nodiscard]] bool bitAt(const BM_PixelMap<BM_Pixel1>& bits, int x, int y) {
    Pin pin;
    EXPECT_TRUE(bits.LockPixels(pin));
    const std::uint8_t* row = bits.GetConstPixelAddress(0, y);
    return (row[x / 8] & (0x80u >> (x % 8))) != 0;
}

// Collects the pixels row by row from y = 0, so that two maps can be compared with one EXPECT_EQ.
// The size is not part of the result: a 2 x 3 and a 3 x 2 map with the same sequence of bits
// compare as equal.
[[nodiscard]] std::vector<bool> allBits(const BM_PixelMap<BM_Pixel1>& bits) {
    std::vector<bool> values;
    for (int y = 0; y < bits.GetHeight(); ++y)
        for (int x = 0; x < bits.GetWidth(); ++x) values.push_back(bitAt(bits, x, y));
    return values;
}

// ---- The kernel table.

TEST(IM_FilterTest, KernelsAreFoundByKindAndUnknownKindsGiveNone) {
    const IM_Filter filter;
    ASSERT_EQ(filter.GetKernels().size(), 4U);
    const IM_FilterContainer* mean9 = filter.FindKernel(4);
    ASSERT_NE(mean9, nullptr);
    for (const float value : mean9->GetValues()) EXPECT_FLOAT_EQ(value, 0.11111111F);
    // The pointer comparison shows that FindKernel hands out the table's own entry and not a copy.
    // Kind 128 has to stay the last entry for this to hold.
    EXPECT_EQ(filter.FindKernel(128), filter.GetKernels().back().get());
    for (const std::int32_t kind : {1, 8, 0}) EXPECT_EQ(filter.FindKernel(kind), nullptr) << kind;
    const std::vector<float>& sharpen = filter.FindKernel(128)->GetValues();
    // One corner, one edge and the centre stand for the whole kernel. With four of each outer
    // value the sum is 4 x 0.1111 - 4 x 0.8889 + 4.1111 = 1, the condition that the next test
    // checks for the entire table.
    EXPECT_FLOAT_EQ(sharpen[0], 0.11111111F);
    EXPECT_FLOAT_EQ(sharpen[1], -0.8888889F);
    EXPECT_FLOAT_EQ(sharpen[4], 4.111111F);
    EXPECT_EQ(filter.FindKernel(2)->GetValues(), (std::vector<float>{0, 0.2F, 0, 0.2F, 0.2F, 0.2F, 0, 0.2F, 0}));
    EXPECT_EQ(filter.FindKernel(32)->GetValues(), (std::vector<float>{0, -1, 0, -1, 5, -1, 0, -1, 0}));
}

// Weights that add up to one leave a flat area at its brightness. A kernel added to the table with
// another sum would lighten or darken the whole image and fail here.
TEST(IM_FilterTest, EveryKernelSumsToOneAndKeepsAUniformGrey) {
    const IM_Filter filter;
    for (const auto& kernel : filter.GetKernels()) {
        const std::vector<float>& values = kernel->GetValues();
        EXPECT_NEAR(std::accumulate(values.begin(), values.end(), 0.0), 1.0, 1e-6) << kernel->GetKind();
        const auto source = makeGrey(6, 5, [](int, int) { return 128; });
        auto destination = makeGrey(6, 5, [](int, int) { return 0; });
        IM_BmpVectorize::ApplyKernel(*kernel, *source, *destination);
        // In a 6 x 5 map a 3 x 3 window fits at x 0..3 and y 0..2, so only these results are read.
        // The tolerance of 1 allows for a float sum that ends just under 128 and is cut to 127.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_NEAR(greyAt(*destination, x, y), 128, 1) << kernel->GetKind();
    }
}

// ---- ApplyKernel.

TEST(IM_BmpVectorizeKernelTest, ResultsLieAtTheWindowsTopLeftAndTheLastTwoRowsAndColumnsStay) {
    const IM_Filter filter;
    // One bright pixel at (3, 3): the mean of nine spreads it over the windows that hold it,
    // whose top-left corners are (1..3, 1..3).
    const auto source = makeGrey(7, 6, [](int x, int y) { return x == 3 && y == 3 ? 180 : 0; });
    // The fill of 7 tells pixels that were not written from pixels that were written as 0. Windows
    // fit at x 0..4 and y 0..3, and the rest must still hold 7.
    auto destination = makeGrey(7, 6, [](int, int) { return 7; });
    IM_BmpVectorize::ApplyKernel(*filter.FindKernel(4), *source, *destination);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            int expected = 0;
            if (x >= 5 || y >= 4) expected = 7;  // outside every window's top-left
            else if (x >= 1 && x <= 3 && y >= 1 && y <= 3) expected = 20;  // 180 x 0.11111111F, truncated
            EXPECT_EQ(greyAt(*destination, x, y), expected) << x << "," << y;
        }
    }
}

TEST(IM_BmpVectorizeKernelTest, SumsAreClampedAndSmallImagesStayAsTheyWere) {
    const IM_Filter filter;
    // The sharpening of a bright centre on black goes over 255; of a dark centre on white, below 0.
    const auto bright = makeGrey(3, 3, [](int x, int y) { return x == 1 && y == 1 ? 200 : 0; });
    // The sharpening weights are 5 in the centre and -1 on the four sides. The bright centre gives
    // 5 x 200 = 1000, which is clamped to 255; the dark one gives 0 - 4 x 200 = -800, which is
    // clamped to 0. A plain cast to a byte would wrap instead.
    const auto dark = makeGrey(3, 3, [](int x, int y) { return x == 1 && y == 1 ? 0 : 200; });
    auto out = makeGrey(3, 3, [](int, int) { return 9; });
    IM_BmpVectorize::ApplyKernel(*filter.FindKernel(32), *bright, *out);
    EXPECT_EQ(greyAt(*out, 0, 0), 255);
    IM_BmpVectorize::ApplyKernel(*filter.FindKernel(32), *dark, *out);
    EXPECT_EQ(greyAt(*out, 0, 0), 0);
    // No 3 x 3 window fits when either side is below three, so the pass writes nothing and the
    // fill of 9 survives. A loop bound of width - 2 has to cope with the negative value that a
    // width of 1 gives.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{2, 5}, {5, 2}, {1, 1}}) {
        const auto source = makeGrey(w, h, [](int, int) { return 200; });
        auto destination = makeGrey(w, h, [](int, int) { return 9; });
        IM_BmpVectorize::ApplyKernel(*filter.FindKernel(4), *source, *destination);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) EXPECT_EQ(greyAt(*destination, x, y), 9);
    }
}

// ---- Threshold and filter passes.

TEST(IM_BmpVectorizeThresholdTest, APixelIsSetWhenItsGreyReaches255MinusTheThreshold) {
    // Sixteen rows of sixteen hold each grey from 0 to 255 exactly once, with grey v at (v % 16, v
    // / 16). That lets one image test the whole range on both sides of a threshold.
    const auto ramp = makeGrey(16, 16, [](int x, int y) { return y * 16 + x; });
    const auto at254 = IM_BmpVectorize::ThresholdGrayToBits(*ramp, 254, 0, 0);
    ASSERT_NE(at254, nullptr);
    EXPECT_FALSE(bitAt(*at254, 0, 0));
    for (int v = 1; v < 256; ++v) EXPECT_TRUE(bitAt(*at254, v % 16, v / 16)) << v;
    // 255 - 178 = 77, so grey 76 stays clear and grey 77 is set. The pair pins the comparison down
    // as "greater or equal".
    const auto at178 = IM_BmpVectorize::ThresholdGrayToBits(*ramp, 178, 0, 0);
    EXPECT_FALSE(bitAt(*at178, 76 % 16, 76 / 16));
    EXPECT_TRUE(bitAt(*at178, 77 % 16, 77 / 16));
    // The dialog's percentage 70 is the threshold 178.
    EXPECT_EQ(DS_ImportVectorizeDlg::ThresholdByte(70), 178);
}

TEST(IM_BmpVectorizeThresholdTest, GrowingSetsTheNeighbourhoodAndShrinkingClosesTheGapAgain) {
    const auto dot = makeGrey(11, 11, [](int x, int y) { return x == 5 && y == 5 ? 255 : 0; });
    // Threshold 0 sets a pixel only at grey 255, which leaves the single dot. Growing by 3 turns
    // it into the 7 x 7 square from 2 to 8 in both directions; corners are included, so the
    // distance is measured per axis and not as a circle. The 11 x 11 map leaves a clear margin of
    // two pixels to catch growth that goes too far.
    const auto grown = IM_BmpVectorize::ThresholdGrayToBits(*dot, 0, 3, 0);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) EXPECT_EQ(bitAt(*grown, x, y), std::abs(x - 5) <= 3 && std::abs(y - 5) <= 3);
    // A one-pixel gap between two areas is closed by growing and shrinking by 3.
    const auto gap = makeGrey(20, 9, [](int x, int) { return x == 10 ? 0 : 255; });
    const auto closed = IM_BmpVectorize::ThresholdGrayToBits(*gap, 0, 3, 3);
    EXPECT_TRUE(bitAt(*closed, 10, 4));
}

// Fixture with one vector level in scene 1 as the target of the import. m_level keeps the level's
// id and not a pointer, and the helpers look the level up again at each call.
class VectorizeTest : public ImportTest {
protected:
    VectorizeTest() { m_level = AddVectorLevel(1, u"V"); }

    [[nodiscard]] std::unique_ptr<IM_BmpVectorize> Make(std::uint8_t threshold, std::int32_t filter,
                                                       std::int32_t mode = IM_BmpVectorize::kModeSolid,
                                                       const std::vector<PL_FileSpec>* files = nullptr) const {
        // The list of files can be given only at construction, since ImportFiles takes none.
        // Without a list the other constructor is used, which serves the tests that feed images in
        // by hand.
        if (files != nullptr)
            return std::make_unique<IM_BmpVectorize>(CellAt(m_level, 0), project.get(), files, threshold, filter, mode);
        return std::make_unique<IM_BmpVectorize>(CellAt(m_level, 0), project.get(), threshold, filter, mode);
    }
    // The cast is to a reference, so a level of another kind throws std::bad_cast and fails the
    // test instead of giving a null pointer.
    [[nodiscard]] AS_VectorGraphicLevelObj& Level() const {
        return dynamic_cast<AS_VectorGraphicLevelObj&>(*Scene(1).GetLevel(m_level));
    }
    // A white 1000 x 750 PNG with a black square of 100 pixels at (200, 150).
    [[nodiscard]] UT_String WriteSquare(const std::string& name) const {
        // PNG stores the pixels without loss, so the edges of the square stay exact and the traced
        // outline can be compared with numbers. The image has the 4 : 3 shape of the 5000 x 3750
        // field and fills it without a remainder.
        QImage image(1000, 750, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 150; y < 250; ++y)
            for (int x = 200; x < 300; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
        const std::filesystem::path path = folder.Path() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return UT_String(path.u16string());
    }

    std::int32_t m_level = 0;
};

TEST_F(VectorizeTest, FilterPassesRunInOrderAndAKindWithoutKernelChangesNothing) {
    // The mask is split into its single kinds in ascending order, but kind 1 moves to the end. It
    // has no kernel, so in the last place it must hand on what the passes before it produced.
    EXPECT_EQ(IM_BmpVectorize::FilterListOf(1 | 2 | 4 | 32 | 128), (std::vector<std::int32_t>{2, 4, 32, 128, 1}));
    // Stripes of 0 and 255 three pixels wide: the mean of nine turns their edges grey.
    const auto stripes = makeGrey(24, 12, [](int x, int) { return (x / 3) % 2 == 0 ? 0 : 255; });
    // Builds a new object for each mask, so no filter list or bits carry over. BuildFilterList has
    // to come before PrepareBits, which runs the listed passes and then thresholds.
    const auto bitsOf = [&](std::int32_t filter) {
        auto vectorize = Make(127, filter);
        vectorize->BuildFilterList();
        EXPECT_TRUE(vectorize->PrepareBits(*stripes));
        return allBits(*vectorize->GetBits());
    };
    // Kind 1 alone leaves the grey image as it was.
    EXPECT_EQ(bitsOf(1), allBits(*IM_BmpVectorize::ThresholdGrayToBits(*stripes, 127, 0, 0)));
    // A window's mean lies at its top-left pixel, so the row 0 0 0 255 255 255 becomes about 0 85
    // 170 255 170 85. Threshold 127 sets greys from 128 up, which moves each stripe one pixel to
    // the left. Without this difference the last comparison would prove nothing.
    EXPECT_NE(bitsOf(4), bitsOf(1));
    // Kind 1 after the mean keeps the mean's result for the threshold.
    EXPECT_EQ(bitsOf(4 | 1), bitsOf(4));
}

TEST_F(VectorizeTest, TheImageWidthSpansTheFieldFromItsLeftEdge) {
    // The field is 5000 units wide with its origin in the middle. A width of 1000 pixels gives
    // 5000 / 1000 = 5 units a pixel, and the corner lies at half the width and height, -2500 and
    // -1875.
    EXPECT_DOUBLE_EQ(IM_BmpVectorize::ScaleForWidth(1000), 5.0);
    const GR_Point2d corner = IM_BmpVectorize::PlacePoint({0, 0}, 5.0);
    EXPECT_DOUBLE_EQ(corner.x, -2500);
    EXPECT_DOUBLE_EQ(corner.y, -1875);
    // The texture lies over the 5000 x 3750 field; texture space's t = 0, the image's last row,
    // at the bottom (y grows upwards).
    const GR_Matrix2d texture = IM_BmpVectorize::MakeTextureMatrix(1000, 750);
    const GR_Point2d first = texture.TransformPoint({0, 0});
    const GR_Point2d last = texture.TransformPoint({1, 1});
    EXPECT_DOUBLE_EQ(first.x, -2500);
    EXPECT_DOUBLE_EQ(first.y, -1875);
    EXPECT_DOUBLE_EQ(last.x, 2500);
    EXPECT_DOUBLE_EQ(last.y, 1875);

    // A traced square of pixels 200..299 across and rows 150..249 lands at x -1500..-1000 and,
    // the image's last row at the bottom (y grows upwards), y 625..1125.
    auto vectorize = Make(178, 1);
    // Across, 200 x 5 - 2500 = -1500 and 300 x 5 - 2500 = -1000. Upwards, the square ends 500
    // pixels above the bottom of the image at 500 x 5 - 1875 = 625 and starts 600 above it at
    // 1125.
    vectorize->BuildFilterList();
    const auto image = BM_ReadImageFile(PL_FileSpec(WriteSquare("square.png")), 0, true);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(vectorize->PrepareSolidColor());
    ASSERT_TRUE(vectorize->PrepareBits(*image));
    EXPECT_DOUBLE_EQ(vectorize->GetScale(), 5.0);
    vectorize->TraceBits();
    ASSERT_FALSE(vectorize->GetPaths().empty());
    // The limits start far outside the field so that the first point replaces them. As y grows
    // upwards, top collects the smallest y and therefore the lower edge of the square, and bottom
    // the upper one.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const auto& path : vectorize->GetPaths()) {
        for (int i = 0; i < path->GetPointCount(); ++i) {
            const GR_Point2d point = path->GetPoint(i);
            left = std::min(left, point.x);
            right = std::max(right, point.x);
            top = std::min(top, point.y);
            bottom = std::max(bottom, point.y);
        }
    }
    // The tolerance of 15 units is three pixels at scale 5, which leaves room for the smoothing of
    // the outline but not for a flipped or shifted image.
    EXPECT_NEAR(left, -1500, 15);
    EXPECT_NEAR(right, -1000, 15);
    EXPECT_NEAR(top, 625, 15);
    EXPECT_NEAR(bottom, 1125, 15);
    // The shapes carry the new black colour.
    bool coloured = false;
    // A path has a colour slot on either side. Which of them is filled is left open here; one
    // coloured side in the whole set is enough.
    for (const auto& path : vectorize->GetPaths())
        coloured = coloured || path->GetSideColor(0) != nullptr || path->GetSideColor(1) != nullptr;
    EXPECT_TRUE(coloured);
}

TEST_F(VectorizeTest, ThreeFilesMakeThreeBlackColoursAndThreeCellsAsOneUndoStep) {
    const std::vector<PL_FileSpec> files{PL_FileSpec(WriteSquare("a.png")), PL_FileSpec(WriteSquare("b.png")),
                                         PL_FileSpec(WriteSquare("c.png"))};
    // The undo count is taken as a baseline and compared as a difference, so steps recorded during
    // the set-up do not matter.
    const std::size_t steps = History().GetUndoCount();
    const AS_DopeSheetDrawingObj* first = Level().GetDrawingAtFrame(0);
    auto vectorize = Make(178, 4, IM_BmpVectorize::kModeSolid, &files);
    EXPECT_TRUE(vectorize->ImportFiles(nullptr));
    EXPECT_EQ(vectorize->GetCount(), 3);
    const CM_Palette* palette = vectorize->GetImportPalette()->GetPalette();
    ASSERT_NE(palette, nullptr);
    // The three files bring the same black, yet each gets its own colour: solid colours of this
    // import are not matched against earlier ones.
    EXPECT_EQ(palette->GetColorCount(), 3U);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), text("IDS_IM_BMP_VECTOR_IMPORT"));
    for (int frame = 0; frame < 3; ++frame) {
        AS_DopeSheetDrawingObj* drawing = Level().GetDrawingAtFrame(frame);
        ASSERT_NE(drawing, nullptr) << frame;
        auto* content = dynamic_cast<GR_VectorDrawingObj*>(drawing->GetDrawing());
        ASSERT_NE(content, nullptr);
        EXPECT_NE(content->GetFirstLayerNode(), nullptr);
        EXPECT_NE(drawing, first);
    }
    // The cells were inserted before the element's own.
    EXPECT_EQ(Level().GetDrawingAtFrame(3), first);
    vectorize.reset();  // one object serves one run
    // The undo runs after the import object is gone, so the recorded step must not depend on it.
    // Afterwards the old first drawing is back at frame 0.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Level().GetDrawingAtFrame(0), first);
}

TEST_F(VectorizeTest, ColoursAreNamedByEverySecondNumber) {
    auto vectorize = Make(178, 4);
    // PrepareSolidColor adds one colour per call. The names 2, 4 and 6 are the ones that
    // AddSolidColor of IM_ColorPalette gives, which its own test expects too.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(vectorize->PrepareSolidColor());
    const CM_Palette* palette = vectorize->GetImportPalette()->GetPalette();
    ASSERT_NE(palette, nullptr);
    std::vector<UT_String> names;
    for (std::size_t i = 0; i < palette->GetColorCount(); ++i) names.push_back(palette->GetColor(i)->GetName());
    EXPECT_EQ(names, (std::vector<UT_String>{u"2", u"4", u"6"}));
}

TEST_F(VectorizeTest, UnreadableFilesAreWarnedAboutAndLeaveNoPaletteAndNoStep) {
    const std::vector<PL_FileSpec> files{PL_FileSpec(WriteText("one.png")), PL_FileSpec(WriteText("two.txt"))};
    const std::size_t steps = History().GetUndoCount();
    const std::size_t palettes = Scene(1).GetPaletteList()->GetPaletteCount();
    Import_MessageHandler collector;
    {
        // The scope installs the collector for this block only. The import object is declared
        // after it and is therefore destroyed first, while the collector still receives messages.
        const UT_MessageHandlerScope scope(&collector);
        auto vectorize = Make(178, 4, IM_BmpVectorize::kModeSolid, &files);
        // The result is true although no file could be read. A caller has to look at GetCount to
        // learn that nothing came in.
        EXPECT_TRUE(vectorize->ImportFiles(nullptr));
        EXPECT_EQ(vectorize->GetCount(), 0);
    }
    UT_String messages;
    EXPECT_TRUE(collector.GetMessages(messages));
    EXPECT_NE(messages.find(u"one.png"), UT_String::npos);
    EXPECT_NE(messages.find(u"two.txt"), UT_String::npos);
    EXPECT_EQ(History().GetUndoCount(), steps);
    // The count is read after the import object has been destroyed, because an IM_ColorPalette
    // without colours takes its palette out of the list in its destructor.
    EXPECT_EQ(Scene(1).GetPaletteList()->GetPaletteCount(), palettes);
}

TEST_F(VectorizeTest, ManyFilesGiveAProgressStepOfZero) {
    // The step is a whole number: three files advance by 16 each, 48 together, while for sixty
    // files the share falls below one and becomes 0. An empty list gives 0 as well.
    EXPECT_EQ(IM_BmpVectorize::ProgressStep(60), 0);
    EXPECT_EQ(IM_BmpVectorize::ProgressStep(3), 16);
    EXPECT_EQ(IM_BmpVectorize::ProgressStep(0), 0);
}

TEST_F(VectorizeTest, EachScannedPageBecomesADrawingWithABlackImportColour) {
    const std::size_t steps = History().GetUndoCount();
    auto vectorize = Make(178, 4);
    EXPECT_TRUE(vectorize->WantsGrey());
    // The scanner drives the object through callbacks: one start, one OnImage per page and one
    // end. OnImage takes over the page, and the paths of that page can be read until the next one
    // arrives.
    vectorize->OnAcquireStart();
    for (int page = 0; page < 2; ++page) {
        auto scan = makeGrey(200, 150, [](int x, int y) { return x > 50 && x < 120 && y > 40 && y < 90 ? 0 : 250; });
        vectorize->OnImage(std::move(scan));
        ASSERT_FALSE(vectorize->GetPaths().empty());
        bool coloured = false;
        for (const auto& path : vectorize->GetPaths())
            coloured = coloured || path->GetSideColor(0) != nullptr || path->GetSideColor(1) != nullptr;
        EXPECT_TRUE(coloured) << page;
    }
    vectorize->OnAcquireEnd();
    EXPECT_EQ(vectorize->GetCount(), 2);
    EXPECT_NE(Level().GetDrawingAtFrame(0), nullptr);
    EXPECT_NE(Level().GetDrawingAtFrame(1), nullptr);
    // Both pages belong to the one step that exists after OnAcquireEnd, while the palette holds a
    // colour for each page.
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    ASSERT_NE(vectorize->GetImportPalette()->GetPalette(), nullptr);
    EXPECT_EQ(vectorize->GetImportPalette()->GetPalette()->GetColorCount(), 2U);
}

}  // namespace im_bmp_vectorize_test
