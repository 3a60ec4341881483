// Bitmaps as they come from files (any format, size, pixel bytes, run-length rows and level
// records) sampled through the software renderer's textures and shaders at any coordinates,
// with any matrices and gradient stops, point by point and in row spans: nothing may be read
// outside the pixel memory.
#include "render/software/SR_BitMapShader.h"
#include "render/software/SR_GradientShader.h"
#include "render/software/SR_TextureCache.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"
#include "bitmap/BM_RLECompressedGray8Bitmap.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kMaxSide = 40;
constexpr int kMaxStops = 12;
constexpr int kShadedPoints = 16;
constexpr int kShadedSpans = 4;
constexpr int kMaxSpan = 96;

// Takes bytes from the front of the input; zeros once it runs out. An empty input may come
// as a null pointer, which memcpy may not be given even for no bytes.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    template <class T>
    T Take() {
        T value{};
        const std::size_t n = std::min(sizeof(T), m_size - m_at);
        if (n > 0) std::memcpy(&value, m_data + m_at, n);
        m_at += n;
        return value;
    }
    [[nodiscard]] std::vector<std::uint8_t> Rest() const {
        if (m_at >= m_size) return {};
        return {m_data + m_at, m_data + m_size};
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

template <class P>
std::unique_ptr<BM_Bitmap> filledMap(int width, int height, const std::vector<std::uint8_t>& bytes) {
    auto map = std::make_unique<BM_PixelMap<P>>(width, height, true, true);
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!bytes.empty() && map->LockPixels(pin) && pin.Get() && pin.Get()->GetData())
        std::memcpy(pin.Get()->GetData(), bytes.data(),
                    std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(map->GetDataSize())));
    return map;
}

std::unique_ptr<BM_Bitmap> makeBitmap(int kind, int width, int height, const std::vector<std::uint8_t>& bytes) {
    switch (kind % 12) {
    case 0: return filledMap<BM_PixelBgra32>(width, height, bytes);
    case 1: return filledMap<BM_PixelRgba32>(width, height, bytes);
    case 2: return filledMap<BM_PixelArgb32>(width, height, bytes);
    case 3: return filledMap<BM_PixelGbar32>(width, height, bytes);
    case 4: return filledMap<BM_PixelBgr24>(width, height, bytes);
    case 5: return filledMap<BM_PixelRgb24>(width, height, bytes);
    case 6: return filledMap<BM_PixelBgra16>(width, height, bytes);
    case 7: return filledMap<BM_PixelArgb16>(width, height, bytes);
    case 8: return filledMap<BM_PixelGray8>(width, height, bytes);
    case 9: return filledMap<BM_PixelRgba64>(width, height, bytes);
    case 10: return filledMap<BM_PixelHsva32>(width, height, bytes);
    default: {
        auto* data = new std::uint8_t[bytes.size() + 1];
        if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
        return std::make_unique<BM_RLECompressedGray8Bitmap>(data, static_cast<std::int32_t>(bytes.size()), width,
                                                             height, true);
    }
    }
}

void shadeSome(SR_Shader& shader, Input& in) {
    SR_Color out;
    shader.Begin();
    for (int i = 0; i < kShadedPoints; ++i) shader.Shade(in.Take<double>(), in.Take<double>(), out);
    shader.End();
}

// Row spans as the compositor shades them, twice over one row so that what a shader keeps
// from a span is read again by a second one beside or inside it; as floats and as stored
// pixels, which share what the shader keeps.
void shadeSpans(SR_Shader& shader, Input& in) {
    std::array<SR_Color, kMaxSpan> out{};
    std::array<std::uint32_t, kMaxSpan> words{};
    std::array<SR_Color, kMaxSpan> scratch{};
    for (int i = 0; i < kShadedSpans; ++i) {
        const std::int32_t x = in.Take<std::int16_t>();
        const std::int32_t y = in.Take<std::int16_t>();
        const std::int32_t count = 1 + in.Take<std::uint8_t>() % kMaxSpan;
        shader.Begin();
        shader.ShadeSpan(x, y, count, out.data());
        (void)shader.ShadeSpanStored(x + count / 2, y, count - count / 2, scratch.data(), words.data());
        (void)shader.ShadeSpanStored(x, y, count, scratch.data(), words.data());
        shader.ShadeSpan(x + count / 2, y, count - count / 2, out.data());
        shader.End();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const auto kind = in.Take<std::uint8_t>();
    const int width = in.Take<std::uint8_t>() % (kMaxSide + 1);
    const int height = in.Take<std::uint8_t>() % (kMaxSide + 1);
    const auto flags = in.Take<std::uint8_t>();
    const auto low = in.Take<std::int32_t>();
    const auto high = in.Take<std::int32_t>();
    std::array<double, 16> device{};
    for (double& e : device) e = in.Take<double>();
    const GR_Matrix2d texture(in.Take<double>(), in.Take<double>(), in.Take<double>(), in.Take<double>(),
                              in.Take<double>(), in.Take<double>());
    std::vector<SR_GradientStop> stops(in.Take<std::uint8_t>() % (kMaxStops + 1));
    for (SR_GradientStop& s : stops) {
        s.color = {in.Take<float>(), in.Take<float>(), in.Take<float>(), in.Take<float>()};
        s.position = in.Take<float>();
    }
    std::unique_ptr<BM_Bitmap> bitmap = makeBitmap(kind, width, height, in.Rest());
    if (flags & 1) {
        struct LevelRecord {
            BM_BitmapRecord header;
            std::int32_t value;
        };
        const LevelRecord lowRecord{{1, sizeof(LevelRecord)}, low};
        const LevelRecord highRecord{{2, sizeof(LevelRecord)}, high};
        bitmap->AppendRecord(&lowRecord.header);
        bitmap->AppendRecord(&highRecord.header);
    }
    SR_TextureCache cache;
    cache.SetBudget(flags & 8 ? 64 : 1 << 20);
    {
        SR_BitMapShader shader(texture, SR_Matrix4d(device), {nullptr, kind}, bitmap.get(), (flags & 2) != 0,
                               (flags & 4) != 0, cache);
        shader.SetColorMultiplier(in.Take<float>(), 1.0f, 1.0f, in.Take<float>());
        shadeSome(shader, in);
        SR_BitMapShader other(texture, SR_Matrix4d(), {nullptr, kind}, bitmap.get(), (flags & 2) == 0, true, cache);
        shadeSome(other, in);
        cache.Purge();
    }
    const std::unique_ptr<SR_Shader> gradient =
        SR_GradientShader::Create(texture, SR_Matrix4d(device), stops, (flags & 16) != 0);
    shadeSome(*gradient, in);
    // The spans come last, so that the inputs kept from before reach the rest as they did.
    {
        SR_BitMapShader shader(texture, SR_Matrix4d(device), {nullptr, kind}, bitmap.get(), (flags & 2) != 0,
                               (flags & 4) != 0, cache);
        shadeSpans(shader, in);
        SR_BitMapShader tiled(texture, SR_Matrix4d(device), {nullptr, kind + std::uint64_t{256}}, bitmap.get(), true,
                              (flags & 32) != 0, cache);
        shadeSpans(tiled, in);
        cache.Purge();
    }
    shadeSpans(*gradient, in);
    cache.DestroyAll();
    return 0;
}
