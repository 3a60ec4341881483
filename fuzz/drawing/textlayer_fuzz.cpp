// Reads arbitrary bytes as a text layer's stored form. A load either succeeds or throws
// DB_Exception and leaves the layer as it was. A loaded layer is normalised, which must leave
// a cursor that names a place of the stream; it then takes a few edits, and what it stores
// reads back and stores the very same bytes (an abort marks the asymmetry).
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

std::vector<std::uint8_t> store(const GR_TextLayer& layer) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    layer.Store(archive);
    return {file.GetData(), file.GetData() + file.GetSize()};
}

bool load(GR_TextLayer& layer, const std::uint8_t* data, std::size_t size) {
    DB_MemFile file;
    file.Write(data, size);
    file.Rewind();
    try {
        DB_Archive archive(&file, false);
        layer.Load(archive);
        return true;
    } catch (const DB_Exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>()), true);
    (void)ready;
    GR_TextLayer layer;
    if (!load(layer, data, size)) {
        if (!layer.GetStream().GetBytes().empty()) std::abort();  // a refused load changed the layer
        return 0;
    }
    layer.Normalize();
    if (!layer.GetCursor().IsConsistent()) std::abort();
    const std::vector<std::uint8_t> first = store(layer);
    GR_TextLayer again;
    if (!load(again, first.data(), first.size()) || store(again) != first) std::abort();

    std::set<std::int32_t> fonts;
    layer.CollectFonts(fonts);
    (void)layer.InsertChar(u'x');
    (void)layer.SetBold(!layer.GetCursorFormat().bold);
    (void)layer.InsertText(u"y\tz");
    (void)layer.DeleteBackward();
    layer.SelectAll();
    (void)layer.SetSize(12);
    (void)layer.SetVariantA(true);
    (void)layer.MoveLeft();
    (void)layer.DeleteForward();
    layer.Normalize();
    if (!layer.GetCursor().IsConsistent()) std::abort();
    return 0;
}
