/*
 * Turns fixed tables of glyph operations into vector text on a canvas. The constructor indexes a
 * table by character code and gathers the advances and vertical extremes. SetHeight divides a
 * world length by that vertical extent to get the shared scale, which DrawText and Measure both
 * apply. The scale starts at 0, so text collapses to a point until a caller has set it.
 */
#include "render/views/VS_Font.h"

#include "render/views/VS_FontData.h"
#include "render/views/VS_OverlayShapes.h"

#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VS_Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Glyph operations.
constexpr std::int32_t kEndGlyph = 0;
constexpr std::int32_t kStart = 1;
constexpr std::int32_t kAdd = 2;
constexpr std::int32_t kFinish = 3;
constexpr std::int32_t kAdvance = 4;
// A definition holds 769 integers, the code plus 3 * 256, so this bound keeps the loops inside it
// even without an ending operation.
constexpr int kMaxTriples = 256;
constexpr int kLastTextByte = 127;
constexpr float kPi = 3.1415927f;

// -(angle modulo 360) in radians.
float turn(double angleDegrees) {
    // Reducing the angle in double before narrowing keeps large angles accurate; 450 becomes 90
    // and gives about -1.5708.
    return -static_cast<float>(std::fmod(angleDegrees, 360.0)) * kPi / 180.0f;
}

VS_Font gStrokeFont(VS_Font::kStroke, VS_FontData::kStrokeTable);
VS_Font gOutlineFont(VS_Font::kOutline, VS_FontData::kOutlineTable);
VS_Font gFilledFont(VS_Font::kFilled, VS_FontData::kFilledTable);

}  // namespace

VS_Font& VS_Font::Get(std::int32_t kind) {
    if (kind == kFilled) return gFilledFont;
    if (kind == kStroke) return gStrokeFont;
    return gOutlineFont;
}

VS_Font::VS_Font(std::int32_t kind, const std::int32_t (*table)[769])
    : m_kind(kind), m_factor(kind == kStroke ? kStrokeUnitFactor : kOutlineUnitFactor) {
    for (const std::int32_t(*glyph)[769] = table; (*glyph)[0] != VS_FontData::kEndCode; ++glyph) {
        const std::int32_t code = (*glyph)[0];
        if (code < 0 || code >= kCodes) continue;
        m_glyphs[static_cast<std::size_t>(code)] = *glyph;
        for (int i = 0; i < kMaxTriples; ++i) {
            const std::int32_t* t = *glyph + 1 + 3 * i;
            if (t[0] == kEndGlyph) break;
            if (t[0] == kAdvance) {
                advances[static_cast<std::size_t>(code)] = static_cast<float>(t[1]) * m_factor;
                maxAdvance = std::max(maxAdvance, advances[static_cast<std::size_t>(code)]);
                break;
            }
            const float y = static_cast<float>(t[2]) * m_factor;
            maxY = std::max(maxY, y);
            minY = std::min(minY, y);
        }
    }
}

void VS_Font::DrawGlyph(VS_Canvas& canvas, const std::int32_t* glyph) const {
    if (glyph == nullptr || glyph[1] == kEndGlyph) return;
    VS_Vec3 remembered;
    for (int i = 0; i < kMaxTriples; ++i) {
        const std::int32_t* t = glyph + 1 + 3 * i;
        const VS_Vec3 p{static_cast<float>(t[1]) * m_factor, static_cast<float>(t[2]) * m_factor, 0.0f};
        switch (t[0]) {
        case kStart:
            if (m_kind == kFilled) {
                canvas.BeginTriangleStrip();
            } else {
                canvas.BeginLineStrip();
                remembered = p;
            }
            canvas.AddVertex(p);
            break;
        case kAdd:
            canvas.AddVertex(p);
            break;
        case kFinish:
            canvas.AddVertex(p);
            // A line strip does not close itself, so the contour's first point is added again; a
            // later contour in the glyph remembers its own.
            if (m_kind == kOutline) canvas.AddVertex(remembered);
            canvas.EndPrimitive();
            break;
        case kAdvance: {
            VS_Matrix4 advance;
            advance.SetTranslation(p.x, p.y, 0.0f);
            // The advance accumulates in the model-view, so the next glyph starts at its own
            // origin; a glyph ended by 0 leaves the pen where it was.
            canvas.MultiplyModelView(advance);
            return;
        }
        default:
            return;
        }
    }
}

void VS_Font::DrawText(VS_Canvas& canvas, const VS_Vec3& position, const char* text, double angleDegrees) {
    VS_Matrix4 m;
    // Turn and scale come before the move, so they act about the text origin and leave position
    // itself unscaled.
    m.SetRotationZ(turn(angleDegrees));
    m.Scale(scale, scale, 1.0f);
    m.Translate(position);
    canvas.PushMatrices();
    canvas.MultiplyModelView(m);
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        const auto code = static_cast<unsigned char>(*c);
        // The unsigned cast rules out a negative index; bytes of multi-byte UTF-8 characters are
        // skipped here and in Measure alike.
        if (code > kLastTextByte) continue;
        DrawGlyph(canvas, m_glyphs[code]);
    }
    canvas.PopMatrices();
}

void VS_Font::SetHeight(const GR_GraphicOps& context, const VS_Vec3& position, double height, double angleDegrees) {
    const double theta = turn(angleDegrees);
    // The offset is cut to whole pixels: height 12.7 at angle 0 gives (0, 12), and a height below
    // one pixel gives a scale of about 0.
    const auto dx = static_cast<std::int32_t>(-std::sin(theta) * height);
    const auto dy = static_cast<std::int32_t>(std::cos(theta) * height);
    const VS_Vec3 v = VS_ScreenOffsetToWorld(context, position, dx, dy);
    const float span = maxY - minY;
    if (span <= 0.0f) return;
    scale = std::fabs(std::hypot(v.x, v.y) / span);
}

void VS_Font::Measure(const char* text, VS_Vec3& out) const {
    out = VS_Vec3{};
    if (text == nullptr || *text == '\0') return;
    float width = 0.0f;
    for (const char* c = text; *c != '\0'; ++c) {
        const auto code = static_cast<unsigned char>(*c);
        if (code > kLastTextByte) continue;
        width += advances[code] * scale;
    }
    // The height counts from the baseline up, so parts of glyphs below it are not included.
    out = VS_Vec3{width, maxY * scale, 0.0f};
}
