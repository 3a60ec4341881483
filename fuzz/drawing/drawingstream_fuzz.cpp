// Reads arbitrary bytes as a vector drawing's stream. The first byte picks the file-format
// version (30, 31 or 51 to 58, the ones a file header accepts) and whether the archive carries
// a palette list (one that knows colours 1 to 3, so colour tables are written and recovered);
// the rest is the stream. Whatever the bytes, the load either succeeds or throws DB_Exception.
// A drawing that loaded stores at the current version, and what it stores reads back and
// stores the very same bytes (an abort marks the asymmetry). Every layer's topology is built
// and queried on the way.
#include "drawing/GR_Layer.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "color/CM_PaletteList.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr std::array<std::int32_t, 10> kVersions = {30, 31, 51, 52, 53, 54, 55, 56, 57, 58};
constexpr std::uint8_t kPaletteListBit = 0x80;

// A palette entry: persistent under the colour entry's type id, with a small payload.
class FuzzColor : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 121;
    FuzzColor() = default;
    explicit FuzzColor(std::int32_t value) : m_value(value) {}
    void Load(DB_Archive& archive) override { m_value = archive.ReadInt32(); }
    void Store(DB_Archive& archive) override { archive.WriteInt32(m_value); }

private:
    std::int32_t m_value = 0;
};

class FuzzPaletteList : public CM_PaletteList {
public:
    FuzzPaletteList() {
        for (std::int32_t id = 1; id <= 3; ++id) m_colors[UT_UniqueId(id)] = std::make_unique<FuzzColor>(id);
    }
    void FindColor(CM_ColorReference& record, std::int32_t /*context*/, const UT_UniqueId& colorId) const override {
        const auto found = m_colors.find(colorId);
        record.SetColor(found != m_colors.end() ? found->second.get() : nullptr);
        record.SetVersion(colorId);
    }

private:
    std::map<UT_UniqueId, std::unique_ptr<FuzzColor>> m_colors;
};

bool setUp() {
    DB_RegisterPersistenceTypes();
    GR_RegisterDrawingTypes();
    CPersistentType<FuzzColor>::Register("FuzzColor", FuzzColor::kTypeId);
    return true;
}

void storeInto(DB_MemFile& file, GR_VectorDrawingObj& drawing, CM_PaletteList* paletteList) {
    DB_Archive writer(&file, paletteList == nullptr);
    writer.SetContext(paletteList, 1);
    drawing.Store(writer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    if (size == 0) return 0;
    const std::int32_t version = kVersions[(data[0] & ~kPaletteListBit) % kVersions.size()];
    FuzzPaletteList palettes;
    CM_PaletteList* paletteList = (data[0] & kPaletteListBit) != 0 ? &palettes : nullptr;

    DB_MemFile file;
    file.Write(data + 1, size - 1);
    file.Rewind();
    GR_VectorDrawingObj drawing;
    try {
        DB_Archive reader(&file, paletteList == nullptr);
        reader.SetVersion(version);
        reader.SetContext(paletteList, 1);
        drawing.Load(reader);
    } catch (const DB_Exception&) {
        return 0;
    }
    (void)drawing.GetBoundingBox();
    // Whatever strokes a file holds, the layers' topology builds and answers.
    for (int i = 0; i < drawing.GetLayerCount(); ++i) {
        GR_Layer* layer = drawing.GetLayerAt(i);
        if (layer == nullptr) continue;
        const GR_BoundingBox box = layer->GetBoundingBox();
        (void)layer->FindContourAt(box.GetCenter());
        (void)layer->GetFilledBoundingBox();
    }

    DB_MemFile copy;
    storeInto(copy, drawing, paletteList);
    GR_VectorDrawingObj reread;
    DB_MemFile again;
    try {
        DB_Archive reader(&copy, paletteList == nullptr);
        reader.SetContext(paletteList, 1);
        reread.Load(reader);
        storeInto(again, reread, paletteList);
    } catch (const DB_Exception&) {
        std::abort();  // a stored drawing must read back
    }
    if (again.GetSize() != copy.GetSize() ||
        std::memcmp(again.GetData(), copy.GetData(), static_cast<std::size_t>(copy.GetSize())) != 0)
        std::abort();
    return 0;
}
