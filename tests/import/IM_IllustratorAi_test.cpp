/*
 * Feeds small hand-written artwork bodies to the Illustrator reader and checks the paths, colours,
 * gradients and layers that come out. A test passes a body string to the fixture's Read, then
 * looks at the reader's path list, at the palette it filled, or at the drawing built from that
 * list. Reader and palette live for a whole test, so a second Read in the same test meets the
 * colours the first one stored, while the path list starts again. Gradient tests also write the
 * text to a temporary file, because the definitions are looked up there and not in the body. The
 * last test needs no fixture and checks the static number helpers.
 */
#include "tests/commands/CommandTestSupport.h"

#include "import/illustrator/IM_IllustratorAi.h"
#include "import/IM_ColorPalette.h"

#include "scene/AS_CellIterator.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "color/CM_PaletteList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <string>

namespace im_illustrator_ai_test {

// The last point repeats the first, so the path is closed and needs no closing segment. It sets no
// colour itself: it is filled with whatever fill colour is current, which the test on initial
// colours relies on.
constexpr const char* kSquare = "100 100 m 200 100 l 200 200 l 100 200 l 100 100 l f\n";

// Binds one reader to one palette, which in turn works on the palette list of scene 1 and the
// test's undo history. The reader gets the palette as a raw pointer, so the fixture must keep the
// palette alive while the reader uses it.
class IllustratorAiTest : public CommandTest {
protected:
    IllustratorAiTest()
        : m_palette(std::make_unique<IM_ColorPalette>(u"Import", Scene(1).GetPaletteList(), &History())),
          m_reader(AS_CellIterator(), {}, project.get()) {
        m_reader.SetColorPalette(m_palette.get());
    }

    // Returns the reader's own result code, 0 or 1 in these tests. The default file spec names no
    // file, which is enough for bodies without gradients.
    std::int32_t Read(const std::string& body, const PL_FileSpec& file = PL_FileSpec()) {
        return m_reader.ReadBody(file, body);
    }
    // The palette entry whose colour is the one given; null without one.
    [[nodiscard]] const IM_ColorContainer* EntryOf(const GR_Color* color) const {
        // Compares addresses, not colour values: two equal colours held by different objects do
        // not match. The gradient tests use this to tell a plain palette colour from a gradient
        // colour.
        for (const IM_ColorContainer& entry : m_palette->GetEntries())
            if (entry.color.Get() == color) return &entry;
        return nullptr;
    }
    // Each call overwrites the same art.ai in the test's folder, so a spec from an earlier call
    // then refers to the new text.
    [[nodiscard]] PL_FileSpec WriteFile(const std::string& text) const {
        const QString path = m_folder.filePath(QStringLiteral("art.ai"));
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a reader can open the path. Binary mode keeps the line ends as written.
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return PL_FileSpec(UT_String(path.toStdU16String()));
    }
    // Per layer of the built drawing, its attribute and stroke count.
    [[nodiscard]] std::vector<std::pair<int, int>> Layers() const {
        std::vector<std::pair<int, int>> layers;
        // Builds a fresh drawing from the current path list on each call. The drawing is freed on
        // return, so just plain integers are copied out of its layers.
        const auto drawing = m_reader.BuildDrawing(AS_CellIterator());
        if (drawing == nullptr) return layers;
        for (GR_LayerNode* node = drawing->GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
            layers.emplace_back(node->GetLayer()->GetAttribute(), node->GetLayer()->GetStrokeCount());
        return layers;
    }

    // Member order matters: members are destroyed in reverse, so the reader goes first, then the
    // palette it points to, then the folder with its files.
    QTemporaryDir m_folder;
    std::unique_ptr<IM_ColorPalette> m_palette;
    IM_IllustratorAi m_reader;
};

TEST_F(IllustratorAiTest, AFilledOpenPathGetsItsClosingSegmentWithoutLine) {
    ASSERT_EQ(Read("0 0 0 1 k 100 100 m 200 100 l 200 200 l f\n%%PageTrailer\n"), 0);
    const auto& paths = m_reader.GetPathList();
    ASSERT_EQ(paths.size(), 1U);
    const GR_ColoredBezierPath2d& main = paths[0].main.path;
    ASSERT_EQ(main.GetPointCount(), 3);
    // Page coordinates are moved by (-308.5, -394.5) and scaled by 4.8, so 100, 100 becomes
    // -1000.8, -1413.6. The casts to float are needed for an exact comparison, because the
    // reader's points carry float rounding.
    EXPECT_EQ(main.GetPoint(0), GR_Point2d(static_cast<float>((100 - 308.5) * 4.8), static_cast<float>((100 - 394.5) * 4.8)));
    EXPECT_EQ(main.GetPoint(2), IM_IllustratorAi::ToDrawingSpace(200, 200));
    EXPECT_EQ(main.GetLineStyle().GetKind(), 0);
    const IM_ColorContainer* fill = EntryOf(main.GetSideColor(0));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->rgba, CM_ColorRGBA(0, 0, 0, 255));
    ASSERT_TRUE(paths[0].closing.has_value());
    const GR_ColoredBezierPath2d& closing = paths[0].closing->path;
    ASSERT_EQ(closing.GetPointCount(), 2);
    // The segment runs from the path's last point back to its first and shares its fill, but draws
    // no line. It is kept apart from the main path, which still has its three points, and counts
    // as the second stroke of the layer.
    EXPECT_EQ(closing.GetPoint(0), main.GetPoint(2));
    EXPECT_EQ(closing.GetPoint(1), main.GetPoint(0));
    EXPECT_FALSE(closing.GetLineStyle().DrawsLine());
    EXPECT_EQ(closing.GetSideColor(0), main.GetSideColor(0));
    EXPECT_EQ(Layers(), (std::vector<std::pair<int, int>>{{101, 2}}));
}

TEST_F(IllustratorAiTest, EachOpenPathClosesItsOwnEndsAndAClosedOneGetsNoSegment) {
    ASSERT_EQ(Read("0 0 0 1 k 100 100 m 200 100 l 200 200 l f\n10 10 m 20 10 l 20 20 l 30 40 l f\n"
                   "5 5 m 6 5 l 6 6 l 5 5 l f\n%%PageTrailer\n"),
              0);
    const auto& paths = m_reader.GetPathList();
    ASSERT_EQ(paths.size(), 3U);
    // The second path is the telling one: its segment must run from (30, 40) to (10, 10), its own
    // ends, and not to a point of the path before it.
    ASSERT_TRUE(paths[1].closing.has_value());
    const GR_ColoredBezierPath2d& closing = paths[1].closing->path;
    ASSERT_EQ(closing.GetPointCount(), 2);
    EXPECT_EQ(closing.GetAnchorCount(), 2);
    EXPECT_EQ(closing.GetPoint(0), IM_IllustratorAi::ToDrawingSpace(30, 40));
    EXPECT_EQ(closing.GetPoint(1), IM_IllustratorAi::ToDrawingSpace(10, 10));
    EXPECT_EQ(paths[1].main.path.GetPointCount(), 4);
    EXPECT_FALSE(paths[2].closing.has_value());
    EXPECT_EQ(Layers(), (std::vector<std::pair<int, int>>{{101, 2}, {101, 2}, {101, 1}}));
}

TEST_F(IllustratorAiTest, PaintOperatorsAndBodyEnds) {
    // One body with the expected result code and the number of paths listed after it. A result of
    // 1 does not mean an empty list: the body without a trailer still keeps its one path.
    struct Case {
        const char* body;
        std::int32_t result;
        std::size_t paths;
    };
    // The colour comes before the first point on purpose, since a colour operator inside an open
    // path makes the read return 1 and yields no path, as one of the cases shows.
    const std::string path = "0 0 0 1 k 100 100 m 200 100 l 200 200 l ";
    const Case cases[] = {
        {"", 0, 0},
        {"%%PageTrailer\n", 1, 0},
        {"0 0 0 1 k 100 100 m 200 100 l f\n", 1, 1},                               // no trailer
        {"1 XR 100 100 m 200 100 l n\n%%PageTrailer\n", 0, 0},                     // "n" drops the path
        {"100 100 m 200 100 l 0 0 0 1 k f\n%%PageTrailer\n", 1, 0},               // colour inside the path
        {"100 100 m 200 100 l 5 Bb f\n%%PageTrailer\n", 1, 0},                     // number before "Bb"
        {"100 100 m f\n%%PageTrailer\n100 100 m f\n", 0, 1},                       // nothing after the trailer
        {"%AI5_BeginLayer\n0 1 1 1 0 0 0 79 128 255 Lb\n(Layer 1) Ln\n100 100 m f\nLB\n%AI5_EndLayer--\n%%PageTrailer\n", 0, 1},
        {"%AI5_BeginLayer\n(Layer 1) Lb\n%%PageTrailer\n", 1, 0},                   // a layer tag without its operator
        {"1 2 3 4 5 k\n%%PageTrailer\n", 1, 0},
        {"(junk) 1 w *u 100 100 m F *U\n%%PageTrailer\n", 0, 1},
    };
    // One reader serves all cases, so the path counts also show that each read begins with an
    // empty list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(Read(c.body), c.result);
        EXPECT_EQ(m_reader.GetPathList().size(), c.paths);
    }
    // Stroking without filling leaves the side colour null, although a fill colour was set by "k".
    // The open path still gets its closing segment, also without a side colour.
    ASSERT_EQ(Read(path + "s\n%%PageTrailer\n"), 0);
    ASSERT_EQ(m_reader.GetPathList().size(), 1U);
    EXPECT_EQ(m_reader.GetPathList()[0].main.path.GetLineStyle().GetKind(), 4);
    EXPECT_EQ(m_reader.GetPathList()[0].main.path.GetSideColor(0), nullptr);
    EXPECT_EQ(m_reader.GetPathList()[0].closing->path.GetSideColor(0), nullptr);
}

TEST_F(IllustratorAiTest, ColourOperatorsMatchPaletteColours) {
    // Two named colours on one line are two colours: each string ends at its own bracket.
    ASSERT_EQ(Read("0.5 g 0.5 G\n1 0 0 0 (Cyan) 0.5 k 0.2 0.4 0.6 Xa 1 1 1 1 (Spot) 0 1 K\n%%PageTrailer\n"), 0);
    const auto& entries = m_palette->GetEntries();
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(entries[0].cmyk, IM_CMYK(0, 0, 0, 127));
    EXPECT_EQ(entries[1].cmyk, IM_CMYK(127, 0, 0, 0));
    EXPECT_FALSE(entries[2].cmyk.has_value());
    EXPECT_EQ(entries[2].rgba, CM_ColorRGBA(51, 102, 153, 255));
    EXPECT_EQ(entries[3].cmyk, IM_CMYK(255, 255, 255, 255));
    EXPECT_EQ(m_reader.GetFillColor(), entries[2].color.Get());
    EXPECT_EQ(m_reader.GetPen().GetColorId(), entries[3].color->GetColorId());

    // A 7-operand colour keeps the RGBA value of the first operator with its CMYK value.
    ASSERT_EQ(Read("0 0 0 0.4 0.1 0.1 0.1 Xa 0 0 0 0.4 0.9 0.9 0.9 XA\n%%PageTrailer\n"), 0);
    EXPECT_EQ(m_palette->GetEntries().size(), 5U);
    EXPECT_EQ(m_palette->GetEntries()[4].rgba, CM_ColorRGBA(25, 25, 25, 255));
    // Line width: 4.5 times the operand.
    ASSERT_EQ(Read("2 w\n%%PageTrailer\n"), 0);
    EXPECT_FLOAT_EQ(m_reader.GetPen().GetThickness(), 9.0F);
}

TEST_F(IllustratorAiTest, CurvesAndCompoundLayers) {
    ASSERT_EQ(Read("0 0 m 10 0 20 10 v 1 1 2 2 y 1 1 2 2 3 3 c f\n%%PageTrailer\n"), 0);
    const GR_ColoredBezierPath2d& path = m_reader.GetPathList()[0].main.path;
    // One start point plus three points for each of the three curves makes 10. Curve ends
    // therefore fall on indices 3, 6 and 9.
    ASSERT_EQ(path.GetPointCount(), 10);
    // "v": the last point again, as it is, then its two points.
    EXPECT_EQ(path.GetPoint(1), path.GetPoint(0));
    EXPECT_FALSE(path.IsAnchorPoint(1));
    EXPECT_TRUE(path.IsAnchorPoint(3));
    // "y": the second control is the end point.
    EXPECT_EQ(path.GetPoint(5), path.GetPoint(6));

    // Filled, so that the drawing keeps them.
    const std::string triangle = "0 0 0 1 k 100 100 m 200 100 l 200 200 l f\n";
    const std::string body = triangle + "*u\n" + triangle + triangle + "*U\n" + triangle + "%%PageTrailer\n";
    ASSERT_EQ(Read(body), 0);
    // The same triangle drawn again merges into the strokes already there: count the layers.
    EXPECT_EQ(Layers().size(), 2U);
    // A compound first path still gets a layer.
    ASSERT_EQ(Read("*u\n" + triangle + triangle + "*U\n%%PageTrailer\n"), 0);
    EXPECT_EQ(Layers().size(), 1U);
}

TEST_F(IllustratorAiTest, ManyPathsAreAllRead) {
    // Each square is 52 characters, so the body is about 624,000 characters long. The point is
    // that path count and length do not cut the read short; no drawing is built here.
    std::string body;
    for (int i = 0; i < 12000; ++i) body += kSquare;
    body += "%%PageTrailer\n";
    EXPECT_EQ(Read(body), 0);
    EXPECT_EQ(m_reader.GetPathList().size(), 12000U);
}

// The drawing built from a body of crossing, nested, curved and repeated paths in several
// colours, compared by a hash of every layer's strokes (their points bit for bit, anchors,
// flag bytes, line style and side colours, each colour by the order it first appears in)
// with the one the import made before its settling was made faster. The colours' ids are
// new in every run, so the stored bytes themselves cannot be compared.
TEST_F(IllustratorAiTest, TheBuiltDrawingKeepsItsStrokes) {
    std::string body = "0 0 0 1 k\n";
    // Each triangle is 60 units wide and starts 30 after the one before, so neighbours overlap.
    // The colour operand runs 0, 1, 2, 3, 0, 1, so colours recur on separate triangles.
    for (int i = 0; i < 6; ++i) {
        const std::string x = std::to_string(100 + 30 * i);
        body += std::to_string(i % 4) + " 0 0 0 k " + x + " 100 m " + std::to_string(160 + 30 * i) + " 100 l " + x +
                " 170 l f\n";
    }
    body += "*u\n0 0 1 0 k 90 90 m 400 90 l 400 300 l 90 300 l f\n120 120 m 150 120 l 150 150 l 120 150 l f\n*U\n";
    body += "0 1 0 0 k 50 50 m 100 20 150 90 200 50 c 220 120 l 180 140 120 160 50 50 c f\n";
    body += kSquare;
    body += kSquare;
    body += "1 0 0 0 K 0 0 m 500 400 l S\n%%PageTrailer\n";
    ASSERT_EQ(Read(body), 0);
    const std::unique_ptr<GR_VectorDrawingObj> drawing = m_reader.BuildDrawing(AS_CellIterator());
    ASSERT_NE(drawing, nullptr);
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    // An FNV-1a step over all eight bytes, lowest byte first, so the result does not depend on the
    // machine's byte order. The hash depends on the order of the calls: adding, dropping or moving
    // one changes the expected number below.
    const auto mix = [&hash](std::uint64_t value) {
        for (int i = 0; i < 8; ++i) hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001B3ULL;
    };
    // Null holds index 0 from the start, so a side without colour mixes in 0 and the first real
    // colour gets 1.
    std::vector<const GR_Color*> colours{nullptr};
    // Gives a colour its position by first appearance and appends it when new. Because a lookup
    // can change the list, side 0 must be asked for before side 1 in every stroke.
    const auto colourIndex = [&colours](const GR_Color* color) {
        const auto at = std::find(colours.begin(), colours.end(), color);
        if (at != colours.end()) return static_cast<std::uint64_t>(at - colours.begin());
        colours.push_back(color);
        return static_cast<std::uint64_t>(colours.size() - 1);
    };
    int strokes = 0;
    for (GR_LayerNode* node = drawing->GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
        const GR_Layer& layer = *node->GetLayer();
        mix(static_cast<std::uint64_t>(layer.GetStrokeCount()));
        for (int i = 0; i < layer.GetStrokeCount(); ++i) {
            const GR_VectorStroke& stroke = *layer.GetStroke(i);
            const GR_BezierPath2d& path = stroke.GetPath();
            mix(path.GetPointCount());
            for (int k = 0; k < static_cast<int>(path.GetPointCount()); ++k) {
                // The bits are hashed, not the rounded value, so even a change in the last digit
                // of a coordinate shows up.
                mix(std::bit_cast<std::uint64_t>(path.GetPoint(k).x));
                mix(std::bit_cast<std::uint64_t>(path.GetPoint(k).y));
                mix(path.IsAnchorPoint(k) ? 1 : 0);
            }
            mix(stroke.GetFlagByte1());
            mix(stroke.GetFlagByte2());
            mix(stroke.GetLineStyle().GetKind());
            mix(std::bit_cast<std::uint32_t>(stroke.GetLineStyle().GetThickness()));
            mix(colourIndex(stroke.GetSideColor(0)));
            mix(colourIndex(stroke.GetSideColor(1)));
            ++strokes;
        }
    }
    // Checked apart from the hash, so that a failure tells a changed number of strokes from
    // changed stroke contents.
    EXPECT_EQ(strokes, 16);
    EXPECT_EQ(hash, 4043184043302168862ULL);
}

TEST_F(IllustratorAiTest, EachFileStartsFromTheInitialColours) {
    // Leaves fill, pen colour, line width 2 and an unclosed "*u" behind. The second body sets none
    // of them, so a leftover would show in its square.
    ASSERT_EQ(Read("0 1 1 0 k 0 1 1 0 K 2 w *u\n" + std::string(kSquare) + "%%PageTrailer\n"), 0);
    // The fill outlives the read that set it, which proves that the next read has something to
    // reset.
    ASSERT_NE(m_reader.GetFillColor(), nullptr);
    ASSERT_EQ(Read(std::string(kSquare) + "%%PageTrailer\n"), 0);
    const IM_AiPathItem& item = m_reader.GetPathList()[0];
    EXPECT_EQ(item.main.path.GetSideColor(0), nullptr);
    EXPECT_FLOAT_EQ(item.main.path.GetLineStyle().GetStoredThickness(), 1.0F);
    EXPECT_EQ(item.main.path.GetLineStyle().GetColorId(), UT_UniqueId());
    EXPECT_FALSE(item.main.compound);
}

// --- gradients

const std::string kGradientSetup =
    "%AI5_BeginGradient: (Black, White)\n"
    "(Black, White) 0 2 Bd\n"
    "[\n"
    "0 0 0 0 1 50 0 %_Bs\n"
    "0 0 0 1 1 50 100 %_Bs\n"
    "BD\n"
    "%AI5_EndGradient\n";

// Builds an open triangle filled with a gradient instance. The origin 308.5 394.5 is the page
// point that maps to drawing (0, 0), the length is 100, and the matrix is the identity, so the
// angle alone varies. The name must bring its own brackets.
std::string GradientPath(const std::string& name, const std::string& angle = "0") {
    return "100 100 m 200 100 l 200 200 l Bb 2 " + name + " 308.5 394.5 " + angle + " 100 1 0 0 1 0 0 Bg f\n";
}

TEST_F(IllustratorAiTest, AGradientIsReadOnceAndMappedPerInstance) {
    const std::string body = GradientPath("(Black, White)") + GradientPath("(Black, White)", "90") + "%%PageTrailer\n";
    // The file holds the setup and the body, while Read gets the body alone; the stops below can
    // therefore come from nowhere but the file.
    const PL_FileSpec file = WriteFile(kGradientSetup + body);
    ASSERT_EQ(Read(body, file), 0);
    const IM_GradientDefinition* definition = m_palette->FindGradientDefinition(u"(Black, White)");
    ASSERT_NE(definition, nullptr);
    // The kind is one more than the first number before "Bd": 0 gives 1 here, and 1 gives 2 in the
    // test of broken gradients. Stop positions are given in percent, so 100 becomes 1.0.
    EXPECT_EQ(definition->kind, 1);
    ASSERT_EQ(definition->stops.size(), 2U);
    EXPECT_EQ(definition->stops[0].position, 0.0);
    EXPECT_EQ(definition->stops[0].color, CM_ColorRGBA(255, 255, 255, 255));
    EXPECT_EQ(definition->stops[1].position, 1.0);
    EXPECT_EQ(definition->stops[1].color, CM_ColorRGBA(0, 0, 0, 255));

    const auto& paths = m_reader.GetPathList();
    ASSERT_EQ(paths.size(), 2U);
    const GR_Color* first = paths[0].main.path.GetSideColor(0);
    const GR_Color* second = paths[1].main.path.GetSideColor(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both paths use one definition but have different angles. The mapping is stored in the
    // colour's texture matrix, so each instance needs its own colour object.
    EXPECT_NE(first, second);
}

TEST_F(IllustratorAiTest, GradientMatrixFollowsTheAngleInDegrees) {
    const std::string body = GradientPath("(Black, White)") + GradientPath("(Black, White)", "90") +
                             "100 100 m 200 100 l Bb 2 (Black, White) 308.5 394.5 0 100 2 0 0 1 10 0 Bg f\n" +
                             "%%PageTrailer\n";
    ASSERT_EQ(Read(body, WriteFile(kGradientSetup + body)), 0);
    const auto& paths = m_reader.GetPathList();
    ASSERT_EQ(paths.size(), 3U);
    struct Case {
        std::size_t path;
        GR_Point2d at0;
        GR_Point2d at1;
    };
    // The unit axis runs from the origin (drawing (0, 0)) along 100 page units, 480 in drawing space.
    const Case cases[] = {
        {0, {0, 0}, {480, 0}},
        {1, {0, 0}, {0, 480}},
        {2, {48, 0}, {48 + 960, 0}},  // scaled twice in x, moved 10 page units
    };
    // Transforming (0, 0) and (1, 0) gives the two ends of the gradient axis. For the third path
    // the start is 10 times 4.8, or 48, and the length 480 times 2, or 960, so the end lies at
    // 1008. The 90 must be read as degrees to put the second end on the y axis.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const GR_Color* color = paths[c.path].main.path.GetSideColor(0);
        ASSERT_NE(color, nullptr);
        const GR_Matrix2d& m = color->GetTextureMatrix();
        EXPECT_NEAR(m.TransformPoint({0, 0}).x, c.at0.x, 1e-3);
        EXPECT_NEAR(m.TransformPoint({0, 0}).y, c.at0.y, 1e-3);
        EXPECT_NEAR(m.TransformPoint({1, 0}).x, c.at1.x, 1e-3);
        EXPECT_NEAR(m.TransformPoint({1, 0}).y, c.at1.y, 1e-3);
    }
}

TEST_F(IllustratorAiTest, BrokenGradientsLeaveTheFillUnchanged) {
    struct Case {
        const char* name;
        std::string setup;
        std::size_t stops;  // 0: not defined
    };
    // A stop count lower than declared is accepted once the end tag is reached, and the two stops
    // are kept. Without the end tag nothing is defined. The last case has style 1, which takes
    // four colour numbers, but gives three, so its line has six numbers in place of seven.
    const Case cases[] = {
        {"three declared, two given", "%AI5_BeginGradient: (G)\n(G) 1 3 Bd\n1 0 50 0 %_Bs\n0 0 50 100 %_Bs\n%AI5_EndGradient\n", 2},
        {"style 3", "%AI5_BeginGradient: (G)\n(G) 0 1 Bd\n0 0 0 0 3 50 0 %_Bs\n%AI5_EndGradient\n", 0},
        {"end of file", "%AI5_BeginGradient: (G)\n(G) 0 5 Bd\n1 0 50 0 %_Bs\n", 0},
        {"not in the file", "", 0},
        {"too few numbers", "%AI5_BeginGradient: (G)\n(G) 0 1 Bd\n0 0 0 1 50 0 %_Bs\n%AI5_EndGradient\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Definitions stay in the palette, so each case needs a new one, or (G) from the first
        // case would still be found. The assignment frees the old palette, so the reader must be
        // given the new pointer before the next read.
        m_palette = std::make_unique<IM_ColorPalette>(u"Import", Scene(1).GetPaletteList(), &History());
        m_reader.SetColorPalette(m_palette.get());
        const std::string body = "0 0 0 1 k " + GradientPath("(G)") + "%%PageTrailer\n";
        // The read returns 0 in all cases: a gradient that cannot be used does not fail the
        // import, and the path keeps the black set by "k" before it.
        ASSERT_EQ(Read(body, WriteFile(c.setup + body)), 0);
        const GR_Color* fill = m_reader.GetPathList()[0].main.path.GetSideColor(0);
        const IM_GradientDefinition* definition = m_palette->FindGradientDefinition(u"(G)");
        if (c.stops == 0) {
            EXPECT_EQ(definition, nullptr);
            ASSERT_NE(EntryOf(fill), nullptr);
            EXPECT_EQ(EntryOf(fill)->cmyk, IM_CMYK(0, 0, 0, 255));
        } else {
            ASSERT_NE(definition, nullptr);
            EXPECT_EQ(definition->kind, 2);
            EXPECT_EQ(definition->stops.size(), c.stops);
            // A gradient fill is a colour of its own and not one of the palette's entries, hence
            // the null here.
            EXPECT_EQ(EntryOf(fill), nullptr);
        }
    }
}

TEST(IllustratorAiStatics, StopStyleAndNumbers) {
    // The style is the third number from the end, ahead of the midpoint and the position. With two
    // numbers there is no such place, and the result is -1.
    EXPECT_EQ(IM_IllustratorAi::GetStopStyle("0 0 0 1 1 50 100 %_Bs"), 1);
    EXPECT_EQ(IM_IllustratorAi::GetStopStyle("1 0 50 100 %_Bs"), 0);
    EXPECT_EQ(IM_IllustratorAi::GetStopStyle("50 100 %_Bs"), -1);
    float v[3] = {};
    // Text between the given brackets is skipped, so the 2 in the name is not counted. The "+"
    // after 3e1 ends that number and does not spoil it. An unclosed bracket hides the rest of the
    // line, so no number is found there.
    EXPECT_TRUE(IM_FindNumbers("(Black, 2 White) 1 -2.5 3e1+ Bd", 3, v, '(', ')'));
    EXPECT_EQ(v[0], 1.0F);
    EXPECT_EQ(v[1], -2.5F);
    EXPECT_EQ(v[2], 30.0F);
    EXPECT_FALSE(IM_FindNumbers("(unclosed 1 2 3", 1, v, '(', ')'));
    // The value is multiplied by 255, cut to a whole number and reduced to its low byte, not
    // clamped: 2.0 gives 510, less 256 is 254, and -255 wraps to 1.
    EXPECT_EQ(IM_AiParser::ToByte(0.5F), 127);
    EXPECT_EQ(IM_AiParser::ToByte(2.0F), 254);
    EXPECT_EQ(IM_AiParser::ToByte(-1.0F), 1);
}

}  // namespace im_illustrator_ai_test
