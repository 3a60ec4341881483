// Vector drawings exported as shapes: their fill and line styles, the palette record of the
// program's own tag, shapes made once and placed again, shrunk when too large, clipping, edge
// runs and drawings without edges.
#include "swf/export/FL_DrawingExporter.h"

#include "swf/export/FL_BitmapExporter.h"
#include "swf/export/FL_MovieBuilder.h"
#include "swf/export/FL_SizeReporter.h"

#include "swf/flaDump.h"
#include "swf/flaFrame.h"
#include "swf/flaGeometry.h"
#include "swf/flaMovie.h"
#include "swf/flaPaletteMap.h"
#include "swf/flaPlacedObject.h"
#include "swf/flaStyle.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_RegisterColorTypes.h"
#include "color/CM_Texture.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_Matrix2d.h"
#include "platform/UT_NodePath.h"

#include "bitmap/BM_PixelMap.h"

#include "tests/scene/SceneTestLevels.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <memory>
#include <vector>

namespace FL_DrawingExporterTest {

// The same id stands for the scene in the palette list, the exporter and the builder, so that
// colours are looked up in the flavours the fixture sets for it.
constexpr std::int32_t kScene = 1;

GR_Layer* AddLayer(GR_VectorDrawingObj& drawing) {
    auto owned = std::make_unique<GR_Layer>(&drawing, 100);
    // The plain pointer is taken before ownership moves into the node and from there into the
    // drawing. It stays usable only as long as the drawing keeps the layer.
    GR_Layer* layer = owned.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
    // The second index is the current number of layers, so each new layer goes behind the others:
    // 0 for the first, 1 for the second. EXPECT is used because ASSERT cannot leave a function
    // that returns a value.
    EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, static_cast<std::uint32_t>(drawing.GetLayerCount())}, node));
    return layer;
}

// A closed square outline of four strokes, filled inside (on the left of the counter-clockwise
// walk) with the colour, with the line style.
void AddSquare(GR_Layer& layer, double x, double y, double size, GR_Color* fill,
               const GR_LineStyle& line = GR_LineStyle()) {
    const GR_Point2d corners[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    // Each side is a stroke of its own, and the modulo leads the fourth one back to the first
    // corner. Whether the four are joined into one outline is therefore up to the exporter. A
    // failing ASSERT leaves only this helper, not the calling test.
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(corners[i], corners[(i + 1) % 4]);
        path.SetLineStyle(line);
        path.SetSideColor(0, fill);
        ASSERT_NE(layer.CreateStroke(path), nullptr);
    }
}

// A movie of 640 × 480 pixels, a palette list of two palettes and an exporter whose export
// transform is the identity (style matrices are then the base matrices themselves) or the
// movie's own (scene units into the unit frame).
struct ExportFixture : ::testing::Test {
    ExportFixture() {
        CM_RegisterColorTypes();
        AS_RegisterDrawingTypes();
        movie.SetSize(640, 480);
        // The scene is made known to the list before flavours are set for it. The palettes are
        // created in the order first, second, which the test of the palette record relies on.
        palettes.OnSceneAdded(kScene);
        first = palettes.CreatePalette(u"First", u"A");
        second = palettes.CreatePalette(u"Second", u"A");
        palettes.SetSceneFlavour(kScene, first->GetId(), first->GetFlavours()[0].version);
        palettes.SetSceneFlavour(kScene, second->GetId(), second->GetFlavours()[0].version);
        movieTransform = VS_Matrix4::MakeIdentity();
        // Scaling comes before moving, so the offsets are not divided by 5000. The scene origin
        // lands at (0.5, 0.375), and the point (1000, 500) at (0.7, 0.275), with y turned round.
        movieTransform.Scale(1.0f / 5000.0f, -1.0f / 5000.0f, 1.0f);
        movieTransform.Translate3(0.5f, 0.5f * 480.0f / 640.0f, 0.0f);
    }

    // The default id is made anew at each call, so colours differ unless a test passes an id.
    // Passing the same id for two palettes gives a colour that both of them hold.
    UT_UniqueId Solid(CM_Palette& palette, CM_ColorRGBA value, const UT_String& name = u"solid",
                      const UT_UniqueId& id = UT_UniqueId::New()) {
        const UT_UniqueId version = palette.GetFlavours()[0].version;
        auto colour = std::make_unique<CM_Color>(version, name, CM_Color::kSolid, id, true);
        colour->AddGradientStop(version, {0.0, value});
        palette.AppendColor(std::move(colour));
        return id;
    }
    UT_UniqueId Gradient(std::int32_t type, const std::vector<double>& positions) {
        const UT_UniqueId version = first->GetFlavours()[0].version;
        const UT_UniqueId id = UT_UniqueId::New();
        // All stops get the same colour, since the tests look at their number and positions and
        // not at their values.
        auto colour = std::make_unique<CM_Color>(version, u"gradient", type, id, true);
        for (const double position : positions)
            colour->AddGradientStop(version, {position, CM_ColorRGBA(10, 20, 30, 255)});
        first->AppendColor(std::move(colour));
        return id;
    }
    // A null map is accepted and gives a texture without a picture, which the test of the fallback
    // colour needs.
    UT_UniqueId Texture(std::unique_ptr<BM_UncompressedBitmap> map) {
        const UT_UniqueId version = first->GetFlavours()[0].version;
        const UT_UniqueId id = UT_UniqueId::New();
        first->AppendColor(std::make_unique<CM_Texture>(version, u"texture", std::move(map), true, id));
        return id;
    }
    // Each call makes a new pair of exporters with nothing converted yet. The earlier exporter is
    // destroyed by it, so a reference from an earlier call must not be used any more.
    FL_DrawingExporter& Exporter(bool movieSpace = false) {
        bitmaps = std::make_unique<FL_BitmapExporter>(movie, 80, movieSpace ? movieTransform : VS_Matrix4::MakeIdentity());
        exporter = std::make_unique<FL_DrawingExporter>(movie, *bitmaps, &palettes,
                                                        movieSpace ? movieTransform : VS_Matrix4::MakeIdentity(),
                                                        reporter, kScene);
        return *exporter;
    }

    flaMovie movie;
    FL_SizeReporter reporter;
    CM_PaletteList palettes{false};
    CM_Palette* first = nullptr;
    CM_Palette* second = nullptr;
    VS_Matrix4 movieTransform;
    // Members are destroyed in reverse order, so the drawing exporter goes first, then the bitmap
    // exporter it was given, and the movie, reporter and palettes that both were built on go last.
    // Keep this order when adding members.
    std::unique_ptr<FL_BitmapExporter> bitmaps;
    std::unique_ptr<FL_DrawingExporter> exporter;
};

// ---- Styles.

TEST_F(ExportFixture, LineStylesOfThinAndThickLines) {
    // The movie's own transform is used here because line widths are scaled by it; with the
    // identity the factor of 1 / 5000 would not show.
    FL_DrawingExporter& styles = Exporter(true);
    const UT_UniqueId ink = Solid(*first, CM_ColorRGBA(1, 2, 3, 255));
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayer(drawing);
    const auto stroke = [&](std::uint8_t kind, float thickness) {
        GR_ColoredBezierPath2d path;
        path.AppendLine({0, 0}, {10, 0});
        path.SetLineStyle(GR_LineStyle(kind, ink, thickness));
        return layer->CreateStroke(path);
    };
    flaGeometry shape(1);
    flaShapeGroup& group = *shape.AddGroup();
    // Kinds 0 and 2 draw no line and so get no style; kinds 3 and 4 are the thin and the thick
    // line.
    EXPECT_EQ(styles.LineStyleFor(*stroke(0, 1.0f), group), nullptr);
    EXPECT_EQ(styles.LineStyleFor(*stroke(2, 1.0f), group), nullptr);
    const flaStyle* thin = styles.LineStyleFor(*stroke(3, 1.0f), group);
    const flaStyle* thick = styles.LineStyleFor(*stroke(4, 10.0f), group);
    ASSERT_TRUE(thin && thick);
    EXPECT_EQ(thin->kind, flaStyle::kLine);
    EXPECT_EQ(thin->width, 0.0f);  // written as one twip
    // The stored thickness is half the width: 10 becomes 2 * 10 / 5000 = 0.004 of the movie width.
    EXPECT_FLOAT_EQ(thick->width, 2.0f * 10.0f / 5000.0f);
    // In twips, at 20 to the pixel, this is 0.004 * 20 * 640 = 51.2, cut to 51.
    EXPECT_EQ(std::trunc(static_cast<double>(thick->width * 20.0f) * 640.0), 51.0);
    const std::uint8_t rgba[4] = {1, 2, 3, 255};
    EXPECT_EQ(std::memcmp(thick->color, rgba, 4), 0);
    // The id of the palette colour travels with the style, split into its low and high word.
    EXPECT_EQ(thick->colorId[0], ink.GetLowWord());
    EXPECT_EQ(thick->colorId[1], ink.GetHighWord());
}

TEST_F(ExportFixture, GradientFillsKeepEightStopsWithTheirRatiosAndTheBaseAxes) {
    FL_DrawingExporter& styles = Exporter();
    flaGeometry shape(1);
    flaShapeGroup& group = *shape.AddGroup();
    UT_SharePtr<GR_Color> linear(new GR_Color(Gradient(CM_Color::kLinear, {0.0, 0.5, 1.0})));
    const flaStyle* style = styles.FillStyleFor(linear.Get(), group);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->kind, flaStyle::kLinear);
    ASSERT_EQ(style->gradient.count, 3);
    EXPECT_EQ(style->gradient.ratios[0], 0);
    // A ratio is the position times 255.9999, cut and not rounded: 0.5 gives 127.99 and so 127,
    // while 1.0 gives 255 and cannot overflow the byte.
    EXPECT_EQ(style->gradient.ratios[1], 127);
    EXPECT_EQ(style->gradient.ratios[2], 255);
    // With the identity as export transform the base matrix stays visible: 640 / 1638.4 = 0.390625
    // along x and the negative of it along y. The linear gradient is also moved by half a unit,
    // the radial one below is not.
    EXPECT_FLOAT_EQ(style->matrix.a, static_cast<float>(640.0 / 1638.4));
    EXPECT_FLOAT_EQ(style->matrix.d, static_cast<float>(-640.0 / 1638.4));
    EXPECT_FLOAT_EQ(style->matrix.tx, 0.5f);
    EXPECT_FLOAT_EQ(style->matrix.ty, 0.5f);

    std::vector<double> ten;
    // Ten stops at 0, 1/9, 2/9 and so on to 1.
    for (int i = 0; i < 10; ++i) ten.push_back(i / 9.0);
    UT_SharePtr<GR_Color> radial(new GR_Color(Gradient(CM_Color::kRadial, ten)));
    style = styles.FillStyleFor(radial.Get(), group);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->kind, flaStyle::kRadial);
    ASSERT_EQ(style->gradient.count, 8);
    // The first eight stops are kept and the rest dropped, so the last ratio is that of 7/9, which
    // is 199, and not 255.
    EXPECT_EQ(style->gradient.ratios[7], static_cast<std::uint8_t>(std::trunc(7 / 9.0 * 255.9999)));
    EXPECT_FLOAT_EQ(style->matrix.a, static_cast<float>(640.0 / 819.2));
    EXPECT_FLOAT_EQ(style->matrix.d, static_cast<float>(-640.0 / 819.2));
    EXPECT_FLOAT_EQ(style->matrix.tx, 0.0f);
    EXPECT_FLOAT_EQ(style->matrix.ty, 0.0f);

    // The texture matrix of the reference follows the base matrix.
    UT_SharePtr<GR_Color> moved(new GR_Color(linear->GetColorId(), GR_Matrix2d::Translation({0.25, 0.0})));
    // The reference has the same colour id as the linear one but a matrix of its own, so it needs
    // another style: its shift of 0.25 is added to the base offset of 0.5.
    style = styles.FillStyleFor(moved.Get(), group);
    ASSERT_NE(style, nullptr);
    EXPECT_FLOAT_EQ(style->matrix.tx, 0.75f);
}

TEST_F(ExportFixture, TexturesBecomeRepeatingBitmapFillsOrHalfTransparentBlack) {
    FL_DrawingExporter& styles = Exporter();
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(32, 16);
    // Three bytes for each of the 32 pixels, filled row by row through the address of the row's
    // first pixel, which makes no assumption about padding between rows.
    for (std::int32_t y = 0; y < 16; ++y) std::fill_n(map->GetPixelAddress(0, y), 3 * 32, std::uint8_t{90});
    const UT_UniqueId tiled = Texture(std::move(map));
    const UT_UniqueId broken = Texture(nullptr);
    flaGeometry shape(1);
    flaShapeGroup& group = *shape.AddGroup();

    UT_SharePtr<GR_Color> fill(new GR_Color(tiled));
    const flaStyle* style = styles.FillStyleFor(fill.Get(), group);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->kind, flaStyle::kBitmap);
    EXPECT_EQ(style->repeat, 1);  // written as 0x40
    EXPECT_GT(style->bitmapId, 0);
    // The scale is 20 * 640 divided by the bitmap's size: 12800 / 32 = 400 across and 12800 / 16 =
    // 800 down. The height is negative because y is turned round, and the offset of 1 makes up for
    // that.
    EXPECT_FLOAT_EQ(style->matrix.a, 20.0f * 640.0f / 32.0f);
    EXPECT_FLOAT_EQ(style->matrix.d, -20.0f * 640.0f / 16.0f);
    EXPECT_FLOAT_EQ(style->matrix.tx, 0.0f);
    EXPECT_FLOAT_EQ(style->matrix.ty, 1.0f);
    EXPECT_EQ(style->colorId[0], tiled.GetLowWord());

    UT_SharePtr<GR_Color> missing(new GR_Color(broken));
    style = styles.FillStyleFor(missing.Get(), group);
    ASSERT_NE(style, nullptr);
    // A texture without a picture still fills its area, with a solid style, and carries no colour
    // id, as the black is not the colour of the palette entry.
    EXPECT_EQ(style->kind, flaStyle::kSolid);
    const std::uint8_t halfBlack[4] = {0, 0, 0, 128};
    EXPECT_EQ(std::memcmp(style->color, halfBlack, 4), 0);
    EXPECT_EQ(style->colorId[0], 0u);
    EXPECT_EQ(style->colorId[1], 0u);

    // A texture line: opaque black, no colour id.
    const flaStyle* line = styles.MakeStyle(tiled, nullptr, 0.5f, group);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind, flaStyle::kLine);
    EXPECT_EQ(line->color[3], 255);
    EXPECT_EQ(line->colorId[0], 0u);
    // An id nothing holds: the special "no colour", never a texture or gradient.
    UT_SharePtr<GR_Color> none;
    EXPECT_EQ(styles.FillStyleFor(none.Get(), group), nullptr);
}

TEST_F(ExportFixture, OneColourReferenceSharesItsFillStyleWithinAndAcrossLayers) {
    FL_DrawingExporter& styles = Exporter(true);
    UT_SharePtr<GR_Color> red(new GR_Color(Solid(*first, CM_ColorRGBA(255, 0, 0, 255))));
    GR_VectorDrawingObj drawing;
    AddSquare(*AddLayer(drawing), 0, 0, 100, red.Get());
    AddSquare(*AddLayer(drawing), 500, 0, 100, red.Get());
    flaGeometry shape(1);
    // Both layers go into the same shape. As they use the same colour reference, the second finds
    // the group and the fill style of the first and adds only its path.
    EXPECT_TRUE(styles.ExportLayer(shape, *drawing.GetLayerAt(0), false));
    EXPECT_TRUE(styles.ExportLayer(shape, *drawing.GetLayerAt(1), false));
    ASSERT_EQ(shape.GetGroups().size(), 1u);
    EXPECT_EQ(shape.GetGroups().front()->GetFillStyles().size(), 1u);
    EXPECT_EQ(shape.GetGroups().front()->GetPaths().size(), 2u);
}

TEST_F(ExportFixture, ThePaletteOptionRecordsTheFirstPaletteHoldingTheColour) {
    const UT_UniqueId shared = UT_UniqueId::New();
    Solid(*first, CM_ColorRGBA(0, 128, 0, 255), u"green", shared);
    Solid(*second, CM_ColorRGBA(0, 128, 0, 255), u"green too", shared);
    UT_SharePtr<GR_Color> green(new GR_Color(shared));
    // The option is set on the movie before the exporter is built and the style made. The pass
    // without it runs first, so the movie cannot hold a record left by the other pass.
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option);
        movie.SetOwnTag(option);
        FL_DrawingExporter& styles = Exporter(true);
        flaGeometry shape(3);
        const flaStyle* style = styles.FillStyleFor(green.Get(), *shape.AddGroup());
        ASSERT_NE(style, nullptr);
        const flaPaletteMap* map = movie.GetPaletteMap();
        if (!option) {
            // Without the option there may be no map at all, or one that does not know the key of
            // this style; both are right.
            EXPECT_TRUE(map == nullptr || !map->HasKey(static_cast<std::uint32_t>(style->key)));
            continue;
        }
        ASSERT_NE(map, nullptr);
        // The key in the style is what links it to its record. Both palettes hold the id, and the
        // names tell which one was taken: green from First, not green too from Second.
        const flaPaletteColor* recorded = map->FindByKey(static_cast<std::uint32_t>(style->key));
        ASSERT_NE(recorded, nullptr);
        EXPECT_EQ(recorded->colorName, u"green");
        ASSERT_NE(recorded->paletteName, nullptr);
        EXPECT_EQ(*recorded->paletteName, u"First");
        EXPECT_EQ(recorded->colorId[0], shared.GetLowWord());
    }
}

// ---- Shapes.

struct ShapeFixture : ExportFixture {
    ShapeFixture() {
        // The base fixture is built before this body runs, so the first palette already exists
        // here.
        ink = UT_SharePtr<GR_Color>(new GR_Color(Solid(*first, CM_ColorRGBA(20, 40, 60, 255))));
        level = AS_VectorGraphicLevelObj::Create(u"ink", 1);
        // More frames than the longest test uses, since placing needs an existing frame.
        movie.AddFrames(120);
    }
    // A drawing of a filled square of the size at (x, y) as drawing 1 shown from frame 0 on.
    AS_DopeSheetDrawingObj* Show(std::int32_t id, double x, double size, std::int32_t frames = 1) {
        auto drawing = std::make_unique<GR_VectorDrawingObj>();
        // The square has its lower left corner at (x, 0), so its size alone decides how far it
        // reaches from the scene origin.
        AddSquare(*AddLayer(*drawing), x, 0, size, ink.Get());
        // The drawing is stored under its id first, and then the cells are set to show that id. A
        // later call with another id takes over frame 0, and the entry returned is the one shown
        // there now.
        level->ReplaceCellDrawing(0, id, u"square", std::move(drawing));
        level->SetCells(id, 0, frames);
        return level->GetDrawingAtFrame(0);
    }
    // Picks the shapes out of all characters of the movie, so bitmaps or other kinds do not
    // disturb the counts. The pointers belong to the movie.
    std::vector<const flaGeometry*> Shapes() const {
        std::vector<const flaGeometry*> shapes;
        for (const auto& character : movie.GetCharacters())
            if (const auto* shape = dynamic_cast<const flaGeometry*>(character.get())) shapes.push_back(shape);
        return shapes;
    }
    // Exporter must have been called before, as the pointer is null until then. The depth is
    // passed by reference: a placement uses it and moves it on by one, a failed one leaves it
    // alone.
    bool Place(std::int32_t frame, std::int32_t& depth, std::int32_t clipCount = 0) {
        return exporter->ExportDrawing(*movie.GetFrame(frame), depth, frame, flaMatrix(), *level, 0,
                                       flaColorTransform(), clipCount, 1.0f, false);
    }

    UT_SharePtr<GR_Color> ink;
    std::unique_ptr<AS_VectorGraphicLevelObj> level;
};

TEST_F(ShapeFixture, ADrawingShownInAHundredFramesIsOneShapePlacedAHundredTimes) {
    Exporter(true);
    Show(1, 0, 400, 100);
    for (std::int32_t frame = 0; frame < 100; ++frame) {
        // Depths are counted for each frame separately, so every frame starts again at 1.
        std::int32_t depth = 1;
        ASSERT_TRUE(Place(frame, depth)) << frame;
        EXPECT_EQ(depth, 2);
    }
    ASSERT_EQ(Shapes().size(), 1u);
    int placements = 0;
    for (std::int32_t frame = 0; frame < 100; ++frame)
        for (const auto& [depth, object] : movie.GetFrame(frame)->GetDisplayList()) {
            // Comparing the pointers shows that the frames refer to one and the same character and
            // not to equal copies.
            EXPECT_EQ(object.character, Shapes().front());
            ++placements;
        }
    EXPECT_EQ(placements, 100);
}

TEST_F(ShapeFixture, DrawingsBeyondTheCoordinateLimitAreShrunkAndPlacedEnlarged) {
    Exporter(true);
    struct Case {
        double size;
        double factor;
    };
    // 20000 units are four times the movie width in the unit frame. Shrunk by 1.25 they become
    // 16000, or 3.2 widths, and the placement has to enlarge them by the same factor.
    const Case cases[] = {{3000, 1.0}, {6000, 1.0}, {20000, 1.25}};
    std::int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        AS_DopeSheetDrawingObj* entry = Show(id, 0, c.size);
        const auto* drawing = dynamic_cast<const GR_VectorDrawingObj*>(entry->GetDrawing());
        // All three drawings go into frame 0, so each takes its id as depth to keep them apart in
        // the display list.
        std::int32_t depth = id;
        ASSERT_TRUE(Place(0, depth));
        EXPECT_DOUBLE_EQ(exporter->GetShrinkFactor(drawing), c.factor);
        const flaPlacedObject& placed = movie.GetFrame(0)->GetDisplayList().at(id);
        EXPECT_NEAR(placed.matrix.a, c.factor, 1e-5);
        EXPECT_NEAR(placed.matrix.d, c.factor, 1e-5);
        // Enlarged about the scene origin, which lies at (0.5, 0.375) of the unit frame.
        EXPECT_NEAR(placed.matrix.tx, 0.5 * (1.0 - c.factor), 1e-5);
        EXPECT_NEAR(placed.matrix.ty, 0.375 * (1.0 - c.factor), 1e-5);
        // The shape holds the square shrunk.
        const double* bounds = dynamic_cast<const flaGeometry*>(placed.character)->GetBounds();
        // The right edge is turned back into scene units: 3.7 for the largest square, and (3.7 -
        // 0.5) * 5000 = 16000. One unit of tolerance allows for rounding.
        EXPECT_NEAR((bounds[1] - 0.5) * 5000.0, c.size / c.factor, 1.0);
        ++id;
    }
}

TEST_F(ShapeFixture, AMaskClipsTheDepthsItsCountCovers) {
    Exporter(true);
    Show(1, 0, 400);
    std::int32_t depth = 5;
    ASSERT_TRUE(Place(0, depth, 3));
    EXPECT_EQ(depth, 6);
    // The count includes the mask's own depth: 5 + 3 - 1 = 7 is the last depth covered. The next
    // placement has a count of 0 and so clips nothing.
    EXPECT_EQ(movie.GetFrame(0)->GetDisplayList().at(5).clipDepth, 7);
    ASSERT_TRUE(Place(0, depth));
    EXPECT_EQ(movie.GetFrame(0)->GetDisplayList().at(6).clipDepth, 0);
}

TEST_F(ShapeFixture, SidesThatMeetWithEqualStylesShareOneEdgeRun) {
    Exporter(true);
    Show(1, 0, 400);
    std::int32_t depth = 1;
    ASSERT_TRUE(Place(0, depth));
    ASSERT_EQ(Shapes().size(), 1u);
    const flaShapeGroup& group = *Shapes().front()->GetGroups().front();
    // The square's four sides, one after the other, in one straight run: no pen move between.
    ASSERT_EQ(group.GetPaths().size(), 1u);
    EXPECT_EQ(group.GetPaths().front().styles.straight, 1);
    // Four sides need five points, as each side adds its end and the last end is the start again.
    // The first and last must be exactly equal, or the outline would not be closed.
    EXPECT_EQ(group.GetPaths().front().points.size(), 5u);
    EXPECT_EQ(group.GetPaths().front().points.front(), group.GetPaths().front().points.back());
}

TEST_F(ShapeFixture, ADrawingWithoutEdgesGetsNoShapeAndIsNotConvertedAgain) {
    Exporter(true);
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    GR_ColoredBezierPath2d seam;
    seam.AppendLine({0, 0}, {100, 0});
    // Line kind 2 draws nothing, and with the same ink on both sides the stroke separates no
    // colours either. So nothing of it is left to export.
    seam.SetLineStyle(GR_LineStyle(2, UT_UniqueId(0), 1.0f));
    seam.SetSideColor(0, ink.Get());
    seam.SetSideColor(1, ink.Get());
    ASSERT_NE(AddLayer(*drawing)->CreateStroke(seam), nullptr);
    level->ReplaceCellDrawing(0, 1, u"seam", std::move(drawing));
    level->SetCells(1, 0, 2);
    std::int32_t depth = 1;
    EXPECT_FALSE(Place(0, depth));
    EXPECT_EQ(depth, 1);
    // The two parts of the result have to be read together: a null shape with the flag set means
    // that the drawing was tried and gave nothing, which is remembered.
    const auto [shape, converted] = exporter->FindShape(level->GetDrawingAtFrame(0));
    EXPECT_EQ(shape, nullptr);
    EXPECT_TRUE(converted);
    // Asking for an id uses it up. If the second placement began a shape it would take one as
    // well, and the next id asked for would be two higher instead of one.
    const std::int32_t next = movie.NextCharacterId();
    EXPECT_FALSE(Place(1, depth));
    EXPECT_EQ(movie.NextCharacterId(), next + 1) << "no shape was begun for the second showing";
    EXPECT_TRUE(Shapes().empty());
}

// The builder's temporary level for effects is deleted after each range; a drawing made later
// at an address of it must be converted anew, not placed as the old merged shape.
TEST_F(ShapeFixture, AForgottenLevelsDrawingsAreConvertedAgain) {
    Exporter(true);
    // The drawing is shown for two frames because the second conversion below is placed in frame
    // 1.
    AS_DopeSheetDrawingObj* entry = Show(1, 0, 400, 2);
    std::int32_t depth = 1;
    ASSERT_TRUE(Place(0, depth));
    ASSERT_EQ(exporter->FindShape(entry).second, true);
    // Shapes are remembered by the address of the entry. Without this call the entry would still
    // count as converted and the new square would be placed as the old shape.
    exporter->ForgetLevel(*level);
    EXPECT_FALSE(exporter->FindShape(entry).second);
    // The same entry, new content: a second shape.
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    AddSquare(*AddLayer(*drawing), 1000, 0, 50, ink.Get());
    entry->SetDrawing(std::move(drawing));
    ASSERT_TRUE(Place(1, depth));
    EXPECT_EQ(Shapes().size(), 2u);
}

// The ink of the written movie, read back by our reader, covers what the source drawing covers.
TEST_F(ShapeFixture, TheShapeReadBackFromTheFileCoversTheSourceDrawing) {
    Exporter(true);
    // A square and a disc of four cubic quarters, both filled.
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    GR_Layer* layer = AddLayer(*drawing);
    AddSquare(*layer, -1500, -1000, 1200, ink.Get());
    const double cx = 800;
    const double cy = 300;
    const double r = 700;
    // The usual distance of the inner control points for a quarter circle drawn as a cubic, here
    // about 387 for a radius of 700.
    const double k = 0.5523 * r;
    const GR_Point2d points[13] = {{cx + r, cy}, {cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r}, {cx - k, cy + r},
                                   {cx - r, cy + k}, {cx - r, cy}, {cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r},
                                   {cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy}};
    GR_ColoredBezierPath2d disc;
    for (int i = 0; i < 4; ++i) {
        GR_Bezier2d quarter(3);
        // Neighbouring quarters share a point: the first uses points 0 to 3, the second 3 to 6,
        // and the last ends at point 12, which repeats point 0. The walk is counter-clockwise, so
        // side 0 is the inside.
        for (unsigned j = 0; j < 4; ++j) quarter.SetControlPoint(j, points[3 * i + j]);
        disc.AppendSegment(quarter);
    }
    disc.SetSideColor(0, ink.Get());
    ASSERT_NE(layer->CreateStroke(disc), nullptr);
    level->ReplaceCellDrawing(0, 1, u"shapes", std::move(drawing));
    level->SetCells(1, 0, 1);
    std::int32_t depth = 1;
    ASSERT_TRUE(Place(0, depth));

    // The movie is written to memory and read into a second, empty movie, so what is compared
    // below has passed through the file format and not through shared objects.
    flaDump dump(movie.GetWidth(), nullptr);
    ASSERT_TRUE(movie.Write(dump));
    flaMovie read;
    ASSERT_TRUE(read.ImportMemory(dump.GetBuffer().data(), static_cast<std::int32_t>(dump.GetBuffer().size()), nullptr));

    // The reader keeps a shape placed alike everywhere about the stage centre (0.5, 0.375):
    // back to the unit frame, then to pixels (× 640).
    QPainterPath theirs;
    theirs.setFillRule(Qt::OddEvenFill);
    int shapes = 0;
    for (const auto& character : read.GetCharacters()) {
        auto* shape = dynamic_cast<flaGeometry*>(character.get());
        if (shape == nullptr) continue;
        ++shapes;
        // The groups and paths are read only after decoding.
        shape->Decode();
        for (const auto& group : shape->GetGroups())
            for (const flaPath& path : group->GetPaths()) {
                // Only paths with a fill on at least one side cover an area; paths that just carry
                // a line are left out.
                if (path.points.empty() || (path.styles.fill0 == nullptr && path.styles.fill1 == nullptr)) continue;
                const auto pixel = [](const std::pair<float, float>& p) {
                    return QPointF((p.first + 0.5) * 640.0, (p.second + 0.375) * 640.0);
                };
                QPainterPath edges(pixel(path.points.front()));
                if (path.styles.straight == 1) {
                    for (std::size_t i = 1; i < path.points.size(); ++i) edges.lineTo(pixel(path.points[i]));
                } else {
                    // Curves come as groups of three points: start, control point and end. Six
                    // points give two curves, and the condition drops an incomplete group at the
                    // end.
                    for (std::size_t i = 0; i + 2 < path.points.size(); i += 3)
                        edges.quadTo(pixel(path.points[i + 1]), pixel(path.points[i + 2]));
                }
                theirs.addPath(edges);
            }
    }
    ASSERT_EQ(shapes, 1);
    // The source, through the export transform: x / 5000 + 0.5, 0.375 - y / 5000.
    const auto pixel = [](double x, double y) { return QPointF((x / 5000.0 + 0.5) * 640.0, (0.375 - y / 5000.0) * 640.0); };
    QPainterPath ours;
    // The square runs from (-1500, -1000) to (-300, 200); its first corner falls on pixel (128,
    // 368).
    ours.addPolygon(QPolygonF({pixel(-1500, -1000), pixel(-300, -1000), pixel(-300, 200), pixel(-1500, 200)}));
    ours.closeSubpath();
    const QPointF centre = pixel(cx, cy);
    ours.addEllipse(centre, r / 5000.0 * 640.0, r / 5000.0 * 640.0);

    const auto paint = [](const QPainterPath& path) {
        QImage image(640, 480, QImage::Format_Grayscale8);
        image.fill(0);
        QPainter painter(&image);
        // Without smoothing each pixel is either black or white, so the threshold of 127 below
        // decides clearly.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillPath(path, Qt::white);
        return image;
    };
    const QImage a = paint(ours);
    const QImage b = paint(theirs);
    // Counts the pixels covered in both pictures and those covered in at least one. Their ratio is
    // 1 for equal areas and falls with each pixel that only one of them covers.
    long both = 0;
    long either = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inA = a.constScanLine(y)[x] > 127;
            const bool inB = b.constScanLine(y)[x] > 127;
            both += inA && inB ? 1 : 0;
            either += inA || inB ? 1 : 0;
        }
    // Rules out two empty pictures, for which the division below would be 0 / 0.
    ASSERT_GT(either, 1000);
    // Two percent are left for the curves, which are cubic in the source and quadratic when read
    // back, and for rounding along the edges.
    EXPECT_GE(static_cast<double>(both) / static_cast<double>(either), 0.98);
}

// Seeded random drawings with zero-length strokes, strokes of one point and coordinates of a
// million units: the movie is written and our reader takes it back, every shape whole.
TEST_F(ShapeFixture, RandomDrawingsGiveMoviesOurReaderTakesBack) {
    Exporter(true);
    // The fixed seed makes each run draw the same sequence, so a failure can be repeated. Adding
    // or moving a call that takes a number changes all drawings after it.
    std::mt19937 random(195);
    std::uniform_real_distribution<double> near(-3000.0, 3000.0);
    std::uniform_real_distribution<double> far(-1.0e6, 1.0e6);
    for (std::int32_t id = 1; id <= 12; ++id) {
        auto drawing = std::make_unique<GR_VectorDrawingObj>();
        GR_Layer* layer = AddLayer(*drawing);
        for (int i = 0; i < 12; ++i) {
            GR_ColoredBezierPath2d path;
            // About one stroke in four starts far outside. Only starts are that far; the other
            // points stay within 3000 units, so such strokes are very long or lie far off alone.
            const bool huge = (random() % 4) == 0;
            const GR_Point2d start{huge ? far(random) : near(random), huge ? far(random) : near(random)};
            switch (random() % 4) {
                case 0: path.AppendLine(start, start); break;     // zero length
                case 1: (void)path.AddPoint(start, true); break;  // one point
                case 2: {
                    // Degree 2 or 3, so both quadratic and cubic curves occur. Control point 0 is
                    // the start, and the loop sets the rest up to the degree.
                    GR_Bezier2d curve(static_cast<unsigned>(2 + random() % 2));
                    curve.SetControlPoint(0, start);
                    for (unsigned k = 1; k <= curve.GetDegree(); ++k)
                        curve.SetControlPoint(k, {near(random), near(random)});
                    path.AppendSegment(curve);
                    break;
                }
                default: path.AppendLine(start, {near(random), near(random)}); break;
            }
            // Covers the line kinds 0 to 4, with and without a visible line, and one of the two
            // sides gets the fill.
            path.SetLineStyle(GR_LineStyle(static_cast<std::uint8_t>(random() % 5), ink->GetColorId(), 4.0f));
            path.SetSideColor(static_cast<int>(random() % 2), ink.Get());
            (void)layer->CreateStroke(path);
        }
        // The random strokes may leave nothing to export. The square makes sure that each drawing
        // has edges, so that the placement must succeed and the count of 12 holds.
        AddSquare(*layer, near(random), near(random), 200, ink.Get());
        // Drawing 1 is shown in frame 0, drawing 12 in frame 11, one frame each.
        level->ReplaceCellDrawing(id - 1, id, u"random", std::move(drawing));
        level->SetCells(id, id - 1, 1);
        std::int32_t depth = 1;
        ASSERT_TRUE(Place(id - 1, depth)) << id;
    }
    flaDump dump(movie.GetWidth(), nullptr);
    ASSERT_TRUE(movie.Write(dump));
    flaMovie read;
    ASSERT_TRUE(read.ImportMemory(dump.GetBuffer().data(), static_cast<std::int32_t>(dump.GetBuffer().size()), nullptr));
    int shapes = 0;
    for (const auto& character : read.GetCharacters())
        if (auto* shape = dynamic_cast<flaGeometry*>(character.get())) {
            shape->Decode();
            // A shape that came back without groups would have lost its content on the way.
            EXPECT_FALSE(shape->GetGroups().empty());
            ++shapes;
        }
    EXPECT_EQ(shapes, 12);
}

// The movie builder hands its vector levels to the drawing exporter: one shape, placed in every
// frame that shows the drawing.
TEST_F(ExportFixture, TheMovieBuilderPlacesTheShapesOfVectorLevels) {
    AS_RegisterDrawingTypes();
    UT_SharePtr<GR_Color> red(new GR_Color(Solid(*first, CM_ColorRGBA(255, 0, 0, 255))));
    CDopeSheetObj scene;
    scene.Init(kScene, u"Scene", &palettes);
    auto level = AS_VectorGraphicLevelObj::Create(u"ink", 1);
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    AddSquare(*AddLayer(*drawing), -500, -500, 1000, red.Get());
    level->ReplaceCellDrawing(0, 1, u"square", std::move(drawing));
    level->SetCells(1, 0, 6);
    ASSERT_TRUE(scene.AddLevel(std::move(level)));
    // The order has to be loaded before the selection is made, as the selection takes its last row
    // from the order's count.
    LoadOrder(*scene.GetCompositionOrder(), Entries("1:1"));
    AS_CellIterator cells(&scene, scene.GetCompositionOrder());
    // Frames 0 to 5, the six cells the level was given above.
    cells.SetSelection(AS_CellIterator::kGlobalViewKind, 0, 0, 5, scene.GetCompositionOrder()->GetCount() - 1);

    FL_MovieBuilder::Settings settings;
    settings.wholeScene = false;
    settings.width = 320;
    settings.height = 240;
    settings.paletteList = &palettes;
    settings.paletteContext = kScene;
    FL_MovieBuilder builder(settings);
    // The range is gone through twice, first to scan and then to export, with FinishScan between
    // them being told how many frames the scan has done.
    ASSERT_TRUE(builder.ScanRange(cells));
    builder.FinishScan(builder.GetFramesDone());
    ASSERT_TRUE(builder.ExportRange(cells));
    const flaMovie& made = *builder.GetMovie();
    std::vector<const flaGeometry*> shapes;
    for (const auto& character : made.GetCharacters())
        if (const auto* shape = dynamic_cast<const flaGeometry*>(character.get())) shapes.push_back(shape);
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_EQ(made.GetFrameCount(), 6);
    for (int frame = 0; frame < 6; ++frame) {
        // Each frame holds one object, and all of them point to the single shape, so the builder
        // made the shape once and placed it six times.
        ASSERT_EQ(made.GetFrame(frame)->GetObjectCount(), 1) << frame;
        EXPECT_EQ(made.GetFrame(frame)->GetDisplayList().begin()->second.character, shapes.front());
    }
    const flaShapeGroup& group = *shapes.front()->GetGroups().front();
    ASSERT_EQ(group.GetFillStyles().size(), 1u);
    // The red of the palette colour has come through to the fill, which shows that the builder
    // used the palette list and scene from the settings.
    EXPECT_EQ(group.GetFillStyles().front()->color[0], 255);
}

}  // namespace FL_DrawingExporterTest
