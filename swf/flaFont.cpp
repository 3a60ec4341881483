// SWF fonts: the four font tags read into fonts once every tag is known, and export fonts
// written as DefineFont2.
//
// Font bodies are bounded by their tag: a body that ends before its glyphs or codes keeps what
// was read. Names are one character per byte (Latin-1) both ways; a name is written with at
// most 255 bytes. Glyph offsets are 16-bit unless the glyph data needs wider ones.
#include "swf/flaFont.h"

#include "swf/flaDump.h"
#include "swf/flaRead.h"
#include "swf/flaTagCode.h"

#include <algorithm>
#include <limits>

namespace {
// These bits belong to the DefineFont2 flags byte only; ApplyFontInfo reads a different layout.
constexpr std::uint8_t kFlaFontWideOffsets = 0x08;
constexpr std::uint8_t kFlaFontWideCodes = 0x04;
constexpr std::uint8_t kFlaFontItalic = 0x02;
constexpr std::uint8_t kFlaFontBold = 0x01;
constexpr std::size_t kFlaMaxGlyphs = 65535;
}  // namespace

// ---- the pending readers

std::unique_ptr<flaRead> ImportFont::TakeBody() { return std::move(m_body); }

ImportFont::~ImportFont() = default;

// Copies the rest of the tag into a reader of its own, so the body can be decoded later, when the
// input has moved on.
void ImportFont::Read(flaRead& in) {
    m_fontId = in.ReadU16();
    const std::int32_t length = in.GetRestOfTagLength();
    m_body = std::make_unique<flaRead>(length, nullptr);
    in.ReadRestOfTag(m_body->GetData());
    m_body->SetCoordinateScale(in.GetCoordinateScale());
}

// The language byte sits between the flags and the codes, so it has to be consumed for the codes
// to be read from the right place.
void ImportDefineFontInfo2::ReadLanguage(flaRead& in) { (void)in.ReadU8(); }

// ---- flaFont

flaFont::~flaFont() = default;

// Moves the body out of the reader, so a reader serves one font only. When it has none left, an
// empty body takes its place and the decoding code can use m_body without a null test.
void flaFont::TakeReader(ImportFont& reader) {
    m_id = reader.GetFontId();
    m_body = reader.TakeBody();
    if (!m_body) m_body = std::make_unique<flaRead>(0, nullptr);
    m_body->SetPosition(0);
}

// Reads the glyphs back to back from the current position, without consulting the offset table. An
// incomplete glyph is kept as the last one, and the font may end up with fewer than count glyphs.
void flaFont::DecodeGlyphs(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        if (m_body->GetPosition() >= m_body->GetDataLength()) return;
        auto glyph = std::make_unique<flaGlyphGeometry>();
        const bool complete = glyph->DecodeGlyph(*m_body);
        m_glyphs.push_back(std::move(glyph));
        if (!complete) return;
    }
}

std::u16string flaFont::ReadName() {
    const int length = m_body->ReadU8();
    std::u16string name;
    for (int i = 0; i < length; ++i) name.push_back(static_cast<char16_t>(m_body->ReadU8()));
    return name;
}

void flaFont::ReadDefineFont(ImportFont& reader) {
    TakeReader(reader);
    try {
        const std::uint16_t first = m_body->ReadU16();
        // The first offset equals the size of the offset table, at two bytes per glyph, so it also
        // tells the count. A value of 20 means 10 glyphs, and the other 9 entries, 18 bytes, are
        // skipped to reach the first shape.
        const std::int32_t count = first / 2;
        if (count > 1) m_body->SetPosition(m_body->GetPosition() + 2 * (count - 1));
        DecodeGlyphs(count);
    } catch (const flaRead::readError&) {
    }
}

void flaFont::ReadDefineFont2(ImportFont& reader) {
    TakeReader(reader);
    try {
        const std::uint8_t flags = m_body->ReadU8();
        m_italic = (flags & kFlaFontItalic) ? 1 : 0;
        m_bold = (flags & kFlaFontBold) ? 1 : 0;
        (void)m_body->ReadU8();  // language code
        m_name = ReadName();
        const std::int32_t count = m_body->ReadU16();
        const std::int32_t offsetBytes = (flags & kFlaFontWideOffsets) ? 4 : 2;
        // The table has one entry more than there are glyphs, for the start of the codes: 10
        // glyphs with 2-byte offsets skip 22 bytes.
        m_body->SetPosition(m_body->GetPosition() + offsetBytes * (count + 1));
        DecodeGlyphs(count);
        if (GetGlyphCount() < count) return;  // the codes cannot be found after a cut glyph
        for (std::int32_t i = 0; i < count; ++i)
            m_codes.push_back((flags & kFlaFontWideCodes) ? m_body->ReadU16() : m_body->ReadU8());
    } catch (const flaRead::readError&) {
    }
}

// Adds the name, style and codes that a DefineFont tag does not carry. The glyphs must be decoded
// before this, since their number decides how many codes are read.
void flaFont::ApplyFontInfo(ImportDefineFontInfo& reader) {
    std::unique_ptr<flaRead> body = reader.TakeBody();
    if (!body) return;
    try {
        body->SetPosition(0);
        const int length = body->ReadU8();
        for (int i = 0; i < length; ++i) m_name.push_back(static_cast<char16_t>(body->ReadU8()));
        const std::uint8_t flags = body->ReadU8();
        // The bits differ from those of DefineFont2: 0x04 is italic here but wide codes there, and
        // 0x02 is bold here but italic there.
        m_italic = (flags & 0x04) ? 1 : 0;
        m_bold = (flags & 0x02) ? 1 : 0;
        const bool wideCodes = (flags & 0x01) != 0;
        reader.ReadLanguage(*body);
        for (int i = 0; i < GetGlyphCount(); ++i) m_codes.push_back(wideCodes ? body->ReadU16() : body->ReadU8());
    } catch (const flaRead::readError&) {
    }
}

// Extends the three lists together, so that one index finds a glyph, its advance and its code. A
// null glyph, or one beyond the 65535 that the 16-bit count can express, is dropped without
// notice.
void flaFont::AddGlyph(std::uint16_t code, std::unique_ptr<flaGlyphGeometry> glyph, float advance) {
    if (!glyph || m_glyphs.size() >= kFlaMaxGlyphs) return;
    m_glyphs.push_back(std::move(glyph));
    m_advances.push_back(advance);
    m_codes.push_back(code);
}

// A linear search in which the first of several equal codes wins.
int flaFont::IndexOfCode(std::uint16_t code) const noexcept {
    const auto found = std::find(m_codes.begin(), m_codes.end(), code);
    return found == m_codes.end() ? -1 : static_cast<int>(found - m_codes.begin());
}

// The range check also turns the -1 that GlyphForCode passes on for an unknown code into null.
const flaGlyphGeometry* flaFont::GetGlyph(int index) const noexcept {
    if (index < 0 || index >= GetGlyphCount()) return nullptr;
    return m_glyphs[static_cast<std::size_t>(index)].get();
}

const flaGlyphGeometry* flaFont::GlyphForCode(std::uint16_t code) const noexcept { return GetGlyph(IndexOfCode(code)); }

// The tag readers above add no advances, so for a font filled by them alone this returns false and
// leaves advance untouched.
bool flaFont::AdvanceForCode(std::uint16_t code, float scale, float& advance) const noexcept {
    const int index = IndexOfCode(code);
    if (index < 0 || index >= static_cast<int>(m_advances.size())) return false;
    advance = m_advances[static_cast<std::size_t>(index)] * scale;
    return true;
}

// Starting from 0 means a font without advances gives 0, and negative products are ignored.
float flaFont::MaxAdvance(float scale) const noexcept {
    float widest = 0.0f;
    for (const float advance : m_advances) widest = std::max(widest, advance * scale);
    return widest;
}

// Writes the glyphs twice: first into a scratch stream to learn their sizes, then into the real
// one. The offset width must be known early because the flags byte and the table precede the
// glyphs. The stream should be at a byte boundary on entry, as start is taken before the first
// write aligns it.
void flaFont::Write(flaDump& dump) const {
    const std::size_t count = std::min(m_glyphs.size(), kFlaMaxGlyphs);
    // The glyphs' lengths first, to tell whether 16-bit offsets reach them all.
    std::vector<std::int64_t> offsets;
    offsets.reserve(count + 1);
    flaDump measure(dump.GetCoordinateScale(), nullptr);
    for (std::size_t j = 0; j < count; ++j) {
        offsets.push_back(measure.GetPosition());
        m_glyphs[j]->Write(measure);
    }
    offsets.push_back(measure.GetPosition());
    // Offsets count from the start of the table, so its own size is included. With 99 glyphs the
    // table takes 200 bytes, and glyph data of up to 65335 bytes still fits 16-bit offsets.
    const bool wideOffsets =
        static_cast<std::int64_t>(2 * (count + 1)) + offsets.back() > std::numeric_limits<std::uint16_t>::max();
    const std::int32_t offsetBytes = wideOffsets ? 4 : 2;

    const std::int32_t start = dump.GetPosition();
    // The long form is forced so that the length always has a 32-bit field to patch at the end.
    dump.WriteLongTagHeader(flaTagCode::kDefineFont2, 0);
    dump.WriteU16(static_cast<std::uint16_t>(m_id));
    std::uint8_t flags = kFlaFontWideCodes;
    if (wideOffsets) flags |= kFlaFontWideOffsets;
    if (m_italic) flags |= kFlaFontItalic;
    if (m_bold) flags |= kFlaFontBold;
    dump.WriteU8(flags);
    dump.WriteU8(0);  // language code
    const std::size_t nameLength = std::min(m_name.size(), kMaxNameBytes);
    dump.WriteU8(static_cast<std::uint8_t>(nameLength));
    for (std::size_t i = 0; i < nameLength; ++i) dump.WriteU8(static_cast<std::uint8_t>(m_name[i] & 0xFF));
    dump.WriteU16(static_cast<std::uint16_t>(count));
    const std::int32_t table = dump.GetPosition();
    for (std::size_t j = 0; j <= count; ++j) {
        if (wideOffsets) dump.WriteU32(0);
        else dump.WriteU16(0);
    }
    // Entry j receives the current distance from the table, so this has to run just before glyph j
    // is written.
    auto patchOffset = [&](std::size_t j) {
        const std::uint32_t offset = static_cast<std::uint32_t>(dump.GetPosition() - table);
        const std::int32_t at = table + static_cast<std::int32_t>(j) * offsetBytes;
        if (wideOffsets) dump.WriteAt(at, &offset, 32, 32, false);
        else {
            const auto narrow = static_cast<std::uint16_t>(offset);
            dump.WriteAt(at, &narrow, 16, 16, false);
        }
    };
    for (std::size_t j = 0; j < count; ++j) {
        patchOffset(j);
        m_glyphs[j]->Write(dump);
    }
    // The extra last entry tells where the codes begin.
    patchOffset(count);
    // Codes go out as 16 bits to match the wide-codes flag set above; a glyph without a code gets
    // 0.
    for (std::size_t j = 0; j < count; ++j) dump.WriteU16(j < m_codes.size() ? m_codes[j] : 0);
    // The 6 bytes of the tag header, 2 for the code and 4 for the length, do not count towards the
    // length.
    const auto length = static_cast<std::uint32_t>(dump.GetPosition() - start - 6);
    dump.WriteAt(start + 2, &length, 32, 32, false);
}
