/*
 * Checks the OpenGL framework object, its registration as the program's current framework, and the
 * fixed tables that translate canvas codes to GL values. No test here begins a frame; they look at
 * returned objects, flags and numbers. Registration changes static state shared by the whole
 * process, so the test that uses it clears that state again.
 */
#include "canvas/opengl/VS_FrameworkGL.h"

#include "canvas/opengl/VS_CanvasGLQt.h"

#include <qopengl.h>

#include <gtest/gtest.h>

TEST(VS_FrameworkGL, OneFrameworkMakesOpenGLCanvasesAndNoOffscreenOnes) {
    VS_FrameworkGL* framework = VS_FrameworkGL::Instance();
    ASSERT_NE(framework, nullptr);
    EXPECT_EQ(VS_FrameworkGL::Instance(), framework);
    EXPECT_EQ(framework->CreateOffscreenCanvas(), nullptr);
    // Destroying null has to be harmless, since CreateOffscreenCanvas has just returned null and a
    // caller may pass that straight back.
    framework->DestroyCanvas(nullptr);

    VS_Canvas* canvas = framework->CreateCanvas();
    // Canvases come as plain pointers to the base type and go back through DestroyCanvas, which
    // the test calls once for each of the two it creates.
    ASSERT_NE(dynamic_cast<VS_CanvasGLQt*>(canvas), nullptr);
    EXPECT_FALSE(canvas->IsBlueFirst());
    EXPECT_TRUE(canvas->CopiesFrontBuffer());
    EXPECT_FALSE(canvas->SetSize(10, 10, 32));
    framework->DestroyCanvas(canvas);

    // Picking canvases of the OpenGL back-end are red first.
    VS_Canvas* picking = framework->CreatePickingCanvas(8, 8);
    ASSERT_NE(picking, nullptr);
    EXPECT_TRUE(picking->IsPickingCanvas());
    EXPECT_FALSE(picking->IsBlueFirst());
    framework->DestroyCanvas(picking);
}

TEST(VS_FrameworkGL, RegisteredFrameworkIsTheOneTheChoiceSelects) {
    VS_FrameworkGL::Register();
    EXPECT_TRUE(VS_Framework::SelectOpenGL());
    EXPECT_EQ(&VS_Framework::GetCurrent(), VS_FrameworkGL::Instance());
    EXPECT_FALSE(VS_Framework::SelectType15());
    // Undoes the selection and then clears both hooks, so later tests in this process start with
    // no framework chosen.
    VS_Framework::ResetChoice();
    VS_Framework::SetOpenGLAccessor(nullptr);
    VS_Framework::SetPickingCanvasMaker(nullptr);
}

TEST(VS_CanvasGL, CodeTables) {
    struct DepthCase {
        std::int32_t code;
        std::uint32_t gl;
    };
    // Each pair is checked in both directions, so the two functions have to stay inverse to each
    // other for codes 0 to 5.
    for (const DepthCase c : {DepthCase{0, GL_LESS}, DepthCase{1, GL_LEQUAL}, DepthCase{2, GL_EQUAL},
                              DepthCase{3, GL_GREATER}, DepthCase{4, GL_ALWAYS}, DepthCase{5, GL_NEVER}}) {
        EXPECT_EQ(VS_CanvasGL::DepthFuncToGL(c.code), c.gl) << c.code;
        EXPECT_EQ(VS_CanvasGL::DepthFuncFromGL(c.gl), c.code) << c.code;
    }
    EXPECT_EQ(VS_CanvasGL::DepthFuncToGL(6), 0u);
    // The way back has no failure value: GL functions without a code of their own read as 4, the
    // code for GL_ALWAYS.
    EXPECT_EQ(VS_CanvasGL::DepthFuncFromGL(GL_NOTEQUAL), 4);
    EXPECT_EQ(VS_CanvasGL::DepthFuncFromGL(GL_GEQUAL), 4);

    struct PrimitiveCase {
        std::int32_t code;
        std::uint32_t gl;
    };
    // The codes form two runs of five in the same order, so 23 and 23 + 5 = 28 both mean
    // triangles. 22 and 33 lie just outside and give 0.
    for (const PrimitiveCase c : {PrimitiveCase{23, GL_TRIANGLES}, PrimitiveCase{28, GL_TRIANGLES},
                                  PrimitiveCase{24, GL_TRIANGLE_FAN}, PrimitiveCase{29, GL_TRIANGLE_FAN},
                                  PrimitiveCase{25, GL_TRIANGLE_STRIP}, PrimitiveCase{30, GL_TRIANGLE_STRIP},
                                  PrimitiveCase{26, GL_LINES}, PrimitiveCase{31, GL_LINES},
                                  PrimitiveCase{27, GL_LINE_STRIP}, PrimitiveCase{32, GL_LINE_STRIP},
                                  PrimitiveCase{33, 0}, PrimitiveCase{22, 0}})
        EXPECT_EQ(VS_CanvasGL::PrimitiveToGL(c.code), c.gl) << c.code;

    EXPECT_EQ(VS_CanvasGL::LogicOpToGL(0), static_cast<std::uint32_t>(GL_CLEAR));
    EXPECT_EQ(VS_CanvasGL::LogicOpToGL(12), static_cast<std::uint32_t>(GL_XOR));
    EXPECT_EQ(VS_CanvasGL::LogicOpToGL(15), static_cast<std::uint32_t>(GL_OR_INVERTED));
    // 16 is the first code past the table, and 0 marks it as unknown; GL_CLEAR, the value for code
    // 0, is not zero, so the two cannot be confused.
    EXPECT_EQ(VS_CanvasGL::LogicOpToGL(16), 0u);

    // Read-back channels are truncated, not rounded.
    struct ChannelCase {
        float value;
        int byte;
    };
    // 0.5 * 255 = 127.5 gives 127, and 0.999 * 255 = 254.745 gives 254. The fractions 127/255 and
    // 128/255 must come back exactly, although a product slightly too small would be cut down a
    // level. Values outside 0..1 are clamped.
    for (const ChannelCase c : {ChannelCase{0.5f, 127}, ChannelCase{0.0f, 0}, ChannelCase{1.0f, 255},
                                ChannelCase{127.0f / 255.0f, 127}, ChannelCase{128.0f / 255.0f, 128},
                                ChannelCase{0.999f, 254}, ChannelCase{2.0f, 255}, ChannelCase{-1.0f, 0}})
        EXPECT_EQ(VS_CanvasGL::ChannelToByte(c.value), c.byte) << c.value;
}
