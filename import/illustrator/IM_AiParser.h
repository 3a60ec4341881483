#pragma once
#include "import/IM_CMYK.h"
#include "import/illustrator/IM_AiScanner.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>
#include <string>

// What the grammar's actions do with a body, in file order. Colour targets: 1 the line, 2 the
// fill. Byte values are already taken to 0..255 as the file states them.
class IM_AiParserActions {
public:
    static constexpr std::int32_t kTargetLine = 1;
    static constexpr std::int32_t kTargetFill = 2;

    virtual ~IM_AiParserActions() = default;
    // A move-to: the current path is emptied and starts at the page point.
    virtual void BeginPath(float x, float y) = 0;
    virtual void AddPoint(float x, float y, bool isAnchor) = 0;
    // A "v" segment's first control point: the current path's last point again, as it is.
    virtual void AddCurrentPointAsControl() = 0;
    // A CMYK colour, with the RGBA value the file gives beside it when it gives one.
    virtual void SetCmykColor(std::int32_t target, const IM_CMYK& cmyk, const CM_ColorRGBA* rgba) = 0;
    virtual void SetRgbaColor(std::int32_t target, const CM_ColorRGBA& rgba) = 0;
    virtual void SetLineWidth(float width) = 0;
    virtual void SetLineKind(std::uint8_t kind) = 0;
    virtual void SetCompound(bool compound) = 0;
    // Ends the current path and keeps it, filled with the fill colour or not.
    virtual void EndPath(bool fill) = 0;
    // A gradient instance: the name as the file writes it, brackets included; the pairs
    // (a, b), (c, d) and (tx, ty) of the instance's matrix.
    virtual void SetGradientFill(const std::string& name, float xOrigin, float yOrigin, float angle, float length,
                                 float a, float b, float c, float d, float tx, float ty) = 0;
};

// The grammar of Illustrator file bodies over the scanner's tokens, read in one pass with one
// token of lookahead; the actions run as each item is complete, so in file order.
//
// A body is a list of items ended by "%%PageTrailer" (or "%%Trailer"): colour operators, paths
// (move-to, segments, an optional gradient instance, a paint operator), line widths, fill rules,
// compound brackets, layer brackets and stray strings. Nothing after the first trailer is read.
// An empty body is accepted; a trailer before any item, or the end of input after items without
// one, is a syntax error, as is any token out of place. There are no error rules: the parse ends
// at the first error, and actions already run keep their effects. The number of items is not
// limited: the list is read in a loop, so memory alone bounds a body.
class IM_AiParser {
public:
    static constexpr std::int32_t kResultAccepted = 0;
    static constexpr std::int32_t kResultSyntaxError = 1;
    // Given by the reader (not the parser) for a body that places a point beyond the drawing.
    static constexpr std::int32_t kResultOutOfRange = 2;

    IM_AiParser(IM_AiScanner& scanner, IM_AiParserActions& actions) : m_scanner(scanner), m_actions(actions) {}
    IM_AiParser(const IM_AiParser&) = delete;
    IM_AiParser& operator=(const IM_AiParser&) = delete;

    // kResultAccepted or kResultSyntaxError.
    std::int32_t Parse();

    // b(v): v * 255 truncated toward zero, its low eight bits.
    [[nodiscard]] static std::uint8_t ToByte(float value) noexcept;

private:
    // The operands before an operator: numbers, and at most one string after the fourth.
    struct Operands {
        float numbers[16] = {};
        int count = 0;
        int numbersAfterName = 0;
        bool hasName = false;
        std::string name;
    };

    void Advance();
    // Reads numbers (and a string after exactly four of them, when allowName) up to the next
    // other token; false when there are too many to fit any rule.
    bool ReadOperands(Operands& operands, bool allowName);
    bool ParseColor(const Operands& operands);
    bool ParsePath(float x, float y);

    IM_AiScanner& m_scanner;
    IM_AiParserActions& m_actions;
    IM_AiToken m_token;
};
