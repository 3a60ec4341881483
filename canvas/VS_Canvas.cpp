/*
 * Supplies the base behaviour of a canvas: many device operations do nothing or give a fixed
 * answer, while others build larger operations from them. Clips, texture fills and object masks
 * all run through m_masks, a stack whose entries go from being defined to kMaskActive and are then
 * popped; an entry's index is its bit number in the mask bits. BeginClip, EndClipDefinition and
 * EndClip therefore belong in that order, as do BeginTextureFill and DrawTextureFill. Recordable
 * operations write into the recording object when there is one.
 */
#include "canvas/VS_Canvas.h"

#include "canvas/VS_RenderContext.h"
#include "canvas/VS_Shader.h"
#include "canvas/VS_TextureRegistry.h"

#include <array>
#include <atomic>

std::uint64_t VS_Canvas::NextSerial() noexcept {
    // Starts at 1, so 0 is not handed out short of a 64-bit wrap. Relaxed order is enough, since
    // the atomic add alone makes each serial unique across threads.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The base draws nothing: these accept and drop their arguments.
void VS_Canvas::SetDepthTest(bool depthTest, bool depthFuncEnabled) {
    static_cast<void>(depthTest);
    static_cast<void>(depthFuncEnabled);
}

void VS_Canvas::DrawBitmap(const BM_UncompressedBitmap& pixelMap, float textureReductionRatio) {
    static_cast<void>(pixelMap);
    static_cast<void>(textureReductionRatio);
}

void VS_Canvas::SetVertexColorArrays(const VS_Vec3* vertices, const CM_ColorRGBA* colors) {
    static_cast<void>(vertices);
    static_cast<void>(colors);
}

void VS_Canvas::SetVertexArrayColor(const VS_Vec3* vertices, std::int32_t count, CM_ColorRGBA color) {
    static_cast<void>(vertices);
    static_cast<void>(count);
    static_cast<void>(color);
}

void VS_Canvas::SetColor(CM_ColorRGBA color) { static_cast<void>(color); }

void VS_Canvas::DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first, const VS_TexCoord* texCoords,
                           VS_CanvasTextureObj* texture) {
    static_cast<void>(type);
    static_cast<void>(count);
    static_cast<void>(first);
    static_cast<void>(texCoords);
    static_cast<void>(texture);
}

void VS_Canvas::DrawElements(std::int32_t type, std::int32_t count, const std::int32_t* indices) {
    static_cast<void>(type);
    static_cast<void>(count);
    static_cast<void>(indices);
}

void VS_Canvas::DrawPoints(std::int32_t count, std::int32_t colorCount, const VS_Vec3* points,
                           const CM_ColorRGBA* colors) {
    static_cast<void>(count);
    static_cast<void>(colorCount);
    static_cast<void>(points);
    static_cast<void>(colors);
}

void VS_Canvas::SetDepthFunc(std::int32_t code) { static_cast<void>(code); }
void VS_Canvas::SetBlendMode(std::int32_t code) { static_cast<void>(code); }
void VS_Canvas::SetExtraFlag(bool flag) { static_cast<void>(flag); }
void VS_Canvas::SetLineWidthRaw(float width) { static_cast<void>(width); }
void VS_Canvas::GetProjectionMatrix(VS_Matrix4& out) const { static_cast<void>(out); }
void VS_Canvas::GetModelViewMatrix(VS_Matrix4& out) const { static_cast<void>(out); }

void VS_Canvas::RecordShaderDraw(std::int32_t key, const VS_Vec3& min, const VS_Vec3& max) {
    VS_CanvasObj* object = GetRecordingObject();
    if (object == nullptr) return;
    const std::size_t at = AppendRecord(VS_CanvasRecord::kShaderDraw);
    // The key goes to slot 0, min starts at slot 1 and max at slot 4, all relative to the index
    // AppendRecord returned.
    object->WriteInt(at, 0, key);
    object->WriteVec(at, 1, min);
    object->WriteVec(at, 4, max);
}

// Draws points as squares of fixed pixel size by projecting them here and drawing under identity
// matrices. Both matrices are read first, as the loads below replace them and the end has to
// restore them. Null points draw nothing but still pass through the load and restore.
void VS_Canvas::DrawScreenPoints(std::int32_t count, const VS_Vec3* points, const CM_ColorRGBA* colors) {
    VS_Matrix4 modelView;
    VS_Matrix4 projection;
    GetModelViewMatrix(modelView);
    GetProjectionMatrix(projection);
    VS_Matrix4 combined;
    combined.SetProduct(modelView, projection);
    const VS_Matrix4 identity = VS_Matrix4::MakeIdentity();
    LoadModelViewMatrix(identity);
    LoadProjectionMatrix(identity);
    InvalidateCombinedMatrix();

    std::int32_t width = 0;
    std::int32_t height = 0;
    GetViewportSize(width, height);
    const float s = m_pointSize;
    // A viewport size of 0, which the base GetViewport leads to, becomes 1 so the divisions below
    // stay finite.
    const float w = width > 0 ? static_cast<float>(width) : 1.0f;
    const float h = height > 0 ? static_cast<float>(height) : 1.0f;
    // Device coordinates span 2 across the viewport, so s / w is half of s pixels: s = 6 and w =
    // 600 give 0.01 either side, 6 pixels in all. The inner square is 2 pixels smaller, 4 / 600
    // either side, leaving a 1-pixel border; at size 2 or less it collapses to the centre.
    const float hw = s / w;
    const float hh = s / h;
    const float iw = s > 2.0f ? (s - 2.0f) / w : 0.0f;
    const float ih = s > 2.0f ? (s - 2.0f) / h : 0.0f;
    std::int32_t colorAt = 0;
    for (std::int32_t i = 0; points != nullptr && i < count; ++i) {
        if (combined.IsAtInfinity(points[i])) continue;
        const VS_Vec3 p = combined.TransformPoint(points[i]);
        if (p.z <= -1.0f || p.z >= 1.0f) continue;
        const CM_ColorRGBA outer = colors != nullptr ? colors[colorAt] : CM_ColorRGBA();
        const CM_ColorRGBA inner = colors != nullptr ? colors[colorAt + 1] : CM_ColorRGBA();
        colorAt += 2;
        // Corners 0 to 3 form the outer square and 4 to 7 the inner, matching the starts 0 and 4
        // of the two fans below; the outer one is drawn first.
        const std::array<VS_Vec3, 8> corners{
            VS_Vec3{p.x - hw, p.y - hh, p.z}, VS_Vec3{p.x + hw, p.y - hh, p.z}, VS_Vec3{p.x + hw, p.y + hh, p.z},
            VS_Vec3{p.x - hw, p.y + hh, p.z}, VS_Vec3{p.x - iw, p.y - ih, p.z}, VS_Vec3{p.x + iw, p.y - ih, p.z},
            VS_Vec3{p.x + iw, p.y + ih, p.z}, VS_Vec3{p.x - iw, p.y + ih, p.z}};
        const std::array<CM_ColorRGBA, 8> shades{outer, outer, outer, outer, inner, inner, inner, inner};
        SetVertexColorArrays(corners.data(), shades.data());
        DrawArrays(kTriangleFan, 4, 0, nullptr, nullptr);
        DrawArrays(kTriangleFan, 4, 4, nullptr, nullptr);
        ResetArrays();
    }
    LoadModelViewMatrix(modelView);
    LoadProjectionMatrix(projection);
    InvalidateCombinedMatrix();
}

void VS_Canvas::DrawArraysMulti(std::int32_t type, const std::int32_t* counts, const std::int32_t* firsts,
                                std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) DrawArrays(type, counts[i], firsts[i], nullptr, nullptr);
}

void VS_Canvas::BeginClip(bool maskOnly) {
    // State is pushed before the mask, and EndClip undoes the two in reverse order.
    PushState();
    BeginMask(maskOnly, nullptr, VS_Vec3{}, VS_Vec3{});
}

void VS_Canvas::BeginClipWithin(bool maskOnly, const VS_Vec3& min, const VS_Vec3& max) {
    static_cast<void>(min);
    static_cast<void>(max);
    BeginClip(maskOnly);
}

void VS_Canvas::EndClipDefinition() { EndMaskDefinition(); }

void VS_Canvas::EndClip() {
    PopMask();
    PopState();
}

// With a key and bit 0x10 set, the fill is split in two: what is drawn after this call falls into
// the open mask definition, and DrawTextureFill then paints the shader through that mask. A plain
// colour sets m_fillKey to 0 instead, which makes DrawTextureFill return at once without touching
// mask or state.
void VS_Canvas::BeginTextureFill(VS_ColorTransform* transform, std::int32_t flags, std::int32_t key,
                                 const CM_ColorRGBA* color, const VS_Vec3& min, const VS_Vec3& max,
                                 const VS_Matrix4& matrix) {
    static_cast<void>(transform);
    if (key != 0 && (flags & 0x10) != 0) {
        m_fillKey = key;
        m_fillColor = CM_ColorRGBA(0, 0, 0, 255);
        m_fillMin = min;
        m_fillMax = max;
        m_fillMatrix = matrix;
        PushState();
        PushMatrices();
        // The matrix holds only while BeginMask takes the bounds; it is popped again, so
        // DrawTextureFill multiplies by the saved m_fillMatrix itself.
        MultiplyModelView(matrix);
        const VS_ShaderRef shader = VS_TextureRegistry::Instance().FindMatch(key, 0.0f, 2.0f);
        BeginMask(true, shader.Get(), min, max);
        PopMatrices();
    } else if (color != nullptr) {
        m_fillColor = *color;
        m_fillKey = 0;
    }
}

void VS_Canvas::DrawTextureFill(VS_ColorTransform* transform, std::int32_t flags, VS_RenderContext* context) {
    if (m_fillKey == 0) return;
    // Has to precede the drawing, as it turns the mask from being defined into active.
    EndClipDefinition();
    const VS_ShaderRef shader = VS_TextureRegistry::Instance().FindMatch(m_fillKey, 0.0f, 2.0f);
    if (shader && context != nullptr) {
        PushMatrices();
        MultiplyModelView(m_fillMatrix);
        shader->Draw(*context, transform, true, m_fillMin, m_fillMax, flags);
        PopMatrices();
    }
    // Reached with or without a shader, so the state and mask pushed by BeginTextureFill are
    // popped either way.
    EndClip();
}

// ---- Operations 42 to 63

bool VS_Canvas::SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    static_cast<void>(width);
    static_cast<void>(height);
    static_cast<void>(bitsPerPixel);
    return false;
}

bool VS_Canvas::AttachDevice(void* device) {
    static_cast<void>(device);
    return true;
}

void VS_Canvas::SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    static_cast<void>(x);
    static_cast<void>(y);
    static_cast<void>(width);
    static_cast<void>(height);
}

void VS_Canvas::GetViewport(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const {
    static_cast<void>(x);
    static_cast<void>(y);
    static_cast<void>(width);
    static_cast<void>(height);
}

bool VS_Canvas::BeginFrame(bool toBackBuffer, bool clear, bool keepFront) {
    static_cast<void>(toBackBuffer);
    static_cast<void>(clear);
    static_cast<void>(keepFront);
    return false;
}

void VS_Canvas::EndFrame(bool swap) { static_cast<void>(swap); }
void VS_Canvas::SetBackgroundColor(CM_ColorRGBA color) { static_cast<void>(color); }
void VS_Canvas::SetSmoothShading(bool on) { static_cast<void>(on); }

void VS_Canvas::SetAntialiasingRecordable(bool on) {
    VS_CanvasObj* object = GetRecordingObject();
    if (object != nullptr)
        object->WriteInt(AppendRecord(VS_CanvasRecord::kAntialiasing), 0, on ? 1 : 0);
    else
        SetAntialiasing(on);
}

void VS_Canvas::ReadPixel(CM_ColorRGBA& out, std::int32_t x, std::int32_t y) const {
    static_cast<void>(x);
    static_cast<void>(y);
    out = CM_ColorRGBA(0, 0, 0, 0);
}

void VS_Canvas::BeginMask(bool maskOnly, const VS_Shader* bounds, const VS_Vec3& boundsMin, const VS_Vec3& boundsMax) {
    static_cast<void>(bounds);
    static_cast<void>(boundsMin);
    static_cast<void>(boundsMax);
    m_masks.push_back(maskOnly ? kMaskDefineOnly : kMaskDefineShown);
}

void VS_Canvas::EndMaskDefinition() {
    // A call on an empty stack is ignored; a second call on the same entry leaves it kMaskActive.
    if (!m_masks.empty()) m_masks.back() = kMaskActive;
}

void VS_Canvas::PopMask() {
    if (!m_masks.empty()) m_masks.pop_back();
}

// No state is pushed here, unlike in BeginClip, so EndObjectMask pops only the mask.
void VS_Canvas::BeginObjectMask(VS_RenderContext& context, std::int32_t unused) {
    static_cast<void>(unused);
    context.SetMaskMode(true);
    BeginMask(false, nullptr, VS_Vec3{}, VS_Vec3{});
}

void VS_Canvas::EndObjectMask(VS_RenderContext& context, std::int32_t unused1, std::int32_t unused2) {
    static_cast<void>(unused1);
    static_cast<void>(unused2);
    context.SetMaskMode(false);
    EndMaskDefinition();
    PopMask();
}

void VS_Canvas::SetLogicOp(std::int32_t code) { static_cast<void>(code); }

bool VS_Canvas::DrawObjectImage(VS_CanvasObj& object, VS_ColorTransform* transform, std::int32_t mask,
                                const std::function<void()>& replay) {
    static_cast<void>(object);
    static_cast<void>(transform);
    static_cast<void>(mask);
    static_cast<void>(replay);
    return false;
}

// ---- Non-virtual operations

void VS_Canvas::GetViewportSize(std::int32_t& width, std::int32_t& height) const {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Zeroed first because the base GetViewport leaves its arguments alone.
    width = 0;
    height = 0;
    GetViewport(x, y, width, height);
}

// The last kMaskDefineOnly entry sets where the second scan starts: its own bit is written, along
// with those of kMaskDefineShown entries above it, and entries below are left out. With active,
// define-only and define-shown entries, from is 1 and the result is binary 110, or 6.
std::uint32_t VS_Canvas::GetMaskWriteBits() const noexcept {
    std::size_t from = 0;
    bool maskOnly = false;
    for (std::size_t i = 0; i < m_masks.size(); ++i)
        if (m_masks[i] == kMaskDefineOnly) {
            from = i;
            maskOnly = true;
        }
    std::uint32_t bits = 0;
    if (maskOnly) bits |= 1u << from;
    for (std::size_t i = from; i < m_masks.size(); ++i)
        if (m_masks[i] == kMaskDefineShown) bits |= 1u << i;
    return bits;
}

std::uint32_t VS_Canvas::GetMaskReferenceBits() const noexcept {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < m_masks.size(); ++i)
        if (m_masks[i] == kMaskActive) bits |= 1u << i;
    return bits;
}

// A stack of active, define-only and define-shown entries gives 1 | 6 = 7.
std::uint32_t VS_Canvas::GetMaskCompareBits() const noexcept { return GetMaskReferenceBits() | GetMaskWriteBits(); }

bool VS_Canvas::RecolorObject(VS_CanvasObj& object, std::vector<VS_KeyColor> list) {
    return object.Recolor(std::move(list), object.IsBlueFirst());
}

// The operation changes only for codes 0 to 15; kLogicCopy and codes above 15 touch enabled alone,
// and other negative codes leave both as they were. kLogicCopy is tested first, so it disables
// whatever range its value lies in.
void VS_Canvas::ApplyLogicOpCode(std::int32_t code, bool& enabled, std::int32_t& operation) noexcept {
    if (code == kLogicCopy) {
        enabled = false;
    } else if (code > 15) {
        enabled = true;
    } else if (code >= 0) {
        enabled = true;
        operation = code;
    }
}
