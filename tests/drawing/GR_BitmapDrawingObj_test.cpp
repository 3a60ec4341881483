/*
 * Checks a drawing object that holds one bitmap: its bounding box, its test against a lasso path
 * and its archive records. The fixture registers the types and installs shared cache instances
 * before each test, and removes these again afterwards. Objects come either from a bitmap of a
 * chosen size or from bytes written by hand and loaded at a chosen archive version, which lets the
 * tests pin down older record layouts.
 */
#include "drawing/GR_BitmapDrawingObj.h"
#include "drawing/GR_RegisterDrawingTypes.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "geometry/GR_BezierPath2d.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/UT_Cache.h"
#include "platform/UT_SimpleCacheMgr.h"

#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/BitmapBudget.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class GR_BitmapDrawingObjTest : public ::testing::Test {
protected:
    void SetUp() override {
        DB_RegisterPersistenceTypes();
        GR_RegisterDrawingTypes();
        InstallBitmapBudget(100'000'000);
        // The cache works in the test's own folder. As a member of the fixture the folder outlives
        // TearDown, so it still exists when the cache is removed.
        UT_Cache::InstallInstance(
            std::make_unique<UT_Cache>(UT_String(m_folder.Path().u16string()) + u'/', [] { return false; }));
    }
    // The instances are shared by the whole process, so they are taken out here to keep one test's
    // state from reaching the next.
    void TearDown() override {
        UT_SimpleCacheMgr::InstallInstance(nullptr);
        UT_Cache::InstallInstance(nullptr);
    }

    static std::unique_ptr<GR_BitmapDrawingObj> DrawingOf(std::int32_t width, std::int32_t height) {
        auto bitmap = std::make_unique<BM_KwyBitmap>();
        // A width of 0 still gives a bitmap, only one without a pixel map. That is a different
        // case from a drawing that has no bitmap.
        if (width > 0) bitmap->SetPixelMap(std::make_unique<BM_PixelMap<BM_PixelRgb24>>(width, height));
        return GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(std::move(bitmap));
    }

    // A closed lasso through the four corners of a rectangle.
    static GR_BezierPath2d Lasso(double x0, double y0, double x1, double y1) {
        GR_BezierPath2d path;
        // The fifth point repeats the first, which closes the path.
        for (const GR_Point2d p : {GR_Point2d{x0, y0}, GR_Point2d{x1, y0}, GR_Point2d{x1, y1}, GR_Point2d{x0, y1},
                                   GR_Point2d{x0, y0}})
            (void)path.AddPoint(p, true);
        return path;
    }

    static std::unique_ptr<GR_BitmapDrawingObj> Read(const Bytes& bytes, std::int32_t version) {
        DB_MemFile file;
        DB_Archive out(&file, false);
        out.WriteBytes(bytes.data(), bytes.size());
        file.Rewind();
        DB_Archive in(&file, false);
        // The version has to be set before Load, because the layout that Load expects depends on
        // it.
        in.SetVersion(version);
        auto drawing = std::make_unique<GR_BitmapDrawingObj>();
        drawing->Load(in);
        // Load must consume the record exactly; bytes left over would shift whatever follows it in
        // a real archive.
        EXPECT_EQ(file.GetRemaining(), 0U);
        return drawing;
    }

    TestFolder m_folder;
};

struct BoxCase {
    std::int32_t width;
    std::int32_t height;
    double yMax;
};

TEST_F(GR_BitmapDrawingObjTest, TheBoxIs5000UnitsWideAndFollowsTheAspectRatio) {
    // Half the height is 2500 times height over width: 2500 * 100 / 200 = 1250 for the first case
    // and 2500 * 200 / 100 = 5000 for the second.
    for (const BoxCase& c : {BoxCase{200, 100, 1250.0}, BoxCase{100, 200, 5000.0}, BoxCase{0, 0, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const GR_BoundingBox box = DrawingOf(c.width, c.height)->GetBoundingBox();
        // Holds for the bitmap of size 0 as well: its box is flat, with y from 0 to 0, but not
        // empty. Only the drawing without a bitmap has an empty box.
        ASSERT_FALSE(box.IsEmpty());
        EXPECT_DOUBLE_EQ(box.GetMin().x, -2500.0);
        EXPECT_DOUBLE_EQ(box.GetMax().x, 2500.0);
        EXPECT_DOUBLE_EQ(box.GetMin().y, -c.yMax);
        EXPECT_DOUBLE_EQ(box.GetMax().y, c.yMax);
    }
    EXPECT_TRUE(GR_BitmapDrawingObj().GetBoundingBox().IsEmpty());
}

TEST_F(GR_BitmapDrawingObjTest, ALassoIntersectsWhenInsideEnclosingOrCrossingTheRectangle) {
    // A 200 by 100 bitmap covers x from -2500 to 2500 and y from -1250 to 1250.
    const auto drawing = DrawingOf(200, 100);
    EXPECT_TRUE(drawing->IntersectsPath(Lasso(-100, -100, 100, 100)));
    // Neither this lasso nor the one before it crosses an edge of the rectangle, so testing for
    // crossings alone would miss both.
    EXPECT_TRUE(drawing->IntersectsPath(Lasso(-3000, -3000, 3000, 3000)));
    // The corner (2000, 1000) lies inside the rectangle and the opposite one outside, so the
    // outline crosses its edges.
    EXPECT_TRUE(drawing->IntersectsPath(Lasso(2000, 1000, 3000, 2000)));
    EXPECT_FALSE(drawing->IntersectsPath(Lasso(4000, 4000, 5000, 5000)));
    EXPECT_FALSE(drawing->IntersectsPath(GR_BezierPath2d()));
    EXPECT_FALSE(GR_BitmapDrawingObj().IntersectsPath(Lasso(-100, -100, 100, 100)));
}

TEST_F(GR_BitmapDrawingObjTest, ADrawingWithoutBitmapStoresOneFalseByteAfterItsTypeId) {
    GR_BitmapDrawingObj drawing;
    DB_MemFile file;
    DB_Archive archive(&file, false);
    ASSERT_TRUE(archive.WriteObject(drawing));
    EXPECT_EQ(BytesOf(file), (Bytes{203, 0, 0}));

    // Load is called directly and starts after the type id, so the record passed in is the flag
    // alone.
    const auto loaded = Read({0}, 58);
    EXPECT_EQ(loaded->GetBitmap(), nullptr);
}

TEST_F(GR_BitmapDrawingObjTest, AVersion31RecordBeginsWithFourSkippedBytes) {
    // The first four bytes are deliberately nonzero. Taken as the flag, the first 9 would announce
    // a bitmap; the final 0 is the real flag.
    const auto loaded = Read({9, 9, 9, 9, 0}, 31);
    EXPECT_EQ(loaded->GetBitmap(), nullptr);
}

TEST_F(GR_BitmapDrawingObjTest, ALoadedDrawingHasANewVersionIdAndIsNotModified) {
    auto drawing = std::make_unique<GR_BitmapDrawingObj>();
    const GR_VersionId before = drawing->GetVersionId();
    DB_MemFile file;
    DB_Archive out(&file, false);
    // The smallest complete record: a false flag, meaning that no bitmap follows.
    out.WriteBool(false);
    file.Rewind();
    DB_Archive in(&file, false);
    drawing->Load(in);
    // Load fills the existing object in place, so the new id is what shows that its content was
    // replaced.
    EXPECT_NE(drawing->GetVersionId(), before);
    EXPECT_FALSE(drawing->IsModified());
}

TEST_F(GR_BitmapDrawingObjTest, ABitmapRoundTripsWithItsSize) {
    // Width and height differ, so storing or reading them in swapped order would be noticed.
    auto drawing = DrawingOf(20, 10);
    const auto loaded = RoundTrip(*drawing);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetBitmap(), nullptr);
    EXPECT_EQ(loaded->GetBitmap()->GetWidth(), 20);
    EXPECT_EQ(loaded->GetBitmap()->GetHeight(), 10);
}

TEST_F(GR_BitmapDrawingObjTest, ADamagedBitmapRecordIsNotKept) {
    // Present flag, then an inline record (version 57) claiming a negative byte count.
    DB_MemFile file;
    DB_Archive out(&file, false);
    out.WriteBool(true);
    out.WriteInt32(-5);
    file.Rewind();
    DB_Archive in(&file, false);
    in.SetVersion(57);
    GR_BitmapDrawingObj drawing;
    EXPECT_ANY_THROW(drawing.Load(in));
    // After the failed load the drawing must be as if it had no bitmap, not left with a partly
    // read one.
    EXPECT_EQ(drawing.GetBitmap(), nullptr);
}

}  // namespace
