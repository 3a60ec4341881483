/*
 * Checks the matrix math that places a drawing level under its parents, and the decomposition that
 * turns a matrix back into rotation, skew and scale. The fixture tests build a three-level parent
 * chain and ask AS_ComputeLevelMatrix for its modes, comparing the results with each other and
 * with the levels' own matrices. The plain tests need no level chain: they call the builders
 * directly, then go back through the inverse builder or a decomposition and compare with the input
 * values. Angles are in degrees, and a scale of zero counts as 0.001.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "drawing/render/GR_GraphicOps.h"

#include "functions/CSpline.h"

#include <cmath>
#include <memory>
#include <random>

namespace {

// A tolerance of 0 demands exact ones and zeros. The message ends in the row and column digits, so
// 30 points at the x translation.
void ExpectIdentity(const VS_Matrix4& m, float tolerance, const std::string& what) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.At(r, c), r == c ? 1.0f : 0.0f, tolerance) << what << " " << r << c;
}

bool AllFinite(const VS_Matrix4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m.Data()[i])) return false;
    return true;
}

// A scene with the chain Top > Middle > Leaf of vector levels; Top and Middle are placed,
// turned, scaled and skewed.
class AS_LevelMatrixTest : public DrawingTest {
protected:
    AS_LevelMatrixTest() {
        scene.Init(1, u"Scene", nullptr);
        for (const std::int32_t id : {2003, 2002, 2001})
            scene.AddLevel(AS_VectorGraphicLevelObj::Create(u"L", id));
        // 2003 goes under 2002 and 2002 under 2001. The indexes are looked up by id for each call,
        // so the setup does not rely on where the previous Reparent left the levels.
        AS_CompositionOrder& order = *scene.GetCompositionOrder();
        order.Reparent(order.FindLevelIndex(2003), order.FindLevelIndex(2002));
        order.Reparent(order.FindLevelIndex(2002), order.FindLevelIndex(2001));
        Place(2001, 10.0, -4.0, 30.0, 12.0, 2.0, 0.5, {3.0f, 1.0f, 0.0f});
        Place(2002, -6.0, 8.0, -75.0, -20.0, 0.0, 1.5, {0.0f, -2.0f, 0.0f});
    }
    AS_VectorGraphicLevelObj& Level(std::int32_t id) {
        // The id must be one of the three vector levels added in the constructor, because the cast
        // gives null for anything else and the result is dereferenced at once.
        return *dynamic_cast<AS_VectorGraphicLevelObj*>(scene.FindLevelById(id));
    }
    void Place(std::int32_t id, double x, double y, double rotation, double skew, double scaleX, double scaleY,
               const AS_BaseLevelElement::Point3& pivot) {
        AS_VectorGraphicLevelObj& level = Level(id);
        level.SetOffsetX(x);
        level.SetOffsetY(y);
        level.SetRotationOffset(rotation);
        level.SetSkewOffset(skew);
        level.SetScaleFactorX(scaleX);
        level.SetScaleFactorY(scaleY);
        level.SetRotationPivot(pivot);
        // This pivot differs from both rotation pivots passed in, so scaling and turning happen
        // about different points.
        level.SetScalePivot({-1.0f, 2.0f, 0.0f});
    }

    CDopeSheetObj scene;
};

TEST_F(AS_LevelMatrixTest, ATopLevelComposesToTheIdentityInEveryMode) {
    for (const std::int32_t mode : {0, 1, 2, 3, 4, 5, 9}) {
        VS_Matrix4 m;
        // 2001 is itself moved, turned and scaled, yet the result is the identity: the chain takes
        // in the parents' transforms and leaves out the level's own. Without an order no parents
        // can be found, so even 2003 gives the identity.
        AS_ComputeLevelMatrix(scene.GetCompositionOrder(), 3, 2001, mode, m, -1);
        ExpectIdentity(m, 0.0f, "mode " + std::to_string(mode));
        AS_ComputeLevelMatrix(nullptr, 3, 2003, mode, m, -1);
        ExpectIdentity(m, 0.0f, "no order");
    }
}

TEST_F(AS_LevelMatrixTest, TheInverseChainUndoesThePlacementChain) {
    VS_Matrix4 placement;
    VS_Matrix4 inverse;
    AS_ComputeLevelMatrix(scene.GetCompositionOrder(), 0, 2003, kLevelMatrixPlacement, placement, -1);
    AS_ComputeLevelMatrix(scene.GetCompositionOrder(), 0, 2003, kLevelMatrixInversePlacement, inverse, -1);
    VS_Matrix4 product;
    // Translation sits in row 3, as the checks on At(3, 0) below show, so points are row vectors
    // and the left factor acts first. Here the placement is applied and then undone.
    product.SetProduct(placement, inverse);
    ExpectIdentity(product, 1e-4f, "placement x inverse");

    // Mode 0 is the parents' whole matrices, nearest first; the stop id ends the chain.
    VS_Matrix4 whole;
    AS_ComputeLevelMatrix(scene.GetCompositionOrder(), 0, 2003, kLevelMatrixWhole, whole, -1);
    VS_Matrix4 middle;
    VS_Matrix4 top;
    Level(2002).GetMatrix(middle, 0.0);
    Level(2001).GetMatrix(top, 0.0);
    VS_Matrix4 expected;
    expected.SetProduct(middle, top);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(whole.Data()[i], expected.Data()[i], 1e-4f) << i;
    VS_Matrix4 stopped;
    // The stop level still counts: with 2002 as stop id the result is the middle matrix alone, and
    // 2001 above it is left out. The -1 used elsewhere matches no level here, so those chains run
    // to the top.
    AS_ComputeLevelMatrix(scene.GetCompositionOrder(), 0, 2003, kLevelMatrixWhole, stopped, 2002);
    EXPECT_EQ(stopped, middle);

    // Translation modes: only the parents' positions.
    VS_Matrix4 moved;
    AS_ComputeLevelMatrix(scene.GetCompositionOrder(), 0, 2003, kLevelMatrixTranslation, moved, -1);
    // The offsets are simply added, giving 4 for both x and y. In the whole matrix the middle
    // level's offset (-6, 8) would also be turned by 30 degrees and scaled by 2 and 0.5.
    EXPECT_NEAR(moved.At(3, 0), 10.0f - 6.0f, 1e-5f);
    EXPECT_NEAR(moved.At(3, 1), -4.0f + 8.0f, 1e-5f);
    EXPECT_FLOAT_EQ(moved.At(0, 0), 1.0f);
}

TEST(AS_LevelMatrix, BuildersTreatZeroScalesAsSmallAndStayFiniteAtRightAngleSkews) {
    const C3DPoint position(4, -3, 2);
    const C3DPoint scalePivot(1, 1, 0);
    const C3DPoint rotationPivot(-2, 5, 0);
    const struct {
        double rotation, skew, sx, sy;
    } cases[] = {{0, 0, 0, 0}, {45, 10, 0, 2}, {-120, 30, 3, 0}, {400, -725, 1, 1}};
    // The last case goes past a full turn on purpose: 400 is the same rotation as 40, and -725 the
    // same skew as -5.
    for (const auto& c : cases) {
        VS_Matrix4 m;
        VS_Matrix4 inverse;
        BuildLevelMatrix(m, position, c.rotation, c.skew, c.sx, c.sy, scalePivot, rotationPivot);
        BuildInverseLevelMatrix(inverse, position, c.rotation, c.skew, c.sx, c.sy, scalePivot, rotationPivot);
        VS_Matrix4 explicitScales;
        BuildLevelMatrix(explicitScales, position, c.rotation, c.skew, c.sx == 0 ? 0.001 : c.sx,
                         c.sy == 0 ? 0.001 : c.sy, scalePivot, rotationPivot);
        // Exact equality holds because a zero scale gives the very same matrix as an explicit
        // 0.001, not merely a close one.
        EXPECT_EQ(m, explicitScales);
        ASSERT_TRUE(AllFinite(inverse));
        // The product maps points back; entries of order 1/0.001 leave float rounding.
        for (const VS_Vec3 p : {VS_Vec3{0, 0, 0}, VS_Vec3{1, 2, 0}, VS_Vec3{-3, 0.5f, 1}}) {
            const VS_Vec3 back = inverse.TransformPoint(m.TransformPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-2f) << c.rotation;
            EXPECT_NEAR(back.y, p.y, 1e-2f) << c.rotation;
            EXPECT_NEAR(back.z, p.z, 1e-4f) << c.rotation;
        }
    }
    // A skew of plus or minus 90 degrees: the forward matrix folds the plane, the inverse
    // stays finite.
    for (const double skew : {90.0, -90.0, 270.0}) {
        // 270 is -90 after a full turn. A folded plane cannot be mapped back, so finite entries
        // are all that is asked for here, with no round trip of points.
        VS_Matrix4 inverse;
        BuildInverseLevelMatrix(inverse, position, 20.0, skew, 1.0, 1.0, scalePivot, rotationPivot);
        EXPECT_TRUE(AllFinite(inverse)) << skew;
    }
}

TEST(AS_LevelMatrix, DecomposingABuiltMatrixGivesBackItsValues) {
    double rotation = 1.0;
    double skew = 1.0;
    C3DPoint scale(1, 1, 1);
    VS_Matrix4 zero = VS_Matrix4::MakeIdentity();
    // With a zero in the corner the x axis has no length and so no direction to read an angle
    // from. All results must then be 0, even scale.y, although the y axis still has length 1. The
    // starting values of 1 show that the outputs are really written.
    zero.Set(0, 0, 0.0f);
    DecomposeMatrix(zero, false, false, rotation, skew, scale);
    EXPECT_EQ(rotation, 0.0);
    EXPECT_EQ(skew, 0.0);
    EXPECT_EQ(scale.x, 0.0f);
    EXPECT_EQ(scale.y, 0.0f);

    std::mt19937 random(41);
    // The range stays clear of 180, where rounding could flip the result to the other end of
    // (-180, 180]. The skew range likewise stays clear of 90, where the plane folds.
    std::uniform_real_distribution<double> angle(-179.0, 179.0);
    std::uniform_real_distribution<double> skewAngle(-80.0, 80.0);
    std::uniform_real_distribution<double> scaleValue(0.05, 20.0);
    std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
    for (int i = 0; i < 3000; ++i) {
        const double r = angle(random);
        const double k = skewAngle(random);
        const double sx = scaleValue(random);
        const double sy = scaleValue(random);
        VS_Matrix4 m;
        // The order in which the arguments draw their coordinates is up to the compiler. That does
        // no harm, since position and pivots only affect the translation, which is not compared.
        BuildLevelMatrix(m, C3DPoint(coordinate(random), coordinate(random), coordinate(random)), r, k, sx, sy,
                         C3DPoint(coordinate(random), coordinate(random), 0),
                         C3DPoint(coordinate(random), coordinate(random), 0));
        DecomposeMatrix(m, false, false, rotation, skew, scale);
        ASSERT_NEAR(rotation, r, 1e-3) << i;
        ASSERT_NEAR(skew, k, 1e-3) << i;
        // The tolerance is relative: 0.002 at a scale of 20, but 0.000005 at 0.05.
        ASSERT_NEAR(scale.x, sx, 1e-4 * sx) << i;
        ASSERT_NEAR(scale.y, sy, 1e-4 * sy) << i;
        ASSERT_GT(rotation, -180.0);
        ASSERT_LE(rotation, 180.0);
    }
}

TEST(AS_LevelMatrix, FlipsTurnTheAnglesHalfAroundAndNegateTheScales) {
    VS_Matrix4 m;
    BuildLevelMatrix(m, C3DPoint(), 30.0, 10.0, 2.0, 3.0, C3DPoint(), C3DPoint());
    double rotation = 0.0;
    double skew = 0.0;
    C3DPoint scale;
    // 30 becomes 210 and 10 becomes 190, so flipped angles are not wrapped back into the range up
    // to 180.
    DecomposeMatrix(m, true, true, rotation, skew, scale);
    EXPECT_NEAR(rotation, 210.0, 1e-3);
    EXPECT_NEAR(skew, 190.0, 1e-3);
    EXPECT_NEAR(scale.x, -2.0f, 1e-4f);
    EXPECT_NEAR(scale.y, -3.0f, 1e-4f);
}

TEST(AS_LevelMatrix, AnUnchangedTransformGivesNoChangeAndAScaledOneItsRatio) {
    GR_GraphicOps context;
    const VS_Matrix4 identity = VS_Matrix4::MakeIdentity();
    const C3DPoint scalePivot(1, -1, 0);
    const C3DPoint rotationPivot(2, 3, 0);
    VS_Matrix4 base;
    BuildLevelMatrix(base, C3DPoint(5, 6, 1), 30.0, 10.0, 2.0, 3.0, scalePivot, rotationPivot);
    VS_Matrix4 model = identity;
    // The offset of 40 makes the context's matrix recognisable, so the check at the end can tell a
    // restored matrix from one reset to the identity.
    model.Set(3, 0, 40.0f);
    context.SetModelMatrix(model);

    C3DPoint translation;
    double rotation = 30.0;
    double skew = 370.0;  // the same turn as 10
    C3DPoint scale(2, 3, 0);
    // Rotation, skew and scale go in as the old values and come out as the change from them.
    // Translation is the base position less the given point: (5, 6, 1) - (1, 1, 0) = (4, 5, 1).
    DecomposeTransformChange(context, identity, base, C3DPoint(1, 1, 0), scalePivot, rotationPivot, false, false,
                             identity, translation, rotation, skew, scale);
    EXPECT_NEAR(rotation, 0.0, 1e-3);
    EXPECT_NEAR(skew, 0.0, 1e-3);
    EXPECT_NEAR(scale.x, 1.0f, 1e-5f);
    EXPECT_NEAR(scale.y, 1.0f, 1e-5f);
    EXPECT_EQ(scale.z, 1.0f);
    EXPECT_NEAR(translation.x, 4.0f, 1e-3f);
    EXPECT_NEAR(translation.y, 5.0f, 1e-3f);
    EXPECT_NEAR(translation.z, 1.0f, 1e-3f);
    EXPECT_EQ(context.GetModelMatrix(), model);  // restored

    // A uniform scale by 2 before the base doubles the scales; turning the other way round
    // from the incoming rotation reads as a negative change.
    VS_Matrix4 twice;
    twice.SetScale(2.0f, 2.0f, 1.0f);
    // The call above overwrote these with its results, so they are set again. The base still turns
    // by 30, hence 30 - 50 = -20. The doubled x scale is 4 and is divided by 0.001 in place of the
    // zero, while y gives 6 / 3 = 2.
    rotation = 50.0;
    skew = 10.0;
    scale = C3DPoint(0, 3, 0);
    DecomposeTransformChange(context, identity, base, C3DPoint(), scalePivot, rotationPivot, false, false, twice,
                             translation, rotation, skew, scale);
    EXPECT_NEAR(rotation, -20.0, 1e-3);
    EXPECT_NEAR(scale.x, 4.0 / 0.001, 1.0);
    EXPECT_NEAR(scale.y, 2.0f, 1e-4f);
}

}  // namespace
