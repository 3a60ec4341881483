#include "import/illustrator/IM_AiScanner.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <sstream>

namespace im_ai_scanner_test {

// The codes of every token of the text, with the scanner left at its end.
std::vector<std::int32_t> codesOf(IM_AiScanner& scanner, const std::string& text, bool crMode = false) {
    scanner.RestartOnText(text, crMode);
    std::vector<std::int32_t> codes;
    IM_AiToken token;
    for (std::int32_t code = scanner.Next(token); code != kAiEndOfInput; code = scanner.Next(token))
        codes.push_back(code);
    return codes;
}

std::vector<std::int32_t> codesOf(const std::string& text) {
    IM_AiScanner scanner;
    return codesOf(scanner, text);
}

std::vector<IM_AiToken> tokensOf(const std::string& text) {
    IM_AiScanner scanner;
    scanner.RestartOnText(text, false);
    std::vector<IM_AiToken> tokens;
    for (IM_AiToken token; scanner.Next(token) != kAiEndOfInput;) tokens.push_back(token);
    return tokens;
}

using Codes = std::vector<std::int32_t>;

TEST(AiScannerTest, TurnsOperatorsAndOperandsIntoTokens) {
    struct Case {
        std::string input;
        Codes codes;
    };
    const Codes fourFloats{kAiFloat, kAiFloat, kAiFloat, kAiFloat};
    const auto with = [](Codes codes, std::initializer_list<std::int32_t> more) {
        codes.insert(codes.end(), more);
        return codes;
    };
    const Case cases[] = {
        {"0 0 0 1 k", with(fourFloats, {kAiFillColor})},
        {"0 0 0 1 Xk", with(fourFloats, {kAiFillColor})},
        {"1 1 1 1 0 0 1 0 79 128 255 0 50 Lb", {kAiBeginLayer}},
        {"0 0 1 1 0 0 1 0 Lb", with(with(fourFloats, {}), {kAiFloat, kAiFloat, kAiFloat, kAiFloat, kAiLineToL, kAiClose})},
        {"(Layer 1) Ln", {kAiPChar}},
        {"(a) (b)", {kAiPChar, kAiPChar}},
        {"(a (b) c) (d\\) e)", {kAiPChar, kAiPChar}},
        {"(a (b) c", {kAiPChar, kAiCurveToSmallC}},  // not closed: to the last ")" of the line
        {"()", {}},
        {"1.5e3", {kAiFloat, kAiFloat}},
        {"0 J 1 XD 4 M", {}},
        {"-4 M", {kAiFloat}},
        {"1.0 i 0.5 j 1.0 w", {kAiFloat, kAiLineWidth}},  // an operand with a fraction goes with its operator
        {"%AI5_BeginLayer\n%AI5_EndLayer--\nLB\n%%PageTrailer\n%%Trailer", {kAiBeginLayerTag, kAiEndLayerTag, kAiEndLayer, kAiPageTrailer, kAiPageTrailer}},
        {"%AI5_BeginLayer with text after it", {}},
        {"*u 1 2 m 3 4 l 5 6 L *U", {kAiGroup, kAiFloat, kAiFloat, kAiMoveTo, kAiFloat, kAiFloat, kAiLineToSmallL, kAiFloat, kAiFloat, kAiLineToL, kAiUngroup}},
        {"c C v V y Y f F h H b B s S n N", {kAiCurveToSmallC, kAiCurveToC, kAiCurveToV, kAiCurveToV, kAiCurveToY, kAiCurveToY, kAiClosePath, kAiClosePath, kAiClosePath, kAiClosePath, kAiClose, kAiClose, kAiCloseS, kAiCloseS, kAiNewPath, kAiNewPath}},
        {"g G w XR x X Xa XA XK K Bb Bg", {kAiGrayTintFill, kAiGrayTintStroke, kAiLineWidth, kAiFillRule, kAiFillColor, kAiContourColor, kAiFillColorRgb, kAiContourColorRgb, kAiContourColor, kAiContourColor, kAiBeginGrad, kAiGradData}},
        {"1 2 3 Bc 1 2 3 Tp []2 [] 3 d /_x\n/abc XT XB Xt %_x\n%%FH3_Note: y", {}},
        {"@#\x01\xff", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(codesOf(c.input), c.codes);
    }
}

TEST(AiScannerTest, NumbersAndStringsCarryTheirValues) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    (void)std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a decimal comma, where installed
    const std::vector<IM_AiToken> tokens = tokensOf("0.5 -4 --7 1e (Layer (1)) 99999999999999999999999999999999999999999999");
    (void)std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_EQ(tokens.size(), 6U);
    EXPECT_FLOAT_EQ(tokens[0].number, 0.5F);
    EXPECT_FLOAT_EQ(tokens[1].number, -4.0F);
    EXPECT_FLOAT_EQ(tokens[2].number, 0.0F) << "several leading minus signs read as 0";
    EXPECT_FLOAT_EQ(tokens[3].number, 1.0F);
    EXPECT_EQ(tokens[4].code, kAiPChar);
    EXPECT_EQ(tokens[4].text, "(Layer (1))");
    EXPECT_TRUE(std::isinf(tokens[5].number));
}

TEST(AiScannerTest, NumberEdgesReadAsTheLongestNumberRuleTakesThem) {
    struct Case {
        std::string input;
        std::vector<double> numbers;  // every token a number, as the double rounded to a float
    };
    const Case cases[] = {
        {"1.", {1.0}},                     // the point without digits after it is skipped alone
        {".5", {5.0}},                     // a number starts with a digit or "-"
        {"-.5", {5.0}},
        {"1e3", {1.0, 3.0}},              // no exponent: "e" is skipped
        {"5-3", {5.0, -3.0}},
        {"1.2.3", {1.2, 3.0}},
        {"- 5 -", {5.0}},                  // a lone "-" is skipped
        {"0.1 0.25", {0.1, 0.25}},
        {"123456789012345.5", {123456789012345.5}},
        {"0.0000000000000000001", {1e-19}},  // more digits than a double holds exactly
        {"12345678901234567890", {12345678901234567890.0}},
        {"-340282356779733661637539395458142568448", {-std::numeric_limits<double>::infinity()}},
        {"-1 2 3 Bc 4", {4.0}},              // a number list takes its numbers, a sign too
        {"1 2 3 4 5 6 7 8 9", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"1 2 TC 3", {3.0}},
        {"5 6\n7 8\n-1 2 3 Bc 9", {5, 6, 7, 8, 9}},  // a list's operator lines later takes nothing before
        {"1 2 Bc\n5 6\n1 2 Bc 8", {5, 6, 8}},
        {"1.0 A 2 XD 3 Ap -4 J 5", {-4.0, 5.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const std::vector<IM_AiToken> tokens = tokensOf(c.input);
        ASSERT_EQ(tokens.size(), c.numbers.size());
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].code, kAiFloat);
            EXPECT_EQ(tokens[i].number, static_cast<float>(c.numbers[i])) << i;
        }
    }
    const std::vector<IM_AiToken> zero = tokensOf("-0 0");
    ASSERT_EQ(zero.size(), 2U);
    EXPECT_TRUE(std::signbit(zero[0].number)) << "\"-0\" keeps its sign";
    EXPECT_FALSE(std::signbit(zero[1].number));
}

TEST(AiScannerTest, AStringStartsAtItsBracketWhateverCameBeforeIt) {
    // A backslash before the bracket is skipped alone; the string then pairs its brackets from
    // its own start, whether or not a number before it on the line was read first.
    for (const std::string before : {"", "1 ", "(x) ", "%c\n"}) {
        SCOPED_TRACE(before);
        const std::vector<IM_AiToken> tokens = tokensOf(before + "\\(a) b)");
        ASSERT_GE(tokens.size(), 2U);
        EXPECT_EQ(tokens[tokens.size() - 2].code, kAiPChar);
        EXPECT_EQ(tokens[tokens.size() - 2].text, "(a)");
        EXPECT_EQ(tokens.back().code, kAiClose);
    }
    // Inside a string a backslash escapes the next character, a bracket too.
    const std::vector<IM_AiToken> escaped = tokensOf("(a\\) (b\\\\) c) d");
    ASSERT_EQ(escaped.size(), 1U);
    EXPECT_EQ(escaped[0].text, "(a\\) (b\\\\) c)");
}

TEST(AiScannerTest, SkippedContentIsReportedByKind) {
    IM_AiScanner scanner;
    const std::string raster = "%AI5_BeginRaster\nbytes\n%AI5_EndRaster\n";
    EXPECT_EQ(codesOf(scanner, raster + "1 2 m\n" + raster), (Codes{kAiFloat, kAiFloat, kAiMoveTo}))
        << "a raster block ends at its own end";
    EXPECT_EQ(scanner.GetUnsupportedItems(), std::set<std::string>{"Raster Objects"});
    EXPECT_EQ(codesOf(scanner, "%AI5_BeginRaster 1 2 m"), Codes{}) << "without an end: a comment";
    EXPECT_TRUE(scanner.GetUnsupportedItems().empty());

    EXPECT_EQ(codesOf(scanner, "3 Tr\n"), Codes{});
    EXPECT_EQ(scanner.GetUnsupportedItems(), std::set<std::string>{"Text"});
    EXPECT_EQ(codesOf(scanner, "() 0 0 1 1 0 0 0 0 0 [1 0 0 1 0 0] p\n"), Codes{});
    EXPECT_EQ(scanner.GetUnsupportedItems(), std::set<std::string>{"Swatch"});
    for (const char* text : {"1.5 Tc", "1 2 TC", "Tx", "12 Ta"}) {
        EXPECT_EQ(codesOf(scanner, text), Codes{}) << text;
        EXPECT_EQ(scanner.GetUnsupportedItems(), std::set<std::string>{"Text"}) << text;
    }
}

TEST(AiScannerTest, ALoneStarSkipsToTheNextAndTheNextFileStartsAfresh) {
    IM_AiScanner scanner;
    EXPECT_EQ(codesOf(scanner, "1 * 2 m * 3"), (Codes{kAiFloat, kAiFloat}));
    EXPECT_EQ(codesOf(scanner, "1 m * 2 3 4 l"), (Codes{kAiFloat, kAiMoveTo}));
    EXPECT_FALSE(scanner.IsInSkipState());
    EXPECT_EQ(codesOf(scanner, "5 6 m"), (Codes{kAiFloat, kAiFloat, kAiMoveTo}));
    IM_AiToken token;
    EXPECT_EQ(scanner.Next(token), kAiEndOfInput) << "and again at the end";
}

TEST(AiScannerTest, LineEndsFollowTheFileMode) {
    IM_AiScanner scanner;
    // Carriage returns alone end lines in carriage-return mode only: a comment stops there.
    EXPECT_EQ(codesOf(scanner, "%c\r1 m", true), (Codes{kAiFloat, kAiMoveTo}));
    EXPECT_EQ(codesOf(scanner, "%c\r1 m", false), Codes{});
    EXPECT_EQ(codesOf(scanner, "%c\r\n1 m", false), (Codes{kAiFloat, kAiMoveTo}));
    // A CR and LF split by the chunk border stay two characters; the LF still ends the line.
    std::string split(IM_AiScanner::kChunkBytes - 1, ' ');
    split += "\r\n(a)";
    EXPECT_EQ(codesOf(scanner, split, false), Codes{kAiPChar});
}

TEST(AiScannerTest, AMatchLongerThanTheBufferIsReadWholeFromAStream) {
    std::string body = "%AI5_BeginRaster\n";
    body += std::string(100 * 1024, 'm');
    body += "\n%AI5_EndRaster\n1 2 m\n";
    std::istringstream stream(body);
    IM_AiScanner scanner;
    scanner.Restart(stream, false);
    Codes codes;
    IM_AiToken token;
    for (std::int32_t code = scanner.Next(token); code != kAiEndOfInput; code = scanner.Next(token))
        codes.push_back(code);
    EXPECT_EQ(codes, (Codes{kAiFloat, kAiFloat, kAiMoveTo}));
    EXPECT_EQ(scanner.GetUnsupportedItems(), std::set<std::string>{"Raster Objects"});
}

TEST(AiScannerTest, AStreamIsReadFromItsPositionWithItsChunksNormalisedAlone) {
    // The header before the position is not read; a CR LF split by a chunk border stays two
    // characters, one within a chunk becomes one line feed.
    std::string file = "1 2 m\n";
    const std::size_t bodyStart = file.size();
    file += std::string(IM_AiScanner::kChunkBytes - 1, ' ') + "\r\n(a)\r\n%c\r\n3 4 m";
    std::istringstream stream(file);
    stream.seekg(static_cast<std::streamoff>(bodyStart));
    IM_AiScanner scanner;
    scanner.Restart(stream, false);
    Codes codes;
    IM_AiToken token;
    for (std::int32_t code = scanner.Next(token); code != kAiEndOfInput; code = scanner.Next(token))
        codes.push_back(code);
    EXPECT_EQ(codes, (Codes{kAiPChar, kAiFloat, kAiFloat, kAiMoveTo}));
}

}  // namespace im_ai_scanner_test
