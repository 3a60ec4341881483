// Reads arbitrary bytes as a project's colour pots file ("colors.xml") for a row of pots: the
// reader either refuses the bytes or gives at most one colour per pot, and the file written
// from the colours it gave reads back as the same colours.

#include "panels/CUI_MainColorPickerMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kFuzzPotCount = 9;  // the pots of a main-window layout

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto colors = CUI_MainColorPickerMgr::ParseColors(bytes, QStringLiteral("colors.xml"), kFuzzPotCount);
    if (!colors) return 0;
    if (colors->size() > static_cast<std::size_t>(kFuzzPotCount)) std::abort();
    std::vector<CM_ColorRGBA> written;
    for (const auto& color : *colors) written.push_back(color.value_or(CM_ColorRGBA(0, 0, 0, 255)));
    const auto again =
        CUI_MainColorPickerMgr::ParseColors(CUI_MainColorPickerMgr::FormatColors(written), QString(), kFuzzPotCount);
    if (!again || again->size() != written.size()) std::abort();
    for (std::size_t index = 0; index < written.size(); ++index) {
        const auto& read = (*again)[index];
        if (!read || read->r != written[index].r || read->g != written[index].g || read->b != written[index].b)
            std::abort();
    }
    return 0;
}
