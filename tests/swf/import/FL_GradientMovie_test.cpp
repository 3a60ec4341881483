// The turning-gradient movie of fixtures/make-gradient-movie.py against what two other programs
// make of it: the placements that the npm package swf-parser dumps (gradient-turn-matrices.txt)
// and the first frame as the Ruffle player paints it (gradient-turn-ruffle.png), both made by
// fixtures/make-gradient-fixtures.sh. With PV_GRADIENT_TURN_DIR set, the three files are taken
// from that folder instead of the data folder (the third-party check makes them afresh there).
#include "swf/import/FL_FlashImport.h"

#include "tests/commands/CommandTestSupport.h"

#include "swf/flaMovie.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/views/MMX_RenderDrawingToCanvas.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_PegLevelObj.h"

#include "functions/CFunctionBase.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "platform/UT_NodePath.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>

namespace fl_gradient_movie_test {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 20;

[[nodiscard]] std::filesystem::path fixturePath(const std::string& name) {
    const char* folder = std::getenv("PV_GRADIENT_TURN_DIR");
    return std::filesystem::path(folder != nullptr && *folder != '\0' ? folder : PV_TEST_DATA_DIR) / name;
}

// One placement as the parser dumped it: a, b, c, d, then the translation in twips.
struct Dumped {
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
};

[[nodiscard]] std::vector<Dumped> dumpedMatrices() {
    std::ifstream in(fixturePath("gradient-turn-matrices.txt"));
    std::vector<Dumped> matrices;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Dumped m;
        if (fields >> m.a >> m.b >> m.c >> m.d) matrices.push_back(m);
    }
    return matrices;
}

// The ink of a picture: pixels that are not near white.
[[nodiscard]] std::vector<bool> ink(const QImage& image) {
    std::vector<bool> marks;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            marks.push_back(std::min({c.red(), c.green(), c.blue()}) < 200);
        }
    return marks;
}

[[nodiscard]] double intersectionOverUnion(const std::vector<bool>& a, const std::vector<bool>& b) {
    std::size_t both = 0;
    std::size_t either = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        both += a[i] && b[i] ? 1 : 0;
        either += a[i] || b[i] ? 1 : 0;
    }
    return either == 0 ? 0.0 : static_cast<double>(both) / static_cast<double>(either);
}

class FL_GradientMovieTest : public CommandTest {
protected:
    // The drawing through a camera of the movie's size, on white.
    [[nodiscard]] QImage Render(GR_DrawingObj* drawing) {
        SR_BitMapCanvasQImage canvas;
        SR_BitMapRenderer renderer{true, true, false, false, true, true, false};
        EXPECT_TRUE(canvas.SetSize(kWidth, kHeight, 32));
        canvas.SetViewport(0, 0, kWidth, kHeight);
        EXPECT_TRUE(MMX_RenderDrawingToCanvas(drawing, &Scene(1), canvas, CM_ColorRGBA(255, 255, 255, 255), &renderer,
                                              true, false));
        QImage picture(kWidth, kHeight, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, 0, canvas.GetImage());
        return picture;
    }
};

TEST_F(FL_GradientMovieTest, ATurningGradientShapeBecomesOnePegThatReplaysTheParsersMatrices) {
    std::ifstream file(fixturePath("gradient-turn.swf"), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    const std::vector<Dumped> matrices = dumpedMatrices();
    ASSERT_EQ(matrices.size(), static_cast<std::size_t>(kFrames));

    AS_CameraLevelObj* camera = Scene(1).GetCurrentCamera() ? Scene(1).GetCurrentCamera() : Scene(1).GetDefaultCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetSize(kWidth, kHeight);
    FL_FlashImport import(u"turn", Scene(1), nullptr);
    std::unique_ptr<flaMovie> movie =
        import.ReadMovie(PL_FileSpec(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    ASSERT_NE(movie, nullptr);
    const FL_ImportResult result = import.Convert(*movie);

    // One track, one peg above it, one gradient colour.
    std::vector<const AS_PegLevelObj*> pegs;
    for (std::int32_t id : result.levelIds)
        if (const auto* peg = dynamic_cast<const AS_PegLevelObj*>(Scene(1).GetLevel(id))) pegs.push_back(peg);
    ASSERT_EQ(pegs.size(), 1u);
    const AS_PegLevelObj& peg = *pegs[0];
    ASSERT_NE(peg.GetScaleX(), nullptr);
    ASSERT_NE(peg.GetScaleY(), nullptr);
    ASSERT_NE(peg.GetRotation(), nullptr);
    ASSERT_NE(peg.GetSkew(), nullptr);
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE(f);
        const Dumped& m = matrices[static_cast<std::size_t>(f)];
        const double frame = static_cast<double>(f);
        EXPECT_NEAR(peg.GetScaleX()->Evaluate(frame), std::hypot(m.a, m.b), 1e-4);
        EXPECT_NEAR(peg.GetScaleY()->Evaluate(frame), std::hypot(m.c, m.d), 1e-4);
        // The x axis turns; the y axis's angle is the rotation and the skew together (the
        // fixed-point terms leave a trace of skew).
        EXPECT_NEAR(peg.GetRotation()->Evaluate(frame), std::atan2(m.b, m.a) * 180.0 / std::numbers::pi, 1e-4);
        EXPECT_NEAR(peg.GetRotation()->Evaluate(frame) + peg.GetSkew()->Evaluate(frame),
                    -std::atan2(m.c, m.d) * 180.0 / std::numbers::pi, 1e-4);
    }
    ASSERT_EQ(result.paletteIds.size(), 1u);

    // The track's drawing through a camera of the movie's size, turned and scaled as the peg
    // holds it at frame 0 about the frame's centre, on white.
    const AS_DrawingLevelObj* track = nullptr;
    for (std::int32_t id : result.levelIds)
        if (const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(Scene(1).GetLevel(id))) track = level;
    ASSERT_NE(track, nullptr);
    ASSERT_NE(track->GetDrawingAtFrame(0), nullptr);
    const QImage drawing = Render(track->GetDrawingAtFrame(0)->GetDrawing());
    // Where that framing puts the movie's frame (x -2500..2500, y -1875..1875): an outline of it.
    const auto outline = std::make_unique<GR_VectorDrawingObj>();
    auto layer = std::make_unique<GR_Layer>(outline.get(), static_cast<std::int16_t>(0));
    const GR_Point2d corners[] = {{-2500, -1875}, {2500, -1875}, {2500, 1875}, {-2500, 1875}};
    const CM_Palette* palette = Scene(1).GetPaletteList()->GetPalette(0);
    ASSERT_GT(palette->GetColorCount(), 0u);
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(corners[i], corners[(i + 1) % 4]);
        path.GetSideColorRef(0) = GR_Color::CreateFromId(palette->GetColor(0)->GetId());
        (void)layer->CreateStroke(path);
    }
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    ASSERT_TRUE(outline->InsertLayerNode(UT_NodePath{0, 0}, node));
    const std::vector<bool> frameInk = ink(Render(outline.get()));
    QRect frameBox;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (frameInk[static_cast<std::size_t>(y * kWidth + x)]) frameBox |= QRect(x, y, 1, 1);
    ASSERT_FALSE(frameBox.isEmpty());
    QImage ours(kWidth, kHeight, QImage::Format_RGB32);
    ours.fill(Qt::white);
    {
        const QPointF centre = QRectF(frameBox).center();
        QTransform place;
        place.translate(centre.x(), centre.y());
        place.rotate(peg.GetRotation()->Evaluate(0.0));
        place.scale(peg.GetScaleX()->Evaluate(0.0), peg.GetScaleY()->Evaluate(0.0));
        place.translate(-centre.x(), -centre.y());
        QPainter painter(&ours);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(place);
        painter.drawImage(0, 0, drawing);
    }

    // Ruffle's picture of frame 1, put where our renderer puts the frame.
    QImage ruffle(QString::fromStdString(fixturePath("gradient-turn-ruffle.png").string()));
    ASSERT_FALSE(ruffle.isNull());
    ruffle = ruffle.copy(0, 0, kWidth, kHeight);
    QImage theirs(kWidth, kHeight, QImage::Format_RGB32);
    theirs.fill(Qt::white);
    {
        QPainter painter(&theirs);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(frameBox, ruffle);
    }
    const double overlap = intersectionOverUnion(ink(ours), ink(theirs));
    EXPECT_GE(overlap, 0.95);
    if (overlap < 0.95) {
        ours.save(QString::fromStdString((folder.Path() / "ours.png").string()));
        theirs.save(QString::fromStdString((folder.Path() / "theirs.png").string()));
    }
}

}  // namespace fl_gradient_movie_test
