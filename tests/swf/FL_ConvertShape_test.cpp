/*
 * Checks how imported shape data turns into coloured drawing paths. FL_ConvertPath gets hand-made
 * points and styles and fills one reused path object, while FL_ConvertShape takes a whole shape
 * and gives a drawing with a layer for each style group. Both ask a FakeConverter for colours. As
 * it remembers the colour given to a style, the tests can ask again with the same style and
 * compare pointers or ids.
 */
#include "swf/FL_ConvertShape.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "canvas/VS_Matrix4.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace FL_ConvertShapeTest {

// Every style gets a colour of its own, numbered from 10 in the order asked.
class FakeConverter : public FL_ImportConverter {
public:
    UT_SharePtr<GR_Color> GetStyleColor(const flaStyle* style, const VS_Matrix4&) override {
        // The lookup inserts an empty entry first, so the size below already counts the new style:
        // the first one gets id 11, the second 12. Asking again for a style returns the same
        // colour object.
        auto& color = m_colors[style];
        if (!color) color = UT_SharePtr<GR_Color>(new GR_Color(UT_UniqueId(10 + static_cast<std::int32_t>(m_colors.size()))));
        return color;
    }
    void BeginShape() override { ++begun; }
    void EndShape() override { ++ended; }
    std::map<const flaStyle*, UT_SharePtr<GR_Color>> m_colors;
    int begun = 0;
    int ended = 0;
};

flaPointList Points(int count, bool closed) {
    flaPointList points;
    for (int i = 0; i < count; ++i) points.emplace_back(static_cast<float>(i % 3) * 10.0f, static_cast<float>(i) * 5.0f);
    if (closed) points.push_back(points.front());
    return points;
}

TEST(FL_ConvertShape, PathsTakeTheirSegmentsSidesAndLines) {
    FakeConverter converter;
    const VS_Matrix4 identity = VS_Matrix4::MakeIdentity();
    flaStyle fill0;
    flaStyle fill1;
    flaStyle thin;
    thin.kind = flaStyle::kLine;
    flaStyle thick = thin;
    thick.width = 4.0f;

    GR_ColoredBezierPath2d path;
    flaPathStyles curved;
    curved.straight = 0;
    curved.fill0 = &fill0;
    curved.fill1 = &fill1;
    FL_ConvertPath(Points(7, false), curved, identity, converter, path);
    EXPECT_EQ(path.GetSegmentCount(), 2);
    EXPECT_EQ(path.GetSideColor(1), converter.GetStyleColor(&fill1, identity).Get());
    EXPECT_EQ(path.GetSideColor(0), converter.GetStyleColor(&fill0, identity).Get());
    EXPECT_EQ(path.GetLineStyle().GetKind(), 0);
    EXPECT_FLOAT_EQ(path.GetLineStyle().GetStoredThickness(), 1.0f);

    flaPathStyles straight;
    straight.line = &thin;
    // The path still holds the two curves of the call before, so three segments and an empty side
    // 0 show that a conversion replaces the old content instead of adding to it.
    FL_ConvertPath(Points(4, false), straight, identity, converter, path);
    EXPECT_EQ(path.GetSegmentCount(), 3);
    EXPECT_EQ(path.GetSideColor(0), nullptr);
    EXPECT_EQ(path.GetLineStyle().GetKind(), GR_LineStyle::kThinLine);
    EXPECT_FLOAT_EQ(path.GetLineStyle().GetStoredThickness(), 1.0f);

    VS_Matrix4 doubled = VS_Matrix4::MakeIdentity();
    doubled.Set(0, 0, 2.0f);
    straight.line = &thick;
    // The matrix stretches x by 2 and the style is 4 wide, so the thickness comes to 2 * 4 * 0.5 =
    // 4, half of the scaled width.
    FL_ConvertPath(Points(2, false), straight, doubled, converter, path);
    EXPECT_EQ(path.GetLineStyle().GetKind(), GR_LineStyle::kThickLine);
    EXPECT_FLOAT_EQ(path.GetLineStyle().GetThickness(), 2.0f * 4.0f * 0.5f);
    EXPECT_EQ(path.GetLineStyle().GetColorId(), converter.GetStyleColor(&thick, doubled)->GetColorId());
}

TEST(FL_ConvertShape, EveryStyleGroupBecomesALayerOfTheImportedDrawing) {
    flaGeometry shape(1);
    const std::uint8_t red[4] = {255, 0, 0, 255};
    const std::uint32_t noId[2] = {0, 0};
    for (int g = 0; g < 2; ++g) {
        flaShapeGroup* group = shape.AddGroup();
        auto styles = std::make_unique<flaPathStyles>();
        styles->fill1 = group->FindOrAddSolidFill(red, noId);
        auto points = std::make_unique<flaPointList>(
            flaPointList{{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}, {0.0f, 0.0f}});
        group->AddPath(std::move(points), std::move(styles));
    }
    FakeConverter converter;
    std::unique_ptr<GR_VectorDrawingObj> drawing(FL_ConvertShape(shape, converter, VS_Matrix4::MakeIdentity()));
    ASSERT_NE(drawing, nullptr);
    // The converter hears of the begin and the end once for the whole shape, not once for each of
    // its two groups.
    EXPECT_EQ(converter.begun, 1);
    EXPECT_EQ(converter.ended, 1);
    ASSERT_EQ(drawing->GetLayerCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(drawing->GetLayerAt(i)->GetStrokeCount(), 1);
        EXPECT_EQ(drawing->GetLayerAt(i)->GetAttribute(), 100);
    }
}

}  // namespace FL_ConvertShapeTest
