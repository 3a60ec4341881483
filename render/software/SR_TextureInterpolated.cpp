#include "render/software/SR_TextureInterpolated.h"

#include "render/software/detail/bilinearTaps.h"

void SR_TextureInterpolated::Sample(float u, float v, SR_Color& out) {
    if (!EnsurePixels()) {
        out = SR_Color::Opaque(0.0f, 0.0f, 0.0f);
        return;
    }
    const SR_BilinearTaps t = bilinearTaps(u, v, MapWidth(), MapHeight(), IsTiled());
    SR_Color c00;
    SR_Color c10;
    SR_Color c01;
    SR_Color c11;
    ReadPixel(t.x0, t.y0, c00);
    ReadPixel(t.x1, t.y0, c10);
    ReadPixel(t.x0, t.y1, c01);
    ReadPixel(t.x1, t.y1, c11);
    out.blue = bilinearBlend(t, c00.blue, c10.blue, c01.blue, c11.blue);
    out.green = bilinearBlend(t, c00.green, c10.green, c01.green, c11.green);
    out.red = bilinearBlend(t, c00.red, c10.red, c01.red, c11.red);
    out.alpha = bilinearBlend(t, c00.alpha, c10.alpha, c01.alpha, c11.alpha);
}
