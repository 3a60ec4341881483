// Resolving rendered rows into a graphics world.
//
// Each pixel of a row arrives as a base colour (premultiplied red, green and blue on 0..255,
// alpha on 0..1) with its coverage and, where translucent colours were kept exactly, a chain
// of fragments. The pixel's colour is the base plus each fragment's colour times its weight:
// 1 for full coverage, 0 for none, otherwise the set samples of its 256-sample mask / 256 (a
// mask with every sample set counts as full). Channels are stored as value / 255 clamped to
// 0..1 and truncated to bytes.
#include "sound/MMX_QuickTimeCanvas.h"

#include "render/software/SR_Fragment.h"
#include "render/software/SR_ScanlineContext.h"

#include "platform/QT_Exception.h"
#include "platform/QT_GWorld.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::int32_t kWorldThreeComponents = 3;
// The graphics world's rectangle is held in 16-bit coordinates.
constexpr std::int32_t kLargestSide = 32767;
constexpr float kResolveInverse255 = 1.0f / 255.0f;
// The 16-bit colour of a background byte: byte * 257.
constexpr std::uint16_t kByteTo16 = 257;

// 1 or more stores 255, 0 or less (or not a number) 0, otherwise value * 255 truncated.
std::uint8_t store(float v) noexcept {
    if (v >= 1.0f) return 255;
    if (!(v > 0.0f)) return 0;
    return static_cast<std::uint8_t>(v * 255.0f);
}

bool isWhole(const SR_CoverageCell& cell) noexcept {
    if (cell.state != SR_CoverageCell::kPartial) return cell.state == SR_CoverageCell::kFull;
    std::uint32_t all = ~0u;
    for (const std::uint32_t w : cell.words) all &= w;
    return all == ~0u;
}

float weightOf(const SR_CoverageCell& cell) noexcept {
    if (isWhole(cell)) return 1.0f;
    if (cell.state != SR_CoverageCell::kPartial) return 0.0f;
    int bits = 0;
    for (const std::uint32_t w : cell.words) bits += std::popcount(w);
    return static_cast<float>(bits) / static_cast<float>(SR_CoverageCell::kSamples);
}

}  // namespace

void MMX_ResolveRow(std::uint8_t* pixels, std::int32_t width, std::int32_t bytesPerPixel, std::int32_t red,
                    std::int32_t green, std::int32_t blue, std::int32_t alpha, bool keepAlpha,
                    const SR_ScanlineContext& context) {
    width = std::min(width, context.GetWidth());
    const bool straight = keepAlpha && bytesPerPixel == 4;
    for (std::int32_t i = 0; i < width; ++i, pixels += bytesPerPixel) {
        const SR_PixelAccumulator& accumulator = context.GetAccumulator(i);
        const SR_Fragment* fragments = context.GetFragments(i);
        SR_Color c = accumulator.color;
        for (const SR_Fragment* f = fragments; f != nullptr; f = f->next) {
            const float w = weightOf(f->cell);
            c.red += w * f->color.red;
            c.green += w * f->color.green;
            c.blue += w * f->color.blue;
            c.alpha += w * f->color.alpha;
        }
        if (straight) {
            if (c.alpha <= 0.0f) {
                pixels[alpha] = 0;
            } else if (c.alpha >= 1.0f) {
                pixels[red] = store(c.red * kResolveInverse255);
                pixels[green] = store(c.green * kResolveInverse255);
                pixels[blue] = store(c.blue * kResolveInverse255);
                pixels[alpha] = 255;
            } else {
                const float scale = 1.0f / (c.alpha * 255.0f);
                pixels[red] = store(c.red * scale);
                pixels[green] = store(c.green * scale);
                pixels[blue] = store(c.blue * scale);
                pixels[alpha] = store(c.alpha);
            }
            continue;
        }
        if ((fragments == nullptr && isWhole(accumulator.cell)) || c.alpha >= 1.0f) {
            pixels[red] = store(c.red * kResolveInverse255);
            pixels[green] = store(c.green * kResolveInverse255);
            pixels[blue] = store(c.blue * kResolveInverse255);
            continue;
        }
        if (c.alpha <= 0.0f) continue;
        const float keep = 1.0f - c.alpha;
        pixels[red] = store((pixels[red] * keep + c.red) * kResolveInverse255);
        pixels[green] = store((pixels[green] * keep + c.green) * kResolveInverse255);
        pixels[blue] = store((pixels[blue] * keep + c.blue) * kResolveInverse255);
    }
}

MMX_QuickTimeCanvas::MMX_QuickTimeCanvas() = default;
MMX_QuickTimeCanvas::~MMX_QuickTimeCanvas() = default;

void MMX_QuickTimeCanvas::SetDepthTest(bool depthTest, bool depthFuncEnabled) {
    m_depthTest = depthTest;
    m_depthFuncEnabled = depthFuncEnabled;
}

bool MMX_QuickTimeCanvas::SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    if (!SR_BitMapCanvas::SetSize(width, height, bitsPerPixel)) return false;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return m_world != nullptr;
    const QT_Rect rect{0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)};
    const std::uint32_t format = GetComponents() == kWorldThreeComponents ? QT_GWorld::kFormat24 : QT_GWorld::kFormat32;
    try {
        if (m_world) (void)m_world->Update(rect, format, 0);
        else m_world = std::make_unique<QT_GWorld>(rect, format, 0);
    } catch (const QT_Exception&) {
        // no memory for the pixels: the world stays as it was
    }
    return m_world != nullptr;
}

bool MMX_QuickTimeCanvas::BeginFrame(bool /*toBackBuffer*/, bool clear, bool /*keepFront*/) {
    if (!m_world) return false;
    if (clear) {
        CM_ColorRGBA background;
        GetBackgroundColor(background);
        // The world takes 16-bit colours; Fill keeps the high byte of each.
        const QT_RGBColor color{static_cast<std::uint16_t>(background.r * kByteTo16),
                                static_cast<std::uint16_t>(background.g * kByteTo16),
                                static_cast<std::uint16_t>(background.b * kByteTo16)};
        m_world->Fill(static_cast<std::uint8_t>(color.red >> 8), static_cast<std::uint8_t>(color.green >> 8),
                      static_cast<std::uint8_t>(color.blue >> 8));
    }
    return true;
}

void MMX_QuickTimeCanvas::WriteRow(const SR_RenderOptions& options, std::int32_t row, const SR_ScanlineContext& context) {
    if (!m_world || context.IsRowUntouched()) return;
    if (!m_world->Lock()) return;
    if (std::uint8_t* pixels = m_world->GetRowAddress(row)) {
        int bytesPerPixel = 4;
        int red = 1;
        int green = 2;
        int blue = 3;
        int alpha = 0;
        m_world->GetPixelLayout(bytesPerPixel, red, green, blue, alpha);
        MMX_ResolveRow(pixels, m_world->GetBounds().GetWidth(), bytesPerPixel, red, green, blue, alpha,
                       options.straightAlpha != 0, context);
    }
    m_world->Unlock();
}
