/*
 * Maps device pixels into texture space and fetches their colours from one cached texture, as a
 * single point, a row of float colours or a row of stored pixels. Where the picture repeats, the
 * texture's own row walk is tried first, and coordinate-by-coordinate sampling takes over when
 * that walk declines. The constructor settles the texture, its footprint and the translucency flag
 * that the later calls rely on. The scratch buffers are members reused from span to span, so one
 * shader cannot shade two spans at once.
 */
#include "render/software/SR_BitMapShader.h"

#include "render/software/SR_Texture.h"
#include "render/software/SR_TextureCache.h"
#include "render/software/detail/bilinearTaps.h"
#include "render/software/detail/premultipliedWords.h"

#include <algorithm>
#include <cmath>

SR_BitMapShader::SR_BitMapShader(const GR_Matrix2d& drawingToTexture, const SR_Matrix4d& deviceToDrawing,
                                 const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tiled, bool smooth,
                                 SR_TextureCache& cache)
    : SR_TextureSpaceDependentShader(drawingToTexture, deviceToDrawing), m_smooth(smooth), m_tiled(tiled) {
    if (smooth) {
        // How large one device pixel is in texture space, measured at the device origin.
        const TexturePoint o = MapToTextureSpace(0.0, 0.0);
        const TexturePoint px = MapToTextureSpace(1.0, 0.0);
        const TexturePoint py = MapToTextureSpace(0.0, 1.0);
        // Subtracting the mapped origin leaves the pure step, and the larger of the two directions
        // counts, so a rotated picture is measured too: s steps of 0.002 across and -0.003 down
        // give 0.003.
        m_footprintU = static_cast<float>(std::max(std::abs(px.s - o.s), std::abs(py.s - o.s)));
        m_footprintV = static_cast<float>(std::max(std::abs(px.t - o.t), std::abs(py.t - o.t)));
        m_texture = &cache.FindOrCreateFiltered(key, bitmap, m_footprintU, m_footprintV, tiled);
    } else {
        m_texture = &cache.FindOrCreateUnfiltered(key, bitmap, tiled);
    }
    SetTranslucent(m_texture->MayBeTranslucent());
    m_sameColumns = IsParameterSameOnEveryRow();
}

SR_BitMapShader::~SR_BitMapShader() { m_texture->ReleaseRef(); }

void SR_BitMapShader::Begin() { m_texture->Lock(); }

void SR_BitMapShader::End() { m_texture->Unlock(); }

void SR_BitMapShader::Shade(double x, double y, SR_Color& out) {
    const TexturePoint p = MapToTextureSpace(x, y);
    // A repeating nearest-pixel picture is read by the walk its spans take, so that a point on
    // a texel's edge falls on the same texel either way.
    if (m_tiled && !m_smooth) {
        // A walk of one pixel with zero steps; v is 1 - t, as for the spans.
        const srDetail::TexelStep point{p.s, 1.0 - p.t, 0.0, 0.0, 0, false};
        SR_Color sample;
        if (m_texture->SampleTiledRow(point, 1, false, &sample, m_rowScratch)) {
            out = ApplyColorTransform(sample);
            return;
        }
    }
    auto s = static_cast<float>(p.s);
    auto t = static_cast<float>(p.t);
    if (m_tiled) {
        // Floor wraps negatives upwards as well: -0.25 becomes 0.75, and 2.25 becomes 0.25.
        s -= std::floor(s);
        t -= std::floor(t);
    } else if (s > 1.0f || t > 1.0f || s < 0.0f || t < 0.0f) {
        // The transform runs on the outside colour too, as in ShadeSpan, so both answer alike;
        // exactly 0 and 1 still count as inside.
        out = ApplyColorTransform(SR_Color::Zero());
        return;
    }
    SR_Color sample;
    m_texture->Sample(s, 1.0f - t, sample);
    out = ApplyColorTransform(sample);
}

void SR_BitMapShader::ShadeSpan(std::int32_t x, std::int32_t y, std::int32_t count, SR_Color* out) {
    if (count <= 0) return;
    TexturePoint start;
    TexturePoint step;
    if (!MapRowStep(static_cast<double>(x), static_cast<double>(y), start, step)) {
        SR_Shader::ShadeSpan(x, y, count, out);
        return;
    }
    // A repeating picture is walked along the row by its texture; the picture is read at
    // (s, 1 - t).
    if (m_tiled) {
        const bool transform = HasColorTransform();
        // v runs against t, hence the negated step: t going 0.30, 0.31 reads v at 0.70, 0.69.
        const srDetail::TexelStep row{start.s, 1.0 - start.t, step.s, -step.t, x, m_sameColumns};
        if (m_texture->SampleTiledRow(row, count, !transform, out, m_rowScratch)) {
            if (transform)
                for (std::int32_t i = 0; i < count; ++i) out[i] = ApplyColorTransform(out[i]);
            return;
        }
    }
    const auto n = static_cast<std::size_t>(count);
    m_u.resize(n);
    m_v.resize(n);
    // Flags must be cleared for each span, since the loop only ever sets them; u and v are
    // overwritten in full.
    m_outside.assign(n, 0);
    for (std::int32_t i = 0; i < count; ++i) {
        // Multiplying from the start in double, not adding up float steps, keeps rounding from
        // growing along a long row.
        auto s = static_cast<float>(start.s + i * step.s);
        auto t = static_cast<float>(start.t + i * step.t);
        if (m_tiled) {
            s -= srDetail::floorFast(s);
            t -= srDetail::floorFast(t);
        } else if (s > 1.0f || t > 1.0f || s < 0.0f || t < 0.0f) {
            // An outside pixel is still sampled with the rest of the run; its result is replaced
            // below.
            m_outside[static_cast<std::size_t>(i)] = 1;
        }
        m_u[static_cast<std::size_t>(i)] = s;
        m_v[static_cast<std::size_t>(i)] = 1.0f - t;
    }
    m_texture->SampleSpan(m_u.data(), m_v.data(), count, out);
    const SR_Color outside = ApplyColorTransform(SR_Color::Zero());
    for (std::int32_t i = 0; i < count; ++i)
        out[i] = m_outside[static_cast<std::size_t>(i)] != 0 ? outside : ApplyColorTransform(out[i]);
}

// After a successful walk, true means out holds the finished pixels, and false means the caller
// must use scratch and ignore out.
bool SR_BitMapShader::ShadeSpanStored(std::int32_t x, std::int32_t y, std::int32_t count, SR_Color* scratch,
                                      std::uint32_t* out) {
    if (count <= 0) return true;
    TexturePoint start;
    TexturePoint step;
    // A colour transform works on float colours, which this walk never hands back, so such shaders
    // take the base route.
    if (m_tiled && !HasColorTransform() &&
        MapRowStep(static_cast<double>(x), static_cast<double>(y), start, step)) {
        const srDetail::TexelStep row{start.s, 1.0 - start.t, step.s, -step.t, x, m_sameColumns};
        if (m_texture->SampleTiledRowStored(row, count, out, m_rowScratch)) {
            // The cheap flags are asked before the scan of the words; a translucent picture still
            // passes if this run came out opaque.
            if (!IsTranslucent() || m_rowScratch.storedOpaque || srDetail::allStoredOpaque(out, count)) return true;
            // the caller composites the floats: they are what ShadeSpan answers
            ShadeSpan(x, y, count, scratch);
            return false;
        }
    }
    return SR_Shader::ShadeSpanStored(x, y, count, scratch, out);
}

