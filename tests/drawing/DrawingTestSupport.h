#pragma once
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "color/CM_PaletteList.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A palette entry standing in for a colour of the palette list: its id, persistent under the
// colour entry's type id.
class FakeColorObj : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 121;
    FakeColorObj() = default;
    explicit FakeColorObj(std::int32_t id, std::int32_t gradient = 0, bool texture = false)
        : id(id), gradient(gradient), texture(texture) {}
    void Load(DB_Archive& archive) override {
        id = archive.ReadInt32();
        gradient = archive.ReadInt32();
        texture = archive.ReadBool();
    }
    void Store(DB_Archive& archive) override {
        archive.WriteInt32(id);
        archive.WriteInt32(gradient);
        archive.WriteBool(texture);
    }
    std::int32_t id = 0;
    std::int32_t gradient = 0;
    bool texture = false;
};

// A palette list with a few colours (ids to entries) in one palette named "P", flavour "F";
// it records what recovery handed it (and deletes those colours).
class FakePaletteList : public CM_PaletteList {
public:
    void Add(std::int32_t id, std::int32_t gradient = 0, bool texture = false) {
        m_colors[UT_UniqueId(id)] = std::make_unique<FakeColorObj>(id, gradient, texture);
    }
    void FindColor(CM_ColorReference& record, std::int32_t /*context*/, const UT_UniqueId& colorId) const override {
        const auto found = m_colors.find(colorId);
        record.SetColor(found != m_colors.end() ? found->second.get() : nullptr);
        record.SetVersion(UT_UniqueId(0, 77));
    }
    [[nodiscard]] CM_Palette* FindPaletteOfColor(const UT_UniqueId& colorId) const override {
        // Only compared with null: any non-null pointer names "a palette".
        return m_colors.contains(colorId) ? reinterpret_cast<CM_Palette*>(const_cast<FakePaletteList*>(this)) : nullptr;
    }
    void DescribePalette(CM_ColorReference& record, const CM_Palette* palette) const override {
        record.SetPaletteName(palette != nullptr ? u"P" : u"");
        record.SetPaletteFlag(palette != nullptr ? 1 : 0);
        record.SetFlavourName(palette != nullptr ? u"F" : u"");
    }
    void RecoverColors(ColorTable& table, std::int32_t /*context*/) override {
        for (auto& [id, reference] : table) {
            auto* color = dynamic_cast<FakeColorObj*>(reference.GetColor());
            recovered.push_back({id, color != nullptr ? color->id : -1, reference.GetPaletteName()});
            delete reference.GetColor();
        }
    }
    [[nodiscard]] bool IsTexture(const CPersistentObjBase& object) const override {
        return dynamic_cast<const FakeColorObj&>(object).texture;
    }
    [[nodiscard]] std::int32_t GetGradientType(const CPersistentObjBase& object) const override {
        return dynamic_cast<const FakeColorObj&>(object).gradient;
    }

    struct Recovered {
        UT_UniqueId id;
        std::int32_t objectId;
        UT_String paletteName;
    };
    std::vector<Recovered> recovered;

private:
    std::map<UT_UniqueId, std::unique_ptr<FakeColorObj>> m_colors;
};

inline void RegisterDrawingTestTypes() {
    GR_RegisterDrawingTypes();
    CPersistentType<FakeColorObj>::Register("TestPaletteColor", FakeColorObj::kTypeId);
}

// Little-endian bytes in the archive's encoding, for hand-made streams.
class ByteWriter {
public:
    ByteWriter& U8(std::uint8_t v) { m_bytes.push_back(v); return *this; }
    ByteWriter& U16(std::uint16_t v) { return Raw(v, 2); }
    ByteWriter& I16(std::int16_t v) { return Raw(static_cast<std::uint16_t>(v), 2); }
    ByteWriter& I32(std::int32_t v) { return Raw(static_cast<std::uint32_t>(v), 4); }
    ByteWriter& U32(std::uint32_t v) { return Raw(v, 4); }
    ByteWriter& F32(float v) { return Raw(std::bit_cast<std::uint32_t>(v), 4); }
    ByteWriter& F64(double v) { return Raw(std::bit_cast<std::uint64_t>(v), 8); }
    ByteWriter& Id(std::uint32_t low, std::uint32_t high) { return U32(low).U32(high); }
    ByteWriter& Append(const Bytes& more) { m_bytes.insert(m_bytes.end(), more.begin(), more.end()); return *this; }
    // Line style kind, thickness 1, colour id 0; two null colours; two false flag bytes.
    ByteWriter& PlainAttributes(std::uint8_t kind = 0) {
        return U8(kind).F32(1.0F).Id(0, 0).U16(0).I32(0).U16(0).I32(0).U8(0).U8(0);
    }
    // The points record of a polyline (every point an anchor, at most 8 points).
    ByteWriter& Polyline(std::initializer_list<std::pair<float, float>> points) {
        U16(static_cast<std::uint16_t>(points.size()));
        U8(static_cast<std::uint8_t>((1u << points.size()) - 1));
        for (const auto& [x, y] : points) F32(x).F32(y);
        return *this;
    }
    [[nodiscard]] const Bytes& Get() const noexcept { return m_bytes; }

private:
    ByteWriter& Raw(std::uint64_t v, int count) {
        for (int i = 0; i < count; ++i) m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes m_bytes;
};

inline GR_ColoredBezierPath2d LinePath(GR_Point2d a, GR_Point2d b) {
    GR_ColoredBezierPath2d path;
    path.AppendLine(a, b);
    return path;
}

// A new layer node holding a new layer of the drawing, inserted as the top layer.
inline GR_Layer& AddLayer(GR_VectorDrawingObj& drawing, std::int16_t attribute = 0) {
    auto layer = std::make_unique<GR_Layer>(&drawing, attribute);
    GR_Layer& result = *layer;
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    const UT_Node* root = drawing.GetLayerRoot();
    const auto position = static_cast<std::uint32_t>(root != nullptr ? root->GetChildCount() : 0);
    (void)drawing.InsertLayerNode(UT_NodePath{0, position}, node);
    return result;
}

// The drawing stream of the drawing (without the type id), written at version 58.
inline Bytes StoreBytes(GR_VectorDrawingObj& drawing, CM_PaletteList* paletteList = nullptr) {
    DB_MemFile file;
    DB_Archive writer(&file, paletteList == nullptr);
    writer.SetContext(paletteList, 1);
    drawing.Store(writer);
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

// Loads the drawing from the bytes read at the version; returns how many bytes were left.
inline std::size_t LoadBytes(GR_VectorDrawingObj& drawing, const Bytes& bytes, std::int32_t version = 58,
                             CM_PaletteList* paletteList = nullptr) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.WriteBytes(bytes.data(), bytes.size());
    DB_Archive reader(&file, paletteList == nullptr);
    reader.SetVersion(version);
    reader.SetContext(paletteList, 1);
    drawing.Load(reader);
    return static_cast<std::size_t>(file.GetRemaining());
}
