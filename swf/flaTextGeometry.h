#pragma once
#include "swf/flaGeometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class flaDump;
class flaMovie;
class flaRead;

// One static text of an SWF movie (DefineText): its characters in one font, size and colour,
// with the extra advance of each character. A text read from a file keeps its tag body until
// Decode turns it into filled glyph outlines. Owned by its movie's character list.
class flaTextGeometry : public flaCharacterBase {
public:
    static constexpr std::size_t kMaxGlyphsPerRecord = 255;
    // The text height of a point size: size × this × 20 twips (single precision).
    static constexpr float kHeightFactor = 0.5785f;

    // For export: no text, font -1, size 32, opaque black, empty bounds.
    explicit flaTextGeometry(std::int32_t id);
    // For import: copies the stream's bytes from its position to the tag end.
    flaTextGeometry(std::int32_t id, flaRead& in);
    ~flaTextGeometry() override;

    void SetMatrix(const flaMatrix& matrix) override;
    // DefineText in the font of its id among the export fonts of the process-wide movie.
    void Write(flaDump& dump) override;

    void SetText(const std::u16string& text) { m_text = text; }
    [[nodiscard]] const std::u16string& GetText() const noexcept { return m_text; }
    void SetFontId(std::int32_t id) noexcept { m_fontId = id; }
    [[nodiscard]] std::int32_t GetFontId() const noexcept { return m_fontId; }
    void SetSize(std::uint32_t size) noexcept {
        if (size != 0) m_size = size;
    }
    [[nodiscard]] std::uint32_t GetSize() const noexcept { return m_size; }
    void SetColor(const std::uint8_t rgba[4]) noexcept;
    void ExtendBounds(double x, double y) noexcept;
    [[nodiscard]] const std::uint8_t* GetColor() const noexcept { return m_color; }
    // minX, maxX, minY, maxY; min above max while empty.
    [[nodiscard]] const double* GetBounds() const noexcept { return m_bounds; }
    [[nodiscard]] const std::vector<std::int32_t>& GetSpacing() const noexcept { return m_spacing; }
    [[nodiscard]] float GetXOffset() const noexcept { return m_xOffset; }
    [[nodiscard]] float GetYOffset() const noexcept { return m_yOffset; }
    // The largest y of the bounds; 0 while they are empty.
    [[nodiscard]] double GetBoundsMaxY() const noexcept { return m_bounds[2] <= m_bounds[3] ? m_bounds[3] : 0.0; }
    void SetOffsets(float x, float y, float x2, float y2) noexcept;
    void SetSpacing(int index, std::int32_t value);
    [[nodiscard]] std::int32_t MaxSpacing() const noexcept;

    // Reads the stored body into the glyph geometry, once more from its start on every call.
    // A body that ends early keeps the outlines of the records read before.
    void Decode(const flaMovie& movie);
    [[nodiscard]] const flaGeometry& GetGeometry() const noexcept { return m_glyphs; }
    void AfterConvert() {}

private:
    struct GlyphEntry {
        std::uint32_t index = 0;
        std::int32_t advance = 0;
    };
    struct TextRecord {
        bool hasFont = false;
        bool hasColor = false;
        bool hasXOffset = false;
        bool hasYOffset = false;
        std::uint16_t fontId = 0;
        std::uint8_t color[4] = {0, 0, 0, 255};
        std::int16_t xOffset = 0;
        std::int16_t yOffset = 0;
        std::uint16_t height = 0;
        std::vector<GlyphEntry> glyphs;
    };
    // False at the end record.
    static bool ReadTextRecord(flaRead& in, int glyphBits, int advanceBits, TextRecord& record);

    std::u16string m_text;
    std::int32_t m_fontId = -1;
    std::uint32_t m_size = 32;
    std::uint8_t m_color[4] = {0, 0, 0, 255};
    double m_bounds[4] = {flaGeometry::kEmptyMin, flaGeometry::kEmptyMax, flaGeometry::kEmptyMin, flaGeometry::kEmptyMax};
    float m_xOffset = 0.0f;
    float m_yOffset = 0.0f;
    float m_secondX = 0.0f;
    float m_secondY = 0.0f;
    std::vector<std::int32_t> m_spacing;
    bool m_matrixSet = false;
    flaMatrix m_matrix;
    std::unique_ptr<flaRead> m_body;
    flaGeometry m_glyphs{-1};
};
