/*
 * Manages framebuffer objects used as drawing targets, and finds out once per process whether the
 * context can give them depth and stencil. Create builds the buffers and remembers the function
 * table that the later clears, copies and reads go through. A framebuffer name of zero marks an
 * empty target, and the drawing and reading methods test it before they touch OpenGL.
 * EnsureDepthFormats runs Create on two small temporary targets and keeps the outcome in
 * file-level state shared by all targets.
 */
#include "canvas/opengl/VS_RenderTarget3D.h"

#include <QOpenGLFunctions_3_0>

#include <algorithm>
#include <array>

namespace {

// Result of the one check, shared by the whole process; s_checked tells a check that failed from
// one that has not run.
VS_DepthFormatChoice s_choice;
bool s_checked = false;
bool s_checkPassed = false;
constexpr GLsizei kProbeSide = 4;

}  // namespace

VS_RenderTarget3D::~VS_RenderTarget3D() { ReleaseSurfaces(); }

bool VS_RenderTarget3D::Create(QOpenGLFunctions_3_0* gl, std::int32_t width, std::int32_t height, bool wantDepth,
                               bool wantStencil) {
    // This comes before the arguments are tested, so a call with a null table or a zero size also
    // leaves the target empty. It also has to precede the change of m_gl, because the old buffers
    // are deleted through the old table.
    ReleaseSurfaces();
    if (gl == nullptr || width <= 0 || height <= 0) return false;
    m_gl = gl;
    m_width = width;
    m_height = height;
    gl->glGenFramebuffers(1, &m_framebuffer);
    gl->glGenRenderbuffers(1, &m_color);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    if (wantDepth) {
        gl->glGenRenderbuffers(1, &m_depthStencil);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, wantStencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24, width,
                                  height);
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, wantStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                      GL_RENDERBUFFER, m_depthStencil);
    }
    gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A complete framebuffer does not say how many bits the driver granted, so the sizes are read
    // back and a zero counts as failure.
    if (complete && wantDepth) {
        GLint depthBits = 0;
        GLint stencilBits = 0;
        gl->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                                  GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
        if (wantStencil)
            gl->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                                      GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
        complete = depthBits > 0 && (!wantStencil || stencilBits > 0);
    }
    if (!complete) {
        ReleaseSurfaces();
        return false;
    }
    m_hasDepth = wantDepth;
    // Stencil exists only as part of the combined depth buffer, so asking for it without depth
    // gives a colour-only target and still succeeds.
    m_hasStencil = wantDepth && wantStencil;
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClearDepth(1.0);
    gl->glClearStencil(0);
    // New storage has undefined contents, hence the first clear. The framebuffer stays bound on
    // success, and EnsureDepthFormats relies on that for its queries.
    gl->glClear(GL_COLOR_BUFFER_BIT | (wantDepth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    return true;
}

// The names are zeroed at the end, so a second call, or the destructor after an explicit release,
// makes no OpenGL calls.
void VS_RenderTarget3D::ReleaseSurfaces() noexcept {
    if (m_gl != nullptr && m_framebuffer != 0) {
        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_gl->glDeleteFramebuffers(1, &m_framebuffer);
        m_gl->glDeleteRenderbuffers(1, &m_color);
        if (m_depthStencil != 0) m_gl->glDeleteRenderbuffers(1, &m_depthStencil);
    }
    Abandon();
}

// m_gl keeps its value; the zero framebuffer name is what stops later calls from using it.
void VS_RenderTarget3D::Abandon() noexcept {
    m_framebuffer = 0;
    m_color = 0;
    m_depthStencil = 0;
    m_width = 0;
    m_height = 0;
    m_hasDepth = false;
    m_hasStencil = false;
}

// Each side is handled alone, so both rectangles lose the same strip. With width 40, a destination
// from -10 to 50 and a source from 0 to 60 become 0 to 40 and 10 to 50: both 40 wide, so the copy
// stays unscaled.
void VS_RenderTarget3D::ClipCopy(VS_TargetRect& destination, VS_TargetRect& source, std::int32_t width,
                                 std::int32_t height) noexcept {
    if (destination.left < 0) {
        source.left -= destination.left;
        destination.left = 0;
    }
    if (destination.top < 0) {
        source.top -= destination.top;
        destination.top = 0;
    }
    if (destination.right > width) {
        source.right -= destination.right - width;
        destination.right = width;
    }
    if (destination.bottom > height) {
        source.bottom -= destination.bottom - height;
        destination.bottom = height;
    }
}

bool VS_RenderTarget3D::CopyFrom(const VS_TargetRect& destinationRect, const VS_RenderTarget3D& source,
                                 const VS_TargetRect& sourceRect) {
    VS_TargetRect destination = destinationRect;
    VS_TargetRect from = sourceRect;
    ClipCopy(destination, from, m_width, m_height);
    // Tested before the framebuffers, so a copy that falls wholly outside this target succeeds
    // even when the source has none.
    if (destination.IsEmpty() || from.IsEmpty()) return true;
    if (m_framebuffer == 0 || source.m_framebuffer == 0) return false;
    // Source and target are bound to separate binding points for the blit, and both stay bound
    // afterwards.
    m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, source.m_framebuffer);
    m_gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
    m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    m_gl->glDrawBuffer(GL_COLOR_ATTACHMENT0);
    m_gl->glBlitFramebuffer(from.left, from.top, from.right, from.bottom, destination.left, destination.top,
                            destination.right, destination.bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return true;
}

void VS_RenderTarget3D::Clear(CM_ColorRGBA color) {
    if (m_framebuffer == 0) return;
    m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    // Maps 0 to 255 onto 0.0 to 1.0; 51, for example, becomes 0.2.
    m_gl->glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    m_gl->glClearDepth(1.0);
    m_gl->glClearStencil(0);
    GLbitfield bits = GL_COLOR_BUFFER_BIT;
    if (m_hasDepth) {
        // glClear obeys the write masks, so a mask left closed by earlier drawing would keep old
        // depth or stencil values. The masks stay open afterwards.
        m_gl->glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
        if (m_hasStencil) {
            m_gl->glStencilMask(0xFF);
            bits |= GL_STENCIL_BUFFER_BIT;
        }
    }
    m_gl->glClear(bits);
}

void VS_RenderTarget3D::ClearStencil() {
    if (m_framebuffer == 0 || !m_hasStencil) return;
    m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    m_gl->glStencilMask(0xFF);
    m_gl->glClearStencil(0);
    m_gl->glClear(GL_STENCIL_BUFFER_BIT);
}

CM_ColorRGBA VS_RenderTarget3D::ReadPixel(std::int32_t x, std::int32_t y) const {
    if (m_framebuffer == 0 || x < 0 || y < 0 || x >= m_width || y >= m_height) return CM_ColorRGBA(0, 0, 0, 255);
    std::array<GLubyte, 4> rgba{};
    m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    m_gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
    m_gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_gl->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The stored alpha is dropped. A pixel that was read has alpha 0 and a miss has 255, so a
    // caller can tell them apart.
    return CM_ColorRGBA(rgba[0], rgba[1], rgba[2], 0);
}

bool VS_RenderTarget3D::EnsureDepthFormats(QOpenGLFunctions_3_0* gl) {
    if (s_checked) return s_checkPassed;
    if (gl == nullptr) return false;
    // Set before the probes run, so a failure is remembered too and not tried again until
    // ResetDepthFormats. A null table returns earlier and leaves the check open for a later call.
    s_checked = true;
    s_choice = VS_DepthFormatChoice{};
    {
        VS_RenderTarget3D plain;
        if (plain.Create(gl, kProbeSide, kProbeSide, true, false)) {
            s_choice.plainFound = true;
            // Queries the probe's framebuffer, which Create left bound; the probe is deleted at
            // the end of this block.
            gl->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                                      GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &s_choice.depthBits);
        }
    }
    {
        VS_RenderTarget3D stencil;
        if (stencil.Create(gl, kProbeSide, kProbeSide, true, true)) {
            s_choice.stencilFound = true;
            gl->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                                      GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &s_choice.stencilBits);
        }
    }
    // Leaves the default framebuffer bound, not the one that was bound before the check.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The stencil probe alone decides the result; the plain one is only recorded in s_choice.
    s_checkPassed = s_choice.stencilFound;
    return s_checkPassed;
}

// Refers to the shared record itself, so a later check or reset shows through it; before the first
// check it holds zeros and false.
const VS_DepthFormatChoice& VS_RenderTarget3D::GetDepthFormatChoice() noexcept { return s_choice; }

void VS_RenderTarget3D::ResetDepthFormats() noexcept {
    s_checked = false;
    s_checkPassed = false;
    s_choice = VS_DepthFormatChoice{};
}
