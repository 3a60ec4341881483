/*
 * Draws a canvas with fixed-function OpenGL into off-screen images, a back and a front one that
 * trade places by index. Setters store their value and also send it to the driver when a frame is
 * open or the context is current; BeginFrame then loads the stored state, so drawing calls do
 * nothing outside BeginFrame and EndFrame. Vertex arrays are set first and drawn after. Masks nest
 * as bits of the stencil buffer, and flat opaque objects may be kept as textures and shown again
 * while they only move. The current canvas, the stencil probe's answer and the texture limit are
 * shared by all canvases of the process.
 */
#include "canvas/opengl/VS_CanvasGL.h"

#include "canvas/VS_ColorTransform.h"
#include "canvas/VS_Shader.h"
#include "canvas/opengl/VS_BitmapTexturesGL.h"

#include "bitmap/BM_UncompressedBitmap.h"
#include "bitmap/BM_UncompressedBitmap.h"

#include "platform/PR_Preferences.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_0>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Marks m_cachedOriginDepth as not yet worked out. Loading either matrix puts it back, and
// GetOriginDepth compares with it exactly, which works because the value is only ever assigned and
// never computed.
constexpr double kCanvasGLDepthUnknown = std::numeric_limits<double>::max();
// The stencil probe reads the first pixels of the bottom row; the value it writes.
constexpr GLsizei kProbePixels = 9;
// The probe uses this as both reference and compare mask. It is also the bit of mask level 2,
// which is why the probe clears the stencil again when it is done.
constexpr GLint kProbeValue = 2;
// Moves vertices onto pixel centres for the probe's quad.
constexpr GLfloat kPixelCentre = 0.375f;
// The largest texture side while textures are managed conservatively.
constexpr std::int32_t kConservativeTextureSize = 256;
// Rows of the saved front copy are a multiple of this many bytes.
constexpr std::int32_t kRowAlignment = 4;

// Not owned. It names the canvas whose context was last made current, and EnsureCurrent compares
// with it before it trusts the context.
VS_CanvasGL* s_currentCanvas = nullptr;
// Zero means that no probe has run yet; BeginFrame tests this, so the first frame with a non-empty
// viewport pays for the probe and later ones of any canvas reuse the answer.
std::int32_t s_stencilProbes = 0;
bool s_stencilNeedsColorMask = false;
// Zero means that the driver has not been asked yet.
std::int32_t s_maxTextureSize = 0;

// One blend mode: the two blend factors and the colour channels that may be written. The channel
// flags are part of the mode, so changing the mode also changes the colour mask.
struct BlendEntry {
    GLenum source;
    GLenum destination;
    GLboolean red, green, blue, alpha;
};

// The position in the table is the blend mode's code. Entry 0 is the usual mix by source alpha and
// leaves the stored alpha alone; entry 1 writes the source alpha only; entry 2 mixes by the alpha
// already in the image; entry 3 multiplies that alpha by the source's, so a half over a half
// leaves about a quarter.
constexpr std::array<BlendEntry, 4> kBlendModes{{
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE},
    {GL_ONE, GL_ZERO, GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE},
    {GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE},
    {GL_DST_ALPHA, GL_ZERO, GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE},
}};

// The position in the table is the logic operation's code, so the order must stay as it is: 0
// gives GL_CLEAR, 1 GL_COPY and 12 GL_XOR.
constexpr std::array<GLenum, 16> kLogicOps{GL_CLEAR,         GL_COPY,   GL_NOOP, GL_SET,
                                           GL_COPY_INVERTED, GL_INVERT, GL_AND_REVERSE, GL_OR_REVERSE,
                                           GL_AND,           GL_OR,     GL_NAND, GL_NOR,
                                           GL_XOR,           GL_EQUIV,  GL_AND_INVERTED, GL_OR_INVERTED};

// The OpenGL functions of whichever context is current on this thread, or null when there is none.
// Texture objects use this because they hold no canvas and may outlive the one that made them.
QOpenGLFunctions_3_0* currentFunctions() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr) return nullptr;
    return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_0>(context);
}

}  // namespace

// Both matrices start as the identity and all three buffer selectors on the back image, so a
// canvas can be asked for depths or state before its first frame. No OpenGL call is made here,
// since no context need be current yet.
VS_CanvasGL::VS_CanvasGL() : m_cachedOriginDepth(kCanvasGLDepthUnknown) {
    SetBlueFirst(false);
    m_frontBufferCopy = true;
    m_projection.SetIdentity();
    m_modelView.SetIdentity();
    m_frameBuffer = GL_BACK;
    m_drawBuffer = GL_BACK;
    m_readBuffer = GL_BACK;
}

VS_CanvasGL::~VS_CanvasGL() {
    // Without this GetCurrentCanvas would return a dangling pointer, and a new canvas at the same
    // address could pass the test in EnsureCurrent.
    if (s_currentCanvas == this) s_currentCanvas = nullptr;
}

VS_CanvasGL* VS_CanvasGL::GetCurrentCanvas() noexcept { return s_currentCanvas; }
void VS_CanvasGL::SetCurrentCanvas(VS_CanvasGL* canvas) noexcept { s_currentCanvas = canvas; }
std::int32_t VS_CanvasGL::GetStencilProbeCount() noexcept { return s_stencilProbes; }
bool VS_CanvasGL::StencilNeedsColorMask() noexcept { return s_stencilNeedsColorMask; }
void VS_CanvasGL::SetStencilNeedsColorMask(bool needs) noexcept { s_stencilNeedsColorMask = needs; }

// The position in the table is the code, from 0 for GL_LESS to 5 for GL_NEVER. An unknown code
// gives 0, which callers treat as "no function": SetDepthFunc then sends nothing, and BeginFrame
// falls back to GL_ALWAYS.
std::uint32_t VS_CanvasGL::DepthFuncToGL(std::int32_t code) noexcept {
    static constexpr std::array<GLenum, 6> kFuncs{GL_LESS, GL_LEQUAL, GL_EQUAL, GL_GREATER, GL_ALWAYS, GL_NEVER};
    return code >= 0 && code < static_cast<std::int32_t>(kFuncs.size()) ? kFuncs[static_cast<std::size_t>(code)] : 0;
}

// The reverse of DepthFuncToGL. OpenGL has functions without a code here, such as GL_GEQUAL and
// GL_NOTEQUAL; they come back as kDepthAlways.
std::int32_t VS_CanvasGL::DepthFuncFromGL(std::uint32_t func) noexcept {
    switch (func) {
    case GL_NEVER: return kDepthNever;
    case GL_LESS: return kDepthLess;
    case GL_EQUAL: return kDepthEqual;
    case GL_LEQUAL: return kDepthLessOrEqual;
    case GL_GREATER: return kDepthGreater;
    default: return kDepthAlways;
    }
}

std::uint32_t VS_CanvasGL::LogicOpToGL(std::int32_t code) noexcept {
    return code >= 0 && code < static_cast<std::int32_t>(kLogicOps.size()) ? kLogicOps[static_cast<std::size_t>(code)]
                                                                           : 0;
}

// Indexed and plain kinds share one OpenGL mode, since the difference lies in the draw call and
// not in the mode. 0 stands for an unknown code; as GL_POINTS is 0 too, points cannot be drawn
// through this table and have DrawPoints instead.
std::uint32_t VS_CanvasGL::PrimitiveToGL(std::int32_t code) noexcept {
    switch (code) {
    case kTriangles:
    case kIndexedTriangles: return GL_TRIANGLES;
    case kTriangleFan:
    case kIndexedFan: return GL_TRIANGLE_FAN;
    case kTriangleStrip:
    case kIndexedStrip: return GL_TRIANGLE_STRIP;
    case kLines:
    case kIndexedLines: return GL_LINES;
    case kLineStrip:
    case kIndexedLineStrip: return GL_LINE_STRIP;
    default: return 0;
    }
}

std::uint8_t VS_CanvasGL::ChannelToByte(float value) noexcept {
    // Clamped before scaling so that the conversion cannot leave the byte's range; the fraction is
    // cut off, not rounded: 0.5 gives 127.5 and so 127, and 1.7 gives 255.
    const float scaled = std::clamp(value, 0.0f, 1.0f) * 255.0f;
    return static_cast<std::uint8_t>(scaled);
}

// The quick path avoids a context switch on each call. All three conditions are needed: another
// canvas may have become current, the functions may not have been resolved yet, or other code may
// have changed the context behind the canvas.
bool VS_CanvasGL::EnsureCurrent() {
    if (s_currentCanvas == this && m_gl != nullptr && IsContextCurrent()) return true;
    return MakeCurrent() && m_gl != nullptr;
}

// ---- State

void VS_CanvasGL::SetDepthTest(bool depthTest, bool depthFuncEnabled) {
    // Only differences from the stored flags are sent, so the fields must be compared before they
    // are updated at the end. This relies on BeginFrame having loaded the same fields into the
    // driver.
    if (m_inFrame && EnsureCurrent()) {
        if (depthTest != m_depthTest) {
            if (depthTest)
                m_gl->glEnable(GL_DEPTH_TEST);
            else
                m_gl->glDisable(GL_DEPTH_TEST);
            // Depth writes go with the test: a canvas drawing without the depth test leaves the
            // stored depths as they are.
            m_gl->glDepthMask(depthTest ? GL_TRUE : GL_FALSE);
        }
        if (depthFuncEnabled != m_depthFuncEnabled) {
            const GLenum func = DepthFuncToGL(m_depthFunc);
            // A switched-off depth function is expressed as GL_ALWAYS, so the test stays enabled
            // and depths are still written while no pixel is rejected.
            m_gl->glDepthFunc(depthFuncEnabled && func != 0 ? func : GL_ALWAYS);
        }
    }
    m_depthTest = depthTest;
    m_depthFuncEnabled = depthFuncEnabled;
}

void VS_CanvasGL::SetDepthFunc(std::int32_t code) {
    // The code is kept even when it is unknown or no frame is open; it is only sent when it has an
    // OpenGL counterpart.
    m_depthFunc = code;
    const GLenum func = DepthFuncToGL(code);
    if (m_inFrame && func != 0 && EnsureCurrent()) m_gl->glDepthFunc(func);
}

std::int32_t VS_CanvasGL::GetDepthFunc() const {
    // Within a frame the driver is asked and its answer replaces the stored code, so this const
    // method can change m_depthFunc. Outside a frame the stored code is returned as it is.
    if (m_inFrame && const_cast<VS_CanvasGL*>(this)->EnsureCurrent()) {
        GLint func = 0;
        m_gl->glGetIntegerv(GL_DEPTH_FUNC, &func);
        m_depthFunc = DepthFuncFromGL(static_cast<std::uint32_t>(func));
    }
    return m_depthFunc;
}

void VS_CanvasGL::SetBlendMode(std::int32_t code) {
    m_blendMode = code;
    if (m_inFrame && EnsureCurrent()) ApplyBlendMode();
}

void VS_CanvasGL::ApplyBlendMode() {
    // A code outside the table leaves both the blend factors and the colour mask as they were. The
    // caller must have made the context current.
    if (m_blendMode < 0 || m_blendMode >= static_cast<std::int32_t>(kBlendModes.size())) return;
    const BlendEntry& entry = kBlendModes[static_cast<std::size_t>(m_blendMode)];
    m_gl->glBlendFunc(entry.source, entry.destination);
    m_gl->glColorMask(entry.red, entry.green, entry.blue, entry.alpha);
}

void VS_CanvasGL::SetAntialiasing(bool on) {
    // The base class keeps the flag first, so a call outside a frame is not lost: BeginFrame reads
    // it back through IsAntialiasingEnabled.
    VS_Canvas::SetAntialiasing(on);
    if (!m_inFrame || !EnsureCurrent()) return;
    if (on) {
        m_gl->glEnable(GL_LINE_SMOOTH);
        m_gl->glEnable(GL_POLYGON_SMOOTH);
    } else {
        m_gl->glDisable(GL_LINE_SMOOTH);
        m_gl->glDisable(GL_POLYGON_SMOOTH);
    }
}

void VS_CanvasGL::SetBlendingEnabled(bool on) {
    VS_Canvas::SetBlendingEnabled(on);
    if (!m_inFrame || !EnsureCurrent()) return;
    if (on)
        m_gl->glEnable(GL_BLEND);
    else
        m_gl->glDisable(GL_BLEND);
}

// The operations the canvas applies at once do so while its context is current; the value is
// also kept, and every frame begins with it.
void VS_CanvasGL::SetLineWidthRaw(float width) {
    m_lineWidth = width;
    if (m_gl != nullptr && IsContextCurrent()) m_gl->glLineWidth(width);
}

void VS_CanvasGL::SetPointSize(float size) {
    VS_Canvas::SetPointSize(size);
    if (m_gl == nullptr || !IsContextCurrent()) return;
    m_gl->glEnable(GL_POINT_SMOOTH);
    m_gl->glPointSize(size);
}

void VS_CanvasGL::SetSmoothShading(bool on) {
    m_smoothShading = on;
    if (m_gl != nullptr && IsContextCurrent()) m_gl->glShadeModel(on ? GL_SMOOTH : GL_FLAT);
}

void VS_CanvasGL::SetLogicOp(std::int32_t code) {
    if (code == kLogicCopy) m_logicOp = kLogicCopy;
    ApplyLogicOpCode(code, m_logicEnabled, m_logicOp);
    if (m_gl != nullptr && IsContextCurrent()) ApplyLogicOp();
}

void VS_CanvasGL::ApplyLogicOp() {
    // Switching off also sets the operation back to GL_COPY, so the driver holds no left-over
    // operation that a later enable could bring into force.
    if (m_logicEnabled) {
        m_gl->glEnable(GL_COLOR_LOGIC_OP);
        m_gl->glLogicOp(LogicOpToGL(m_logicOp));
    } else {
        m_gl->glLogicOp(GL_COPY);
        m_gl->glDisable(GL_COLOR_LOGIC_OP);
    }
}

void VS_CanvasGL::ClearDepth() {
    if (m_gl == nullptr || !IsContextCurrent()) return;
    m_gl->glClearDepth(1.0);
    m_gl->glClear(GL_DEPTH_BUFFER_BIT);
}

void VS_CanvasGL::LoadProjectionMatrix(const VS_Matrix4& matrix) {
    m_projection = matrix;
    // The product of the two matrices and the origin depth both depend on this matrix, so they are
    // dropped even when no frame is open; otherwise BeginClipWithin and GetOriginDepth would go on
    // with the old projection.
    InvalidateCombinedMatrix();
    m_cachedOriginDepth = kCanvasGLDepthUnknown;
    if (!m_inFrame || !EnsureCurrent()) return;
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glLoadMatrixf(m_projection.Data());
    // Within a frame the model-view stack is the selected one between calls. LoadModelViewMatrix
    // relies on it and loads without choosing a stack, so leaving GL_PROJECTION selected here
    // would make it overwrite the projection.
    m_gl->glMatrixMode(GL_MODELVIEW);
}

void VS_CanvasGL::LoadModelViewMatrix(const VS_Matrix4& matrix) {
    m_modelView = matrix;
    InvalidateCombinedMatrix();
    m_cachedOriginDepth = kCanvasGLDepthUnknown;
    if (!m_inFrame || !EnsureCurrent()) return;
    m_gl->glLoadMatrixf(m_modelView.Data());
}

double VS_CanvasGL::GetOriginDepth() const {
    // Worked out on first use and kept until a matrix is loaded. The model-view matrix applies
    // first and the projection second; the z of the transformed origin is the answer.
    if (m_cachedOriginDepth == kCanvasGLDepthUnknown) {
        VS_Matrix4 combined;
        combined.SetProduct(m_modelView, m_projection);
        m_cachedOriginDepth = combined.TransformPoint(VS_Vec3{}).z;
    }
    return m_cachedOriginDepth;
}

// ---- Arrays and primitives

void VS_CanvasGL::SetVertexColorArrays(const VS_Vec3* vertices, const CM_ColorRGBA* colors) {
    // Only the pointers are kept. The caller's arrays must stay alive and unchanged in place until
    // the last draw that uses them, or until ResetArrays.
    m_vertexArray = vertices;
    m_colorArray = colors;
}

void VS_CanvasGL::SetVertexArrayColor(const VS_Vec3* vertices, std::int32_t count, CM_ColorRGBA color) {
    static_cast<void>(count);
    m_vertexArray = vertices;
    // A null colour array is what makes BindArrays use the single colour; a pointer left from an
    // earlier call would win over the colour given here.
    m_colorArray = nullptr;
    m_arrayColor = color;
}

void VS_CanvasGL::SetColor(CM_ColorRGBA color) {
    m_colorArray = nullptr;
    m_arrayColor = color;
}

void VS_CanvasGL::ResetArrays() {
    m_vertexArray = nullptr;
    m_colorArray = nullptr;
    if (m_gl == nullptr || !IsContextCurrent()) return;
    m_gl->glDisableClientState(GL_VERTEX_ARRAY);
    m_gl->glDisableClientState(GL_COLOR_ARRAY);
}

// Binds the arrays last given (both kept as pointers, as the client arrays are).
void VS_CanvasGL::BindArrays() {
    m_gl->glEnableClientState(GL_VERTEX_ARRAY);
    m_gl->glVertexPointer(3, GL_FLOAT, 0, m_vertexArray);
    // Colours may be stored blue first. The array is then described to the driver as GL_BGRA, and
    // the single colour has its first and third channels exchanged, so both ways give the same
    // colour on the screen.
    if (m_colorArray != nullptr) {
        m_gl->glEnableClientState(GL_COLOR_ARRAY);
        m_gl->glColorPointer(ColorsBlueFirst() ? GL_BGRA : 4, GL_UNSIGNED_BYTE, 0, m_colorArray);
    } else {
        m_gl->glDisableClientState(GL_COLOR_ARRAY);
        const CM_ColorRGBA c = m_arrayColor;
        if (ColorsBlueFirst())
            m_gl->glColor4ub(c.b, c.g, c.r, c.a);
        else
            m_gl->glColor4ub(c.r, c.g, c.b, c.a);
    }
}

// Turns blending off for a draw that it cannot change: with alpha 255 the usual mode gives source
// times 1 plus destination times 0, which is the source. Anything that could bring another alpha
// rules it out: a texture, a colour array, another blend mode, or smoothing, which puts edge
// coverage into alpha. The result must go to EndOpaqueDraw, which turns blending on again only if
// it was turned off here.
bool VS_CanvasGL::BeginOpaqueDraw(bool textured) {
    if (textured || m_colorArray != nullptr || m_arrayColor.a != 255 || !IsBlendingEnabled() ||
        m_blendMode != kBlendOver || m_logicEnabled || IsAntialiasingEnabled())
        return false;
    m_gl->glDisable(GL_BLEND);
    return true;
}

void VS_CanvasGL::EndOpaqueDraw(bool turnedOff) {
    if (turnedOff) m_gl->glEnable(GL_BLEND);
}

void VS_CanvasGL::DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first,
                             const VS_TexCoord* texCoords, VS_CanvasTextureObj* texture) {
    const GLenum mode = PrimitiveToGL(type);
    // Unusable input is dropped without a word, before the context is touched. The test for mode 0
    // also catches codes that PrimitiveToGL does not know.
    if (m_vertexArray == nullptr || mode == 0 || type < kTriangles || count <= 0 || first < 0) return;
    if (!m_inFrame || !EnsureCurrent()) return;
    BindArrays();
    // Coordinates and texture are needed together; with only one of them the shape is drawn in its
    // plain colours.
    const bool textured = texCoords != nullptr && texture != nullptr;
    if (textured) {
        texture->Bind();
        m_gl->glEnable(GL_TEXTURE_2D);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        const GLint filter = PR_Preferences::Instance().IsSmoothTextures() ? GL_LINEAR : GL_NEAREST;
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        // GL_REPLACE takes the texel's colour in place of the vertex colour. An alpha-only texture
        // has no colour of its own, so there the vertex colour stays and the texel supplies the
        // alpha.
        m_gl->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        m_gl->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        m_gl->glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    }
    const bool opaque = BeginOpaqueDraw(textured);
    m_gl->glDrawArrays(mode, first, count);
    EndOpaqueDraw(opaque);
    if (textured) {
        // Undone at once, since the other draws do not set texture state and would otherwise read
        // texCoords, which may be gone by then.
        m_gl->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        m_gl->glDisable(GL_TEXTURE_2D);
    }
}

// Draws n runs of the bound vertices, run k having counts[k] vertices from firsts[k]. Lines go to
// the driver as separate runs in one call; triangle kinds are rewritten as a single index list, in
// which runs with a negative start are skipped and runs of fewer than three vertices add nothing.
void VS_CanvasGL::DrawArraysMulti(std::int32_t type, const std::int32_t* counts, const std::int32_t* firsts,
                                  std::int32_t n) {
    const GLenum mode = PrimitiveToGL(type);
    if (m_vertexArray == nullptr || mode == 0 || type < kTriangles || n <= 0) return;
    if (!m_inFrame || !EnsureCurrent()) return;
    BindArrays();
    if (mode != GL_TRIANGLE_FAN && mode != GL_TRIANGLE_STRIP && mode != GL_TRIANGLES) {
        const bool opaque = BeginOpaqueDraw(false);
        m_gl->glMultiDrawArrays(mode, firsts, counts, n);
        EndOpaqueDraw(opaque);
        return;
    }
    // Triangles of every fan, strip or list as one indexed list, with each triangle's last
    // vertex the one it had (it gives the colour of flat shading): the driver takes one draw
    // instead of one for each small primitive.
    m_joinedIndices.clear();
    for (std::int32_t k = 0; k < n; ++k) {
        const std::uint32_t first = static_cast<std::uint32_t>(firsts[k]);
        const std::int32_t count = counts[k];
        if (firsts[k] < 0) continue;
        if (mode == GL_TRIANGLES) {
            // Left-over vertices that do not fill a triangle are ignored, as OpenGL does: a run of
            // 5 gives one triangle.
            for (std::int32_t i = 0; i + 2 < count; i += 3)
                m_joinedIndices.insert(m_joinedIndices.end(), {first + i, first + i + 1, first + i + 2});
            continue;
        }
        // A run of n vertices gives n - 2 triangles. A fan of 4 from vertex 10 becomes 10, 11, 12
        // and 10, 12, 13. A strip of 4 from 10 becomes 10, 11, 12 and 12, 11, 13: every second
        // triangle has its first two vertices exchanged, so all keep the same winding.
        for (std::int32_t i = 0; i + 2 < count; ++i) {
            const std::uint32_t j = first + static_cast<std::uint32_t>(i);
            if (mode == GL_TRIANGLE_FAN)
                m_joinedIndices.insert(m_joinedIndices.end(), {first, j + 1, j + 2});
            else if (i % 2 == 0)
                m_joinedIndices.insert(m_joinedIndices.end(), {j, j + 1, j + 2});
            else
                m_joinedIndices.insert(m_joinedIndices.end(), {j + 1, j, j + 2});
        }
    }
    if (m_joinedIndices.empty()) return;
    const bool opaque = BeginOpaqueDraw(false);
    m_gl->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_joinedIndices.size()), GL_UNSIGNED_INT,
                         m_joinedIndices.data());
    EndOpaqueDraw(opaque);
    QueueVertices(m_joinedIndices.size());
}

void VS_CanvasGL::DrawElements(std::int32_t type, std::int32_t count, const std::int32_t* indices) {
    const GLenum mode = PrimitiveToGL(type);
    if (m_vertexArray == nullptr || indices == nullptr || mode == 0 || count <= 0) return;
    if (!m_inFrame || !EnsureCurrent()) return;
    BindArrays();
    const bool opaque = BeginOpaqueDraw(false);
    m_gl->glDrawElements(mode, count, GL_UNSIGNED_INT, indices);
    EndOpaqueDraw(opaque);
    // Counts the indices towards the next flush, as DrawArraysMulti does for its joined list.
    QueueVertices(static_cast<std::size_t>(count));
}

void VS_CanvasGL::DrawPoints(std::int32_t count, std::int32_t colorCount, const VS_Vec3* points,
                             const CM_ColorRGBA* colors) {
    if (points == nullptr || count <= 0 || !m_inFrame || !EnsureCurrent()) return;
    m_gl->glBegin(GL_POINTS);
    for (std::int32_t i = 0; i < count; ++i) {
        // Without colours the fill colour is used. With fewer colours than points, the points past
        // the end take the first colour, so a non-null array must hold at least one.
        const CM_ColorRGBA c = colors == nullptr ? GetFillColor() : i < colorCount ? colors[i] : colors[0];
        if (ColorsBlueFirst())
            m_gl->glColor4ub(c.b, c.g, c.r, c.a);
        else
            m_gl->glColor4ub(c.r, c.g, c.b, c.a);
        m_gl->glVertex3f(points[i].x, points[i].y, points[i].z);
    }
    m_gl->glEnd();
}

// ---- Frames and images

bool VS_CanvasGL::SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    // The base canvas cannot be given a size of its own: it refuses, and its images follow the
    // viewport in EnsureImages instead.
    static_cast<void>(width);
    static_cast<void>(height);
    static_cast<void>(bitsPerPixel);
    return false;
}

void VS_CanvasGL::SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    // An unchanged viewport returns early so that the saved front copy survives. Any change drops
    // the copy, because its rows were laid out for the old width and height and RestoreFrontBuffer
    // would read it with the new ones.
    if (x == m_viewportX && y == m_viewportY && width == m_viewportWidth && height == m_viewportHeight) return;
    m_viewportX = x;
    m_viewportY = y;
    m_viewportWidth = width;
    m_viewportHeight = height;
    m_savedFront.clear();
    m_savedFront.shrink_to_fit();
}

void VS_CanvasGL::GetViewport(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const {
    x = m_viewportX;
    y = m_viewportY;
    width = m_viewportWidth;
    height = m_viewportHeight;
}

// A framebuffer drawing into a new RGBA texture with a depth and stencil buffer of the size
// given, left bound to the binding point; true when the driver takes it as complete.
bool VS_CanvasGL::MakeTextureTarget(std::uint32_t binding, std::uint32_t& texture, std::uint32_t& depthStencil,
                                    std::uint32_t& framebuffer, std::int32_t width, std::int32_t height) {
    m_gl->glGenTextures(1, &texture);
    m_gl->glBindTexture(GL_TEXTURE_2D, texture);
    // The texture has a single level, so a filter without mipmaps must be set; with OpenGL's
    // default minifying filter it would count as incomplete when drawn from.
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    m_gl->glBindTexture(GL_TEXTURE_2D, 0);
    m_gl->glGenRenderbuffers(1, &depthStencil);
    m_gl->glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    m_gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    m_gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    m_gl->glGenFramebuffers(1, &framebuffer);
    m_gl->glBindFramebuffer(binding, framebuffer);
    m_gl->glFramebufferTexture2D(binding, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    m_gl->glFramebufferRenderbuffer(binding, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    // On failure the three names have still been created and stored in the caller's variables, and
    // the caller has to free them.
    return m_gl->glCheckFramebufferStatus(binding) == GL_FRAMEBUFFER_COMPLETE;
}

// Both images cover the viewport from the origin; a new size gives new, cleared images.
bool VS_CanvasGL::EnsureImages() {
    // The images reach from the window's origin to the far edge of the viewport, so viewport
    // coordinates can be used in them unchanged: a viewport at (10, 20) of 300 by 200 needs 310 by
    // 220. The lower limit of 1 keeps an empty viewport from asking for a texture without size.
    const std::int32_t width = std::max(1, m_viewportX + m_viewportWidth);
    const std::int32_t height = std::max(1, m_viewportY + m_viewportHeight);
    // Looking at the back image is enough, because both images are made and released together and
    // have the same size.
    if (Back().framebuffer != 0 && Back().width == width && Back().height == height) return true;
    ReleaseImages();
    for (Image& image : m_images) {
        // The colour is a texture of the share group: a view whose widget context shares with
        // the canvas's shows the picture by drawing it, with no read-back.
        const bool complete =
            MakeTextureTarget(GL_FRAMEBUFFER, image.color, image.depthStencil, image.framebuffer, width, height);
        image.width = width;
        image.height = height;
        if (!complete) {
            ReleaseImages();
            return false;
        }
        m_gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        m_gl->glClearDepth(1.0);
        m_gl->glClearStencil(0);
        m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    return true;
}

void VS_CanvasGL::ReleaseImages() noexcept {
    for (Image& image : m_images) {
        if (m_gl != nullptr && image.framebuffer != 0) {
            // Unbound first, so that the context is not left drawing into a framebuffer that is
            // being deleted. The context owning the names must be current; without functions the
            // names are only forgotten.
            m_gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
            m_gl->glDeleteFramebuffers(1, &image.framebuffer);
            m_gl->glDeleteTextures(1, &image.color);
            m_gl->glDeleteRenderbuffers(1, &image.depthStencil);
        }
        image = Image{};
    }
}

std::uint32_t VS_CanvasGL::BackFramebuffer() noexcept { return Back().framebuffer; }
std::uint32_t VS_CanvasGL::FrontFramebuffer() noexcept { return Front().framebuffer; }

// Swaps roles and not pixels: the index goes from 0 to 1 and back. Framebuffer bindings are not
// touched, so they must be selected again before the next drawing or reading.
void VS_CanvasGL::SwapImages() noexcept { m_backIndex = 1 - m_backIndex; }

void VS_CanvasGL::SelectDrawBuffer(std::uint32_t buffer) {
    m_drawBuffer = buffer;
    // GL_NONE keeps the bound framebuffer, so depth and stencil still go to it while colour goes
    // nowhere. The choice belongs to the framebuffer, which is why the other path names the colour
    // attachment again after binding.
    if (buffer == GL_NONE) {
        m_gl->glDrawBuffer(GL_NONE);
        return;
    }
    // While an object's picture is being made, m_pictureFramebuffer takes the place of both
    // images. Code that asks for the front or back buffer, such as RestoreColorOutput after a
    // mask, then lands in the picture and not in the frame.
    const std::uint32_t framebuffer =
        m_pictureFramebuffer != 0 ? m_pictureFramebuffer : buffer == GL_FRONT ? FrontFramebuffer() : BackFramebuffer();
    m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    m_gl->glDrawBuffer(GL_COLOR_ATTACHMENT0);
}

void VS_CanvasGL::SelectReadBuffer(std::uint32_t buffer) {
    m_readBuffer = buffer;
    BindReadImage();
}

void VS_CanvasGL::QueueVertices(std::size_t count) {
    // Mesa's software rasteriser only bins triangles until a flush and then rasterises them
    // all: flushed every so often, its threads fill in one part of a large frame while the
    // next part is still being set up, instead of all of it at the read-back.
    constexpr std::size_t kFlushVertices = 50000;
    m_queuedVertices += count;
    if (m_queuedVertices < kFlushVertices) return;
    m_queuedVertices = 0;
    m_gl->glFlush();
}

void VS_CanvasGL::BindReadImage() {
    m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readBuffer == GL_FRONT ? FrontFramebuffer() : BackFramebuffer());
    m_gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
}

// Opens a frame and brings the driver to the stored state; false when a frame is already open or
// the context or images cannot be had. The order matters: images need the context, and the stencil
// probe changes viewport, matrices and draw buffer, so all of these are set after it. The full
// state is sent because setters called between frames have only stored their values.
bool VS_CanvasGL::BeginFrame(bool toBackBuffer, bool clear, bool keepFront) {
    if (m_inFrame || !MakeCurrent() || m_gl == nullptr || !EnsureImages()) return false;
    DropUnusedObjectImages();
    m_gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SelectReadBuffer(GL_BACK);
    if (s_stencilProbes == 0 && m_viewportWidth > 0 && m_viewportHeight > 0) RunStencilProbe();
    m_gl->glViewport(m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight);
    ++m_frames;
    m_queuedVertices = 0;
    m_frameBuffer = toBackBuffer ? GL_BACK : GL_FRONT;
    SelectDrawBuffer(m_frameBuffer);
    if (IsBlendingEnabled())
        m_gl->glEnable(GL_BLEND);
    else
        m_gl->glDisable(GL_BLEND);
    if (IsAntialiasingEnabled()) {
        m_gl->glEnable(GL_LINE_SMOOTH);
        m_gl->glEnable(GL_POLYGON_SMOOTH);
    } else {
        m_gl->glDisable(GL_LINE_SMOOTH);
        m_gl->glDisable(GL_POLYGON_SMOOTH);
    }
    if (clear) {
        m_gl->glClearDepth(1.0);
        // glClear obeys the depth mask, so depth writes must be open here even if the frame is
        // drawn without the depth test; the mask the frame needs is set further down.
        m_gl->glDepthMask(GL_TRUE);
        m_gl->glClearColor(m_background.r / 255.0f, m_background.g / 255.0f, m_background.b / 255.0f, 1.0f);
        m_gl->glClearStencil(0);
        // A clear writes through the colour mask, and the usual blend mode keeps alpha out of
        // it: cleared under that mask, an image new since would keep its alpha of 0 and show
        // as nothing.
        GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
        m_gl->glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_gl->glColorMask(mask[0], mask[1], mask[2], mask[3]);
    } else if (toBackBuffer && keepFront) {
        // The presented picture becomes the start of the new back frame.
        m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, FrontFramebuffer());
        m_gl->glBlitFramebuffer(0, 0, m_viewportWidth, m_viewportHeight, 0, 0, m_viewportWidth, m_viewportHeight,
                                GL_COLOR_BUFFER_BIT, GL_NEAREST);
        BindReadImage();
    }
    if (m_depthTest)
        m_gl->glEnable(GL_DEPTH_TEST);
    else
        m_gl->glDisable(GL_DEPTH_TEST);
    m_gl->glDepthMask(m_depthTest ? GL_TRUE : GL_FALSE);
    const GLenum func = DepthFuncToGL(m_depthFunc);
    m_gl->glDepthFunc(m_depthFuncEnabled && func != 0 ? func : GL_ALWAYS);
    m_gl->glLineWidth(m_lineWidth);
    m_gl->glPointSize(GetPointSize());
    m_gl->glShadeModel(m_smoothShading ? GL_SMOOTH : GL_FLAT);
    ApplyLogicOp();
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glLoadMatrixf(m_projection.Data());
    // Leaves the model-view stack selected, which LoadModelViewMatrix counts on during the frame.
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glLoadMatrixf(m_modelView.Data());
    m_inFrame = true;
    return true;
}

void VS_CanvasGL::EndFrame(bool swap) {
    // The base canvas presents nothing here. Closing the frame makes drawing calls do nothing and
    // most setters store only.
    static_cast<void>(swap);
    m_inFrame = false;
}

// Whether this driver writes the stencil while the draw buffer is GL_NONE: a quad is drawn
// with colour output off and the stencil read back. The matrices and the draw buffer are
// left for the frame to set again.
void VS_CanvasGL::RunStencilProbe() {
    // Counted before the work, so the probe is run once per process whatever it finds.
    ++s_stencilProbes;
    const GLsizei width = m_viewportWidth;
    const GLsizei height = m_viewportHeight;
    m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, BackFramebuffer());
    m_gl->glViewport(0, 0, width, height);
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glLoadIdentity();
    // One unit per pixel with the origin at the lower left, so the quad below covers exactly the
    // viewport's width and height.
    m_gl->glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glLoadIdentity();
    m_gl->glTranslatef(kPixelCentre, kPixelCentre, 0.0f);
    m_gl->glEnable(GL_STENCIL_TEST);
    m_gl->glStencilMask(0xFF);
    // Always passes and, with GL_REPLACE in all three cases, writes the probe value wherever the
    // quad is rasterised, whatever the depth test says.
    m_gl->glStencilFunc(GL_ALWAYS, kProbeValue, kProbeValue);
    m_gl->glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    m_gl->glClearStencil(0);
    m_gl->glClear(GL_STENCIL_BUFFER_BIT);
    m_gl->glDrawBuffer(GL_NONE);
    m_gl->glBegin(GL_QUADS);
    m_gl->glVertex2f(0.0f, 0.0f);
    m_gl->glVertex2f(static_cast<GLfloat>(width), 0.0f);
    m_gl->glVertex2f(static_cast<GLfloat>(width), static_cast<GLfloat>(height));
    m_gl->glVertex2f(0.0f, static_cast<GLfloat>(height));
    m_gl->glEnd();
    m_gl->glDisable(GL_STENCIL_TEST);
    std::array<GLubyte, kProbePixels> stencil{};
    m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, BackFramebuffer());
    m_gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_gl->glReadPixels(0, 0, std::min<GLsizei>(kProbePixels, width), 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
                       stencil.data());
    // Takes the probe's values out again, so they cannot be read as bits of a mask by the frame
    // that follows.
    m_gl->glClear(GL_STENCIL_BUFFER_BIT);
    // Up to nine pixels are read but the first decides. If the value did not arrive, drawing with
    // GL_NONE does not write the stencil on this driver, and masks must close the colour mask
    // instead.
    s_stencilNeedsColorMask = stencil[0] != kProbeValue;
    m_drawBuffer = GL_NONE;
    BindReadImage();
}

void VS_CanvasGL::ReadPixel(CM_ColorRGBA& out, std::int32_t x, std::int32_t y) const {
    // Set before any test, so the caller gets a defined colour, all zero, when there is no context
    // or no image. OpenGL counts y from the bottom row.
    out = CM_ColorRGBA(0, 0, 0, 0);
    auto* self = const_cast<VS_CanvasGL*>(this);
    if (!self->EnsureCurrent() || self->BackFramebuffer() == 0) return;
    self->BindReadImage();
    std::array<GLfloat, 4> rgba{};
    m_gl->glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, rgba.data());
    out = CM_ColorRGBA(ChannelToByte(rgba[0]), ChannelToByte(rgba[1]), ChannelToByte(rgba[2]), ChannelToByte(rgba[3]));
}

void VS_CanvasGL::SaveFrontBuffer() {
    if (m_viewportWidth <= 0 || m_viewportHeight <= 0 || !EnsureCurrent() || FrontFramebuffer() == 0) return;
    // Three bytes for a pixel, rounded up to the row alignment: a width of 5 needs 15 bytes and
    // takes 16. The same alignment is used by RestoreFrontBuffer, and the two must agree or the
    // picture would come back slanted.
    const std::size_t rowBytes =
        (static_cast<std::size_t>(m_viewportWidth) * 3 + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    const std::size_t size = rowBytes * static_cast<std::size_t>(m_viewportHeight);
    try {
        m_savedFront.resize(size);
    } catch (const std::bad_alloc&) {
        // A copy that does not fit in memory is given up and left empty, which RestoreFrontBuffer
        // reports as false.
        m_savedFront.clear();
        return;
    }
    SelectReadBuffer(GL_FRONT);
    m_gl->glPixelStorei(GL_PACK_ALIGNMENT, kRowAlignment);
    m_gl->glReadPixels(0, 0, m_viewportWidth, m_viewportHeight, GL_RGB, GL_UNSIGNED_BYTE, m_savedFront.data());
}

// Makes vertices count as clip coordinates, -1 to 1 across the viewport. Each call needs one
// PopMatrices; both leave the model-view stack selected, as the rest of the frame expects.
void VS_CanvasGL::PushIdentityMatrices() {
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glPushMatrix();
    m_gl->glLoadIdentity();
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glPushMatrix();
    m_gl->glLoadIdentity();
}

void VS_CanvasGL::PopMatrices() {
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glPopMatrix();
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glPopMatrix();
}

bool VS_CanvasGL::RestoreFrontBuffer() {
    if (m_savedFront.empty() || !EnsureCurrent() || BackFramebuffer() == 0) return false;
    PushIdentityMatrices();
    SelectDrawBuffer(GL_BACK);
    m_gl->glViewport(m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight);
    // With identity matrices (-1, -1) is the viewport's lower left corner, where the bottom row of
    // the saved pixels begins. The position is taken through the viewport, so the viewport must be
    // set before.
    m_gl->glRasterPos2f(-1.0f, -1.0f);
    m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, kRowAlignment);
    m_gl->glDrawPixels(m_viewportWidth, m_viewportHeight, GL_RGB, GL_UNSIGNED_BYTE, m_savedFront.data());
    PopMatrices();
    return true;
}

// The buffer must hold four bytes for each pixel of the front image, whose size can exceed the
// viewport's since it starts at the origin. Rows come tightly packed, bottom row first. Reading is
// then put back on the image chosen by SelectReadBuffer.
bool VS_CanvasGL::ReadFrontPixelsInto(std::uint8_t* pixels) {
    if (pixels == nullptr || !EnsureCurrent() || FrontFramebuffer() == 0) return false;
    m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, FrontFramebuffer());
    m_gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
    m_gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_gl->glReadPixels(0, 0, Front().width, Front().height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    BindReadImage();
    return true;
}

// ---- Stencil masks: level n owns bit 1 << (n - 1).

void VS_CanvasGL::SuppressColorOutput() {
    if (s_stencilNeedsColorMask)
        m_gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    else
        SelectDrawBuffer(GL_NONE);
}

// Back to the image of the open frame (the front one for a frame drawn on the front).
void VS_CanvasGL::RestoreColorOutput() {
    if (s_stencilNeedsColorMask)
        m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    else
        SelectDrawBuffer(m_frameBuffer);
}

void VS_CanvasGL::ApplyMaskState() {
    m_gl->glStencilMask(GetMaskWriteBits());
    // Drawing passes only where the bits compared have the reference value, so a nested mask
    // cannot reach outside those around it.
    m_gl->glStencilFunc(GL_EQUAL, static_cast<GLint>(GetMaskReferenceBits()), GetMaskCompareBits());
    // Shapes flip the bits open for writing, whether or not the depth test passes, so overlaps
    // work by even and odd: a pixel covered once goes from 0 to 1, and covered twice goes back to
    // 0. With no bit open the flips change nothing and the stencil only filters.
    m_gl->glStencilOp(GL_KEEP, GL_INVERT, GL_INVERT);
}

// Opens a mask level: saves the stencil state, clears the level's own bit and sets the stencil up
// for the shapes that define the mask. They are drawn next, then EndMaskDefinition lets ordinary
// drawing through the mask, and PopMask ends the level. With maskOnly the shapes themselves stay
// invisible.
void VS_CanvasGL::BeginMask(bool maskOnly, const VS_Shader* bounds, const VS_Vec3& boundsMin,
                            const VS_Vec3& boundsMax) {
    const bool live = m_inFrame && EnsureCurrent();
    // Asked before the base class adds the level, while the level's bit below is worked out after
    // it: the third mask finds a stack of 3 and gets bit 1 << 2, which is 4.
    const bool first = GetMaskStack().empty();
    VS_Canvas::BeginMask(maskOnly, bounds, boundsMin, boundsMax);
    if (!live) return;
    // Holds the stencil test, function, operations and write mask as they were before this level;
    // PopMask takes them back. The depth mask is not in this group, so EndMaskDefinition restores
    // it separately.
    m_gl->glPushAttrib(GL_STENCIL_BUFFER_BIT);
    if (first) {
        m_gl->glEnable(GL_STENCIL_TEST);
        m_gl->glDepthMask(GL_FALSE);
    }
    const GLuint bit = 1u << (GetMaskStack().size() - 1);
    if (maskOnly) SuppressColorOutput();
    // Both ways of clearing below obey this write mask, so the bits of the levels around stay
    // intact.
    m_gl->glStencilMask(bit);
    VS_Vec3 low;
    VS_Vec3 high;
    if (bounds != nullptr && bounds->GetBounds(boundsMin, boundsMax, low, high)) {
        // Clears the level's bit inside the rectangle only.
        if (!maskOnly) SuppressColorOutput();
        m_gl->glStencilFunc(GL_ALWAYS, static_cast<GLint>(bit), bit);
        m_gl->glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
        m_gl->glBegin(GL_QUADS);
        m_gl->glVertex3f(low.x, low.y, 0.0f);
        m_gl->glVertex3f(high.x, low.y, 0.0f);
        m_gl->glVertex3f(high.x, high.y, 0.0f);
        m_gl->glVertex3f(low.x, high.y, 0.0f);
        m_gl->glEnd();
        if (!maskOnly) RestoreColorOutput();
    } else if (m_clearWithin) {
        m_gl->glClearStencil(0);
        m_gl->glEnable(GL_SCISSOR_TEST);
        m_gl->glScissor(m_clearRect[0], m_clearRect[1], m_clearRect[2], m_clearRect[3]);
        m_gl->glClear(GL_STENCIL_BUFFER_BIT);
        m_gl->glDisable(GL_SCISSOR_TEST);
    } else {
        m_gl->glClearStencil(0);
        m_gl->glClear(GL_STENCIL_BUFFER_BIT);
    }
    ApplyMaskState();
}

// Begins a clip whose shapes lie in the given box and clears the stencil only over the box's
// rectangle in the window, which is cheaper than clearing all of it. A box that cannot be bounded
// gets the full clear.
void VS_CanvasGL::BeginClipWithin(bool maskOnly, const VS_Vec3& min, const VS_Vec3& max) {
    // The box's corners in window coordinates; any behind the eye, and the whole mask is cleared.
    const VS_Matrix4& m = GetCombinedMatrix();
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    bool bounded = true;
    for (int corner = 0; corner < 8 && bounded; ++corner) {
        // The three low bits of the corner number choose between minimum and maximum: corner 5,
        // binary 101, is (max.x, min.y, max.z).
        const float x = (corner & 1) != 0 ? max.x : min.x;
        const float y = (corner & 2) != 0 ? max.y : min.y;
        const float z = (corner & 4) != 0 ? max.z : min.z;
        const float w = m.At(0, 3) * x + m.At(1, 3) * y + m.At(2, 3) * z + m.At(3, 3);
        // Written as a negated comparison so that a divisor that is not a number is refused as
        // well as one that is zero or negative.
        if (!(w > 1e-6f)) {
            bounded = false;
            break;
        }
        const VS_Vec3 p = m.TransformPoint(VS_Vec3{x, y, z});
        // From -1..1 to window pixels: with the viewport at 0 and 200 wide, 0.5 becomes 1.5 * 0.5
        // * 200 = 150.
        const float wx = static_cast<float>(m_viewportX) + (p.x + 1.0f) * 0.5f * static_cast<float>(m_viewportWidth);
        const float wy = static_cast<float>(m_viewportY) + (p.y + 1.0f) * 0.5f * static_cast<float>(m_viewportHeight);
        if (!std::isfinite(wx) || !std::isfinite(wy)) bounded = false;
        left = corner == 0 ? wx : std::min(left, wx);
        right = corner == 0 ? wx : std::max(right, wx);
        bottom = corner == 0 ? wy : std::min(bottom, wy);
        top = corner == 0 ? wy : std::max(top, wy);
    }
    if (bounded) {
        // Two pixels of margin for wide lines' and points' rounding.
        const auto clampX = [&](float v) {
            return static_cast<std::int32_t>(std::clamp(v, static_cast<float>(m_viewportX),
                                                        static_cast<float>(m_viewportX + m_viewportWidth)));
        };
        const auto clampY = [&](float v) {
            return static_cast<std::int32_t>(std::clamp(v, static_cast<float>(m_viewportY),
                                                        static_cast<float>(m_viewportY + m_viewportHeight)));
        };
        // Rounded outwards, then widened: edges at 40.6 and 90.2 give 38 and 93, a width of 55.
        // The clamp to the viewport comes before the conversion to an integer, so huge values
        // cannot overflow, and a box wholly outside gives an empty rectangle.
        const std::int32_t x0 = clampX(std::floor(left) - 2.0f);
        const std::int32_t x1 = clampX(std::ceil(right) + 2.0f);
        const std::int32_t y0 = clampY(std::floor(bottom) - 2.0f);
        const std::int32_t y1 = clampY(std::ceil(top) + 2.0f);
        m_clearRect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    m_clearWithin = bounded;
    BeginClip(maskOnly);
    // The rectangle is meant for this one mask; left on, the flag would make later masks clear
    // only this part and keep old bits elsewhere.
    m_clearWithin = false;
}

// The shapes are complete: depth writes and colour come back, and the stencil now filters by the
// finished mask. The base class goes first, since ApplyMaskState reads the bits it has changed.
void VS_CanvasGL::EndMaskDefinition() {
    VS_Canvas::EndMaskDefinition();
    if (!m_inFrame || !EnsureCurrent()) return;
    m_gl->glDepthMask(m_depthTest ? GL_TRUE : GL_FALSE);
    RestoreColorOutput();
    ApplyMaskState();
}

void VS_CanvasGL::PopMask() {
    // Keeps an unmatched call from taking an attribute group that BeginMask did not push.
    if (GetMaskStack().empty()) return;
    VS_Canvas::PopMask();
    if (!m_inFrame || !EnsureCurrent()) return;
    if (!GetMaskStack().empty()) {
        ApplyMaskState();
    } else {
        m_gl->glDisable(GL_STENCIL_TEST);
        m_gl->glStencilFunc(GL_ALWAYS, 0, 0xFF);
    }
    // Brings back the stencil state from before the matching BeginMask; after the outermost level
    // that includes the test being off.
    m_gl->glPopAttrib();
}

// ---- Textures

bool VS_CanvasGL::BeginTextureUpload() {
    if (!EnsureCurrent()) return false;
    m_gl->glGenTextures(1, &m_uploadTexture);
    m_gl->glBindTexture(GL_TEXTURE_2D, m_uploadTexture);
    return m_uploadTexture != 0;
}

VS_CanvasTextureRef VS_CanvasGL::EndTextureUpload() {
    if (m_uploadTexture == 0) return {};
    if (EnsureCurrent()) m_gl->glBindTexture(GL_TEXTURE_2D, 0);
    // The texture object takes over the name and deletes it later, so the canvas forgets it at
    // once.
    VS_CanvasTextureRef texture(new VS_CanvasTextureObjGL(m_uploadTexture));
    m_uploadTexture = 0;
    return texture;
}

VS_CanvasTextureObjGL::~VS_CanvasTextureObjGL() {
    QOpenGLFunctions_3_0* gl = currentFunctions();
    // A name means something only in contexts that share it, hence the check that the current
    // context knows it as a texture before it is deleted.
    if (gl != nullptr && m_name != 0 && gl->glIsTexture(m_name)) gl->glDeleteTextures(1, &m_name);
}

void VS_CanvasTextureObjGL::Bind() const {
    if (QOpenGLFunctions_3_0* gl = currentFunctions()) gl->glBindTexture(GL_TEXTURE_2D, m_name);
}

// Asks the driver for the bits it really uses per texel, which can differ from the format
// requested, and multiplies by the size: 32 bits at 256 by 256 is 262144 bytes. It counts level 0
// only and leaves the texture bound.
std::int64_t VS_CanvasTextureObjGL::GetMemorySize() const {
    QOpenGLFunctions_3_0* gl = currentFunctions();
    if (gl == nullptr) return 0;
    gl->glBindTexture(GL_TEXTURE_2D, m_name);
    GLint bits = 0;
    std::int64_t total = 0;
    for (GLenum channel : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE}) {
        gl->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, channel, &bits);
        total += bits;
    }
    GLint width = 0;
    GLint height = 0;
    gl->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    gl->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    return total * width * height / 8;
}

std::int32_t VS_MaxTextureSizeGL() {
    if (s_maxTextureSize == 0) {
        if (QOpenGLFunctions_3_0* gl = currentFunctions()) {
            GLint size = 0;
            gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
            s_maxTextureSize = size;
        }
    }
    // Without a context yet, the conservative side stands for the driver's.
    const std::int32_t size = s_maxTextureSize > 0 ? s_maxTextureSize : kConservativeTextureSize;
    if (PR_Preferences::Instance().IsConservativeTextureManagement()) return std::min(size, kConservativeTextureSize);
    return size;
}

// The side for n texels is the next power of two, held to the limit. With a limit of 4096, 300
// gives 512 while 5000 gives 4096, so the result can be less than n and callers must split what
// does not fit. Zero or less gives 0.
std::int32_t VS_TextureSizeGL(std::int32_t n) {
    if (n <= 0) return 0;
    const std::int32_t limit = VS_MaxTextureSizeGL();
    std::int32_t size = 1;
    while (size < n && size < limit) size *= 2;
    return std::min(size, limit);
}

// ---- Bitmaps

void VS_CanvasGL::DrawBitmap(const BM_UncompressedBitmap& pixelMap, float textureReductionRatio) {
    static_cast<void>(textureReductionRatio);
    if (!EnsureCurrent()) return;
    const std::int32_t maxSize = VS_MaxTextureSizeGL();
    // The helper gets two callbacks, one that makes a texture from a tile and one that adds the
    // tile's quad to the canvas. Both use this canvas, which stays valid because the helper lives
    // only for this call.
    VS_BitmapTexturesGL textures(
        pixelMap, maxSize, [this](const VS_BitmapTextureTile& tile) { return CreateTextureGL(tile); },
        [this](const VS_BitmapTextureTile& tile, const VS_CanvasTextureRef& texture) { AddBitmapQuad(tile, texture); });
    textures.Upload();
}

VS_CanvasTextureRef VS_CanvasGL::CreateTextureGL(const VS_BitmapTextureTile& tile) {
    if (!BeginTextureUpload()) return {};
    // One byte per pixel is alpha only, three are RGB, and any other count is read as RGBA.
    GLint internal = GL_RGBA;
    GLenum format = GL_RGBA;
    if (tile.bytesPerPixel == 1) {
        internal = GL_ALPHA8;
        format = GL_ALPHA;
    } else if (tile.bytesPerPixel == 3) {
        internal = GL_RGB;
        format = GL_RGB;
    }
    // Tile rows are read without padding. With the usual alignment of 4, a three-byte tile 5
    // pixels wide would be read as 16 bytes a row instead of 15.
    m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m_gl->glTexImage2D(GL_TEXTURE_2D, 0, internal, tile.width, tile.height, 0, format, GL_UNSIGNED_BYTE,
                       tile.pixels.data());
    return EndTextureUpload();
}

// Six vertices of opaque white: the unit square centred on the origin, y upwards.
void VS_CanvasGL::AddBitmapQuad(const VS_BitmapTextureTile& tile, const VS_CanvasTextureRef& texture) {
    struct Corner {
        float x, y, u, v;
    };
    // Two triangles over the tile's rectangle; the corners (x0, y0) and (x1, y1) are given twice
    // because the primitive is a plain triangle list.
    const std::array<Corner, 6> corners{{{tile.x0, tile.y0, tile.tu0, tile.tv0},
                                          {tile.x1, tile.y0, tile.tu1, tile.tv0},
                                          {tile.x1, tile.y1, tile.tu1, tile.tv1},
                                          {tile.x0, tile.y0, tile.tu0, tile.tv0},
                                          {tile.x1, tile.y1, tile.tu1, tile.tv1},
                                          {tile.x0, tile.y1, tile.tu0, tile.tv1}}};
    BeginPrimitive(kTriangles);
    SetTexture(texture);
    for (const Corner& c : corners) {
        AddColor(CM_ColorRGBA(255, 255, 255, 255));
        AddTexCoord(c.u, c.v);
        // Tile positions run from the top left downwards and the canvas upwards: (0, 0) becomes
        // (-0.5, 0.5) and (1, 1) becomes (0.5, -0.5). Colour and texture coordinate are given
        // before the vertex they belong to.
        AddVertex(VS_Vec3{c.x - 0.5f, 0.5f - c.y, 0.0f});
    }
    EndPrimitive();
}

// ---- Pictures of moving objects.

namespace {

// Off until switched on, for all canvases. After switching off, each canvas frees its pictures at
// its next BeginFrame.
bool s_objectImagesEnabled = false;
// A picture not shown for this many frames is dropped.
constexpr std::int32_t kObjectImageKeepFrames = 2;
// A picture larger than this many viewports is not worth keeping: the object is drawn.
constexpr std::int64_t kObjectImageMaxViewports = 4;
// How far the plane's depth and perspective divisor may vary over the object, relative to the
// divisor, for its mapping to count as flat: far below a thousandth of a pixel.
constexpr double kFlatTolerance = 1e-6;
// Mappings this close (relative) are the same: pegs that only move give equal ones.
constexpr float kMappingTolerance = 1e-6f;

// Whether the object draws nothing but untextured triangles in opaque colours in one plane,
// with nothing that reads the matrices, the viewport, the masks or the depth function; its
// vertices' box when it does.
bool canKeepPicture(const VS_CanvasObj& object, VS_Vec3& min, VS_Vec3& max) {
    using Record = VS_CanvasRecord;
    const std::vector<VS_Vec3>& vertices = object.GetVertices();
    if (vertices.empty() || !object.GetTexCoords().empty()) return false;
    // A see-through colour would depend on what lies beneath, which differs from place to place,
    // so a kept picture could not stand for it.
    for (const CM_ColorRGBA& c : object.GetColors())
        if (c.a != 255) return false;
    // A list of what is allowed: a kind of record not named here refuses the object, so a new kind
    // has to be judged before objects using it can be kept.
    for (const VS_CanvasRecord& r : object.GetRecords()) {
        switch (r.GetKind()) {
            case Record::kGroup:
            case Record::kEndGroup:
            case Record::kPushState:
            case Record::kPopState:
            case Record::kBlending:
            case Record::kAntialiasing:
            case Record::kIndexedTriangles:
            case Record::kIndexedFan:
            case Record::kIndexedStrip:
                break;
            case Record::kBlendMode:
                if (r.Int(0) != VS_Canvas::kBlendOver) return false;
                break;
            case Record::kTextureFill:  // a plain fill only notes its colour
                // The cast turns a negative index into a huge one, so a single comparison refuses
                // both ends.
                if (r.Int(Record::TextureFillField::kKey) != 0 ||
                    static_cast<std::size_t>(r.Int(Record::TextureFillField::kColorIndex)) >= object.GetColors().size())
                    return false;
                break;
            case Record::kDrawTextureFill:  // after plain fills only: nothing
            case Record::kBeginClip:        // masks: drawn in the picture's own stencil
            case Record::kEndClipDefinition:
            case Record::kEndClip:
                break;
            case Record::kTriangles:
            case Record::kTriangleFan:
            case Record::kTriangleStrip:
                if (r.Int(Record::ArrayField::kTexture) != 0) return false;
                break;
            default:
                return false;
        }
    }
    min = max = vertices.front();
    for (const VS_Vec3& v : vertices) {
        min = VS_Vec3{std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = VS_Vec3{std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
    }
    // Exact equality: the object must lie in one plane of constant z, because DrawObjectImage
    // shows the picture at a single depth.
    return min.z == max.z;
}

// Compares the four scale and slant terms and the viewport's size, each relative to the larger
// value: 100 and 100.00005 count as the same. Two zeros agree, but zero and a tiny value do not.
bool sameMapping(const std::array<float, 6>& a, const std::array<float, 6>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > kMappingTolerance * std::max(std::fabs(a[i]), std::fabs(b[i]))) return false;
    return true;
}

}  // namespace

void VS_CanvasGL::SetObjectImagesEnabled(bool on) noexcept { s_objectImagesEnabled = on; }

bool VS_CanvasGL::AreObjectImagesEnabled() noexcept { return s_objectImagesEnabled; }

// Shows an object from a kept texture, making the texture first when there is none that fits, and
// returns true if the object is then in the frame. Each false comes before anything is drawn into
// the frame, so the caller can still draw the object in the ordinary way. A picture is reused
// while the object, the mask and the mapping without its shift stay the same.
bool VS_CanvasGL::DrawObjectImage(VS_CanvasObj& object, VS_ColorTransform* transform, std::int32_t mask,
                                  const std::function<void()>& replay) {
    if (!s_objectImagesEnabled || !m_inFrame || IsRecording() || !GetMaskStack().empty() ||
        m_drawBuffer != m_frameBuffer || m_logicEnabled || m_blendMode != kBlendOver || m_viewportWidth <= 0 ||
        m_viewportHeight <= 0)
        return false;
    if (transform != nullptr && (transform->NeedsOverlay() || transform->IsPerGroup())) return false;
    // The depth test must pass everywhere, as it does for drawings in a scene: then the picture
    // leaves the depths the object would.
    if (m_depthTest && m_depthFuncEnabled && m_depthFunc != kDepthAlways) return false;
    if (!EnsureCurrent()) return false;

    // The address alone is a weak key, as another object may come to live there, so serial and
    // revision must match too. The verdict of canKeepPicture is stored with the entry and the
    // records are not walked again until the object changes.
    ObjectImage& image = m_objectImages[&object];
    if (image.serial != object.GetSerial() || image.revision != object.GetRevision()) {
        FreeObjectImage(image);
        image = ObjectImage{};
        image.serial = object.GetSerial();
        image.revision = object.GetRevision();
        image.drawable = canKeepPicture(object, image.min, image.max);
    }
    // Noted for refused objects as well, which keeps their verdict from being dropped and worked
    // out anew.
    image.lastFrame = m_frames;
    if (!image.drawable) return false;

    // The plane of the object onto the window: affine when neither the divisor nor the depth
    // changes over it.
    VS_Matrix4 combined;
    combined.SetProduct(m_modelView, m_projection);
    const float* m = combined.Data();
    const double z = image.min.z;
    // Clip coordinates come from the column-major product, e.g. x as m[0] * x + m[4] * y + m[8] *
    // z + m[12]. Here w is taken at x = y = 0, and the test below makes sure that it hardly
    // changes over the object; tilted planes under a perspective fail it.
    const double w = static_cast<double>(m[11]) * z + m[15];
    const double spanX = static_cast<double>(image.max.x) - image.min.x;
    const double spanY = static_cast<double>(image.max.y) - image.min.y;
    if (w <= 0.0 || std::fabs(m[3]) * spanX + std::fabs(m[7]) * spanY > kFlatTolerance * w ||
        std::fabs(m[2]) * spanX + std::fabs(m[6]) * spanY > kFlatTolerance * w)
        return false;
    const double halfWidth = m_viewportWidth / 2.0;
    const double halfHeight = m_viewportHeight / 2.0;
    // Window pixels per object unit, without the shift: m[0] = 0.01 with w = 1 and a viewport 800
    // wide gives 0.01 * 400 = 4. Leaving the shift out is what lets a moved object match its old
    // picture.
    const std::array<float, 6> mapping{static_cast<float>(m[0] / w * halfWidth), static_cast<float>(m[4] / w * halfWidth),
                                       static_cast<float>(m[1] / w * halfHeight), static_cast<float>(m[5] / w * halfHeight),
                                       static_cast<float>(m_viewportWidth), static_cast<float>(m_viewportHeight)};
    // The window position of the object's x = y = 0, which carries the shift: a clip x of 0.5 in a
    // viewport 800 wide at 0 gives 1.5 * 400 = 600.
    const double anchorX = ((m[8] * z + m[12]) / w + 1.0) * halfWidth + m_viewportX;
    const double anchorY = ((m[9] * z + m[13]) / w + 1.0) * halfHeight + m_viewportY;
    const double depth = (m[10] * z + m[14]) / w;

    if (image.texture == 0 || image.mask != mask || !sameMapping(image.mapping, mapping)) {
        image.mask = mask;
        if (!MakeObjectImage(image, mapping, anchorX, anchorY, replay)) {
            FreeObjectImage(image);
            return false;
        }
    }

    // Shown moved by the whole pixels its anchor moved: texels the object did not cover stay
    // out, covered ones replace the frame's pixels as the object's opaque triangles would.
    const double left = image.originX + std::round(anchorX - image.anchorX);
    const double bottom = image.originY + std::round(anchorY - image.anchorY);
    // The reverse of the viewport mapping, since the quad is given in clip coordinates under
    // identity matrices.
    const auto toX = [&](double x) { return static_cast<float>((x - m_viewportX) / halfWidth - 1.0); };
    const auto toY = [&](double y) { return static_cast<float>((y - m_viewportY) / halfHeight - 1.0); };
    const float x0 = toX(left);
    const float x1 = toX(left + image.width);
    const float y0 = toY(bottom);
    const float y1 = toY(bottom + image.height);
    const auto planeDepth = static_cast<float>(depth);
    PushIdentityMatrices();
    m_gl->glDisableClientState(GL_VERTEX_ARRAY);
    m_gl->glDisableClientState(GL_COLOR_ARRAY);
    m_gl->glBindTexture(GL_TEXTURE_2D, image.texture);
    m_gl->glEnable(GL_TEXTURE_2D);
    m_gl->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    m_gl->glDisable(GL_BLEND);
    // Texels still at the cleared alpha of 0 fail this test and so change neither colour nor
    // depth. Blending is off meanwhile, so the others replace what is there.
    m_gl->glEnable(GL_ALPHA_TEST);
    m_gl->glAlphaFunc(GL_GREATER, 0.0f);
    m_gl->glBegin(GL_QUADS);
    m_gl->glTexCoord2f(0.0f, 0.0f);
    m_gl->glVertex3f(x0, y0, planeDepth);
    m_gl->glTexCoord2f(1.0f, 0.0f);
    m_gl->glVertex3f(x1, y0, planeDepth);
    m_gl->glTexCoord2f(1.0f, 1.0f);
    m_gl->glVertex3f(x1, y1, planeDepth);
    m_gl->glTexCoord2f(0.0f, 1.0f);
    m_gl->glVertex3f(x0, y1, planeDepth);
    m_gl->glEnd();
    m_gl->glDisable(GL_ALPHA_TEST);
    m_gl->glDisable(GL_TEXTURE_2D);
    m_gl->glBindTexture(GL_TEXTURE_2D, 0);
    if (IsBlendingEnabled()) m_gl->glEnable(GL_BLEND);
    PopMatrices();
    QueueVertices(4);
    return true;
}

// Draws the object into its own texture through replay and records where it lay. On a false return
// nothing has been replayed and the caller frees the entry. Afterwards the viewport, projection
// and draw buffer are those of the frame again.
bool VS_CanvasGL::MakeObjectImage(ObjectImage& image, const std::array<float, 6>& mapping, double anchorX,
                                  double anchorY, const std::function<void()>& replay) {
    // The window box of the object, a pixel of margin around it.
    double minX = anchorX;
    double maxX = anchorX;
    double minY = anchorY;
    double maxY = anchorY;
    for (const float x : {image.min.x, image.max.x}) {
        for (const float y : {image.min.y, image.max.y}) {
            const double wx = anchorX + mapping[0] * static_cast<double>(x) + mapping[1] * static_cast<double>(y);
            const double wy = anchorY + mapping[2] * static_cast<double>(x) + mapping[3] * static_cast<double>(y);
            minX = std::min(minX, wx);
            maxX = std::max(maxX, wx);
            minY = std::min(minY, wy);
            maxY = std::max(maxY, wy);
        }
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return false;
    // Edges at 100.4 and 149.2 give an origin of 99 and a span of 150 + 1 - 99 = 52 pixels.
    const double originX = std::floor(minX) - 1.0;
    const double originY = std::floor(minY) - 1.0;
    const double spanX = std::ceil(maxX) + 1.0 - originX;
    const double spanY = std::ceil(maxY) + 1.0 - originY;
    const std::int32_t largest = VS_MaxTextureSizeGL();
    // Checked as floating point before the conversion to integers, which huge spans would
    // overflow. For a viewport of 800 by 600 the area limit is 1920000 pixels.
    if (spanX > largest || spanY > largest ||
        spanX * spanY > static_cast<double>(kObjectImageMaxViewports) * m_viewportWidth * m_viewportHeight)
        return false;
    const auto width = static_cast<std::int32_t>(spanX);
    const auto height = static_cast<std::int32_t>(spanY);

    // A picture of the same size draws into the texture it already has; otherwise the old one is
    // freed before the new names overwrite it.
    if (image.texture == 0 || image.width != width || image.height != height) {
        FreeObjectImage(image);
        const bool complete = MakeTextureTarget(GL_DRAW_FRAMEBUFFER, image.texture, image.depthStencil,
                                                image.framebuffer, width, height);
        image.width = width;
        image.height = height;
        if (!complete) {
            // MakeTextureTarget has left the new framebuffer bound, so the frame's image must be
            // bound again before the caller goes on drawing.
            SelectDrawBuffer(m_frameBuffer);
            return false;
        }
    } else {
        m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, image.framebuffer);
    }
    m_gl->glDrawBuffer(GL_COLOR_ATTACHMENT0);

    // Cleared to nothing: every write mask open, no scissor.
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLboolean depthMask = GL_TRUE;
    GLint stencilMask = 0;
    // glClear obeys these masks and the scissor. They are read, opened for the clear and then put
    // back, because replay and the rest of the frame count on the values set earlier.
    m_gl->glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    m_gl->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    m_gl->glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    const GLboolean scissor = m_gl->glIsEnabled(GL_SCISSOR_TEST);
    m_gl->glDisable(GL_SCISSOR_TEST);
    m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_gl->glDepthMask(GL_TRUE);
    m_gl->glStencilMask(0xFF);
    m_gl->glViewport(0, 0, width, height);
    m_gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_gl->glClearDepth(1.0);
    m_gl->glClearStencil(0);
    m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_gl->glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    m_gl->glDepthMask(depthMask);
    m_gl->glStencilMask(static_cast<GLuint>(stencilMask));
    if (scissor) m_gl->glEnable(GL_SCISSOR_TEST);

    // While the picture is drawn it is the canvas's window: the viewport covers it and the
    // frame's projection is followed by the move of the box's corner to the picture's origin,
    // so every vertex, mask rectangle and mask lands on the picture where it would land on the
    // window, less the origin.
    const float scaleX = static_cast<float>(m_viewportWidth) / static_cast<float>(width);
    const float scaleY = static_cast<float>(m_viewportHeight) / static_cast<float>(height);
    const auto offsetX = static_cast<float>((m_viewportWidth + 2.0 * (m_viewportX - originX)) / width - 1.0);
    const auto offsetY = static_cast<float>((m_viewportHeight + 2.0 * (m_viewportY - originY)) / height - 1.0);
    const VS_Matrix4 projection = m_projection;
    const std::array<std::int32_t, 4> viewport{m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight};
    VS_Matrix4 moved = projection;
    float* p = moved.Data();
    const float* q = projection.Data();
    for (int column = 0; column < 4; ++column) {
        // The offset is multiplied by the row that makes w, so that after the division by w it is
        // the plain shift worked out above. Depth and w stay as they were.
        p[column * 4 + 0] = scaleX * q[column * 4 + 0] + offsetX * q[column * 4 + 3];
        p[column * 4 + 1] = scaleY * q[column * 4 + 1] + offsetY * q[column * 4 + 3];
    }
    const auto useWindow = [&](const std::array<std::int32_t, 4>& window, const VS_Matrix4& matrix,
                               std::uint32_t picture) {
        // The fields are written directly, since SetViewport would throw away the saved front
        // copy. The picture's framebuffer has to be in place before SelectDrawBuffer, which looks
        // at it.
        m_viewportX = window[0];
        m_viewportY = window[1];
        m_viewportWidth = window[2];
        m_viewportHeight = window[3];
        m_pictureFramebuffer = picture;
        m_gl->glViewport(window[0], window[1], window[2], window[3]);
        LoadProjectionMatrix(matrix);  // as the canvas keeps it, and into the context
        SelectDrawBuffer(m_frameBuffer);
    };
    useWindow({0, 0, width, height}, moved, image.framebuffer);
    replay();
    // Framebuffer 0 ends the redirection, so SelectDrawBuffer binds the frame's own image once
    // more.
    useWindow(viewport, projection, 0);

    // Recorded only now that the picture is complete; DrawObjectImage compares the mapping and
    // measures moves from this anchor.
    image.mapping = mapping;
    image.originX = static_cast<std::int32_t>(originX);
    image.originY = static_cast<std::int32_t>(originY);
    image.anchorX = anchorX;
    image.anchorY = anchorY;
    ++m_objectImagesMade;
    return true;
}

void VS_CanvasGL::FreeObjectImage(ObjectImage& image) noexcept {
    if (m_gl != nullptr) {
        if (image.framebuffer != 0) m_gl->glDeleteFramebuffers(1, &image.framebuffer);
        if (image.texture != 0) m_gl->glDeleteTextures(1, &image.texture);
        if (image.depthStencil != 0) m_gl->glDeleteRenderbuffers(1, &image.depthStencil);
    }
    // Serial, revision, verdict and box are kept, so the entry still knows its object. Texture 0
    // makes DrawObjectImage build the picture again, and the zero size keeps it from passing for a
    // reusable one.
    image.framebuffer = 0;
    image.texture = 0;
    image.depthStencil = 0;
    image.width = 0;
    image.height = 0;
}

void VS_CanvasGL::DropUnusedObjectImages() {
    for (auto it = m_objectImages.begin(); it != m_objectImages.end();) {
        // BeginFrame calls this before it counts the new frame. A picture last shown in frame 10
        // therefore survives the starts of frames 11 and 12 and is freed at the start of 13, after
        // two frames without it. With pictures switched off all entries go.
        if (s_objectImagesEnabled && it->second.lastFrame + kObjectImageKeepFrames > m_frames) {
            ++it;
            continue;
        }
        FreeObjectImage(it->second);
        it = m_objectImages.erase(it);
    }
}

void VS_CanvasGL::ReleaseObjectImages() noexcept {
    // Frees the textures before the entries are forgotten; the context that owns them must be
    // current for the names to be deleted.
    for (auto& [object, image] : m_objectImages) FreeObjectImage(image);
    m_objectImages.clear();
}
