/*
 * Checks the settings that a drawing level and its shared peg hold together: how they are copied,
 * stored, read from older archive versions and turned into matrices, bounds and pivots. The vector
 * tests start from one fixture level, and the archive tests write a stream, in places field by
 * field, and read it into a second level. Reader and writer must be set to the same version,
 * because the version selects the layout. The last test uses a bitmap level instead and swaps the
 * global configuration to compare the drawing scale with the fit switch off and on.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CommonVectorDrawingLevel.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "drawing/GR_BitmapDrawingObj.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "functions/CSpline.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "tests/support/BitmapBudget.h"

#include <memory>

namespace {

// GoogleTest builds a new fixture object for each test, so changes to the level in one test do not
// reach the next. The name Walk and the id 2001 given here are the values the tests expect back.
class AS_BaseLevelElementTest : public DrawingTest {
protected:
    AS_BaseLevelElementTest() : level(AS_VectorGraphicLevelObj::Create(u"Walk", 2001)) {}

    // The level in the form of that version, read back into a new level.
    std::unique_ptr<AS_VectorGraphicLevelObj> RoundTrip(AS_VectorGraphicLevelObj& source, std::int32_t version) {
        // Writer and reader work on the same memory file, so the bytes pass straight from one to
        // the other.
        DB_MemFile file;
        DB_Archive writer(&file, true);
        writer.SetVersion(version);
        source.StoreWithoutContent(writer);
        // The content is not part of this form, so the receiving level needs a content object
        // before it loads. It gets a new one with the same name and id, not the source's.
        auto loaded = std::make_unique<AS_VectorGraphicLevelObj>(source.GetId(),
                                                                 new AS_CommonVectorDrawingLevel(u"Walk", 2001));
        DB_Archive reader(&file, true);
        reader.SetVersion(version);
        loaded->LoadWithoutContent(reader);
        // Nothing may be left over: a field that is written but not read, or read at the wrong
        // width, would show here even if the values looked right.
        EXPECT_EQ(file.GetRemaining(), 0u);
        return loaded;
    }

    std::unique_ptr<AS_VectorGraphicLevelObj> level;
};

// The peg comes with the level from Create. It takes the level's id as its content id but has a
// fixed name of its own, not the level's.
TEST_F(AS_BaseLevelElementTest, EveryElementHasItsOwnAnimatedElementPeg) {
    AS_CommonPegLevel* peg = level->GetSharedPeg();
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(peg->GetName(), u"Animated Element Peg");
    EXPECT_EQ(peg->GetContentId(), 2001);
    UT_String name;
    EXPECT_EQ(level->GetName(name), u"Walk");
    std::int32_t id = 0;
    EXPECT_EQ(level->GetLevelId(id), 2001);
}

TEST_F(AS_BaseLevelElementTest, ClonesAndDuplicatesGetACopyOfThePegAndItsSettings) {
    // Each setting gets a value that differs from the others, so a copy that mixes up two fields
    // fails the comparisons below.
    level->SetPassLength(10);
    (void)level->SetRotation(std::make_unique<CSpline>(0.0f, 0, 0.0, 10, 90.0, true));
    level->SetRotationOffset(15.0);
    level->SetOffsetX(7.0);
    level->SetStartFrame(3);
    level->SetRotationPivot({1.0f, 2.0f, 0.0f});
    for (const bool duplicate : {false, true}) {
        // Clone and Duplicate must treat the settings alike and differ in the content: a clone
        // shares the source's drawings, a duplicate has its own.
        std::unique_ptr<AS_ClonableLevel> made = duplicate ? level->Duplicate(u"Run", 2002, 0) : level->Clone(2002, 0);
        auto* copy = dynamic_cast<AS_VectorGraphicLevelObj*>(made.get());
        ASSERT_NE(copy, nullptr);
        // Sharing content must not mean sharing the peg, or moving a clone would move its source.
        ASSERT_NE(copy->GetSharedPeg(), level->GetSharedPeg());
        EXPECT_EQ(copy->GetPassLength(), 10);
        EXPECT_DOUBLE_EQ(copy->GetRotationAt(8.0), level->GetRotationAt(8.0));
        EXPECT_DOUBLE_EQ(copy->GetRotationOffset(), 15.0);
        EXPECT_DOUBLE_EQ(copy->GetOffsetX(), 7.0);
        EXPECT_EQ(copy->GetStartFrame(), 3);
        EXPECT_EQ(copy->GetRotationPivot(), (AS_BaseLevelElement::Point3{}));  // pivots only with cells
        EXPECT_EQ(copy->SharesContentWith(*level), !duplicate);
        // Its own object: a change to the copy leaves the source alone.
        copy->SetRotationOffset(0.0);
        EXPECT_DOUBLE_EQ(level->GetRotationOffset(), 15.0);
        if (!duplicate) {
            // The name belongs to the shared content, so renaming the clone renames the source
            // too; the number in brackets tells the two apart. The old name is put back before the
            // duplicate is made in the second pass.
            copy->SetName(u"Renamed");
            EXPECT_EQ(level->GetDisplayName(), u"Renamed(0)");
            EXPECT_EQ(copy->GetDisplayName(), u"Renamed(1)");
            level->SetName(u"Walk");
        }
    }
}

TEST_F(AS_BaseLevelElementTest, OldArchivesGiveTheContentTheLevelsId) {
    for (const std::int32_t version : {30, 31, 58}) {
        // Unnamed: files before version 41 hold narrow strings, which the writer does not make.
        auto source = AS_VectorGraphicLevelObj::Create(u"", 2001);
        // Content id 55 differs from level id 2001, so the check at the end can tell which of the
        // two the loaded level ended up with.
        source->GetContent()->SetContentId(55);
        DB_MemFile file;
        DB_Archive writer(&file, true);
        writer.SetVersion(version);
        // The old layout is put together by hand in the order the loader expects; moving one of
        // these writes would shift the fields after it.
        if (version <= 31) {
            // The level, its content, the exposures (none), a dropped int32 and the peg fields.
            source->AS_ClonableLevel::Store(writer);
            writer.WriteInt32(0).WriteInt32(0);
            source->StoreElementPegFields(writer);
        } else {
            source->Store(writer);
        }
        AS_VectorGraphicLevelObj loaded;
        DB_Archive reader(&file, true);
        reader.SetVersion(version);
        ASSERT_NO_THROW(loaded.Load(reader)) << version;
        EXPECT_EQ(file.GetRemaining(), 0u) << version;
        // Up to version 31 the content id follows the level's id; at version 58 the stored 55 must
        // survive.
        EXPECT_EQ(loaded.GetCommonId(), version <= 31 ? loaded.GetId() : 55) << version;
    }
}

// The fields are written one by one because the level now keeps its placement in the peg. The
// order of the writes is the file layout.
TEST_F(AS_BaseLevelElementTest, OlderFilesFoldTheirLegacyPlacementIntoThePeg) {
    // Version 53: no shared peg, no peg settings; the legacy values are the placement.
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.SetVersion(53);
    level->AS_ClonableLevel::StoreWithoutContent(writer);
    // The offsets along x, y and z, which the checks expect back as 4, -2 and 1.
    writer.WriteFloat(4.0f).WriteFloat(-2.0f).WriteFloat(1.0f);
    // Nine floats make three points of three coordinates; the third pivot is expected to come out
    // as (0.5, 0.5, 0.5).
    for (int i = 0; i < 9; ++i) writer.WriteFloat(0.5f);
    writer.WriteInt32(9);
    // Rotation first, then the y scale before the x scale: 2 must end up in Y and 3 in X.
    writer.WriteDouble(30.0).WriteDouble(2.0).WriteDouble(3.0);
    // The compositing mode, followed by the flag for proportional scaling.
    writer.WriteInt32(1);
    writer.WriteBool(true);
    writer.WriteInt32(0);  // no exposures

    AS_VectorGraphicLevelObj loaded(2001, new AS_CommonVectorDrawingLevel(u"Walk", 2001));
    DB_Archive reader(&file, true);
    reader.SetVersion(53);
    loaded.LoadWithoutContent(reader);
    EXPECT_EQ(file.GetRemaining(), 0u);
    // Run on the loaded level and again on its saved copy. If saving kept the legacy offset beside
    // the peg's, the second load would add them and x would come back as 8 instead of 4.
    const auto check = [](const AS_VectorGraphicLevelObj& l, const char* what) {
        EXPECT_DOUBLE_EQ(l.GetOffsetX(), 4.0) << what;
        EXPECT_DOUBLE_EQ(l.GetOffsetY(), -2.0) << what;
        EXPECT_DOUBLE_EQ(l.GetOffsetZ(), 1.0) << what;
        EXPECT_DOUBLE_EQ(l.GetRotationOffset(), 30.0) << what;
        EXPECT_DOUBLE_EQ(l.GetScaleFactorY(), 2.0) << what;
        EXPECT_DOUBLE_EQ(l.GetScaleFactorX(), 3.0) << what;
        EXPECT_TRUE(l.GetProportionalScaling()) << what;
        EXPECT_EQ(l.GetCompositingMode(), 1) << what;
        EXPECT_EQ(l.GetThirdPivot(), (AS_BaseLevelElement::Point3{0.5f, 0.5f, 0.5f})) << what;
    };
    check(loaded, "loaded");
    // Saved now, the legacy fields are neutral and nothing moves twice.
    check(*RoundTrip(loaded, DB_Archive::kCurrentVersion), "saved and reloaded");
}

TEST_F(AS_BaseLevelElementTest, ANullOrForeignSharedPegIsDamagedData) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    level->AS_ClonableLevel::StoreWithoutContent(writer);
    // A null reference is written successfully; it is the reader that must refuse it where the peg
    // belongs.
    ASSERT_TRUE(writer.WriteSharedRef(nullptr));
    AS_VectorGraphicLevelObj loaded(2001, new AS_CommonVectorDrawingLevel(u"Walk", 2001));
    DB_Archive reader(&file, true);
    EXPECT_THROW(loaded.LoadWithoutContent(reader), DB_Exception);

    DB_MemFile foreign;
    DB_Archive foreignWriter(&foreign, true);
    level->AS_ClonableLevel::StoreWithoutContent(foreignWriter);
    ASSERT_TRUE(foreignWriter.WriteSharedRef(level->GetContent()));  // a drawing bank, not a peg
    AS_VectorGraphicLevelObj other(2001, new AS_CommonVectorDrawingLevel(u"Walk", 2001));
    DB_Archive foreignReader(&foreign, true);
    EXPECT_THROW(other.LoadWithoutContent(foreignReader), DB_Exception);
    // The failed load must not leave the level without a peg, since the placement calls depend on
    // it.
    EXPECT_NE(other.GetSharedPeg(), nullptr);
}

TEST_F(AS_BaseLevelElementTest, ElementMatricesPlaceScaleAndTurnAboutThePivots) {
    level->SetOffsetX(10.0);
    level->SetOffsetY(5.0);
    level->SetRotationOffset(90.0);
    level->SetScaleFactorX(2.0);
    level->SetRotationPivot({1.0f, 0.0f, 0.0f});
    VS_Matrix4 whole;
    level->GetMatrix(whole, 0.0);
    VS_Matrix4 expected;
    // The expected matrix is built from the same numbers: move by (10, 5), turn by 90 degrees
    // about (1, 0), scale x by 2 and y by 1. The comparison is exact, without a tolerance.
    BuildLevelMatrix(expected, C3DPoint(10, 5, 0), 90.0, 0.0, 2.0, 1.0, C3DPoint(), C3DPoint(1, 0, 0));
    EXPECT_EQ(whole, expected);
    VS_Matrix4 atFrame;
    level->GetMatrixAtFrame(atFrame, 0.0);
    EXPECT_EQ(atFrame, whole);

    VS_Matrix4 placement;
    VS_Matrix4 inverse;
    level->GetPlacementMatrix(placement, 0.0);
    level->GetInversePlacementMatrix(inverse, 0.0);
    VS_Matrix4 product;
    product.SetProduct(placement, inverse);
    // A matrix times its inverse gives the identity; the tolerance absorbs float rounding from the
    // turn and the scale.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.At(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    VS_Matrix4 translation;
    level->GetTranslationMatrix(translation, 0.0);
    // Row 3 holds the translation. The 1 at (0, 0) shows that the turn and the scale are left out:
    // with both applied, that element would be 2 times cos 90, about 0.
    EXPECT_FLOAT_EQ(translation.At(3, 0), 10.0f);
    EXPECT_FLOAT_EQ(translation.At(0, 0), 1.0f);
}

// No cell is set, so frame 4 has no drawing and its box is empty. The bounds still give a box of
// zero size at (7, -3), where the matrix puts the origin; turn and scale leave the origin in
// place.
TEST_F(AS_BaseLevelElementTest, BoundsWithoutADrawingAreTheMappedOrigin) {
    VS_Matrix4 matrix;
    BuildLevelMatrix(matrix, C3DPoint(7, -3, 0), 30.0, 0.0, 2.0, 2.0, C3DPoint(), C3DPoint());
    EXPECT_TRUE(level->GetDrawingBox(4).IsEmpty());
    const GR_BoundingBox bounds = level->GetDrawingBounds(4, matrix);
    EXPECT_FALSE(bounds.IsEmpty());
    EXPECT_NEAR(bounds.GetXMin(), 7.0, 1e-6);
    EXPECT_NEAR(bounds.GetXMax(), 7.0, 1e-6);
    EXPECT_NEAR(bounds.GetYMin(), -3.0, 1e-6);
    EXPECT_NEAR(bounds.GetYMax(), -3.0, 1e-6);
}

TEST_F(AS_BaseLevelElementTest, TheDrawingPivotIsSetFromTheRotationPivotWhenMissing) {
    level->SetCell(level->CreateDrawingNamed(u"A"), 0);
    // The cell needs a vector drawing with content before there is anything to hold a pivot.
    level->GetDrawingAtFrame(0)->SetDrawing(std::make_unique<GR_VectorDrawingObj>());
    level->SetRotationPivot({3.0f, 4.0f, 0.0f});
    GR_VectorDrawingObj* drawing = level->EnsureDrawingPivot(0);
    ASSERT_NE(drawing, nullptr);
    EXPECT_TRUE(drawing->HasPivot());
    EXPECT_EQ(drawing->GetPivot(), GR_Point2d(3.0, 4.0));
    level->SetRotationPivot({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(level->EnsureDrawingPivot(0)->GetPivot(), GR_Point2d(3.0, 4.0));  // kept once set
    EXPECT_EQ(level->EnsureDrawingPivot(5), nullptr);
}

// A configuration whose flag 17 takes the constructor's value; the test below uses it to switch
// the fitting of bitmaps on and off.
class FitConfig : public DrawingTestConfig {
public:
    explicit FitConfig(bool fit) : m_fit(fit) {}

protected:
    bool FillTables() override {
        SetFlag(17, m_fit);
        return DrawingTestConfig::FillTables();
    }

private:
    bool m_fit;
};

TEST_F(AS_BaseLevelElementTest, NarrowBitmapsAreScaledToTheViewportWithTheFitSwitch) {
    InstallBitmapBudget(10'000'000);
    auto bitmaps = AS_BitmapLevelObj::Create(u"Paint", 2005);
    // Adds a bitmap of the given size as a new drawing, named a, b or c after its frame, and
    // exposes it at that frame.
    const auto expose = [&](std::int32_t frame, std::int32_t width, std::int32_t height) {
        AS_DopeSheetDrawingObj* drawing = bitmaps->NewDrawingNamed(UT_String(1, char16_t(u'a' + frame)));
        auto bitmap = std::make_unique<BM_KwyBitmap>();
        bitmap->SetPixelMap(std::make_unique<BM_PixelMap<BM_PixelRgb24>>(width, height));
        drawing->SetDrawing(GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(std::move(bitmap)));
        bitmaps->SetCell(drawing->GetId(), frame);
    };
    expose(0, 10, 20);  // narrower than 4:3
    expose(1, 40, 30);  // the same aspect
    expose(2, 80, 20);  // wider
    GR_GraphicOps context;
    context.SetViewport(0, 0, 400, 300);
    for (const bool fit : {false, true}) {
        UT_Config::SetInstance(new FitConfig(fit));
        const GR_BoundingBox box = bitmaps->GetDrawingBox(0);
        // The viewport is 400 by 300. For the 10 by 20 bitmap this gives 300 * 10 / (400 * 20) =
        // 0.375, and only the ratio of the box's sides matters.
        const double expected = (300.0 * box.GetWidth()) / (400.0 * box.GetHeight());
        EXPECT_NEAR(bitmaps->GetFitScale(context, 0), fit ? expected : 1.0, 1e-9) << fit;
        EXPECT_NEAR(expected, 0.375, 1e-6);
        EXPECT_EQ(bitmaps->GetFitScale(context, 1), 1.0) << fit;
        EXPECT_EQ(bitmaps->GetFitScale(context, 2), 1.0) << fit;
        EXPECT_EQ(bitmaps->GetFitScale(context, 7), 1.0) << fit;  // no drawing

        // Drawing leaves the model matrix as it found it.
        VS_Matrix4 model = VS_Matrix4::MakeIdentity();
        // A shift of 5 makes the matrix differ from the identity, so a draw that reset it instead
        // of restoring it would be noticed.
        model.Set(3, 0, 5.0f);
        context.SetModelMatrix(model);
        bitmaps->DrawAtFrame(context, 0);
        EXPECT_EQ(context.GetModelMatrix(), model);
    }
}

}  // namespace
