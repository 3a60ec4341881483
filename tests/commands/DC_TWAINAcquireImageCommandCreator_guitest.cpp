/*
 * Hands scanned pages to the creator that places them as drawings in a bitmap level, once from
 * SANE's test device through UT_TWAIN and otherwise by calling the creator's callbacks directly.
 * The callbacks run in a fixed order: OnAcquireStart, OnImage for each page, OnAcquireEnd. The
 * pages of one acquisition make one undo step, and the caller's cell iterator, passed by pointer,
 * ends on the frame after the last placed page.
 */
#include "tests/commands/ImportTestSupport.h"

#include "commands/DC_TWAINAcquireImageCommandCreator.h"

#include "scene/AS_DopeSheetDrawingObj.h"

#include "drawing/GR_BitmapDrawingObj.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/scanner/UT_SaneSourceManager.h"
#include "bitmap/scanner/UT_TWAIN.h"

#include "platform/UT_LocalizedString.h"

#include "tests/bitmap/scanner/SaneTestBackend.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

class ScannerImportTest : public ImportTest {
protected:
    ScannerImportTest() : levelId(AddBitmapLevel(u"Scan", 6)) {}

    // Insert mode makes a page push the later cells down instead of replacing them.
    [[nodiscard]] static DS_PasteOptions Options() {
        DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
        options.pasteMode = DS_PasteOptions::kInsert;
        return options;
    }
    // The format of the pixels of the drawing shown at the frame; 0 without a bitmap.
    [[nodiscard]] std::uint16_t FormatAt(std::int32_t frame) const {
        // dynamic_cast turns a null pointer into null, so an empty frame and a drawing of another
        // type both end at 0, and a test then fails on the comparison without a crash.
        auto* content = dynamic_cast<GR_BitmapDrawingObj*>(Bitmap(levelId).GetContentAtFrame(frame));
        if (content == nullptr || content->GetBitmap() == nullptr || content->GetBitmap()->GetPixelMap() == nullptr)
            return 0;
        return content->GetBitmap()->GetPixelMap()->GetFormat();
    }

    std::int32_t levelId;
};

TEST_F(ScannerImportTest, ThreeSanePagesBecomeThreeDrawingsFromTheCurrentFrameInOneUndoStep) {
    UseSaneTestBackend();
    UT_ScanChoices choices;
    choices.mode = "Color";
    choices.depth = 8;
    choices.resolution = 25.4;                   // 1 pixel a millimetre
    // In millimetres, so a page has about 8 by 6 pixels.
    choices.area = UT_ScanArea{0.0, 0.0, 8.0, 6.0};
    choices.pageCount = 3;
    choices.deviceOptions = {{"test-picture", "Color pattern"}};
    auto sane = std::make_unique<UT_SaneSourceManager>();
    // Set before the move below, after which sane no longer owns a manager.
    sane->SetPreset(UT_ScanPreset{"test:0", choices, 1});
    ASSERT_TRUE(UT_TWAIN::InstallSourceManager(std::move(sane)));
    std::unique_ptr<UT_TWAIN> twain = UT_TWAIN::Create();
    ASSERT_NE(twain, nullptr);

    const std::vector<std::uint8_t> before = State();
    AS_CellIterator cell = CellAt(levelId, 5);
    DC_TWAINAcquireImageCommandCreator creator(project.get(), true, &cell, Options(), 1);
    ASSERT_EQ(twain->Acquire(&creator), 0);
    // twain is declared before creator and would otherwise be destroyed after it. Releasing it
    // here ends it while the creator it was given still exists.
    twain.reset();

    EXPECT_TRUE(creator.HasImported());
    // The pages took frames 5, 6 and 7 under the next unused names 7, 8 and 9, and drawing 6 moved
    // from frame 5 to 8.
    EXPECT_EQ(ShownNames(Bitmap(levelId)), (Names{"1", "2", "3", "4", "5", "7", "8", "9", "6"}));
    for (const std::int32_t frame : {5, 6, 7}) EXPECT_EQ(FormatAt(frame), BM_PixelRgb24::kFormat) << frame;
    EXPECT_EQ(cell.GetCurrentFrame(), 8);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_IMPORT_IMAGE", "DS_Strings"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

TEST_F(ScannerImportTest, ThirtyTwoBitPagesArriveAsRgbAndOtherTwentyFourBitOrdersAsTheyAre) {
    AS_CellIterator cell = CellAt(levelId, 0);
    DC_TWAINAcquireImageCommandCreator creator(project.get(), false, &cell, Options(), 1);
    creator.OnAcquireStart();
    auto bgra = std::make_unique<BM_PixelMap<BM_PixelBgra32>>(3, 2);
    // Three different colour values, so a swapped channel shows: blue 0, green 128, red 255 must
    // come out as 255, 128, 0 in RGB order.
    const BM_PixelBgra32 orange{0, 128, 255, 255};  // blue, green, red, alpha
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) bgra->SetPixel(x, y, &orange);
    creator.OnImage(std::move(bgra));
    auto bgr = std::make_unique<BM_PixelMap<BM_PixelBgr24>>(3, 2);
    // Taken before the move empties bgr, and used only to compare addresses.
    const BM_UncompressedBitmap* bgrAddress = bgr.get();
    creator.OnImage(std::move(bgr));
    creator.OnImage(std::make_unique<BM_PixelMap<BM_PixelGray8>>(2, 2));
    creator.OnAcquireEnd();

    EXPECT_EQ(FormatAt(0), BM_PixelRgb24::kFormat);
    EXPECT_EQ(FormatAt(1), BM_PixelBgr24::kFormat);
    // The gray page has been turned into RGB as well; of the three, only the BGR page kept its
    // format.
    EXPECT_EQ(FormatAt(2), BM_PixelRgb24::kFormat);
    auto* content = dynamic_cast<GR_BitmapDrawingObj*>(Bitmap(levelId).GetContentAtFrame(1));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetBitmap()->GetPixelMap(), bgrAddress);  // not converted, not copied
    auto* rgb = dynamic_cast<BM_PixelMap<BM_PixelRgb24>*>(
        dynamic_cast<GR_BitmapDrawingObj*>(Bitmap(levelId).GetContentAtFrame(0))->GetBitmap()->GetPixelMap());
    ASSERT_NE(rgb, nullptr);
    // Must stay alive until the pixel bytes have been read, since it holds the lock on a buffer
    // that can be cached.
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    ASSERT_TRUE(rgb->LockPixels(pin));
    // The last pixel of the 3 by 2 image: a conversion that stopped after the first row or pixel
    // would fail here.
    const std::uint8_t* pixel = rgb->GetConstPixelAddress(2, 1);
    EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2]}), (std::vector<int>{255, 128, 0}));
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

TEST_F(ScannerImportTest, AnAcquisitionThatImportsNothingLeavesTheHistoryAsItWas) {
    const std::int32_t vector = AddVectorLevel(1, u"Ink");
    // One round ends without a page, the other gets a page that can't be placed; both must leave
    // the same result.
    for (const bool withPage : {false, true}) {
        AS_CellIterator cell = CellAt(vector, 0);  // no bitmap element: every page fails
        DC_TWAINAcquireImageCommandCreator creator(project.get(), true, &cell, Options(), 1);
        creator.OnAcquireStart();
        if (withPage) creator.OnImage(std::make_unique<BM_PixelMap<BM_PixelRgb24>>(2, 2));
        creator.OnAcquireEnd();
        EXPECT_FALSE(creator.HasImported());
        EXPECT_EQ(History().GetUndoCount(), 0u);
        // A group opened for the acquisition has to be closed even if it stayed empty, or later
        // commands would land in it.
        EXPECT_FALSE(History().IsGroupOpen());
        EXPECT_EQ(cell.GetCurrentFrame(), 0);
    }
}

}  // namespace
