/*
 * Checks the order and number of a body's tokens by recursive descent and turns them into calls on
 * the actions object. Parse picks an item by its first token, ReadOperands collects numbers until
 * it meets the operator, and ParseColor or ParsePath decides by operator and operand count
 * together. They share m_token, the one token of lookahead: a helper finds its first token already
 * loaded, and Advance replaces it only once its code and text have been used. A false result goes
 * straight up to Parse, which returns kResultSyntaxError.
 */
#include "import/illustrator/IM_AiParser.h"

#include <cmath>

namespace {

// Must not exceed the size of Operands::numbers, which ReadOperands fills up to this count.
constexpr int kMaxOperands = 16;

// The low eight bits of v truncated toward zero; 0 for a value that is not a number or too
// large for its low bits to mean anything.
std::uint8_t LowByte(double value) noexcept {
    if (!std::isfinite(value)) return 0;
    // The remainder lies between -256 and 256, so the cast to int below cannot overflow. It keeps
    // the sign: -1.5 gives -1, then 255.
    double whole = std::fmod(std::trunc(value), 256.0);
    if (whole < 0.0) whole += 256.0;
    return static_cast<std::uint8_t>(static_cast<int>(whole) & 0xFF);
}

// Keep in step with the switch in ParseColor, which refuses codes it does not list.
bool IsColorOperator(std::int32_t code) noexcept {
    switch (code) {
    case kAiContourColor:
    case kAiFillColor:
    case kAiFillColorRgb:
    case kAiContourColorRgb:
    case kAiGrayTintFill:
    case kAiGrayTintStroke:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Values outside 0..1 wrap instead of being clamped: 1.0 gives 255, but 1.5 gives 382 and so 126.
std::uint8_t IM_AiParser::ToByte(float value) noexcept { return LowByte(static_cast<double>(value * 255.0F)); }

// The code Next returns is also in m_token.code, so it can be dropped here. Next clears the
// token's text first, so a string must be taken before this call.
void IM_AiParser::Advance() { (void)m_scanner.Next(m_token); }

// On success m_token is the token that stopped the reading, normally the operator, and is not yet
// consumed.
bool IM_AiParser::ReadOperands(Operands& operands, bool allowName) {
    // Only what the rules read is reset: the numbers beyond the count are never looked at.
    operands.count = 0;
    operands.numbersAfterName = 0;
    operands.hasName = false;
    operands.name.clear();
    for (;;) {
        if (m_token.code == kAiFloat) {
            if (operands.count == kMaxOperands) return false;
            operands.numbers[operands.count++] = m_token.number;
            if (operands.hasName) ++operands.numbersAfterName;
        } else if (m_token.code == kAiPChar && allowName && !operands.hasName && operands.count == 4) {
            // A string in another position is not an error here: it ends the reading, and the
            // caller then judges it as the operator.
            operands.hasName = true;
            operands.name = std::move(m_token.text);
        } else {
            return true;
        }
        Advance();
    }
}

// Reads the operator from m_token, so the caller advances only afterwards. The scanner gives
// several operators the same code, so the operand count and the name select the form.
bool IM_AiParser::ParseColor(const Operands& operands) {
    const std::int32_t code = m_token.code;
    const float* v = operands.numbers;
    const int n = operands.count;
    const std::int32_t target = (code == kAiContourColor || code == kAiContourColorRgb || code == kAiGrayTintStroke)
                                    ? IM_AiParserActions::kTargetLine
                                    : IM_AiParserActions::kTargetFill;
    switch (code) {
    case kAiContourColor:
    case kAiFillColor:
        if (!operands.hasName && n == 4) {
            m_actions.SetCmykColor(target, IM_CMYK(ToByte(v[0]), ToByte(v[1]), ToByte(v[2]), ToByte(v[3])), nullptr);
            return true;
        }
        // With channel 0.5 and tint 0.25 the factor is 191.25 and the byte 95; a tint of 1 gives
        // 0.
        if (operands.hasName && n == 5) {
            // A tinted colour: each channel scaled by (1 - tint) * 255, as a float.
            const float factor = (1.0F - v[4]) * 255.0F;
            const auto tinted = [factor](float channel) { return LowByte(static_cast<double>(channel * factor)); };
            m_actions.SetCmykColor(target, IM_CMYK(tinted(v[0]), tinted(v[1]), tinted(v[2]), tinted(v[3])), nullptr);
            return true;
        }
        // The two numbers after the name are not used: the channels go out untinted.
        if (operands.hasName && n == 6) {
            m_actions.SetCmykColor(target, IM_CMYK(ToByte(v[0]), ToByte(v[1]), ToByte(v[2]), ToByte(v[3])), nullptr);
            return true;
        }
        return false;
    case kAiFillColorRgb:
    case kAiContourColorRgb:
        if (operands.hasName) return false;
        if (n == 7) {
            const CM_ColorRGBA rgba{ToByte(v[4]), ToByte(v[5]), ToByte(v[6]), 255};
            // The RGBA pointer refers to a local and is valid only during the call.
            m_actions.SetCmykColor(target, IM_CMYK(ToByte(v[0]), ToByte(v[1]), ToByte(v[2]), ToByte(v[3])), &rgba);
            return true;
        }
        if (n == 3) {
            m_actions.SetRgbaColor(target, CM_ColorRGBA{ToByte(v[0]), ToByte(v[1]), ToByte(v[2]), 255});
            return true;
        }
        return false;
    case kAiGrayTintFill:
    case kAiGrayTintStroke:
        if (operands.hasName || n != 1) return false;
        // Gray runs opposite to black: 0.25 gives black 0.75, byte 191.
        m_actions.SetCmykColor(target, IM_CMYK(0, 0, 0, ToByte(1.0F - v[0])), nullptr);
        return true;
    default:
        return false;
    }
}

// Expects the token after the move-to and, on success, leaves the one after the paint operator.
bool IM_AiParser::ParsePath(float x, float y) {
    m_actions.BeginPath(x, y);
    Operands operands;
    // Segments.
    for (;;) {
        if (!ReadOperands(operands, false)) return false;
        const float* v = operands.numbers;
        const int n = operands.count;
        const std::int32_t code = m_token.code;
        if ((code == kAiLineToSmallL || code == kAiLineToL) && n == 2) {
            m_actions.AddPoint(v[0], v[1], true);
        } else if ((code == kAiCurveToSmallC || code == kAiCurveToC) && n == 6) {
            m_actions.AddPoint(v[0], v[1], false);
            m_actions.AddPoint(v[2], v[3], false);
            m_actions.AddPoint(v[4], v[5], true);
        } else if (code == kAiCurveToV && n == 4) {
            // Each curve form adds two controls and then an anchor; "v" has only four numbers, so
            // the current point supplies the first control.
            m_actions.AddCurrentPointAsControl();
            m_actions.AddPoint(v[0], v[1], false);
            m_actions.AddPoint(v[2], v[3], true);
        } else if (code == kAiCurveToY && n == 4) {
            m_actions.AddPoint(v[0], v[1], false);
            m_actions.AddPoint(v[2], v[3], false);
            // "y" repeats its end point as the second control.
            m_actions.AddPoint(v[2], v[3], true);
        } else if (n == 0) {
            // A token without operands ends the segments; if it is neither "Bb" nor a paint
            // operator, the switch below refuses it.
            break;
        } else {
            return false;
        }
        Advance();
    }
    // An optional gradient instance: "Bb", then flag, name and ten numbers before "Bg".
    if (m_token.code == kAiBeginGrad) {
        Advance();
        Operands gradient;
        // Stops at the name, since strings are not allowed here. The flag must be present, but its
        // value is not used.
        if (!ReadOperands(gradient, false)) return false;
        if (gradient.count != 1 || m_token.code != kAiPChar) return false;
        std::string name = std::move(m_token.text);
        Advance();
        if (!ReadOperands(gradient, false)) return false;
        if (gradient.count != 10 || m_token.code != kAiGradData) return false;
        const float* g = gradient.numbers;
        m_actions.SetGradientFill(name, g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9]);
        Advance();
    }
    // The paint operator.
    switch (m_token.code) {
    case kAiClose:
        // The line kind and any gradient are set before EndPath, which completes the path.
        m_actions.SetLineKind(4);
        m_actions.EndPath(true);
        break;
    case kAiCloseS:
        m_actions.SetLineKind(4);
        m_actions.EndPath(false);
        break;
    // No EndPath call, so the path is not kept.
    case kAiNewPath:
        break;
    case kAiClosePath:
        m_actions.SetLineKind(0);
        m_actions.EndPath(true);
        break;
    default:
        return false;
    }
    Advance();
    return true;
}

std::int32_t IM_AiParser::Parse() {
    Advance();
    if (m_token.code == kAiEndOfInput) return kResultAccepted;
    bool anyItem = false;
    Operands operands;
    for (;;) {
        switch (m_token.code) {
        case kAiPageTrailer:
            // End of input has no case in this switch, so a body without a trailer falls to the
            // default error.
            return anyItem ? kResultAccepted : kResultSyntaxError;
        case kAiFloat: {
            if (!ReadOperands(operands, true)) return kResultSyntaxError;
            const std::int32_t code = m_token.code;
            if (IsColorOperator(code)) {
                if (!ParseColor(operands)) return kResultSyntaxError;
                Advance();
            } else if (code == kAiMoveTo && !operands.hasName && operands.count == 2) {
                // ParsePath expects the token after the move-to. The point is passed by value.
                Advance();
                if (!ParsePath(operands.numbers[0], operands.numbers[1])) return kResultSyntaxError;
            } else if (code == kAiLineWidth && !operands.hasName && operands.count == 1) {
                m_actions.SetLineWidth(operands.numbers[0]);
                Advance();
            } else if (code == kAiFillRule && !operands.hasName && operands.count == 1) {
                Advance();
            } else {
                return kResultSyntaxError;
            }
            break;
        }
        // Strings with no operands before them are passed over, such as a layer's name, whose "Ln"
        // the scanner skips.
        case kAiPChar:
        case kAiNewPath:
        case kAiClosePath:
            Advance();
            break;
        case kAiGroup:
        case kAiUngroup:
            m_actions.SetCompound(m_token.code == kAiGroup);
            Advance();
            break;
        // The scanner folds the layer's numbers and "Lb" into one token, so just two tokens are
        // checked. Nesting is not counted.
        case kAiBeginLayerTag:
            Advance();
            if (m_token.code != kAiBeginLayer) return kResultSyntaxError;
            Advance();
            break;
        case kAiEndLayer:
            Advance();
            if (m_token.code != kAiEndLayerTag) return kResultSyntaxError;
            Advance();
            break;
        default:
            return kResultSyntaxError;
        }
        // Skipped items count too: one stray string before the trailer is enough for acceptance.
        anyItem = true;
    }
}
