/*
 * Draws 3D pictures with OpenGL into an offscreen back target and passes each finished frame on as
 * an opaque QImage. BeginFrame makes the context current, sees that the target exists and readies
 * the front copy; the draw calls then use the arrays, color, line width and matrices set before
 * them; EndFrame reads the target back, turns it upright and presents it. A second target holds
 * the picture as it was before front-buffer drawing began, so that it can be put back. Both
 * targets take their size from the viewport, and a change of size drops the copy. Wide lines and
 * large points are projected on the CPU and drawn as triangles under identity matrices.
 */
#include "canvas/opengl/VS_Canvas3D.h"

#include "canvas/VS_Framework.h"

#include "platform/UT_MessageHandler.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_0>
#include <QOpenGLVersionFunctionsFactory>
#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// Marks the cached origin depth as not yet computed. The exact comparison in GetOriginDepth works
// because this very constant is what gets stored.
constexpr double kDepthUnknown = std::numeric_limits<double>::max();
// Below this width lines of DrawLineList and DrawLineStrip stay device lines; points below
// this size stay device points.
constexpr float kWideThreshold = 2.0f;
// The sine and cosine of 45 degrees, rounded, which puts the slanted corners of a point's octagon
// on the same circle as the upright ones.
constexpr float kDiagonal = 0.7071f;
constexpr char16_t kRasterizerError[] =
    u"The renderer cannot get a depth buffer for drawing.\nThe picture will not be updated.";

// Depth range -w..w to 0..w: in each column the z row becomes (z + w) / 2.
VS_Matrix4 toStored(const VS_Matrix4& matrix) {
    // Matrices are column-major, so element column * 4 + 2 is the z row and + 3 the w row. For the
    // identity, column 2 gets z = 0.5 and column 3 gets z = 0.5, so a depth d becomes 0.5 d + 0.5:
    // -1 gives 0 and 1 gives 1. The w row stays as it was, which is what lets fromStored undo
    // this.
    VS_Matrix4 out = matrix;
    float* m = out.Data();
    for (int column = 0; column < 4; ++column) m[column * 4 + 2] = (m[column * 4 + 2] + m[column * 4 + 3]) * 0.5f;
    return out;
}

// The inverse of toStored: z = 2 z' - w in each column. The identity's stored 0.5 in column 3
// comes back as 2 x 0.5 - 1 = 0.
VS_Matrix4 fromStored(const VS_Matrix4& matrix) {
    VS_Matrix4 out = matrix;
    float* m = out.Data();
    for (int column = 0; column < 4; ++column) m[column * 4 + 2] = 2.0f * m[column * 4 + 2] - m[column * 4 + 3];
    return out;
}

// A point in homogeneous clip space, before the divide by w.
struct ClipPoint {
    float x, y, z, w;
};

// Takes the point with w = 1, so elements 12 to 15 are added unscaled as the translation column.
ClipPoint transform(const VS_Matrix4& matrix, const VS_Vec3& p) {
    const float* m = matrix.Data();
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14], m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]};
}

// The point after the perspective divide; false at infinity or outside the open depth range.
bool project(const VS_Matrix4& matrix, const VS_Vec3& p, VS_Vec3& out) {
    const ClipPoint c = transform(matrix, p);
    // Tested before the divide, which would otherwise give infinities or NaN.
    if (c.w == 0.0f) return false;
    out = VS_Vec3{c.x / c.w, c.y / c.w, c.z / c.w};
    // Only depth is checked: a point beyond the left, right, top or bottom edge still passes and
    // is left to OpenGL's clipping. The caller must not use out after false, though it may have
    // been written.
    return out.z > -1.0f && out.z < 1.0f;
}

// An R, G, B, A pixel as read back, as an opaque ARGB word.
inline std::uint32_t opaqueArgb(std::uint32_t rgba) noexcept {
    // For R = 0x11, G = 0x22, B = 0x33 the little-endian word is 0xAA332211: red moves up 16 bits,
    // green stays, blue moves down 16, giving 0xFF112233. The alpha read back is discarded in both
    // branches.
    constexpr std::uint32_t kOpaque = 0xff000000U;
    if constexpr (std::endian::native == std::endian::little)  // the word is 0xAABBGGRR
        return kOpaque | ((rgba & 0xffU) << 16) | (rgba & 0xff00U) | ((rgba >> 16) & 0xffU);
    else  // 0xRRGGBBAA
        return kOpaque | (rgba >> 8);
}

// Turns the bottom-up rows of R, G, B, A bytes into upright ARGB words with every alpha 255,
// in place: one pass over the picture (the read-back itself is then a plain copy).
void uprightOpaqueFromRgba(QImage& image) {
    const int width = image.width();
    const int height = image.height();
    int top = 0;
    int bottom = height - 1;
    // Rows are swapped in pairs from the outside in. As top is strictly below bottom in the loop,
    // the two pointers never name the same row, which __restrict requires.
    for (; top < bottom; ++top, --bottom) {
        auto* __restrict upper = reinterpret_cast<std::uint32_t*>(image.scanLine(top));
        auto* __restrict lower = reinterpret_cast<std::uint32_t*>(image.scanLine(bottom));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = upper[x];
            upper[x] = opaqueArgb(lower[x]);
            lower[x] = opaqueArgb(a);
        }
    }
    // Only an odd height leaves a row over; it stays in place but still needs its bytes reordered.
    // With 5 rows the pairs are 0/4 and 1/3, and row 2 is done here; with 4 rows top ends at 2 and
    // bottom at 1.
    if (top == bottom) {
        auto* middle = reinterpret_cast<std::uint32_t*>(image.scanLine(top));
        for (int x = 0; x < width; ++x) middle[x] = opaqueArgb(middle[x]);
    }
}

}  // namespace

VS_Canvas3D::VS_Canvas3D(bool withPrimary) : m_cachedOriginDepth(kDepthUnknown), m_withPrimary(withPrimary) {
    SetBlueFirst(true);
    m_attached = true;
    m_frontBufferCopy = !VS_Framework::IsDirect3DNoCopyBuffer();
    // Kept in the stored 0..w form from the start, so that GetProjectionMatrix gives the identity
    // before any matrix is loaded.
    m_projection3D = toStored(VS_Matrix4::MakeIdentity());
    SetBackgroundColor(CM_ColorRGBA(255, 255, 255, 255));
}

VS_Canvas3D::~VS_Canvas3D() {
    // Cleared first so that MakeCurrent does not bind the framebuffer of a target about to be
    // released.
    m_inFrame = false;
    if (!m_backTarget.HasDevice() && !m_copyTarget) return;
    if (MakeCurrent()) {
        ReleaseObjectImages();
        m_copyTarget.reset();
        m_backTarget.ReleaseSurfaces();
    } else {
        // OpenGL objects can be deleted only with a context current, so here the targets are
        // abandoned rather than released.
        if (m_copyTarget) m_copyTarget->Abandon();
        m_backTarget.Abandon();
    }
}

// ---- Arrays and drawing

void VS_Canvas3D::SetVertexColorArrays(const VS_Vec3* vertices, const CM_ColorRGBA* colors) {
    // Only the pointers are kept, here as well as in the base call, because DrawArrays reads the
    // vertices itself for wide lines. The caller's arrays must therefore outlive the drawing.
    m_vertices = vertices;
    m_colors = colors;
    VS_CanvasGLQt::SetVertexColorArrays(vertices, colors);
}

void VS_Canvas3D::SetVertexArrayColor(const VS_Vec3* vertices, std::int32_t count, CM_ColorRGBA color) {
    m_vertices = vertices;
    // A null color array makes DrawArrays fall back on m_color; a pointer left from an earlier
    // call would win over the new color.
    m_colors = nullptr;
    m_color = color;
    VS_CanvasGLQt::SetVertexArrayColor(vertices, count, color);
}

void VS_Canvas3D::SetColor(CM_ColorRGBA color) {
    m_colors = nullptr;
    m_color = color;
    VS_CanvasGLQt::SetColor(color);
}

void VS_Canvas3D::ResetArrays() {
    m_vertices = nullptr;
    m_colors = nullptr;
    VS_CanvasGLQt::ResetArrays();
}

void VS_Canvas3D::DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first, const VS_TexCoord* texCoords,
                             VS_CanvasTextureObj* texture) {
    if (m_vertices == nullptr || count <= 0 || first < 0) return;
    ++m_drawCount;
    // Any width above 1 is widened here, while DrawLineList and DrawLineStrip widen from
    // kWideThreshold on. This path uses neither texture nor texture coordinates.
    if ((type == kLines || type == kLineStrip) && m_lineWidth > 1.0f) {
        // The whole batch takes one color, that of its first vertex; colors further along the
        // array are not used.
        const CM_ColorRGBA color = m_colors != nullptr ? m_colors[first] : m_color;
        DrawWideLines(m_vertices + first, count, type == kLineStrip, m_lineWidth, color);
        return;
    }
    VS_CanvasGLQt::DrawArrays(type, count, first, texCoords, texture);
}

void VS_Canvas3D::SetDeviceColor(CM_ColorRGBA c) {
    // With blue-first colors, which the constructor switches on, the b member goes to OpenGL as
    // red and r as blue.
    if (ColorsBlueFirst())
        m_gl->glColor4ub(c.b, c.g, c.r, c.a);
    else
        m_gl->glColor4ub(c.r, c.g, c.b, c.a);
}

VS_Matrix4 VS_Canvas3D::ClipMatrix() const {
    VS_Matrix4 modelView;
    VS_Matrix4 projection;
    GetModelViewMatrix(modelView);
    // The base's matrix is asked for by name: it has the -w..w depth that project tests against,
    // whereas m_projection3D holds the 0..w form.
    VS_CanvasGLQt::GetProjectionMatrix(projection);
    VS_Matrix4 combined;
    combined.SetProduct(modelView, projection);
    return combined;
}

void VS_Canvas3D::DrawClipTriangles(std::uint32_t mode, const std::vector<VS_Vec3>& vertices, CM_ColorRGBA color) {
    if (vertices.empty()) return;
    m_gl->glDisableClientState(GL_VERTEX_ARRAY);
    m_gl->glDisableClientState(GL_COLOR_ARRAY);
    // The vertices have already been transformed and divided, so the loaded matrices must not act
    // on them again. Their z is kept, so they still take part in depth testing at the right depth.
    // PopMatrices below must match this push.
    PushIdentityMatrices();
    SetDeviceColor(color);
    m_gl->glBegin(mode);
    for (const VS_Vec3& v : vertices) m_gl->glVertex3f(v.x, v.y, v.z);
    m_gl->glEnd();
    PopMatrices();
}

// Each pair becomes two triangles, thickened across the pair's longer screen extent.
void VS_Canvas3D::DrawWideLines(const VS_Vec3* points, std::int32_t count, bool strip, float width,
                                CM_ColorRGBA color) {
    if (!m_inFrame || !EnsureCurrent()) return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t viewWidth = 0;
    std::int32_t viewHeight = 0;
    GetViewport(x, y, viewWidth, viewHeight);
    if (viewWidth <= 0 || viewHeight <= 0) return;
    const VS_Matrix4 combined = ClipMatrix();
    std::vector<VS_Vec3> triangles;
    // Four points give the pairs 0-1 and 2-3 as a list, but 0-1, 1-2 and 2-3 as a strip. An odd
    // last point of a list has no partner and is left out.
    const std::int32_t step = strip ? 1 : 2;
    for (std::int32_t i = 0; i + 1 < count; i += step) {
        VS_Vec3 p0;
        VS_Vec3 p1;
        // A line with either end outside the depth range is dropped whole, not cut at the range's
        // edge.
        if (!project(combined, points[i], p0) || !project(combined, points[i + 1], p1)) continue;
        VS_Vec3 offset{};
        // Scaled by the viewport so that the two extents compare in screen units; both are twice
        // the pixel count, which does not alter the comparison.
        const float across = std::fabs(p0.x - p1.x) * static_cast<float>(viewWidth);
        const float up = std::fabs(p0.y - p1.y) * static_cast<float>(viewHeight);
        // Device coordinates span 2 over the viewport, so the offset is half the width on each
        // side. A width of 4 in a view 200 high gives 0.02, which is 2 pixels up and 2 down. The
        // thickness is measured along an axis, so a slanted line is thinner across its own
        // direction.
        if (across > up)
            offset.y = width / static_cast<float>(viewHeight);
        else
            offset.x = width / static_cast<float>(viewWidth);
        // The quad's corners run a, b at the first end and c, d at the second; the two triangles
        // share the diagonal a-c. The offset has no z, so each end keeps its own depth.
        const VS_Vec3 a = p0.Plus(offset);
        const VS_Vec3 b{p0.x - offset.x, p0.y - offset.y, p0.z};
        const VS_Vec3 c{p1.x - offset.x, p1.y - offset.y, p1.z};
        const VS_Vec3 d = p1.Plus(offset);
        triangles.insert(triangles.end(), {a, b, c, d, c, a});
    }
    DrawClipTriangles(GL_TRIANGLES, triangles, color);
}

// Unlike DrawWideLines, this sends the points untransformed, for the loaded matrices to place. The
// caller must have made the context current within a frame.
void VS_Canvas3D::DrawDeviceLines(const VS_Vec3* points, std::int32_t count, bool strip, CM_ColorRGBA color) {
    m_gl->glDisableClientState(GL_VERTEX_ARRAY);
    m_gl->glDisableClientState(GL_COLOR_ARRAY);
    SetDeviceColor(color);
    m_gl->glBegin(strip ? GL_LINE_STRIP : GL_LINES);
    for (std::int32_t i = 0; i < count; ++i) m_gl->glVertex3f(points[i].x, points[i].y, points[i].z);
    m_gl->glEnd();
}

void VS_Canvas3D::DrawLineList(std::int32_t count, const VS_Vec3* points, const CM_ColorRGBA* colors) {
    if (points == nullptr || colors == nullptr || count <= 0 || !m_inFrame || !EnsureCurrent()) return;
    ++m_drawCount;
    // Both paths use colors[0] for every line, so one color is enough whatever the count.
    if (m_lineWidth < kWideThreshold)
        DrawDeviceLines(points, count, false, colors[0]);
    else
        DrawWideLines(points, count, false, m_lineWidth, colors[0]);
}

void VS_Canvas3D::DrawLineStrip(std::int32_t count, const VS_Vec3* points, const CM_ColorRGBA* colors) {
    if (points == nullptr || colors == nullptr || count <= 0 || !m_inFrame || !EnsureCurrent()) return;
    ++m_drawCount;
    if (m_lineWidth < kWideThreshold)
        DrawDeviceLines(points, count, true, colors[0]);
    else
        DrawWideLines(points, count, true, m_lineWidth, colors[0]);
}

void VS_Canvas3D::DrawPoints(std::int32_t count, std::int32_t colorCount, const VS_Vec3* points,
                             const CM_ColorRGBA* colors) {
    if (points == nullptr || count <= 0 || !m_inFrame || !EnsureCurrent()) return;
    ++m_drawCount;
    // At most one color is read, however many colorCount announces; without any, the color set
    // last is used.
    const CM_ColorRGBA color = colorCount != 0 && colors != nullptr ? colors[0] : m_color;
    if (m_pointSize3D < kWideThreshold) {
        // Small sizes are all drawn as one pixel: 1.5 gives the same point as 1.
        m_gl->glPointSize(1.0f);
        SetDeviceColor(color);
        m_gl->glBegin(GL_POINTS);
        for (std::int32_t i = 0; i < count; ++i) m_gl->glVertex3f(points[i].x, points[i].y, points[i].z);
        m_gl->glEnd();
        return;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t viewWidth = 0;
    std::int32_t viewHeight = 0;
    GetViewport(x, y, viewWidth, viewHeight);
    if (viewWidth <= 0 || viewHeight <= 0) return;
    // These are radii in device coordinates: a size of 6 in a view 300 wide gives 0.02, which is 3
    // pixels to each side. Separate values for x and y keep the point round when the view is not
    // square.
    const float e = m_pointSize3D / static_cast<float>(viewWidth);
    const float h = m_pointSize3D / static_cast<float>(viewHeight);
    // Counterclockwise from the top. The octagon is convex, so a fan from its first corner covers
    // it without a center vertex.
    const std::array<VS_Vec3, 8> corners{{{0.0f, h, 0.0f},
                                          {-kDiagonal * e, kDiagonal * h, 0.0f},
                                          {-e, 0.0f, 0.0f},
                                          {-kDiagonal * e, -kDiagonal * h, 0.0f},
                                          {0.0f, -h, 0.0f},
                                          {kDiagonal * e, -kDiagonal * h, 0.0f},
                                          {e, 0.0f, 0.0f},
                                          {kDiagonal * e, kDiagonal * h, 0.0f}}};
    const VS_Matrix4 combined = ClipMatrix();
    // Each point needs a fan of its own, since a second octagon in the same fan would be joined to
    // the first. Points outside the depth range are skipped one by one.
    for (std::int32_t i = 0; i < count; ++i) {
        VS_Vec3 p;
        if (!project(combined, points[i], p)) continue;
        std::vector<VS_Vec3> fan;
        fan.reserve(corners.size());
        for (const VS_Vec3& corner : corners) fan.push_back(p.Plus(corner));
        DrawClipTriangles(GL_TRIANGLE_FAN, fan, color);
    }
}

bool VS_Canvas3D::SetStencilTest(bool on) {
    if (!m_inFrame || !EnsureCurrent()) return true;
    // Off does not disable the stencil test but makes it pass for every pixel, with the same
    // reference and mask. Outside a frame nothing is set, yet the result is still true.
    m_gl->glStencilFunc(on ? GL_EQUAL : GL_ALWAYS, static_cast<GLint>(GetMaskReferenceBits()), GetMaskCompareBits());
    return true;
}

void VS_Canvas3D::DrawBitmap(const BM_UncompressedBitmap& pixelMap, float textureReductionRatio) {
    // The ratio is ignored; CreateBitmapTextures passes 1.0 in its place.
    static_cast<void>(textureReductionRatio);
    CreateBitmapTextures(pixelMap);
}

void VS_Canvas3D::CreateBitmapTextures(const BM_UncompressedBitmap& pixelMap) {
    VS_CanvasGLQt::DrawBitmap(pixelMap, 1.0f);
}

// ---- Matrices

void VS_Canvas3D::LoadProjectionMatrix(const VS_Matrix4& matrix) {
    // The projection is held twice: the base gets the matrix as given, and this copy in 0..w form
    // serves GetOriginDepth and GetProjectionMatrix. Both must change together.
    m_projection3D = toStored(matrix);
    m_cachedOriginDepth = kDepthUnknown;
    VS_CanvasGLQt::LoadProjectionMatrix(matrix);
}

void VS_Canvas3D::LoadModelViewMatrix(const VS_Matrix4& matrix) {
    // The origin's depth depends on this matrix too. Any further way of changing either matrix
    // must reset the cache as well.
    m_cachedOriginDepth = kDepthUnknown;
    VS_CanvasGLQt::LoadModelViewMatrix(matrix);
}

// Converted back, so callers see the -w..w form they loaded, apart from rounding.
void VS_Canvas3D::GetProjectionMatrix(VS_Matrix4& out) const { out = fromStored(m_projection3D); }

double VS_Canvas3D::GetOriginDepth() const {
    // Computed on the first request after a matrix load and then reused. With both matrices the
    // identity, the origin's depth is 0.5, the middle of the stored range.
    if (m_cachedOriginDepth == kDepthUnknown) {
        VS_Matrix4 modelView;
        GetModelViewMatrix(modelView);
        VS_Matrix4 combined;
        combined.SetProduct(modelView, m_projection3D);
        m_cachedOriginDepth = combined.TransformPoint(VS_Vec3{}).z;
    }
    return m_cachedOriginDepth;
}

// ---- Targets and frames

bool VS_Canvas3D::SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    // The size is not taken from here but from the viewport. The call only marks the canvas as
    // offscreen, which makes BeginFrame leave out the front copy.
    static_cast<void>(width);
    static_cast<void>(height);
    static_cast<void>(bitsPerPixel);
    m_offscreen = true;
    return true;
}

bool VS_Canvas3D::AttachDevice(void* device) {
    VS_CanvasGLQt::AttachDevice(device);
    m_offscreen = false;
    return true;
}

VS_TargetRect VS_Canvas3D::SourceRect() const {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetViewport(x, y, width, height);
    return VS_TargetRect{x, y, x + width, y + height};
}

void VS_Canvas3D::SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    // Rebuilding during a frame would take away the target being drawn into, so the call is
    // ignored until EndFrame.
    if (m_inFrame) return;
    std::int32_t oldX = 0;
    std::int32_t oldY = 0;
    std::int32_t oldWidth = 0;
    std::int32_t oldHeight = 0;
    GetViewport(oldX, oldY, oldWidth, oldHeight);
    VS_CanvasGLQt::SetViewport(x, y, width, height);
    if (width != oldWidth || height != oldHeight) static_cast<void>(RebuildTargets());
}

// The back target covers the viewport from the target's origin.
bool VS_Canvas3D::RebuildTargets() {
    ++m_rebuilds;
    // Cleared together with the copy target below, as a copy of the old size is of no use to the
    // new target.
    m_frontCopyTaken = false;
    if (!MakeCurrent() || m_gl == nullptr) {
        // The copy cannot be deleted properly without a current context, so it is abandoned before
        // its object is destroyed.
        if (m_copyTarget) m_copyTarget->Abandon();
        m_copyTarget.reset();
        return false;
    }
    m_copyTarget.reset();
    const VS_TargetRect source = SourceRect();
    if (source.IsEmpty()) {
        m_backTarget.ReleaseSurfaces();
        return false;
    }
    // Sized by the rectangle's far edges, not its width and height: a viewport at x = 10 and 100
    // wide needs 110 columns, so that viewport coordinates address the target directly.
    return m_backTarget.Create(m_gl, source.right, source.bottom, true, true);
}

bool VS_Canvas3D::EnsureImages() {
    if (m_backTarget.HasDevice()) return true;
    if (RebuildTargets()) return true;
    // The message is shown once per canvas, or a failing target would bring it up on each frame.
    // An empty viewport is no failure and stays silent.
    if (!m_warned && !SourceRect().IsEmpty()) {
        m_warned = true;
        UT_ShowMessage(UT_MessageKind::Warning, UT_String(), UT_String(kRasterizerError));
    }
    return false;
}

bool VS_Canvas3D::MakeCurrent() {
    if (!VS_CanvasGLQt::MakeCurrent()) return false;
    // Making the context current may leave another framebuffer bound; within a frame drawing must
    // go on in the back target.
    if (m_inFrame && m_gl != nullptr) RebindFrame();
    return true;
}

// After a copy between targets the frame's own framebuffer is bound again.
void VS_Canvas3D::RebindFrame() {
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_backTarget.GetFramebuffer());
}

bool VS_Canvas3D::BeginFrame(bool toBackBuffer, bool clear, bool keepFront) {
    static_cast<void>(keepFront);
    // The order matters: the context must be current before EnsureImages can create anything.
    if (m_inFrame || !MakeCurrent() || m_gl == nullptr || !EnsureImages()) return false;
    if (!m_offscreen) {
        if (toBackBuffer) {
            // Front drawing went into the back target as well, so the picture saved before it is
            // copied back first. A clear would wipe it at once, so the copy is then spared. The
            // target is tested besides the flag because SaveFrontBuffer can fail and the flag is
            // set regardless.
            if (m_frontCopyTaken && m_copyTarget && !clear) {
                const VS_TargetRect source = SourceRect();
                static_cast<void>(m_backTarget.CopyFrom(source, *m_copyTarget, source));
            }
            m_frontCopyTaken = false;
        } else if (!m_frontCopyTaken) {
            // Saved at the first front frame only. Later front frames must not overwrite it, or
            // the copy would hold their own drawing.
            SaveFrontBuffer();
            m_frontCopyTaken = true;
        }
    }
    // The base is told to use the back buffer whichever was asked for, since both kinds of frame
    // are drawn into the back target.
    if (!VS_CanvasGL::BeginFrame(true, clear, false)) return false;
    // Named again for the frame: after the first frame's stencil probe Mesa's software
    // rasteriser otherwise read zeros from the target until a read buffer was set.
    m_gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

void VS_Canvas3D::EndFrame(bool swap) {
    if (!m_inFrame) return;
    m_inFrame = false;
    m_didSwap = false;
    // Front drawing has to appear without a swap, hence the second condition. A canvas without a
    // primary presents nothing.
    if ((swap || m_frontCopyTaken) && m_withPrimary && EnsureCurrent()) {
        const VS_TargetRect source = SourceRect();
        const std::int32_t width = source.right - source.left;
        const std::int32_t height = source.bottom - source.top;
        if (width > 0 && height > 0 && m_backTarget.HasDevice()) {
            // The picture's image is used again while no one else holds it: a new one of this
            // size each frame costs the kernel a page fault for every 4 KB of it.
            QImage image = std::move(m_presented);
            // The image was moved out of m_presented, not copied, so this is the only reference
            // unless someone else took one. If they did, a new image leaves theirs untouched.
            if (image.width() != width || image.height() != height || !image.isDetached())
                image = QImage(width, height, QImage::Format_RGB32);
            // Read in the target's own byte order, R, G, B, A (a plain copy for the driver; asked
            // for as ARGB words it converts pixel by pixel on this thread).
            m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_backTarget.GetFramebuffer());
            m_gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
            // Four bytes a pixel make each row a multiple of 4, so the rows written by OpenGL
            // match the image's own without padding.
            m_gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
            m_gl->glReadPixels(source.left, source.top, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
            // Shown opaque, as the screen shows it: turned upright, into ARGB words and made
            // opaque in one pass, a frame's picture is copied no more than it must be.
            uprightOpaqueFromRgba(image);
            m_presented = std::move(image);
            // Set only when a picture was really read back, and before Present, so that code
            // called from there sees it.
            m_didSwap = true;
            Present();
        }
    }
    SetCurrentCanvas(nullptr);
}

void VS_Canvas3D::ReadPixel(CM_ColorRGBA& out, std::int32_t x, std::int32_t y) const {
    // Reading needs the context current and may change the framebuffer binding, which a const
    // method cannot do directly.
    auto* self = const_cast<VS_Canvas3D*>(this);
    if (!m_backTarget.HasDevice() || !self->EnsureCurrent()) {
        // Without a target or context the answer is opaque black, which a caller cannot tell from
        // a black pixel.
        out = CM_ColorRGBA(0, 0, 0, 255);
        return;
    }
    out = m_backTarget.ReadPixel(x, y);
    if (m_inFrame) self->RebindFrame();
}

void VS_Canvas3D::SaveFrontBuffer() {
    if (!m_backTarget.HasDevice() || !EnsureCurrent()) return;
    if (!m_copyTarget) {
        // Held locally until Create succeeds, so a non-null m_copyTarget is one that was created.
        // It has the back target's size, so one rectangle fits both in the copies.
        auto copy = std::make_unique<VS_RenderTarget3D>();
        if (!copy->Create(m_gl, m_backTarget.GetWidth(), m_backTarget.GetHeight(), false, false)) {
            RebindFrame();
            return;
        }
        m_copyTarget = std::move(copy);
    }
    const VS_TargetRect source = SourceRect();
    static_cast<void>(m_copyTarget->CopyFrom(source, m_backTarget, source));
    RebindFrame();
}

// Puts the saved picture back into the back target. The copy and its flag stay as they are, so
// this can be repeated.
bool VS_Canvas3D::RestoreFrontBuffer() {
    if (!m_copyTarget || !m_backTarget.HasDevice() || !EnsureCurrent()) return false;
    const VS_TargetRect source = SourceRect();
    const bool copied = m_backTarget.CopyFrom(source, *m_copyTarget, source);
    RebindFrame();
    return copied;
}

// ---- Framework set-up

bool VS_Canvas3D::SetUpFramework() {
    // Mesa reads this variable when it sets up a driver, so it must be set before the context
    // below is created. It holds for the whole process.
    if (VS_Framework::IsDirect3DSoftware()) qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    // Remembered because the probe's context takes the place of whichever one is current on this
    // thread.
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    QSurface* previousSurface = previous != nullptr ? previous->surface() : nullptr;
    const QSurfaceFormat format = CanvasFormat();
    // Declared before the context, so it is destroyed after it and outlives the context's use of
    // it.
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    context.setShareContext(QOpenGLContext::globalShareContext());
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) return false;
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_0>(&context);
    // Checked left to right: the depth formats can be tried only once the functions are resolved,
    // and with the probe's context current.
    const bool passed = gl != nullptr && gl->initializeOpenGLFunctions() && VS_RenderTarget3D::EnsureDepthFormats(gl);
    context.doneCurrent();
    if (previous != nullptr && previousSurface != nullptr) previous->makeCurrent(previousSurface);
    return passed;
}
