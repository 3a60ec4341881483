#pragma once
#include "swf/flaGeometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class flaDump;
class flaRead;

// A font tag waiting for the fonts to be resolved: its font id and the rest of its body.
// Owned by the movie's pending list of its kind.
class ImportFont {
public:
    ImportFont() = default;
    ImportFont(const ImportFont&) = delete;
    ImportFont& operator=(const ImportFont&) = delete;
    virtual ~ImportFont();

    // The font id and a copy of the tag's bytes after it (with the stream's unit factor).
    void Read(flaRead& in);
    [[nodiscard]] std::int32_t GetFontId() const noexcept { return m_fontId; }
    // The body; the font that takes it over leaves the reader without one.
    // Defined beside the reader, so that this header needs only its declaration.
    std::unique_ptr<flaRead> TakeBody();

private:
    std::int32_t m_fontId = -1;
    std::unique_ptr<flaRead> m_body;
};

class ImportDefineFont : public ImportFont {};
class ImportDefineFont2 : public ImportFont {};

class ImportDefineFontInfo : public ImportFont {
public:
    // What comes between the flags and the code table: nothing here.
    virtual void ReadLanguage(flaRead&) {}
};

class ImportDefineFontInfo2 : public ImportDefineFontInfo {
public:
    void ReadLanguage(flaRead& in) override;  // the language code byte
};

// What selects an export font: its name with the bold and italic flags. Ordered by name, then
// bold, then italic.
struct flaFontKey {
    std::u16string name;
    std::uint8_t bold = 0;
    std::uint8_t italic = 0;

    auto operator<=>(const flaFontKey&) const = default;
};

// A font of an SWF movie: glyph outlines with their character codes and, for export fonts,
// advances. The i-th glyph, advance and code belong to one character. Read from DefineFont or
// DefineFont2 (with codes from a DefineFontInfo), written as DefineFont2. Owned by its movie.
class flaFont {
public:
    static constexpr std::size_t kMaxNameBytes = 255;

    flaFont() = default;
    flaFont(const flaFont&) = delete;
    flaFont& operator=(const flaFont&) = delete;
    ~flaFont();

    // Takes the reader's id and body and decodes the glyphs; a body that ends early keeps
    // the glyphs (and codes) read so far.
    void ReadDefineFont(ImportFont& reader);
    void ReadDefineFont2(ImportFont& reader);
    // A DefineFontInfo or DefineFontInfo2 body: name, flags and one code per glyph.
    void ApplyFontInfo(ImportDefineFontInfo& reader);

    // DefineFont2 with 16-bit offsets and 16-bit codes, without layout.
    void Write(flaDump& dump) const;

    void AddGlyph(std::uint16_t code, std::unique_ptr<flaGlyphGeometry> glyph, float advance);
    [[nodiscard]] int IndexOfCode(std::uint16_t code) const noexcept;
    [[nodiscard]] const flaGlyphGeometry* GlyphForCode(std::uint16_t code) const noexcept;
    [[nodiscard]] const flaGlyphGeometry* GetGlyph(int index) const noexcept;
    bool AdvanceForCode(std::uint16_t code, float scale, float& advance) const noexcept;
    [[nodiscard]] float MaxAdvance(float scale) const noexcept;

    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    void SetId(std::int32_t id) noexcept { m_id = id; }
    [[nodiscard]] const std::u16string& GetName() const noexcept { return m_name; }
    void SetName(const std::u16string& name) { m_name = name; }
    [[nodiscard]] std::uint8_t IsBold() const noexcept { return m_bold; }
    void SetBold(std::uint8_t bold) noexcept { m_bold = bold; }
    [[nodiscard]] std::uint8_t IsItalic() const noexcept { return m_italic; }
    void SetItalic(std::uint8_t italic) noexcept { m_italic = italic; }
    [[nodiscard]] int GetGlyphCount() const noexcept { return static_cast<int>(m_glyphs.size()); }
    [[nodiscard]] const std::vector<float>& GetAdvances() const noexcept { return m_advances; }
    [[nodiscard]] const std::vector<std::uint16_t>& GetCodes() const noexcept { return m_codes; }

private:
    void TakeReader(ImportFont& reader);
    // Up to count glyphs from the body's position; stops where the body ends.
    void DecodeGlyphs(std::int64_t count);
    std::u16string ReadName();

    std::int32_t m_id = -1;
    std::u16string m_name;
    std::uint8_t m_bold = 0;
    std::uint8_t m_italic = 0;
    std::unique_ptr<flaRead> m_body;
    std::vector<std::unique_ptr<flaGlyphGeometry>> m_glyphs;
    std::vector<float> m_advances;
    std::vector<std::uint16_t> m_codes;
};
