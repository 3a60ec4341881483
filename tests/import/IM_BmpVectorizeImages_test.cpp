// Images from other programs vectorised into drawings: an ImageMagick PNG against
// ImageMagick's own threshold of it, Targa files of both row orders, the texture mode, and a
// run over many files.
#include "tests/commands/ImportTestSupport.h"
#include "tests/scene/SquareDrawing.h"
#include "tests/support/ExternalPrograms.h"

#include "import/IM_BmpVectorize.h"
#include "import/Import_MessageHandler.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/views/MMX_RenderDrawingToCanvas.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "bitmap/BM_ImageFiles.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"

#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <fstream>

namespace im_bmp_vectorize_images_test {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Dark pixels of a picture: the ink.
std::vector<bool> Ink(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<bool> ink;
    ink.reserve(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink.push_back(qGray(image.pixel(x, y)) < 128);
    return ink;
}

double IntersectionOverUnion(const std::vector<bool>& a, const std::vector<bool>& b) {
    std::size_t both = 0;
    std::size_t either = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        both += a[i] && b[i] ? 1 : 0;
        either += a[i] || b[i] ? 1 : 0;
    }
    return either == 0 ? 0.0 : static_cast<double>(both) / static_cast<double>(either);
}

// Every point of the paths, in order.
std::vector<GR_Point2d> PointsOf(const std::vector<std::unique_ptr<GR_ColoredBezierPath2d>>& paths) {
    std::vector<GR_Point2d> points;
    for (const auto& path : paths)
        for (int i = 0; i < path->GetPointCount(); ++i) points.push_back(path->GetPoint(i));
    return points;
}

class OutsideImageTest : public ImportTest {
protected:
    OutsideImageTest() { m_level = AddVectorLevel(1, u"V"); }

    [[nodiscard]] AS_VectorGraphicLevelObj& Level() const {
        return dynamic_cast<AS_VectorGraphicLevelObj&>(*Scene(1).GetLevel(m_level));
    }
    [[nodiscard]] std::filesystem::path Path(const std::string& name) const { return folder.Path() / name; }
    // Runs ImageMagick's convert; false when it is missing or fails.
    static bool Magick(const QStringList& arguments) {
        const std::optional<ProgramRun> run = RunProgram("convert", arguments);
        return run && run->ok;
    }
    // The circle and the rectangle of the outside tests, in black on white, by ImageMagick.
    [[nodiscard]] bool DrawShapes(const std::string& name) const {
        return Magick({"-size", "320x240", "xc:white", "-fill", "black", "-draw", "circle 100,110 100,50", "-draw",
                       "rectangle 190,90 290,200", "-type", "TrueColor", PathArgument(Path(name))});
    }
    // One importer over the files at frame 0 of the level.
    [[nodiscard]] std::unique_ptr<IM_BmpVectorize> Make(const std::vector<PL_FileSpec>* files, std::uint8_t threshold,
                                                       std::int32_t filter, std::int32_t mode) const {
        return std::make_unique<IM_BmpVectorize>(CellAt(m_level, 0), project.get(), files, threshold, filter, mode);
    }
    // The traced paths of one image file (read, thresholded, traced; nothing placed).
    [[nodiscard]] std::vector<GR_Point2d> TracedPoints(const std::string& name, std::uint8_t threshold) const {
        auto vectorize = Make(nullptr, threshold, 1, IM_BmpVectorize::kModeSolid);
        vectorize->BuildFilterList();
        const auto image = BM_ReadImageFile(PL_FileSpec(UT_String(Path(name).u16string())), 0, true);
        EXPECT_NE(image, nullptr) << name;
        if (image == nullptr) return {};
        EXPECT_TRUE(vectorize->PrepareSolidColor());
        EXPECT_TRUE(vectorize->PrepareBits(*image));
        vectorize->TraceBits();
        return PointsOf(vectorize->GetPaths());
    }
    // The drawing rendered on the framing of a camera of the image's size.
    [[nodiscard]] QImage Render(const GR_DrawingObj* drawing) const {
        AS_CameraLevelObj* camera =
            Scene(1).GetCurrentCamera() != nullptr ? Scene(1).GetCurrentCamera() : Scene(1).GetDefaultCamera();
        EXPECT_NE(camera, nullptr);
        if (camera == nullptr) return {};
        camera->SetSize(kWidth, kHeight);
        SR_BitMapCanvasQImage canvas;
        SR_BitMapRenderer renderer{true, true, false, false, true, true, false};
        EXPECT_TRUE(canvas.SetSize(kWidth, kHeight, 32));
        canvas.SetViewport(0, 0, kWidth, kHeight);
        EXPECT_TRUE(MMX_RenderDrawingToCanvas(drawing, &Scene(1), canvas, CM_ColorRGBA(255, 255, 255, 255), &renderer,
                                              true, false));
        return canvas.GetImage().convertToFormat(QImage::Format_RGB32);
    }
    [[nodiscard]] QImage Render(std::int32_t frame) const {
        AS_DopeSheetDrawingObj* cell = Level().GetDrawingAtFrame(frame);
        EXPECT_NE(cell, nullptr);
        return cell != nullptr ? Render(cell->GetDrawing()) : QImage();
    }
    // Where the renderer puts the image's field (x -2500..2500, y -1875..1875): the ink box of
    // a drawing that fills it with the colour.
    [[nodiscard]] QRect FieldBox(const UT_UniqueId& colour) const {
        GR_VectorDrawingObj field;
        auto layer = std::make_unique<GR_Layer>(&field, static_cast<std::int16_t>(0));
        const GR_Point2d corners[] = {{-2500, -1875}, {2500, -1875}, {2500, 1875}, {-2500, 1875}};
        for (int i = 0; i < 4; ++i) {
            GR_ColoredBezierPath2d path;
            path.AppendLine(corners[i], corners[(i + 1) % 4]);
            path.GetSideColorRef(0) = GR_Color::CreateFromId(colour);
            (void)layer->CreateStroke(path);
        }
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        EXPECT_TRUE(field.InsertLayerNode(UT_NodePath{0, 0}, node));
        const std::vector<bool> ink = Ink(Render(&field));
        QRect box;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (ink[static_cast<std::size_t>(y * kWidth + x)]) box |= QRect(x, y, 1, 1);
        return box;
    }

    std::int32_t m_level = 0;
};

TEST_F(OutsideImageTest, AnImageMagickPictureRendersAsImageMagickThresholdsIt) {
    if (!DrawShapes("shapes.png")) GTEST_SKIP() << "ImageMagick is not installed";
    // ImageMagick's own threshold at 30 %: the importer's threshold of 70 % sets the pixels
    // of 77 and more as paper.
    ASSERT_TRUE(Magick({PathArgument(Path("shapes.png")), "-colorspace", "Gray", "-threshold", "30%",
                        PathArgument(Path("reference.png"))}));
    const QImage reference(QString::fromStdString(Path("reference.png").string()));
    ASSERT_EQ(reference.size(), QSize(kWidth, kHeight));

    const std::vector<PL_FileSpec> files{PL_FileSpec(UT_String(Path("shapes.png").u16string()))};
    auto vectorize = Make(&files, 178, 1, IM_BmpVectorize::kModeSolid);
    ASSERT_TRUE(vectorize->ImportFiles(nullptr));
    ASSERT_EQ(vectorize->GetCount(), 1);
    // A circle and a rectangle: two outlines.
    EXPECT_EQ(vectorize->GetPaths().size(), 2U);
    const QImage ours = Render(0);
    ASSERT_EQ(ours.size(), QSize(kWidth, kHeight));
    // ImageMagick's picture put where the renderer puts the field.
    const QRect field = FieldBox(vectorize->GetImportPalette()->GetPalette()->GetColor(0)->GetId());
    ASSERT_GT(field.width(), kWidth * 3 / 4);
    QImage placed(kWidth, kHeight, QImage::Format_RGB32);
    placed.fill(Qt::white);
    {
        QPainter painter(&placed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(field, reference);
    }
    EXPECT_GE(IntersectionOverUnion(Ink(ours), Ink(placed)), 0.97);
}

TEST_F(OutsideImageTest, TargaFilesOfEitherRowOrderGiveTheSameDrawing) {
    if (!DrawShapes("shapes.png")) GTEST_SKIP() << "ImageMagick is not installed";
    // ffmpeg writes its rows from the top, ImageMagick from the bottom (the descriptor's bit 5).
    const std::optional<ProgramRun> ffmpeg = RunProgram(
        "ffmpeg", {"-v", "error", "-y", "-i", PathArgument(Path("shapes.png")), "-pix_fmt", "bgr24", "-rle", "0", PathArgument(Path("top.tga"))});
    if (!ffmpeg) GTEST_SKIP() << "ffmpeg is not installed";
    ASSERT_TRUE(ffmpeg->ok) << ffmpeg->err.toStdString();
    // ImageMagick writes its rows in the order it holds them under a bottom-left header: the
    // picture turned upside down first is a true bottom-left file.
    ASSERT_TRUE(Magick({PathArgument(Path("shapes.png")), "-flip", "-type", "TrueColor", "-compress", "None",
                        PathArgument(Path("bottom.tga"))}));
    // Both decode, by ffmpeg, to the PNG's pixels (ImageMagick's within a step of rounding).
    const auto pixels = [this](const std::string& name) {
        const std::optional<ProgramRun> run = RunProgram(
            "ffmpeg", {"-v", "error", "-i", PathArgument(Path(name)), "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
        return run && run->ok ? run->out : QByteArray();
    };
    const QByteArray png = pixels("shapes.png");
    ASSERT_EQ(png.size(), kWidth * kHeight * 3);
    ASSERT_EQ(pixels("top.tga"), png);
    const QByteArray bottomPixels = pixels("bottom.tga");
    ASSERT_EQ(bottomPixels.size(), png.size());
    int furthest = 0;
    for (qsizetype i = 0; i < png.size(); ++i)
        furthest = std::max(furthest, std::abs(static_cast<int>(static_cast<unsigned char>(bottomPixels[i])) -
                                               static_cast<int>(static_cast<unsigned char>(png[i]))));
    ASSERT_LE(furthest, 2);
    const auto descriptor = [this](const std::string& name) {
        std::ifstream file(Path(name), std::ios::binary);
        char header[18] = {};
        file.read(header, sizeof header);
        return static_cast<unsigned char>(header[17]) & 0x20U;
    };
    ASSERT_EQ(descriptor("top.tga"), 0x20U);
    ASSERT_EQ(descriptor("bottom.tga"), 0U);

    const std::vector<GR_Point2d> traced = TracedPoints("shapes.png", 178);
    const std::vector<GR_Point2d> top = TracedPoints("top.tga", 178);
    const std::vector<GR_Point2d> bottom = TracedPoints("bottom.tga", 178);
    ASSERT_FALSE(traced.empty());
    ASSERT_EQ(top.size(), traced.size());
    ASSERT_EQ(bottom.size(), traced.size());
    for (std::size_t i = 0; i < traced.size(); ++i) {
        EXPECT_DOUBLE_EQ(top[i].x, traced[i].x) << i;
        EXPECT_DOUBLE_EQ(top[i].y, traced[i].y) << i;
        EXPECT_DOUBLE_EQ(bottom[i].x, traced[i].x) << i;
        EXPECT_DOUBLE_EQ(bottom[i].y, traced[i].y) << i;
    }
}

TEST_F(OutsideImageTest, TheTextureModeFillsTheOpaquePartWithTheImageOverTheWholeFieldUntiled) {
    // A 320 x 240 picture, transparent but for an opaque red square of 80 pixels at (40, 60).
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 60; y < 140; ++y)
        for (int x = 40; x < 120; ++x) image.setPixel(x, y, qRgba(220, 20, 20, 255));
    ASSERT_TRUE(image.save(QString::fromStdString(Path("square.png").string()), "PNG"));

    const std::vector<PL_FileSpec> files{PL_FileSpec(UT_String(Path("square.png").u16string()))};
    // The user's threshold and filter do not apply to textures.
    auto vectorize = Make(&files, 10, 4, IM_BmpVectorize::kModeTexture);
    EXPECT_EQ(vectorize->GetThreshold(), IM_BmpVectorize::kTextureThreshold);
    ASSERT_TRUE(vectorize->ImportFiles(nullptr));
    ASSERT_EQ(vectorize->GetCount(), 1);

    const CM_Palette* palette = vectorize->GetImportPalette()->GetPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->GetColorCount(), 1U);
    const auto* texture = dynamic_cast<const CM_Texture*>(palette->GetColor(0));
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->IsTiled(palette->GetCurrentFlavourVersion()));

    // The opaque square is traced: x 40..120 of 320 across the 5000 units from -2500, rows
    // 60..140 of 240 from the top of the field (y grows upwards).
    ASSERT_FALSE(vectorize->GetPaths().empty());
    double left = 1e9;
    double right = -1e9;
    double top = 1e9;
    double bottom = -1e9;
    for (const GR_Point2d& point : PointsOf(vectorize->GetPaths())) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    const double scale = 5000.0 / kWidth;
    EXPECT_NEAR(left, -2500 + 40 * scale, 4 * scale);
    EXPECT_NEAR(right, -2500 + 120 * scale, 4 * scale);
    EXPECT_NEAR(top, 1875 - 140 * scale, 4 * scale);
    EXPECT_NEAR(bottom, 1875 - 60 * scale, 4 * scale);

    // Its fill is the texture, mapped over the whole field.
    const GR_Color* fill = nullptr;
    for (const auto& path : vectorize->GetPaths())
        for (int side = 0; side < 2 && fill == nullptr; ++side) fill = path->GetSideColor(side);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetColorId(), texture->GetId());
    const GR_Point2d bottomLeft = fill->GetTextureMatrix().TransformPoint({0, 0});
    const GR_Point2d topRight = fill->GetTextureMatrix().TransformPoint({1, 1});
    EXPECT_DOUBLE_EQ(bottomLeft.x, -2500);
    EXPECT_DOUBLE_EQ(bottomLeft.y, -1875);
    EXPECT_DOUBLE_EQ(topRight.x, 2500);
    EXPECT_DOUBLE_EQ(topRight.y, 1875);

    // Rendered, the whole traced square shows the image's red the right way up (a texture
    // upside down would leave the square's upper half empty), and nothing else is painted.
    const QImage ours = Render(0);
    ASSERT_EQ(ours.size(), QSize(kWidth, kHeight));
    const QRect field = FieldBox(AddSolidColor(*Scene(1).GetPaletteList(), CM_ColorRGBA(0, 0, 0, 255)));
    ASSERT_GT(field.width(), kWidth * 3 / 4);
    const auto at = [&field](double x, double y) {
        return QPoint(field.left() + static_cast<int>(x * field.width() / kWidth),
                      field.top() + static_cast<int>(y * field.height() / kHeight));
    };
    for (const QPoint& inside : {at(50, 70), at(110, 70), at(80, 100), at(50, 130), at(110, 130)}) {
        const QColor colour = ours.pixelColor(inside);
        EXPECT_GT(colour.red(), 180) << inside.x() << "," << inside.y();
        EXPECT_LT(colour.green(), 60) << inside.x() << "," << inside.y();
    }
    EXPECT_EQ(ours.pixel(at(250, 200)), qRgb(255, 255, 255));
    EXPECT_EQ(ours.pixel(at(80, 170)), qRgb(255, 255, 255));
}

TEST_F(OutsideImageTest, SixtyFilesMakeSixtyCellsAsOneStep) {
    std::vector<PL_FileSpec> files;
    for (int i = 0; i < 60; ++i) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 5; y < 25; ++y) image.setPixel(5 + i % 30, y, qRgb(0, 0, 0));
        const std::filesystem::path path = Path("page" + std::to_string(i) + ".png");
        ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        files.emplace_back(UT_String(path.u16string()));
    }
    const std::size_t steps = History().GetUndoCount();
    const AS_DopeSheetDrawingObj* first = Level().GetDrawingAtFrame(0);
    CancellingProgress progress(1000);
    auto vectorize = Make(&files, 178, 4, IM_BmpVectorize::kModeSolid);
    ASSERT_TRUE(vectorize->ImportFiles(&progress));
    EXPECT_EQ(vectorize->GetCount(), 60);
    EXPECT_EQ(progress.steps, 60);
    EXPECT_EQ(vectorize->GetImportPalette()->GetPalette()->GetColorCount(), 60U);
    for (int frame = 0; frame < 60; ++frame) EXPECT_NE(Level().GetDrawingAtFrame(frame), nullptr) << frame;
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    vectorize.reset();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Level().GetDrawingAtFrame(0), first);
}

TEST_F(OutsideImageTest, ACancelledRunKeepsTheCellsPlacedSoFarAsOneStep) {
    std::vector<PL_FileSpec> files;
    for (int i = 0; i < 5; ++i) files.emplace_back(WriteImage("grey" + std::to_string(i) + ".png", 40, 30));
    const std::size_t steps = History().GetUndoCount();
    CancellingProgress progress(2);
    auto vectorize = Make(&files, 178, 1, IM_BmpVectorize::kModeSolid);
    ASSERT_TRUE(vectorize->ImportFiles(&progress));
    EXPECT_EQ(vectorize->GetCount(), 1);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_IM_BMP_VECTOR_IMPORT", "IM_Strings"));
}

}  // namespace im_bmp_vectorize_images_test
