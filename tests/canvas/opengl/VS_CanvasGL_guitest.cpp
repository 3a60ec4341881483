/*
 * Drives a real OpenGL canvas through frames of 32 by 32 pixels and checks the pictures and the GL
 * state it leaves. The fixture builds a canvas whose coordinates are pixels and skips the test
 * when no suitable context can be made current. The usual path is to begin a frame, draw, read
 * pixels or GL state while it is open, end it, and then read the presented image. The later
 * fixture records objects and compares frames that may show them from cached pictures with frames
 * forced to replay the drawing. Several settings are static and outlive a canvas, so the tests
 * that change them put them back.
 */
#include "canvas/opengl/VS_CanvasGLQt.h"

#include "canvas/VS_ColorTransform.h"
#include "canvas/VS_RenderContext.h"
#include "canvas/VS_Shader.h"

#include "platform/PR_Preferences.h"

#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_0>
#include <QOpenGLVersionFunctionsFactory>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every canvas shares the application's context group, as the program's do.
const bool kShareContexts = [] {
    // Qt wants this attribute set before the application object exists, which is why it is set
    // from the initialiser of a namespace constant and not inside a test.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

constexpr std::int32_t kWidth = 32;
constexpr std::int32_t kHeight = 32;
constexpr CM_ColorRGBA kGLRed{255, 0, 0, 255};
constexpr CM_ColorRGBA kGLGreen{0, 255, 0, 255};
constexpr CM_ColorRGBA kGLWhite{255, 255, 255, 255};

// Stands for a canvas widget: counts the repaints asked for.
class RepaintCounter : public QObject {
    Q_OBJECT
public:
    int updates = 0;
public slots:
    // Because a class with Q_OBJECT is defined in this source file, the moc output has to be
    // included at its end; without that include the meta-object code would not be linked.
    void update() { ++updates; }
};

// Looks the functions up again on each call, so they belong to whichever context is current at
// that moment. A context must therefore be current first; the fixture's SetUp sees to that before
// a test body runs.
QOpenGLFunctions_3_0* gl() {
    return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_0>(QOpenGLContext::currentContext());
}

// Fits state that has a single integer value. A query that GL rejects leaves the variable
// untouched, so the result is then 0, which is also the value of GL_NONE.
GLint glInt(GLenum name) {
    GLint value = 0;
    gl()->glGetIntegerv(name, &value);
    return value;
}

std::array<GLboolean, 4> colorWriteMask() {
    std::array<GLboolean, 4> mask{};
    gl()->glGetBooleanv(GL_COLOR_WRITEMASK, mask.data());
    return mask;
}

// A canvas over the whole test viewport whose vertices are pixels from the bottom left.
std::unique_ptr<VS_CanvasGLQt> makeCanvas() {
    auto canvas = std::make_unique<VS_CanvasGLQt>();
    canvas->SetViewport(0, 0, kWidth, kHeight);
    VS_Matrix4 projection;
    // Maps 0..32 to GL's -1..1: x = 0 gives -1, x = 16 gives 16 * 2/32 - 1 = 0, and x = 32 gives
    // 1. Whole coordinates thus fall on pixel borders, and a rectangle from 0 to 16 covers exactly
    // columns 0 to 15.
    projection.SetScale(2.0f / kWidth, 2.0f / kHeight, 1.0f);
    projection.Translate3(-1.0f, -1.0f, 0.0f);
    canvas->LoadProjectionMatrix(projection);
    canvas->SetBackgroundColor(kGLWhite);
    // Blending starts off so that a drawn colour arrives unmixed and can be compared exactly;
    // tests about blending turn it on themselves.
    canvas->SetBlendingEnabled(false);
    return canvas;
}

// Walks the corners around the rectangle, as a fan needs; swapping two of them would fold the
// shape. The upper bounds are exclusive in pixels: a fill from 0 to 8 covers pixel 7 but not pixel
// 8.
void glFillRect(VS_Canvas& canvas, CM_ColorRGBA color, float x0, float y0, float x1, float y1) {
    canvas.BeginTriangleFan();
    canvas.AddColor(color);
    canvas.AddVertex({x0, y0, 0.0f});
    canvas.AddVertex({x1, y0, 0.0f});
    canvas.AddVertex({x1, y1, 0.0f});
    canvas.AddVertex({x0, y1, 0.0f});
    canvas.EndPrimitive();
}

// Reads the picture being drawn, so it is called while a frame is open; frontPixel is the
// counterpart for what has been presented.
CM_ColorRGBA glPixel(const VS_Canvas& canvas, std::int32_t x, std::int32_t y) {
    CM_ColorRGBA out;
    canvas.ReadPixel(out, x, y);
    return out;
}

CM_ColorRGBA frontPixel(VS_CanvasGLQt& canvas, std::int32_t x, std::int32_t y) {
    const QImage image = canvas.GetFrontImage();
    if (image.isNull()) return {};
    // QImage counts rows from the top while the tests count from the bottom. In an image 32 high,
    // y = 5 is row 32 - 1 - 5 = 26.
    const QRgb rgb = image.pixel(x, image.height() - 1 - y);
    return {static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
            static_cast<std::uint8_t>(qBlue(rgb)), static_cast<std::uint8_t>(qAlpha(rgb))};
}

// Compares the presented picture with a committed golden image, within one level a
// channel. PV_UPDATE_GOLDEN=1 writes the golden image instead.
void expectGolden(VS_CanvasGLQt& canvas, const std::string& name) {
    // The fixed format gives four bytes a pixel in the order red, green, blue, alpha, which the
    // byte loop below relies on. A null image stays null through the conversion and is caught by
    // the assertion. A failed ASSERT leaves this helper, not the test that called it.
    const QImage actual = canvas.GetFrontImage().convertToFormat(QImage::Format_RGBA8888);
    ASSERT_FALSE(actual.isNull());
    const QString path = QString::fromStdString(std::string(PV_TEST_DATA_DIR) + "/" + name + ".png");
    const char* update = std::getenv("PV_UPDATE_GOLDEN");
    // Just the exact value "1" selects writing. The return skips the comparison, since the golden
    // image would then be compared with itself.
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(actual.save(path));
        return;
    }
    const QImage expected = QImage(path).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_FALSE(expected.isNull()) << path.toStdString();
    ASSERT_EQ(expected.size(), actual.size());
    int worst = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const uchar* a = actual.constScanLine(y);
        const uchar* e = expected.constScanLine(y);
        // Compares bytes row by row through scan lines, so padding at the end of a row is never
        // read. Keeping the largest difference gives one failure a picture instead of one a pixel;
        // alpha counts like the colours.
        for (int i = 0; i < actual.width() * 4; ++i) worst = std::max(worst, std::abs(int(a[i]) - int(e[i])));
    }
    EXPECT_LE(worst, 1) << name;
}

class CanvasGL : public ::testing::Test {
protected:
    // A skip raised here keeps the test body from running, so the bodies may take a current
    // context for granted. TearDown still runs after a skip.
    void SetUp() override {
        m_canvas = makeCanvas();
        if (!m_canvas->MakeCurrent()) GTEST_SKIP() << "no OpenGL 3.0 compatibility context";
    }
    void TearDown() override { VS_CanvasGL::SetStencilNeedsColorMask(m_needsColorMask); }

    std::unique_ptr<VS_CanvasGLQt> m_canvas;
    // Read while the fixture object is constructed, before SetUp and the test body, so it holds
    // the process-wide setting as the test found it. TearDown writes it back, which keeps a forced
    // value from reaching later tests.
    bool m_needsColorMask = VS_CanvasGL::StencilNeedsColorMask();
};

// Alternates between two canvases, so a probe kept per canvas or per frame would push the count
// above 1. The count is static and also covers frames opened by tests that ran earlier in the
// process.
TEST_F(CanvasGL, StencilProbeRunsOncePerProcess) {
    auto second = makeCanvas();
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    m_canvas->EndFrame(true);
    ASSERT_TRUE(second->BeginFrame(true, true, false));
    second->EndFrame(true);
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    m_canvas->EndFrame(true);
    EXPECT_EQ(VS_CanvasGL::GetStencilProbeCount(), 1);
    // This driver writes the stencil with no colour buffer selected.
    EXPECT_FALSE(VS_CanvasGL::StencilNeedsColorMask());
}

TEST_F(CanvasGL, NestedMasksUseOneStencilBitEach) {
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    struct Expected {
        GLint write, reference, compare;
    };
    // For level n, counted from 0, the write mask is 1 << n, the compare mask covers bits 0 to n,
    // and the reference has the outer bits set but not the new one. At level 2 that is 4, 7 and 3:
    // a pixel passes when bits 0 and 1 are set and bit 2 is still clear.
    const Expected defining[] = {{1, 0, 1}, {2, 1, 3}, {4, 3, 7}};
    for (const Expected& e : defining) {
        m_canvas->BeginMask(false, nullptr, {}, {});
        EXPECT_TRUE(gl()->glIsEnabled(GL_STENCIL_TEST));
        EXPECT_EQ(glInt(GL_STENCIL_WRITEMASK), e.write);
        EXPECT_EQ(glInt(GL_STENCIL_REF), e.reference);
        EXPECT_EQ(glInt(GL_STENCIL_VALUE_MASK), e.compare);
        EXPECT_EQ(glInt(GL_STENCIL_FUNC), GL_EQUAL);
        // A passing pixel has its new bit flipped from 0 to 1. If the definition covers that pixel
        // again, the comparison fails and GL_KEEP leaves the bit set, so overlapping shapes cannot
        // flip it back.
        EXPECT_EQ(glInt(GL_STENCIL_PASS_DEPTH_PASS), GL_INVERT);
        EXPECT_EQ(glInt(GL_STENCIL_FAIL), GL_KEEP);
        m_canvas->EndMaskDefinition();
    }
    // With the three definitions closed, nothing may write the stencil any more, and drawing
    // passes where all three bits are set: (stencil & 7) == 7.
    EXPECT_EQ(glInt(GL_STENCIL_WRITEMASK), 0);
    EXPECT_EQ(glInt(GL_STENCIL_REF), 7);
    EXPECT_EQ(glInt(GL_STENCIL_VALUE_MASK), 7);

    m_canvas->PopMask();  // the innermost: the two outer ones test again
    EXPECT_EQ(glInt(GL_STENCIL_REF), 3);
    EXPECT_EQ(glInt(GL_STENCIL_VALUE_MASK), 3);
    EXPECT_TRUE(gl()->glIsEnabled(GL_STENCIL_TEST));
    m_canvas->PopMask();
    m_canvas->PopMask();
    // After the last pop the test is off and its function is back to GL_ALWAYS, so no mask state
    // is left for later drawing.
    EXPECT_FALSE(gl()->glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(glInt(GL_STENCIL_FUNC), GL_ALWAYS);
    m_canvas->EndFrame(true);
}

TEST_F(CanvasGL, MaskDefinitionTurnsColourOutputOffByBufferOrByMask) {
    // Forces both ways of silencing colour while the stencil is written: selecting no draw buffer,
    // or keeping the buffer and closing the colour mask. The setting is static; the fixture's
    // TearDown restores it.
    for (const bool needsColorMask : {false, true}) {
        VS_CanvasGL::SetStencilNeedsColorMask(needsColorMask);
        ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
        m_canvas->BeginClip(true);
        if (needsColorMask) {
            EXPECT_EQ(m_canvas->GetDrawBuffer(), static_cast<std::uint32_t>(GL_BACK));
            EXPECT_EQ(colorWriteMask(), (std::array<GLboolean, 4>{GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE}));
        } else {
            EXPECT_EQ(m_canvas->GetDrawBuffer(), static_cast<std::uint32_t>(GL_NONE));
            EXPECT_EQ(glInt(GL_DRAW_BUFFER), GL_NONE);
        }
        glFillRect(*m_canvas, kGLRed, 0, 0, 16, 16);
        m_canvas->EndClipDefinition();
        EXPECT_EQ(m_canvas->GetDrawBuffer(), static_cast<std::uint32_t>(GL_BACK));
        // The canvas names its target GL_BACK, while GL reports a colour attachment, because the
        // drawing goes to a framebuffer object. The two queries therefore differ even though both
        // describe the same target.
        EXPECT_EQ(glInt(GL_DRAW_BUFFER), GL_COLOR_ATTACHMENT0);
        EXPECT_EQ(colorWriteMask(), (std::array<GLboolean, 4>{GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE}));
        // Nothing of the definition reached the picture; the clip holds.
        EXPECT_EQ(glPixel(*m_canvas, 4, 4), kGLWhite) << needsColorMask;
        // The fill covers the whole view, but the clip was defined as 0..16 in both directions:
        // pixel (4, 4) turns green and pixel (24, 24) keeps the background.
        glFillRect(*m_canvas, kGLGreen, 0, 0, kWidth, kHeight);
        EXPECT_EQ(glPixel(*m_canvas, 4, 4), kGLGreen) << needsColorMask;
        EXPECT_EQ(glPixel(*m_canvas, 24, 24), kGLWhite) << needsColorMask;
        m_canvas->EndClip();
        m_canvas->EndFrame(true);
    }
}

TEST_F(CanvasGL, FramesPresentOnSwapOrWhenDrawnOnTheFront) {
    RepaintCounter widget;
    ASSERT_TRUE(m_canvas->AttachDevice(static_cast<QObject*>(&widget)));
    EXPECT_TRUE(m_canvas->IsAttached());

    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    // The refused second call must leave the open frame intact, as the drawing and the swap that
    // follow still belong to it.
    EXPECT_FALSE(m_canvas->BeginFrame(true, true, false));  // a frame is open
    glFillRect(*m_canvas, kGLRed, 0, 0, kWidth, kHeight);
    m_canvas->EndFrame(true);
    EXPECT_TRUE(m_canvas->DidSwap());
    EXPECT_EQ(widget.updates, 1);
    EXPECT_EQ(frontPixel(*m_canvas, 5, 5), kGLRed);

    // A back frame ended without a swap stays unseen.
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    // Green goes to the unseen image. The front still reads red and the repaint count stays at 1,
    // so neither the picture nor the widget has been touched.
    glFillRect(*m_canvas, kGLGreen, 0, 0, kWidth, kHeight);
    m_canvas->EndFrame(false);
    EXPECT_FALSE(m_canvas->DidSwap());
    EXPECT_EQ(widget.updates, 1);
    EXPECT_EQ(frontPixel(*m_canvas, 5, 5), kGLRed);

    // A front frame is on screen at its end, swap or not.
    ASSERT_TRUE(m_canvas->BeginFrame(false, false, false));
    glFillRect(*m_canvas, kGLGreen, 0, 0, 8, 8);
    m_canvas->EndFrame(false);
    EXPECT_TRUE(m_canvas->DidSwap());
    EXPECT_EQ(widget.updates, 2);
    EXPECT_EQ(frontPixel(*m_canvas, 4, 4), kGLGreen);
    // The front frame was begun without a clear and painted just an 8 by 8 corner, so the red
    // presented earlier has to survive at (20, 20).
    EXPECT_EQ(frontPixel(*m_canvas, 20, 20), kGLRed);

    // A back frame that keeps the front starts from the presented picture.
    ASSERT_TRUE(m_canvas->BeginFrame(true, false, true));
    EXPECT_EQ(glPixel(*m_canvas, 4, 4), kGLGreen);
    EXPECT_EQ(glPixel(*m_canvas, 20, 20), kGLRed);
    m_canvas->EndFrame(true);
    // Ending the frame also gives up the role of current canvas; the static pointer must not go on
    // naming a canvas with no open frame.
    EXPECT_EQ(VS_CanvasGL::GetCurrentCanvas(), nullptr);
}

TEST_F(CanvasGL, SavedFrontCopyLastsUntilTheViewportChanges) {
    // With nothing saved yet, restoring reports failure. The last line of the test expects the
    // same once the copy has been dropped.
    EXPECT_FALSE(m_canvas->RestoreFrontBuffer());
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    glFillRect(*m_canvas, kGLRed, 0, 0, 16, kHeight);
    m_canvas->EndFrame(true);
    m_canvas->SaveFrontBuffer();
    EXPECT_TRUE(m_canvas->HasSavedFront());

    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    // Overwrites the entire picture between saving and restoring, so the red and white read later
    // can come from nowhere but the saved copy.
    glFillRect(*m_canvas, kGLGreen, 0, 0, kWidth, kHeight);
    m_canvas->EndFrame(true);
    EXPECT_EQ(frontPixel(*m_canvas, 4, 4), kGLGreen);

    m_canvas->SetViewport(0, 0, kWidth, kHeight);  // unchanged values keep the copy
    ASSERT_TRUE(m_canvas->RestoreFrontBuffer());
    // Begun without a clear, so the restored picture is what the frame starts from. The saved
    // frame was red for x below 16 and white beyond, hence the two pixels read.
    ASSERT_TRUE(m_canvas->BeginFrame(true, false, false));
    EXPECT_EQ(glPixel(*m_canvas, 4, 4), kGLRed);
    EXPECT_EQ(glPixel(*m_canvas, 24, 4), kGLWhite);
    m_canvas->EndFrame(true);
    EXPECT_EQ(frontPixel(*m_canvas, 4, 4), kGLRed);

    // One row less is enough to invalidate the copy, whereas setting the same size again above was
    // not.
    m_canvas->SetViewport(0, 0, kWidth, kHeight - 1);
    EXPECT_FALSE(m_canvas->HasSavedFront());
    EXPECT_FALSE(m_canvas->RestoreFrontBuffer());
}

TEST_F(CanvasGL, LogicOperationCodes) {
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    struct Case {
        std::int32_t code;
        bool enabled;
        GLint operation;
    };
    // The order matters, because a code outside the table keeps the operation before it: 16
    // follows 15 and still reads GL_OR_INVERTED, and 99 follows 5 and still reads GL_INVERT. Code
    // 1 switches the logic operation off, so its GL value is not compared; the last entry checks
    // that it can be switched off again after others.
    const Case cases[] = {{1, false, GL_COPY}, {12, true, GL_XOR},       {0, true, GL_CLEAR},
                          {15, true, GL_OR_INVERTED}, {16, true, GL_OR_INVERTED}, {5, true, GL_INVERT},
                          {99, true, GL_INVERT}, {1, false, GL_COPY}};
    for (const Case& c : cases) {
        m_canvas->SetLogicOp(c.code);
        EXPECT_EQ(gl()->glIsEnabled(GL_COLOR_LOGIC_OP), c.enabled ? GL_TRUE : GL_FALSE) << c.code;
        if (c.enabled) {
            EXPECT_EQ(glInt(GL_LOGIC_OP_MODE), c.operation) << c.code;
        }
    }
    // Exclusive or on white gives the complement.
    m_canvas->SetLogicOp(VS_Canvas::kLogicXor);
    // Worked by channel on the white background: 255 ^ 255 = 0, 255 ^ 0 = 255, 255 ^ 255 = 0, and
    // for alpha 255 ^ 255 = 0. Alpha takes part like the colours, so the expected pixel has alpha
    // 0.
    glFillRect(*m_canvas, {255, 0, 255, 255}, 0, 0, 8, 8);
    EXPECT_EQ(glPixel(*m_canvas, 4, 4), CM_ColorRGBA(0, 255, 0, 0));
    m_canvas->SetLogicOp(VS_Canvas::kLogicCopy);
    m_canvas->EndFrame(true);
}

TEST_F(CanvasGL, BlendModeCodes) {
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    struct Case {
        std::int32_t code;
        GLint source, destination;
        std::array<GLboolean, 4> mask;
    };
    constexpr GLboolean T = GL_TRUE;
    constexpr GLboolean F = GL_FALSE;
    // A mode sets the blend factors and the colour mask together: modes 0 and 2 write colour
    // without alpha, modes 1 and 3 write alpha alone. The entry for code 7 repeats the values of
    // mode 3 because it comes straight after it.
    const Case cases[] = {
        {0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, {T, T, T, F}},
        {1, GL_ONE, GL_ZERO, {F, F, F, T}},
        {2, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, {T, T, T, F}},
        {3, GL_DST_ALPHA, GL_ZERO, {F, F, F, T}},
        {7, GL_DST_ALPHA, GL_ZERO, {F, F, F, T}},  // outside the table: no change
    };
    for (const Case& c : cases) {
        m_canvas->SetBlendMode(c.code);
        EXPECT_EQ(glInt(GL_BLEND_SRC_RGB), c.source) << c.code;
        EXPECT_EQ(glInt(GL_BLEND_DST_RGB), c.destination) << c.code;
        EXPECT_EQ(colorWriteMask(), c.mask) << c.code;
    }
    m_canvas->SetBlendMode(VS_Canvas::kBlendOver);
    m_canvas->EndFrame(true);
}

TEST_F(CanvasGL, DepthCodesAreAppliedInFramesAndReadBack) {
    // Set with no frame open, so GL cannot be asked yet. The canvas keeps the value, and the query
    // after BeginFrame shows it being applied there.
    m_canvas->SetDepthFunc(VS_Canvas::kDepthGreater);  // kept for the next frame
    EXPECT_EQ(m_canvas->GetDepthFunc(), VS_Canvas::kDepthGreater);
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    EXPECT_EQ(glInt(GL_DEPTH_FUNC), GL_GREATER);
    for (std::int32_t code = 0; code <= 5; ++code) {
        m_canvas->SetDepthFunc(code);
        EXPECT_EQ(glInt(GL_DEPTH_FUNC), static_cast<GLint>(VS_CanvasGL::DepthFuncToGL(code))) << code;
        EXPECT_EQ(m_canvas->GetDepthFunc(), code);
    }
    m_canvas->SetDepthFunc(1);
    m_canvas->SetDepthFunc(42);  // outside the table: no change
    EXPECT_EQ(glInt(GL_DEPTH_FUNC), GL_LEQUAL);
    // GL writes depth just while the depth test is enabled. An enabled test with GL_ALWAYS
    // therefore rejects nothing but still allows depth writes, which a disabled test would not.
    m_canvas->SetDepthTest(true, false);
    EXPECT_TRUE(gl()->glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glInt(GL_DEPTH_FUNC), GL_ALWAYS);
    EXPECT_EQ(m_canvas->GetDepthFunc(), VS_Canvas::kDepthAlways);
    m_canvas->EndFrame(true);
}

TEST_F(CanvasGL, ReadPixelTruncatesEachChannel) {
    // 127 and 128 lie on either side of the middle, where a conversion that rounds or loses a
    // level on the way through floating point would show. The alpha of 0 is there to prove that
    // the clear ignores it.
    m_canvas->SetBackgroundColor({127, 128, 255, 0});
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    // The background's alpha is not used: the clear is opaque.
    EXPECT_EQ(glPixel(*m_canvas, 3, 3), CM_ColorRGBA(127, 128, 255, 255));
    m_canvas->EndFrame(true);
}

// The usual blend mode keeps alpha out of the colour mask; the clear of the other image,
// first drawn after it, is opaque all the same, and the mode's mask stays.
TEST_F(CanvasGL, ClearsAreOpaqueWhateverTheBlendModeLeft) {
    // Two frames are needed because the canvas draws into two images by turns. The first is
    // cleared with the mask open; the second is cleared after kBlendOver has closed alpha. glClear
    // obeys the colour mask, so without opening it the second image would keep whatever alpha it
    // had.
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
        EXPECT_EQ(glPixel(*m_canvas, 3, 3), kGLWhite) << frame;
        m_canvas->SetBlendMode(VS_Canvas::kBlendOver);
        m_canvas->EndFrame(true);
        EXPECT_EQ(frontPixel(*m_canvas, 3, 3), kGLWhite) << frame;
    }
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    // Opening the mask for a clear must be undone afterwards: the third frame finds alpha closed
    // again, as the blend mode left it.
    EXPECT_EQ(colorWriteMask(), (std::array<GLboolean, 4>{GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE}));
    m_canvas->EndFrame(true);
}

// Fans, strips and lists handed over at once draw what they draw one by one.
TEST_F(CanvasGL, JoinedDrawsCoverThePixelsOfTheSeparateOnes) {
    const std::vector<VS_Vec3> vertices{
        {2, 2, 0},   {14, 2, 0},  {14, 10, 0}, {6, 14, 0},  {2, 10, 0},              // a fan of five
        {18, 2, 0},  {18, 14, 0}, {24, 4, 0},  {26, 16, 0}, {30, 2, 0}, {31, 12, 0},  // a strip of six
        {4, 18, 0},  {20, 20, 0}, {8, 30, 0},  {22, 24, 0}, {30, 30, 0}, {18, 31, 0},  // two triangles
        {0, 0, 0},   {1, 1, 0},                                                     // too few for one
    };
    struct Case {
        std::int32_t type;
        std::vector<std::int32_t> counts, firsts;
    };
    // Counts and firsts are read in pairs. The fan case draws vertices 0 to 4 and then 17 and 18,
    // which are too few for a triangle and must add nothing. The strip case draws 5 to 10 and then
    // 0 to 4, so a joined draw that failed to break between the runs would fill the gap between
    // them.
    const Case cases[] = {
        {VS_Canvas::kTriangleFan, {5, 2}, {0, 17}},
        {VS_Canvas::kTriangleStrip, {6, 5}, {5, 0}},
        {VS_Canvas::kTriangles, {6, 3}, {11, 0}},
    };
    for (const Case& c : cases) {
        std::vector<CM_ColorRGBA> separate;
        std::vector<CM_ColorRGBA> joined;
        for (const bool join : {false, true}) {
            ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
            m_canvas->SetVertexArrayColor(vertices.data(), static_cast<std::int32_t>(vertices.size()), kGLRed);
            if (join) {
                m_canvas->DrawArraysMulti(c.type, c.counts.data(), c.firsts.data(),
                                          static_cast<std::int32_t>(c.counts.size()));
            } else {
                for (std::size_t i = 0; i < c.counts.size(); ++i)
                    m_canvas->DrawArrays(c.type, c.counts[i], c.firsts[i], nullptr, nullptr);
            }
            m_canvas->ResetArrays();
            // Reads the whole view before the frame ends, in the same order for both runs, so the
            // two vectors can be compared pixel by pixel.
            for (std::int32_t y = 0; y < 32; ++y)
                for (std::int32_t x = 0; x < 32; ++x) (join ? joined : separate).push_back(glPixel(*m_canvas, x, y));
            m_canvas->EndFrame(true);
        }
        EXPECT_EQ(joined, separate) << c.type;
        // Two empty pictures would also be equal; this makes sure that something was drawn.
        EXPECT_NE(std::count(separate.begin(), separate.end(), kGLRed), 0) << c.type;
    }
}

// Under the usual blend an opaque colour shows as itself, so such draws may go unblended: the
// picture equals the one drawn with blending off, while a translucent colour still blends.
TEST_F(CanvasGL, OpaqueDrawsUnderTheUsualBlendShowTheirColour) {
    const std::vector<VS_Vec3> vertices{{1, 1, 0}, {30, 3, 0}, {17, 29, 0}, {4, 26, 0}, {31, 31, 0}, {20, 2, 0}};
    const std::vector<std::int32_t> indices{0, 1, 2, 3, 4, 5};
    const std::array<std::int32_t, 2> counts{3, 3};
    const std::array<std::int32_t, 2> firsts{0, 3};
    // Draws the same two triangles through the three entry points: vertices 0 to 2 as an array, 3
    // to 5 through indices, then both again as two fans of three. The fans cover the earlier
    // draws, so with alpha 255 their colour hides what is below, and with alpha 128 the lower
    // colours show through once blending is on.
    const auto draw = [&](bool blending, std::uint8_t alpha) {
        m_canvas->SetBlendingEnabled(blending);
        EXPECT_TRUE(m_canvas->BeginFrame(true, true, false));
        m_canvas->SetVertexArrayColor(vertices.data(), static_cast<std::int32_t>(vertices.size()),
                                      CM_ColorRGBA(201, 77, 13, 255));
        m_canvas->DrawArrays(VS_Canvas::kTriangles, 3, 0, nullptr, nullptr);
        m_canvas->SetColor(CM_ColorRGBA(90, 180, 251, alpha));
        m_canvas->DrawElements(VS_Canvas::kIndexedTriangles, 3, indices.data() + 3);
        m_canvas->SetColor(CM_ColorRGBA(33, 250, 120, alpha));
        m_canvas->DrawArraysMulti(VS_Canvas::kTriangleFan, counts.data(), firsts.data(), 2);
        m_canvas->ResetArrays();
        std::vector<CM_ColorRGBA> seen;
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = 0; x < kWidth; ++x) seen.push_back(glPixel(*m_canvas, x, y));
        m_canvas->EndFrame(true);
        return seen;
    };
    EXPECT_EQ(draw(true, 255), draw(false, 255));
    EXPECT_NE(draw(true, 128), draw(false, 128));
    m_canvas->SetBlendingEnabled(false);
}

// A clip inside a box clears its mask there only, and that is where its drawing goes: a
// drawing overlapping itself is drawn once a pixel, after an earlier clip left its bits, both
// inside the box and with the box partly outside the view.
TEST_F(CanvasGL, AClipWithinABoxClearsItsMaskThere) {
    constexpr CM_ColorRGBA kBlue{0, 0, 255, 255};
    struct Case {
        float x0, y0, x1, y1;
    };
    for (const Case& box : {Case{4, 4, 20, 20}, Case{-10, -10, 20, 20}}) {
        ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
        m_canvas->BeginClip(false);
        // Leaves stencil bits over 4..20, which contains the blue area. If the next clip did not
        // clear them, the blue would fail the stencil test there and red would still be seen at
        // (8, 8).
        glFillRect(*m_canvas, kGLRed, 4, 4, 20, 20);
        m_canvas->EndClipDefinition();
        m_canvas->EndClip();
        m_canvas->BeginClipWithin(false, VS_Vec3{box.x0, box.y0, 0}, VS_Vec3{box.x1, box.y1, 0});
        glFillRect(*m_canvas, kBlue, 6, 6, 18, 18);
        glFillRect(*m_canvas, kGLGreen, 12, 12, 18, 18);  // over the blue: not drawn again
        m_canvas->EndClipDefinition();
        m_canvas->EndClip();
        // Pixel (14, 14) lies in both later rectangles and stays blue, since the first of them has
        // already set its bit. Pixel (5, 5) was reached by the earlier clip alone, so clearing the
        // mask must not have touched its colour.
        EXPECT_EQ(glPixel(*m_canvas, 8, 8), kBlue) << box.x0;
        EXPECT_EQ(glPixel(*m_canvas, 14, 14), kBlue) << box.x0;
        EXPECT_EQ(glPixel(*m_canvas, 5, 5), kGLRed) << box.x0;
        EXPECT_EQ(glPixel(*m_canvas, 25, 25), kGLWhite) << box.x0;
        m_canvas->EndFrame(true);
    }
}

TEST_F(CanvasGL, TextureSizes) {
    PR_Preferences& preferences = PR_Preferences::Instance();
    // The preferences are one shared object, so the user's value is kept here and written back at
    // the end of the test.
    const bool conservative = preferences.IsConservativeTextureManagement();
    preferences.SetConservativeTextureManagement(true);
    EXPECT_LE(VS_MaxTextureSizeGL(), 256);
    struct Case {
        std::int32_t n, size;
    };
    // Sizes go up to the next power of two and are then capped: 100 becomes 128, while 300 would
    // become 512 but is held at 256. Zero and negative sizes give 0. With the cap lifted below,
    // 300 does become 512.
    for (const Case c : {Case{0, 0}, Case{-3, 0}, Case{1, 1}, Case{100, 128}, Case{256, 256}, Case{300, 256}})
        EXPECT_EQ(VS_TextureSizeGL(c.n), c.size) << c.n;
    preferences.SetConservativeTextureManagement(false);
    EXPECT_GT(VS_MaxTextureSizeGL(), 256);
    EXPECT_EQ(VS_TextureSizeGL(300), 512);
    preferences.SetConservativeTextureManagement(conservative);
}

TEST_F(CanvasGL, TexturedTrianglesDrawTheUploadedTexture) {
    ASSERT_TRUE(m_canvas->BeginTextureUpload());
    // Four texels of the same opaque blue, so the pixel read later does not depend on filtering or
    // on which way up the texture lies. The memory size is 2 * 2 * 4 = 16 bytes.
    const std::array<std::uint8_t, 16> texels{0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    gl()->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    VS_CanvasTextureRef texture = m_canvas->EndTextureUpload();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetMemorySize(), 16);
    // The first call closed the upload and handed over the texture, so a second call has nothing
    // to return and gives an empty reference.
    EXPECT_FALSE(m_canvas->EndTextureUpload());

    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    const VS_Vec3 corners[] = {{0, 0, 0}, {16, 0, 0}, {16, 16, 0}, {0, 16, 0}};
    const VS_TexCoord coords[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m_canvas->SetVertexArrayColor(corners, 4, kGLWhite);
    m_canvas->DrawArrays(VS_Canvas::kTriangleFan, 4, 0, coords, texture.Get());
    m_canvas->ResetArrays();
    EXPECT_EQ(glPixel(*m_canvas, 8, 8), CM_ColorRGBA(0, 0, 255, 255));
    EXPECT_EQ(glPixel(*m_canvas, 24, 24), kGLWhite);
    m_canvas->EndFrame(true);
}

TEST_F(CanvasGL, GoldenFilledTriangle) {
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    m_canvas->BeginTriangles();
    m_canvas->AddColor({30, 90, 200, 255});
    m_canvas->AddVertex({3.0f, 4.0f, 0.0f});
    m_canvas->AddVertex({29.0f, 9.0f, 0.0f});
    m_canvas->AddVertex({12.0f, 28.0f, 0.0f});
    m_canvas->EndPrimitive();
    m_canvas->EndFrame(true);
    expectGolden(*m_canvas, "gl_filled_triangle");
}

TEST_F(CanvasGL, GoldenBlendedTranslucentFill) {
    // Blending is chosen before the frame begins and has to hold within it.
    m_canvas->SetBlendingEnabled(true);
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    glFillRect(*m_canvas, {200, 30, 30, 255}, 4, 4, 20, 20);
    // The rectangles overlap in 12..20. Alpha 128 weighs the new colour by 128/255, about 0.502,
    // so red there is about 30 * 0.502 + 200 * 0.498 = 115 and blue about 125. Outside the overlap
    // the same colour mixes with white instead.
    glFillRect(*m_canvas, {30, 30, 220, 128}, 12, 12, 28, 28);
    m_canvas->EndFrame(true);
    expectGolden(*m_canvas, "gl_blended_fill");
}

TEST_F(CanvasGL, GoldenStencilClippedFill) {
    ASSERT_TRUE(m_canvas->BeginFrame(true, true, false));
    m_canvas->BeginClip(true);
    m_canvas->BeginTriangles();
    m_canvas->AddColor(kGLRed);
    m_canvas->AddVertex({16.0f, 2.0f, 0.0f});
    m_canvas->AddVertex({30.0f, 30.0f, 0.0f});
    m_canvas->AddVertex({2.0f, 30.0f, 0.0f});
    m_canvas->EndPrimitive();
    m_canvas->EndClipDefinition();
    // The fill spans the full width but stops at y = 18, and the clip triangle has its tip at (16,
    // 2) and widens upwards. What remains is the lower part of the triangle, in green; the red of
    // the definition must not appear.
    glFillRect(*m_canvas, {20, 160, 60, 255}, 0, 0, kWidth, 18);
    m_canvas->EndClip();
    m_canvas->EndFrame(true);
    expectGolden(*m_canvas, "gl_stencil_clipped_fill");
}


// ---- Pictures of moving objects.

// The canvas as the whole of a render context.
class CanvasOnlyContext : public VS_RenderContext {
public:
    explicit CanvasOnlyContext(VS_Canvas& canvas) : m_canvas(canvas) {}
    [[nodiscard]] VS_Canvas* GetCanvas() const override { return &m_canvas; }
    void SetMaskMode(bool /*on*/) override {}

private:
    // Held by reference, so the canvas has to outlive the context. Show creates the context on its
    // stack for the length of one draw.
    VS_Canvas& m_canvas;
};

// Changes no colour but says it does: an object drawn through it is always replayed.
class ReplayingTransform : public VS_ColorTransform {
public:
    // This answer is what keeps such a draw off the cached picture. The colours pass through
    // unchanged, so its result serves as the reference for the picture.
    [[nodiscard]] bool NeedsOverlay() const override { return true; }
    void TransformColor(CM_ColorRGBA& out, CM_ColorRGBA in) override { out = in; }
    void TransformColors(const CM_ColorRGBA* first, const CM_ColorRGBA* last, CM_ColorRGBA* out) override {
        std::copy(first, last, out);
    }
    [[nodiscard]] bool IsPerGroup() const override { return false; }
    void SetGroupKey(std::int32_t /*key*/) override {}
    [[nodiscard]] std::int32_t GetGroupValue() const override { return 0; }
};

class CanvasGLObjectImages : public CanvasGL {
protected:
    void TearDown() override {
        // The switch is static, so a test that left it on would change how later canvases draw
        // objects.
        VS_CanvasGL::SetObjectImagesEnabled(false);
        CanvasGL::TearDown();
    }

    // Two overlapping rectangles, the second over the first, in pixels of the test viewport;
    // clipped, the second shows only inside a triangle.
    UT_SharePtr<VS_CanvasObj> Record(CM_ColorRGBA first, CM_ColorRGBA second, bool clipped = false) {
        // Drawing calls between BeginObject and EndObject go into the object, which takes place
        // outside a frame. Nothing is visible until Show draws the result.
        EXPECT_TRUE(m_canvas->BeginObject(false));
        glFillRect(*m_canvas, first, 2.0f, 2.0f, 10.0f, 8.0f);
        if (clipped) {
            // The box is exactly the bounds of the triangle defined next, whose long side follows
            // x + y = 16. The definition is hidden, so its white never shows and the second
            // rectangle is cut along that line.
            m_canvas->BeginClipWithin(true, {4.0f, 3.0f, 0.0f}, {13.0f, 12.0f, 0.0f});
            m_canvas->BeginTriangleFan();
            m_canvas->AddColor(kGLWhite);
            m_canvas->AddVertex({4.0f, 3.0f, 0.0f});
            m_canvas->AddVertex({13.0f, 3.0f, 0.0f});
            m_canvas->AddVertex({4.0f, 12.0f, 0.0f});
            m_canvas->EndPrimitive();
            m_canvas->EndClipDefinition();
        }
        // The edges at 12.5 and 11.5 run through pixel centres, where coverage hangs on the
        // rasteriser's rule for ties. A picture and a direct drawing have to agree there too.
        glFillRect(*m_canvas, second, 6.0f, 4.0f, 12.5f, 11.5f);
        if (clipped) m_canvas->EndClip();
        return m_canvas->EndObject();
    }

    // The presented picture of a frame showing the object moved and scaled.
    QImage Show(VS_CanvasObj& object, float x, float y, float scale, VS_ColorTransform* transform) {
        VS_Matrix4 model;
        // Scaling comes first, so x and y are whole view pixels whatever the scale: with scale 1.5
        // and x = 2, the object's left edge at 2 lands on 2 * 1.5 + 2 = 5.
        model.SetScale(scale, scale, 1.0f);
        model.Translate3(x, y, 0.0f);
        m_canvas->LoadModelViewMatrix(model);
        EXPECT_TRUE(m_canvas->BeginFrame(true, true, false));
        CanvasOnlyContext context(*m_canvas);
        object.Draw(context, transform, false, {}, {}, 0xff);
        m_canvas->EndFrame(true);
        // Put back so that a later recording or frame does not start with this object's placement.
        m_canvas->LoadModelViewMatrix(VS_Matrix4::MakeIdentity());
        return m_canvas->GetFrontImage();
    }
};

TEST_F(CanvasGLObjectImages, MovedObjectsShowFromTheirPicturesAsADrawingWould) {
    const UT_SharePtr<VS_CanvasObj> object = Record(kGLRed, kGLGreen);
    ASSERT_TRUE(object);
    VS_CanvasGL::SetObjectImagesEnabled(true);
    // A mask inside the object is drawn in the picture's own stencil.
    const UT_SharePtr<VS_CanvasObj> clipped = Record(kGLRed, kGLGreen, true);
    ASSERT_TRUE(clipped);
    ReplayingTransform direct;
    QImage shown;
    // The last position moves the object partly out of view, so a picture has to be complete even
    // where the view cuts it off.
    for (const float x : {3.0f, 9.0f, -2.0f}) {
        shown = Show(*clipped, x, 4.0f, 1.0f, nullptr);
        EXPECT_EQ(shown, Show(*clipped, x, 4.0f, 1.0f, &direct)) << x;
    }
    // Six frames were shown, but the three through the transform make no picture and the other
    // three share one.
    ASSERT_EQ(m_canvas->GetObjectImagesMade(), 1);
    EXPECT_NE(shown, Show(*object, -2.0f, 4.0f, 1.0f, &direct));  // the clip showed
    // The count keeps growing for the whole canvas, so the clipped object's picture is subtracted
    // from the figures below.
    const std::int32_t before = m_canvas->GetObjectImagesMade();
    struct Placement {
        float x, y, scale;
        std::int32_t made;  // pictures made so far
    };
    // Whole-pixel moves show the picture made first; a new scale makes it again.
    const Placement placements[] = {{3.0f, 5.0f, 1.0f, 1}, {10.0f, 12.0f, 1.0f, 1}, {-4.0f, -1.0f, 1.0f, 1},
                                    {2.0f, 3.0f, 1.5f, 2},  {5.0f, 3.0f, 1.5f, 2},  {3.0f, 5.0f, 1.0f, 3}};
    ReplayingTransform replaying;
    for (const Placement& p : placements) {
        const QImage shown = Show(*object, p.x, p.y, p.scale, nullptr);
        EXPECT_EQ(m_canvas->GetObjectImagesMade() - before, p.made) << p.x << ", " << p.y;
        const QImage drawn = Show(*object, p.x, p.y, p.scale, &replaying);
        EXPECT_EQ(shown, drawn) << p.x << ", " << p.y << " at " << p.scale;
    }
    EXPECT_LE(m_canvas->GetObjectImageCount(), 2U);  // the clipped object's may be kept still

    // Switched off, the pictures go with the next frames.
    VS_CanvasGL::SetObjectImagesEnabled(false);
    // Turning the switch off frees nothing by itself; the canvas drops its pictures in the course
    // of a frame, so one has to be shown before the count is read.
    static_cast<void>(Show(*object, 0.0f, 0.0f, 1.0f, nullptr));
    EXPECT_EQ(m_canvas->GetObjectImageCount(), 0U);
}

TEST_F(CanvasGLObjectImages, TranslucentOrRecolouredObjectsAreDrawnAgain) {
    const UT_SharePtr<VS_CanvasObj> translucent = Record(kGLRed, {0, 0, 255, 128});
    const UT_SharePtr<VS_CanvasObj> opaque = Record(kGLRed, kGLGreen);
    ASSERT_TRUE(translucent && opaque);
    VS_CanvasGL::SetObjectImagesEnabled(true);
    ReplayingTransform replaying;
    // With a translucent part no picture is made, as the count of 0 below confirms, so both sides
    // of this comparison are replayed drawings.
    EXPECT_EQ(Show(*translucent, 3.0f, 2.0f, 1.0f, nullptr), Show(*translucent, 3.0f, 2.0f, 1.0f, &replaying));
    EXPECT_EQ(m_canvas->GetObjectImagesMade(), 0);

    static_cast<void>(Show(*opaque, 3.0f, 2.0f, 1.0f, nullptr));
    EXPECT_EQ(m_canvas->GetObjectImagesMade(), 1);
    // New colours: the picture is made again and shows them.
    ASSERT_TRUE(opaque->Recolor({}, false));
    // The move from x = 3 to x = 4 is a whole pixel and would not call for a new picture, so the
    // second one counted here is due to the new colours.
    const QImage recoloured = Show(*opaque, 4.0f, 2.0f, 1.0f, nullptr);
    EXPECT_EQ(m_canvas->GetObjectImagesMade(), 2);
    EXPECT_EQ(recoloured, Show(*opaque, 4.0f, 2.0f, 1.0f, &replaying));
}

}  // namespace

#include "VS_CanvasGL_guitest.moc"
