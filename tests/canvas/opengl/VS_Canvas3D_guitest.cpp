/*
 * Draws small pictures on a 32 by 32 canvas and reads the pixels back, to fix how the canvas
 * treats projection, depth, lines, points, masks, front drawing, presenting and target sizes. The
 * fixture makes a fresh canvas per test with a projection that turns vertex coordinates into
 * pixels, so expected coverage can be counted by hand. Drawing and reading happen between
 * BeginFrame and EndFrame, and the picture that was presented is then taken from GetFrontImage.
 * Two tests also record messages, one to show that framework set-up is silent and one to show that
 * a failing target warns once.
 */
#include "canvas/opengl/VS_Canvas3D.h"

#include "canvas/VS_Framework3D.h"
#include "canvas/opengl/VS_BitmapTexturesGL.h"
#include "canvas/opengl/VS_FrameworkGL.h"

#include "bitmap/BM_PixelMap.h"
#include "platform/UT_MessageHandlerScope.h"

#include "tests/support/MessageRecorder.h"

#include <QCoreApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_0>
#include <QOpenGLVersionFunctionsFactory>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Qt needs this attribute before the application object exists, so it is set while this constant
// is initialised, ahead of the tests.
const bool kShareContexts3D = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

constexpr std::int32_t kSide = 32;
constexpr CM_ColorRGBA kRed{255, 0, 0, 255};
constexpr CM_ColorRGBA kGreen{0, 255, 0, 255};
constexpr CM_ColorRGBA kBlue{0, 0, 255, 255};
constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};

QOpenGLFunctions_3_0* gl3() {
    return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_0>(QOpenGLContext::currentContext());
}

// Vertices in pixels from the bottom left; z passes unchanged into the depth range.
VS_Matrix4 pixelProjection() {
    VS_Matrix4 projection;
    // The scale maps 32 pixels onto a length of 2, and the shift then moves the result to -1 to 1:
    // x = 0 gives -1, x = 16 gives 0 and x = 32 gives 1.
    projection.SetScale(2.0f / kSide, 2.0f / kSide, 1.0f);
    projection.Translate3(-1.0f, -1.0f, 0.0f);
    return projection;
}

// Colours as the program hands them over: through the builder, which puts blue first here.
void fillRect(VS_Canvas& canvas, CM_ColorRGBA color, float x0, float y0, float x1, float y1, float z = 0.0f) {
    canvas.BeginTriangleFan();
    canvas.AddColor(color);
    canvas.AddVertex({x0, y0, z});
    canvas.AddVertex({x1, y0, z});
    canvas.AddVertex({x1, y1, z});
    canvas.AddVertex({x0, y1, z});
    canvas.EndPrimitive();
}

// Canvas colour bytes for the direct operations: B, G, R, A.
CM_ColorRGBA device(CM_ColorRGBA c) { return CM_ColorRGBA(c.b, c.g, c.r, c.a); }

// The read-back pixel with full alpha (the target reads alpha 0).
CM_ColorRGBA pixel(const VS_Canvas& canvas, std::int32_t x, std::int32_t y) {
    CM_ColorRGBA out;
    canvas.ReadPixel(out, x, y);
    out.a = 255;
    return out;
}

// Counts the pixels of exactly colour `c` in one column; both y0 and y1 are included, so 4 to 18
// looks at 15 pixels.
std::int32_t countColumn(const VS_Canvas& canvas, std::int32_t x, std::int32_t y0, std::int32_t y1, CM_ColorRGBA c) {
    std::int32_t n = 0;
    for (std::int32_t y = y0; y <= y1; ++y) n += pixel(canvas, x, y) == c ? 1 : 0;
    return n;
}

std::int32_t countRow(const VS_Canvas& canvas, std::int32_t y, std::int32_t x0, std::int32_t x1, CM_ColorRGBA c) {
    std::int32_t n = 0;
    for (std::int32_t x = x0; x <= x1; ++x) n += pixel(canvas, x, y) == c ? 1 : 0;
    return n;
}

// The viewport has to match kSide, otherwise the units of pixelProjection() would no longer be
// pixels. Blending is off so that a fill replaces what lies under it and colours can be compared
// exactly.
class Canvas3D : public ::testing::Test {
protected:
    void SetUp() override {
        m_canvas = std::make_unique<VS_Canvas3D>();
        // A skip in SetUp also keeps the test body from running, so the tests need no context
        // check of their own.
        if (!m_canvas->MakeCurrent()) GTEST_SKIP() << "no OpenGL compatibility context";
        m_canvas->SetViewport(0, 0, kSide, kSide);
        m_canvas->LoadProjectionMatrix(pixelProjection());
        m_canvas->SetBackgroundColor(kWhite);
        m_canvas->SetBlendingEnabled(false);
    }

    std::unique_ptr<VS_Canvas3D> m_canvas;
};

TEST_F(Canvas3D, ProjectionIsStoredForTheZeroToWDepthRange) {
    VS_Canvas3D fresh;
    const float* stored = fresh.GetStoredProjection().Data();
    for (int i = 0; i < 16; ++i) {
        const float identity = i % 5 == 0 ? 1.0f : 0.0f;
        // Depth is stored as half of z plus half of w, which takes -1 to 1 into 0 to 1. For an
        // identity matrix this changes just the z scale at index 10 and the z offset at index 14,
        // both to 0.5.
        EXPECT_EQ(stored[i], i == 10 || i == 14 ? 0.5f : identity) << i;
    }
    VS_Matrix4 perspective;
    perspective.SetIdentity();
    float* m = perspective.Data();
    // These values are exact in binary, so halving z and adding half of w loses nothing and the
    // matrix read back can be compared with ==.
    m[10] = -1.5f;
    m[11] = -1.0f;
    m[14] = -2.5f;
    m[15] = 0.0f;
    m_canvas->LoadProjectionMatrix(perspective);
    VS_Matrix4 back;
    m_canvas->GetProjectionMatrix(back);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back.Data()[i], m[i]) << i;

    VS_Matrix4 modelView;
    modelView.SetIdentity();
    modelView.Data()[14] = -4.0f;
    m_canvas->LoadModelViewMatrix(modelView);
    VS_CanvasGLQt openGL;
    openGL.LoadProjectionMatrix(perspective);
    openGL.LoadModelViewMatrix(modelView);
    // The model origin lies at z = -4, so clip z is 6 - 2.5 = 3.5 and w is 4. That is 0.875 in the
    // range -1 to 1, and (0.875 + 1) / 2 = 0.9375 in the range 0 to 1.
    EXPECT_NEAR(m_canvas->GetOriginDepth(), (openGL.GetOriginDepth() + 1.0) / 2.0, 1e-6);
}

TEST_F(Canvas3D, DepthFunctionFlagAndInertBlendAndLogicOperations) {
    m_canvas->SetDepthFunc(VS_Canvas::kDepthLessOrEqual);
    // With false as second argument the chosen function is held back and the device compares with
    // GL_ALWAYS; passing true puts GL_LEQUAL in force, even in the middle of a frame.
    m_canvas->SetDepthTest(true, false);
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    GLint func = 0;
    gl3()->glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_ALWAYS);
    m_canvas->SetDepthTest(true, true);
    gl3()->glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
    m_canvas->SetDepthTest(false, true);

    // Blend modes and logic operations change nothing on this canvas.
    fillRect(*m_canvas, kRed, 0, 0, 32, 32);
    m_canvas->SetLogicOp(VS_Canvas::kLogicXor);
    m_canvas->SetBlendMode(VS_Canvas::kBlendMultiplyAlpha);
    fillRect(*m_canvas, kGreen, 0, 0, 16, 32);
    // An exclusive-or of green over red would give yellow here, so plain green shows that the fill
    // simply replaced the red.
    EXPECT_EQ(pixel(*m_canvas, 8, 8), kGreen);
    EXPECT_EQ(pixel(*m_canvas, 24, 8), kRed);
    m_canvas->EndFrame(true);
}

TEST_F(Canvas3D, LinesAreDeviceLinesOrBandsByWidth) {
    const VS_Vec3 horizontal[] = {{2, 11, 0}, {30, 11, 0}};
    const VS_Vec3 vertical[] = {{11, 2, 0}, {11, 30, 0}};
    struct Case {
        float width;
        bool list;  // DrawLineList, else DrawArrays
        const VS_Vec3* points;
        std::int32_t across;  // pixels covered across the line
    };
    // Width 1.5 is where the two paths part: DrawArrays already draws a band, DrawLineList still a
    // device line. A band 1.5 high centred on y = 11 spans 10.25 to 11.75 and holds the pixel
    // centres 10.5 and 11.5, hence 2; at width 4 it spans 9 to 13 and holds four.
    const Case cases[] = {
        {1.0f, false, horizontal, 1}, {1.5f, false, horizontal, 2}, {1.5f, true, horizontal, 1},
        {4.0f, true, horizontal, 4},  {4.0f, false, vertical, 4},   {1.0f, true, vertical, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
        m_canvas->SetLineWidthRaw(c.width);
        // The direct operations take the bytes as they are, so red has to be handed over with blue
        // and red exchanged; fillRect needs no such step.
        const CM_ColorRGBA colors[] = {device(kRed), device(kRed)};
        if (c.list) {
            m_canvas->DrawLineList(2, c.points, colors);
        } else {
            m_canvas->SetVertexArrayColor(c.points, 2, device(kRed));
            m_canvas->DrawArrays(VS_Canvas::kLines, 2, 0, nullptr, nullptr);
            m_canvas->ResetArrays();
        }
        // The array's address tells the direction, so `points` must refer to one of the two arrays
        // above and not to a copy.
        const bool isHorizontal = c.points == horizontal;
        const std::int32_t across = isHorizontal ? countColumn(*m_canvas, 16, 4, 18, kRed)
                                                 : countRow(*m_canvas, 16, 4, 18, kRed);
        EXPECT_EQ(across, c.across) << c.width << (c.list ? " list" : " arrays") << (isHorizontal ? " h" : " v");
        // A horizontal band is thickened vertically only: its ends stay where the line ends.
        if (isHorizontal) {
            // The line starts at x = 2. A band of width 4 lengthened by half its width would start
            // at x = 0 and cover this pixel.
            EXPECT_EQ(pixel(*m_canvas, 1, 11), kWhite);
        }
        m_canvas->EndFrame(true);
    }
    // Outside a frame the line operations draw nothing.
    const CM_ColorRGBA colors[] = {device(kRed)};
    m_canvas->DrawLineList(2, horizontal, colors);
}

TEST_F(Canvas3D, PointsAreDevicePointsOrOctagons) {
    struct Case {
        float size;
        VS_Vec3 point;
        std::int32_t covered;  // of the 6 x 6 pixels around (16, 16)
    };
    // Size 1.9 still draws one device point, placed on a pixel centre. From size 2 on the shape
    // lies around the corner shared by four pixels: size 2 covers those four, and size 4 covers a
    // 4 by 4 block without its corners, 16 - 4 = 12. A vertex z of -1.5 becomes depth -0.25, also
    // outside the range.
    const Case cases[] = {
        {1.9f, {16.5f, 16.5f, 0.0f}, 1},
        {2.0f, {16.0f, 16.0f, 0.0f}, 4},
        {4.0f, {16.0f, 16.0f, 0.0f}, 12},
        {4.0f, {16.0f, 16.0f, 1.0f}, 0},   // depth 1: outside the open range
        {4.0f, {16.0f, 16.0f, -1.5f}, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
        m_canvas->SetPointSize(c.size);
        const CM_ColorRGBA color = device(kBlue);
        m_canvas->DrawPoints(1, 1, &c.point, &color);
        std::int32_t covered = 0;
        for (std::int32_t y = 13; y < 19; ++y) covered += countRow(*m_canvas, y, 13, 18, kBlue);
        EXPECT_EQ(covered, c.covered) << c.size << " z " << c.point.z;
        m_canvas->EndFrame(true);
    }
    // Screen points keep size 1 whatever the point size.
    EXPECT_EQ(m_canvas->GetPointSize(), 1.0f);

    // A homogeneous w of 0 draws nothing.
    VS_Matrix4 flat = pixelProjection();
    // Index 15 is the only element that feeds w in this projection, so clearing it makes w = 0 for
    // every point, and there is no position to divide out.
    flat.Data()[15] = 0.0f;
    m_canvas->LoadProjectionMatrix(flat);
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    const VS_Vec3 point{16, 16, 0};
    const CM_ColorRGBA color = device(kBlue);
    m_canvas->DrawPoints(1, 1, &point, &color);
    std::int32_t covered = 0;
    for (std::int32_t y = 0; y < kSide; ++y) covered += countRow(*m_canvas, y, 0, kSide - 1, kBlue);
    EXPECT_EQ(covered, 0);
    m_canvas->EndFrame(true);
}

TEST_F(Canvas3D, FrontBufferDrawingIsUndoneByTheNextBackFrame) {
    // The first argument chooses the back buffer (true) or the front buffer (false), the second
    // asks for a clear. The argument of EndFrame asks for a swap.
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    fillRect(*m_canvas, kRed, 0, 0, 16, 32);
    m_canvas->EndFrame(true);
    EXPECT_TRUE(m_canvas->DidSwap());

    // A front frame presents even without a swap.
    ASSERT_TRUE(m_canvas->BeginFrame(false, false, false));
    // The picture must be saved before the front drawing starts, since the next back frame is
    // restored from that copy.
    EXPECT_TRUE(m_canvas->IsFrontCopyTaken());
    fillRect(*m_canvas, kGreen, 0, 0, 32, 8);
    m_canvas->EndFrame(false);
    EXPECT_TRUE(m_canvas->DidSwap());
    const QImage shown = m_canvas->GetFrontImage();
    ASSERT_FALSE(shown.isNull());
    // QImage counts rows from the top and the canvas from the bottom, so canvas row 4 is image row
    // 31 - 4 = 27.
    EXPECT_EQ(shown.pixel(4, kSide - 1 - 4), qRgb(0, 255, 0));

    // The next back frame without clear starts from the picture before the front drawing.
    ASSERT_TRUE(m_canvas->BeginFrame(true, false, false));
    EXPECT_FALSE(m_canvas->IsFrontCopyTaken());
    // Green here would mean that the front drawing had leaked into the back frame. Restoring also
    // uses up the copy, so the flag is already false.
    EXPECT_EQ(pixel(*m_canvas, 4, 4), kRed);
    EXPECT_EQ(pixel(*m_canvas, 24, 4), kWhite);
    m_canvas->EndFrame(false);
    EXPECT_FALSE(m_canvas->DidSwap());

    // With clear the copy is not used.
    ASSERT_TRUE(m_canvas->BeginFrame(false, false, false));
    fillRect(*m_canvas, kGreen, 0, 0, 32, 8);
    m_canvas->EndFrame(false);
    m_canvas->SetBackgroundColor(kBlue);
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    // A restored copy would show red at this pixel and white at (24, 20); blue at both shows that
    // the clear decides the whole picture.
    EXPECT_EQ(pixel(*m_canvas, 4, 4), kBlue);
    EXPECT_EQ(pixel(*m_canvas, 24, 20), kBlue);
    m_canvas->EndFrame(true);

    // The presented picture equals the read-back.
    const QImage image = m_canvas->GetFrontImage();
    ASSERT_EQ(image.size(), QSize(kSide, kSide));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 31}, std::pair{5, 20}}) {
        // This reads after EndFrame, so the back target must keep its picture once it has been
        // presented.
        const CM_ColorRGBA read = pixel(*m_canvas, x, y);
        EXPECT_EQ(image.pixel(x, kSide - 1 - y), qRgb(read.r, read.g, read.b));
    }
}

// The presented picture is the viewport's pixels upright and opaque, translucent fills and an
// offset viewport included: every pixel equals the read-back one.
TEST_F(Canvas3D, PresentedPictureIsTheViewportUprightAndOpaque) {
    struct Case {
        std::int32_t x, y, width, height;
    };
    // The second viewport squeezes the same fills into 20 by 13 pixels. That does no harm, because
    // the image is compared with the read-back and not with expected shapes.
    for (const Case& c : {Case{0, 0, kSide, kSide}, Case{3, 5, 20, 13}}) {
        m_canvas->SetViewport(c.x, c.y, c.width, c.height);
        m_canvas->SetBlendingEnabled(true);
        ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
        fillRect(*m_canvas, kRed, 0, 0, 20, 32);
        fillRect(*m_canvas, CM_ColorRGBA(0, 0, 255, 100), 8, 4, 30, 14);
        fillRect(*m_canvas, CM_ColorRGBA(0, 200, 0, 30), 2, 10, 12, 31);
        std::vector<CM_ColorRGBA> read;
        for (std::int32_t y = 0; y < c.height; ++y)
            for (std::int32_t x = 0; x < c.width; ++x) read.push_back(pixel(*m_canvas, c.x + x, c.y + y));
        // The read-back has to be complete before this call, so that it holds the frame as drawn
        // and not something presenting may have altered.
        m_canvas->EndFrame(true);
        const QImage image = m_canvas->GetFrontImage();
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        // Mismatches are counted and checked once, so a wrong picture gives one failure instead of
        // up to 1024.
        std::int32_t differing = 0;
        for (std::int32_t y = 0; y < c.height; ++y) {
            for (std::int32_t x = 0; x < c.width; ++x) {
                const CM_ColorRGBA& p = read[static_cast<std::size_t>(y * c.width + x)];
                differing += image.pixel(x, c.height - 1 - y) != qRgb(p.r, p.g, p.b) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << c.x;
    }
    m_canvas->SetBlendingEnabled(false);
}

TEST_F(Canvas3D, ViewportRebuildsTargetsOnlyForANewSizeOutsideFrames) {
    const std::int32_t rebuilds = m_canvas->GetRebuildCount();
    m_canvas->SetViewport(0, 0, kSide, kSide);
    EXPECT_EQ(m_canvas->GetRebuildCount(), rebuilds);
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    // A frame in progress keeps its targets, so this size is not acted on. The count of rebuilds +
    // 1 further down shows that EndFrame and SaveFrontBuffer do not catch up on it either.
    m_canvas->SetViewport(0, 0, 64, 64);
    EXPECT_EQ(m_canvas->GetRebuildCount(), rebuilds);
    m_canvas->EndFrame(true);
    m_canvas->SaveFrontBuffer();
    EXPECT_TRUE(m_canvas->HasCopyTarget());
    m_canvas->SetViewport(0, 0, 48, 40);
    EXPECT_EQ(m_canvas->GetRebuildCount(), rebuilds + 1);
    // The saved copy had the old size, so the rebuild drops it along with the old targets.
    EXPECT_FALSE(m_canvas->HasCopyTarget());
    EXPECT_EQ(m_canvas->GetBackTarget().GetWidth(), 48);
    EXPECT_EQ(m_canvas->GetBackTarget().GetHeight(), 40);
    EXPECT_TRUE(m_canvas->GetBackTarget().HasStencil());
}

TEST_F(Canvas3D, NestedMasksAndADepthTestedFrameAfterThem) {
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    const VS_Vec3 none{};
    // Fills between BeginMask and EndMaskDefinition define the mask and leave no colour, which is
    // why no blue shows up below.
    m_canvas->BeginMask(true, nullptr, none, none);
    fillRect(*m_canvas, kBlue, 0, 0, 16, 32);  // left half
    m_canvas->EndMaskDefinition();
    m_canvas->BeginMask(true, nullptr, none, none);
    fillRect(*m_canvas, kBlue, 0, 0, 32, 16);  // bottom half
    m_canvas->EndMaskDefinition();
    // Nested masks intersect: left half and bottom half together leave the bottom left quarter, so
    // (4, 4) turns red while (24, 4) and (4, 24) stay white.
    fillRect(*m_canvas, kRed, 0, 0, 32, 32);
    EXPECT_EQ(pixel(*m_canvas, 4, 4), kRed);
    EXPECT_EQ(pixel(*m_canvas, 24, 4), kWhite);
    EXPECT_EQ(pixel(*m_canvas, 4, 24), kWhite);
    // Removing the inner mask brings back the outer one, the whole left half. Each BeginMask needs
    // its own PopMask; the second follows just before EndFrame.
    m_canvas->PopMask();
    fillRect(*m_canvas, kGreen, 0, 0, 32, 32);
    EXPECT_EQ(pixel(*m_canvas, 4, 24), kGreen);
    EXPECT_EQ(pixel(*m_canvas, 24, 24), kWhite);
    // The stencil switch lets drawing pass everywhere, then only inside the mask again.
    EXPECT_TRUE(m_canvas->SetStencilTest(false));
    fillRect(*m_canvas, kBlue, 16, 16, 32, 32);
    EXPECT_EQ(pixel(*m_canvas, 24, 24), kBlue);
    EXPECT_TRUE(m_canvas->SetStencilTest(true));
    fillRect(*m_canvas, kRed, 0, 0, 32, 32);
    EXPECT_EQ(pixel(*m_canvas, 24, 4), kWhite);
    EXPECT_EQ(pixel(*m_canvas, 4, 24), kRed);
    m_canvas->PopMask();
    m_canvas->EndFrame(true);

    // Depth writes are back in the next depth-tested frame: the nearer fill wins over both.
    m_canvas->SetDepthTest(true, true);
    m_canvas->SetDepthFunc(VS_Canvas::kDepthLess);
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    fillRect(*m_canvas, kGreen, 0, 0, 32, 32, 0.0f);
    // z = 0 becomes depth 0.5 and z = 0.5 becomes 0.75, so this later fill fails the less-than
    // test. If the first fill had not written its depth, red would win.
    fillRect(*m_canvas, kRed, 0, 0, 32, 32, 0.5f);
    EXPECT_EQ(pixel(*m_canvas, 8, 8), kGreen);
    m_canvas->EndFrame(true);
    m_canvas->SetDepthTest(false, true);
}

TEST_F(Canvas3D, ReadPixelAndTargetCopies) {
    VS_Canvas3D bare;
    CM_ColorRGBA out;
    // A canvas that was never made current still answers, with opaque black.
    bare.ReadPixel(out, 0, 0);
    EXPECT_EQ(out, CM_ColorRGBA(0, 0, 0, 255));

    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    fillRect(*m_canvas, kRed, 0, 0, 1, 1);
    m_canvas->ReadPixel(out, 0, 0);
    // The read-back is in red-first order although vertex colours go in blue first, and its alpha
    // is 0, which is why pixel() overwrites alpha.
    EXPECT_EQ(out, CM_ColorRGBA(255, 0, 0, 0));
    m_canvas->ReadPixel(out, 1, 0);
    EXPECT_EQ(out, CM_ColorRGBA(255, 255, 255, 0));
    m_canvas->EndFrame(true);

    // The targets below are created with the functions of the current context, so the canvas has
    // to be current again after the frame.
    ASSERT_TRUE(m_canvas->MakeCurrent());
    VS_RenderTarget3D target;
    VS_RenderTarget3D source;
    ASSERT_TRUE(target.Create(gl3(), 8, 8, true, true));
    ASSERT_TRUE(source.Create(gl3(), 8, 8, false, false));
    target.Clear(kRed);
    source.Clear(kGreen);
    // Only x and y 6 and 7 exist on an 8 by 8 target, so the copy shrinks to 2 by 2 pixels and (5,
    // 5) keeps its red.
    EXPECT_TRUE(target.CopyFrom({6, 6, 10, 10}, source, {0, 0, 4, 4}));
    EXPECT_EQ(target.ReadPixel(6, 6), CM_ColorRGBA(0, 255, 0, 0));
    EXPECT_EQ(target.ReadPixel(7, 7), CM_ColorRGBA(0, 255, 0, 0));
    EXPECT_EQ(target.ReadPixel(5, 5), CM_ColorRGBA(255, 0, 0, 0));
    EXPECT_TRUE(target.CopyFrom({20, 20, 24, 24}, source, {0, 0, 4, 4}));
    EXPECT_EQ(target.ReadPixel(0, 0), CM_ColorRGBA(255, 0, 0, 0));
    // x = 8 is just outside. The answer has alpha 255, while pixels inside read alpha 0, so the
    // two cases can be told apart.
    EXPECT_EQ(target.ReadPixel(8, 0), CM_ColorRGBA(0, 0, 0, 255));
}

TEST_F(Canvas3D, BitmapTilesBecomeTexturesOfTheSharedContext) {
    VS_BitmapTextureTile tile;
    tile.width = 2;
    tile.height = 2;
    tile.bytesPerPixel = 3;
    // Four pixels of three bytes, red first. The size must be width * height * bytesPerPixel, here
    // 12.
    tile.pixels = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
    VS_CanvasTextureRef texture = m_canvas->CreateTextureGL(tile);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    const VS_Vec3 corners[] = {{0, 0, 0}, {16, 0, 0}, {16, 16, 0}, {0, 16, 0}};
    const VS_TexCoord coords[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // White leaves the texture's colours unchanged and reads the same in either byte order, so it
    // can be passed without device().
    m_canvas->SetVertexArrayColor(corners, 4, kWhite);
    m_canvas->DrawArrays(VS_Canvas::kTriangleFan, 4, 0, coords, texture.Get());
    m_canvas->ResetArrays();
    EXPECT_EQ(pixel(*m_canvas, 8, 8), kRed);
    m_canvas->EndFrame(true);

    // A bitmap drawn while an object is built becomes its textured quads.
    const BM_PixelMap<BM_PixelRgb24> bitmap(5, 3);
    // The bitmap is drawn between BeginObject and EndObject with no frame open, so building an
    // object must not depend on one.
    ASSERT_TRUE(m_canvas->BeginObject(false));
    m_canvas->DrawBitmap(bitmap, 1.0f);
    EXPECT_TRUE(m_canvas->EndObject());
}

TEST(Framework3D, SetsUpOnMesaAndMakesDefaultCanvases) {
    MessageRecorder messages;
    // Declared after the recorder it points to, so the scope ends first and the recorder is still
    // alive when that happens.
    UT_MessageHandlerScope scope(&messages);
    VS_FrameworkGL::Register();
    // Any instance left from earlier is dropped first, so that the selection below goes through
    // set-up again with this test's recorder listening.
    VS_Framework3D::DestroyInstance();
    ASSERT_TRUE(VS_Framework::SelectDirectDraw(false, false));
    EXPECT_TRUE(messages.texts.empty());
    const VS_DepthFormatChoice& choice = VS_RenderTarget3D::GetDepthFormatChoice();
    EXPECT_TRUE(choice.stencilFound);
    EXPECT_GE(choice.depthBits, 16);
    EXPECT_GE(choice.stencilBits, 8);

    VS_Framework& framework = VS_Framework::GetCurrent();
    VS_Canvas* canvas = framework.CreateCanvas();
    ASSERT_NE(dynamic_cast<VS_Canvas3D*>(canvas), nullptr);
    EXPECT_TRUE(canvas->IsBlueFirst());
    EXPECT_TRUE(canvas->IsAttached());
    EXPECT_TRUE(canvas->CopiesFrontBuffer());
    EXPECT_TRUE(canvas->SetSize(10, 10, 32));
    // The canvas goes back to the framework that made it; the test must not delete it or use it
    // afterwards.
    framework.DestroyCanvas(canvas);
    VS_Canvas* offscreen = framework.CreateOffscreenCanvas();
    EXPECT_NE(offscreen, nullptr);
    framework.DestroyCanvas(offscreen);

    // "Direct3DNoCopyBuffer" clears the front-buffer-copy flag.
    ASSERT_TRUE(VS_Framework::SelectDirectDraw(false, true));
    VS_Canvas* noCopy = VS_Framework::GetCurrent().CreateCanvas();
    ASSERT_NE(noCopy, nullptr);
    EXPECT_FALSE(noCopy->CopiesFrontBuffer());
    VS_Framework::GetCurrent().DestroyCanvas(noCopy);

    // The choice and the registered hooks are static and would carry over into later tests of the
    // same process, so they are all cleared here.
    VS_Framework3D::DestroyInstance();
    VS_Framework::ResetChoice();
    VS_Framework3D::SetSetUp(nullptr);
    VS_Framework3D::SetCanvasMaker(nullptr);
    VS_Framework::SetOpenGLAccessor(nullptr);
    VS_Framework::SetPickingCanvasMaker(nullptr);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(Canvas3D, TargetThatCannotBeMadeWarnsOnceAndDrawsNothing) {
    MessageRecorder messages;
    UT_MessageHandlerScope scope(&messages);
    // Far beyond any driver's largest framebuffer.
    m_canvas->SetViewport(0, 0, 1 << 20, 16);
    EXPECT_FALSE(m_canvas->GetBackTarget().HasDevice());
    EXPECT_FALSE(m_canvas->BeginFrame(true, true, false));
    // The second attempt fails as well but stays silent, so a caller that retries on every redraw
    // does not flood the user with warnings.
    EXPECT_FALSE(m_canvas->BeginFrame(true, true, false));
    ASSERT_EQ(messages.kinds.size(), 1u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    // Drawing and ending a frame after a failed BeginFrame must be harmless, and nothing counts as
    // presented.
    fillRect(*m_canvas, kRed, 0, 0, 8, 8);
    m_canvas->EndFrame(true);
    EXPECT_FALSE(m_canvas->DidSwap());

    // A drawable size again works as before.
    m_canvas->SetViewport(0, 0, kSide, kSide);
    // The failure is not remembered for good: a new viewport size builds new targets, and frames
    // work again.
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    fillRect(*m_canvas, kRed, 0, 0, 8, 8);
    EXPECT_EQ(pixel(*m_canvas, 4, 4), kRed);
    m_canvas->EndFrame(true);
    EXPECT_TRUE(m_canvas->DidSwap());
}

}  // namespace
