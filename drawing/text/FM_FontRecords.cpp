/*
 * Writes a stroke record as its opcode followed by whole x, y pairs; an odd last coordinate would
 * be dropped.
 */
#include "drawing/text/FM_FontRecords.h"

void FM_Glyph::AppendStroke(std::int32_t type, std::initializer_list<std::int32_t> coords) {
    strokes.push_back(type);
    const std::int32_t* c = coords.begin();
    for (std::size_t i = 0; i + 1 < coords.size(); i += 2) {
        strokes.push_back(c[i]);
        strokes.push_back(c[i + 1]);
        box.AddPoint({static_cast<double>(c[i]), static_cast<double>(c[i + 1])});
    }
}
