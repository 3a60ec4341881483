// The palette map of the program's own tag (flaTagCode::kOwnTag).
//
// A "PAL1" chunk: its name, its length C (the bytes after the length field), the entry count
// E, the record count N, E pairs (style key, record index) in key order, N record offsets from
// the start of the record area, then the records: the colour id's eight bytes (low word first,
// least significant byte first), the colour name and the palette name as 16-bit units each
// ended by a 0 unit. An older "PALT" chunk holds the palette name, the colour name and an id
// text as 8-bit strings (Latin-1) ended by NUL bytes, and keys of another layout.
//
// Reading stays inside the chunk: a record that would run past it, or whose offset is in no
// table entry, is discarded, and so is an entry whose record index is not below N.
#include "swf/flaPaletteMap.h"

#include "swf/flaDump.h"
#include "swf/flaRead.h"

#include <algorithm>

namespace {

// A record runs past its chunk.
struct flaPaletteRecordCut {};

// The bounded reads of one chunk.
class flaPaletteChunkReader {
public:
    flaPaletteChunkReader(flaRead& in, std::int32_t end) : m_in(in), m_end(end) {}

    std::uint8_t U8() {
        if (m_in.GetPosition() + 1 > m_end) throw flaPaletteRecordCut();
        return m_in.ReadU8();
    }
    std::uint16_t U16() {
        if (m_in.GetPosition() + 2 > m_end) throw flaPaletteRecordCut();
        return m_in.ReadU16();
    }
    std::uint32_t U32() {
        if (m_in.GetPosition() + 4 > m_end) throw flaPaletteRecordCut();
        return m_in.ReadU32();
    }
    std::u16string Wide() {
        std::u16string text;
        for (std::uint16_t unit = U16(); unit != 0; unit = U16()) text.push_back(static_cast<char16_t>(unit));
        return text;
    }
    std::string Narrow() {
        std::string text;
        for (std::uint8_t byte = U8(); byte != 0; byte = U8()) text.push_back(static_cast<char>(byte));
        return text;
    }

private:
    flaRead& m_in;
    std::int32_t m_end;
};

std::u16string flaPaletteLatin1(const std::string& text) {
    std::u16string wide;
    for (const char c : text) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

// The units up to the end or the first 0 unit.
std::u16string flaPaletteUpToNul(const std::u16string& text) { return text.substr(0, text.find(u'\0')); }

void flaPaletteWriteWide(flaDump& dump, const std::u16string& text) {
    for (const char16_t unit : text) dump.WriteU16(unit);
    dump.WriteU16(0);
}

}  // namespace

const std::u16string* flaPaletteMap::InternName(const std::u16string& paletteName) {
    for (const auto& name : m_names)
        if (*name == paletteName) return name.get();
    m_names.push_back(std::make_unique<std::u16string>(paletteName));
    return m_names.back().get();
}

void flaPaletteMap::AddEntry(std::uint32_t key, const std::uint32_t colorId[2], const std::u16string& colorName,
                             const std::u16string& paletteName) {
    if (HasKey(key)) return;
    const std::u16string* name = InternName(paletteName);
    flaPaletteColor* record = nullptr;
    for (const auto& color : m_colors)
        if (color->colorId[0] == colorId[0] && color->colorId[1] == colorId[1]) {
            record = color.get();
            break;
        }
    if (!record) {
        auto color = std::make_unique<flaPaletteColor>();
        color->colorName = colorName;
        color->paletteName = name;
        color->colorId[0] = colorId[0];
        color->colorId[1] = colorId[1];
        color->index = static_cast<std::int32_t>(m_colors.size());
        record = color.get();
        m_colors.push_back(std::move(color));
    }
    m_entries[key] = record;
}

const flaPaletteColor* flaPaletteMap::FindByKey(std::uint32_t key) const {
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : found->second;
}

void flaPaletteMap::WriteChunk(flaDump& dump) const {
    const auto recordBytes = [](const flaPaletteColor& color) {
        const std::size_t paletteUnits = color.paletteName ? flaPaletteUpToNul(*color.paletteName).size() : 0;
        return static_cast<std::uint32_t>(8 + 2 * (flaPaletteUpToNul(color.colorName).size() + 1) + 2 * (paletteUnits + 1));
    };
    dump.WriteU8('P');
    dump.WriteU8('A');
    dump.WriteU8('L');
    dump.WriteU8('1');
    const std::int32_t lengthAt = dump.GetPosition();
    dump.WriteU32(0);
    dump.WriteU32(static_cast<std::uint32_t>(m_entries.size()));
    dump.WriteU32(static_cast<std::uint32_t>(m_colors.size()));
    for (const auto& [key, color] : m_entries) {
        dump.WriteU32(key);
        dump.WriteU32(static_cast<std::uint32_t>(color->index));
    }
    std::uint32_t offset = 0;
    for (const auto& color : m_colors) {
        dump.WriteU32(offset);
        offset += recordBytes(*color);
    }
    for (const auto& color : m_colors) {
        dump.WriteU32(color->colorId[0]);
        dump.WriteU32(color->colorId[1]);
        flaPaletteWriteWide(dump, flaPaletteUpToNul(color->colorName));
        flaPaletteWriteWide(dump, color->paletteName ? flaPaletteUpToNul(*color->paletteName) : std::u16string());
    }
    const auto length = static_cast<std::uint32_t>(dump.GetPosition() - lengthAt - 4);
    dump.WriteAt(lengthAt, &length, 32, 32, false);
}

void flaPaletteMap::ReadChunk(flaRead& in) {
    const std::int32_t tagEnd = std::min(in.GetTagEnd(), in.GetDataLength());
    if (tagEnd - in.GetPosition() <= 3) return;
    const std::uint32_t chunkLength = in.ReadU32();
    if (chunkLength > static_cast<std::uint32_t>(std::max(tagEnd - in.GetPosition(), 0))) return;
    const std::int32_t chunkEnd = in.GetPosition() + static_cast<std::int32_t>(chunkLength);
    flaPaletteChunkReader chunk(in, chunkEnd);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
    std::vector<std::uint32_t> offsets;
    std::vector<std::unique_ptr<flaPaletteColor>> records;
    try {
        const std::uint32_t entryCount = chunk.U32();
        const std::uint32_t recordCount = chunk.U32();
        const auto left = static_cast<std::uint64_t>(chunkEnd - in.GetPosition());
        if (static_cast<std::uint64_t>(entryCount) * 8 + static_cast<std::uint64_t>(recordCount) * 4 > left) return;
        for (std::uint32_t i = 0; i < entryCount; ++i) {
            std::uint32_t key = chunk.U32();
            const std::uint32_t index = chunk.U32();
            if (m_oldFormat) key = (((key >> 16) - 1) << 17) + (key & 0xFFFFu);
            entries.emplace_back(key, index);
        }
        for (std::uint32_t i = 0; i < recordCount; ++i) offsets.push_back(chunk.U32());
        records.resize(recordCount);
        const std::int32_t area = in.GetPosition();
        for (std::uint32_t i = 0; i < recordCount; ++i) {
            const auto offset = static_cast<std::uint32_t>(in.GetPosition() - area);
            auto color = std::make_unique<flaPaletteColor>();
            std::u16string paletteName;
            if (m_oldFormat) {
                paletteName = flaPaletteLatin1(chunk.Narrow());
                color->colorName = flaPaletteLatin1(chunk.Narrow());
                std::uint8_t id[8] = {};
                const std::string text = chunk.Narrow();
                for (std::size_t b = 0; b < text.size(); ++b) id[b % 8] ^= static_cast<std::uint8_t>(text[b]);
                for (int w = 0; w < 2; ++w)
                    color->colorId[w] = static_cast<std::uint32_t>(id[4 * w]) | (static_cast<std::uint32_t>(id[4 * w + 1]) << 8) |
                                        (static_cast<std::uint32_t>(id[4 * w + 2]) << 16) |
                                        (static_cast<std::uint32_t>(id[4 * w + 3]) << 24);
            } else {
                color->colorId[0] = chunk.U32();
                color->colorId[1] = chunk.U32();
                color->colorName = chunk.Wide();
                paletteName = chunk.Wide();
            }
            std::int64_t index = -1;
            if (offsets[i] == offset) {
                index = i;
            } else {
                const auto found = std::find(offsets.begin(), offsets.end(), offset);
                if (found != offsets.end()) index = found - offsets.begin();
            }
            if (index < 0 || records[static_cast<std::size_t>(index)]) continue;
            color->paletteName = InternName(paletteName);
            records[static_cast<std::size_t>(index)] = std::move(color);
        }
    } catch (const flaPaletteRecordCut&) {
        // the records read so far stay; the rest of the chunk is not read
    }
    // The colour list keeps the records in index order; entries without a record are dropped.
    std::vector<flaPaletteColor*> byIndex(records.size(), nullptr);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i]) continue;
        records[i]->index = static_cast<std::int32_t>(m_colors.size());
        byIndex[i] = records[i].get();
        m_colors.push_back(std::move(records[i]));
    }
    for (const auto& [key, index] : entries)
        if (index < byIndex.size() && byIndex[index]) m_entries[key] = byIndex[index];
    in.SetPosition(std::max(in.GetPosition(), chunkEnd));
}
