#pragma once
#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_RegisterColorTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "platform/CM_ColorRGBA.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Palettes with chosen ids for the palette file and command tests.

struct PaletteStyle {
    UT_String name;
    UT_UniqueId version;
};

// A palette of the name, id and styles without entries, made by reading its stored form (the
// only way to give styles chosen version ids).
inline std::unique_ptr<CM_Palette> MakePalette(const UT_String& name, const UT_UniqueId& id, std::int32_t current,
                                               const std::vector<PaletteStyle>& styles) {
    CM_RegisterColorTypes();
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.WriteString(name).WriteUniqueId(id).WriteInt32(current).WriteInt32(static_cast<std::int32_t>(styles.size()));
    for (std::size_t i = 0; i < styles.size(); ++i)
        writer.WriteInt32(static_cast<std::int32_t>(i)).WriteString(styles[i].name).WriteUniqueId(styles[i].version);
    writer.WriteChar(static_cast<unsigned char>(0)).WriteInt32(0);
    file.Rewind();
    DB_Archive reader(&file, true);
    auto palette = std::make_unique<CM_Palette>();
    palette->Load(reader);
    return palette;
}

// A deep copy through a memory archive (same ids), as the tint dialog takes it.
inline std::unique_ptr<CM_Palette> CopyThroughArchive(CM_Palette& palette) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.WriteObject(palette);
    file.Rewind();
    DB_Archive reader(&file, true);
    return reader.ReadNewObjectOf<CM_Palette>();
}

// Two stops of one colour at 0 and 1 (keys 0 and 1): a solid colour's value.
inline CM_Color::Stops SolidStops(CM_ColorRGBA color) {
    CM_GradientData first(0.0, color);
    CM_GradientData last(1.0, color);
    last.key = 1;
    return {first, last};
}

// Appends a colour of the id with the stops under each version.
inline CM_Color& AddColor(CM_Palette& palette, const UT_String& name, const UT_UniqueId& id, std::int32_t kind,
                          const std::vector<std::pair<UT_UniqueId, CM_Color::Stops>>& values) {
    auto color = std::make_unique<CM_Color>(values.front().first, name, kind, id, true);
    for (const auto& [version, stops] : values) color->SetVersion(version, stops);
    CM_Color& added = *color;
    palette.AppendColor(std::move(color));
    return added;
}

// A solid colour under a new id with the value under every style of the palette.
inline CM_Color& AddSolid(CM_Palette& palette, const UT_String& name, CM_ColorRGBA value) {
    std::vector<std::pair<UT_UniqueId, CM_Color::Stops>> values;
    for (const CM_Flavour& flavour : palette.GetFlavours()) values.emplace_back(flavour.version, SolidStops(value));
    return AddColor(palette, name, UT_UniqueId::New(), CM_Color::kSolid, values);
}
