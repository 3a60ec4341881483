// Reads arbitrary bytes as the "CM_Rgba" data dropped on a colour-memory cell: any length is
// either refused (3 bytes or fewer) or gives the first four bytes as the colour.

#include "panels/CUI_ColorShadeRect.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<CM_ColorRGBA> color = CUI_ColorShadeRect::ReadDroppedColor(bytes);
    if (size <= 3) {
        if (color) std::abort();
        return 0;
    }
    if (!color || color->r != data[0] || color->g != data[1] || color->b != data[2] || color->a != data[3])
        std::abort();
    if (CUI_ColorShadeRect::ReadDroppedColor(CUI_ColorShadeRect::EncodeColor(*color)) != color) std::abort();
    return 0;
}
