#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <set>
#include <string>
#include <string_view>

// Token codes of the Illustrator grammar.
enum IM_AiTokenCode : std::int32_t {
    kAiEndOfInput = 0,
    kAiInteger = 257,  // never produced
    kAiFloat = 258,
    kAiPChar = 259,
    kAiDouble = 260,  // never produced
    kAiBeginLayerTag = 261,
    kAiEndLayerTag = 262,
    kAiLb = 263,  // never produced
    kAiBeginLayer = 264,
    kAiEndLayer = 265,
    kAiPageTrailer = 266,
    kAiGrayTintStroke = 267,
    kAiGrayTintFill = 268,
    kAiLineToSmallL = 269,
    kAiLineWidth = 270,
    kAiFillRule = 271,
    kAiLineToL = 272,
    kAiNewPath = 273,
    kAiClosePath = 274,
    kAiBeginGrad = 275,
    kAiGradData = 276,
    kAiFillColor = 277,
    kAiContourColor = 278,
    kAiMoveTo = 279,
    kAiClose = 280,
    kAiCurveToSmallC = 281,
    kAiCurveToC = 282,
    kAiCurveToV = 283,
    kAiCurveToY = 284,
    kAiFillColorRgb = 285,
    kAiContourColorRgb = 286,
    kAiCloseS = 287,
    kAiGroup = 288,
    kAiUngroup = 289,
};

// The value of the last token: the number of a kAiFloat, the whole bracketed text of a
// kAiPChar (brackets included).
struct IM_AiToken {
    std::int32_t code = kAiEndOfInput;
    float number = 0.0F;
    std::string text;
};

// The scanner of Illustrator and FreeHand file bodies: turns the text into the grammar's
// tokens and skips everything else (comments, text objects, raster images, swatches, brush
// definitions, unused painting attributes), naming the kinds of skipped content the import
// reports ("Raster Objects", "Swatch", "Text").
//
// Method: at each point the longest text that any rule of the current state matches is taken,
// the earlier rule winning a tie, as a generated scanner would; the rules are written out as
// small matchers over the input in memory. The first byte settles most matches directly: line
// feeds, blanks, operator letters, "*u" and "*U", and numbers that neither an operator after a
// blank nor a number list's operator later on the line may take into a longer match; only the
// rest go to the longest match over every rule. States: normal, and a skip state entered by a lone
// "*" that ignores everything up to the next "*". Input is read from the stream in chunks of
// kChunkBytes, each normalised on its own (carriage-return mode: every CR becomes LF; else a
// CR directly followed by LF within the chunk becomes LF), and kept whole, so a match may be as
// long as the rest of the file. A read failure or running out of memory ends the input there.
// Numbers are converted independently of the user's locale. One scanner serves one reader;
// nothing is shared between scanners.
class IM_AiScanner {
public:
    static constexpr std::size_t kChunkBytes = 8192;

    struct Cache;

    IM_AiScanner();
    ~IM_AiScanner();
    IM_AiScanner(const IM_AiScanner&) = delete;
    IM_AiScanner& operator=(const IM_AiScanner&) = delete;

    // Drops any pending input and state and reads the stream from its current position; the
    // stream must outlive the scan. crMode: the file holds no line feed.
    void Restart(std::istream& stream, bool crMode);
    // Starts on text already in memory, normalised as a stream would be.
    void RestartOnText(const std::string& text, bool crMode);
    // The next token's code, with its value in token; kAiEndOfInput at the end, and again
    // on every later call.
    std::int32_t Next(IM_AiToken& token);
    // Drops the input read.
    void Clear();
    // The line (from 1) of the input the scan has reached: where a parse that stopped failed.
    [[nodiscard]] std::size_t GetLineNumber() const noexcept;

    // Each kind of skipped content met since the last restart.
    [[nodiscard]] const std::set<std::string>& GetUnsupportedItems() const noexcept { return m_unsupported; }
    [[nodiscard]] bool IsInSkipState() const noexcept { return m_skipping; }

private:
    void ReadAll(std::istream& stream);
    void AppendChunk(std::string_view chunk);
    // Length of the longest match of a normal-state rule at the position (at least 1) and
    // the rule's number.
    struct Match {
        std::size_t length = 0;
        int rule = 0;
    };
    [[nodiscard]] Match LongestMatch(std::size_t at) const;
    // Whether a "Bc", "TC", "Tp" or "Lb" starts after the position on its line, so that a number
    // list ending in it may take the number there.
    [[nodiscard]] bool SuffixMayFollow(std::size_t at) const noexcept;

    std::string m_input;
    std::size_t m_position = 0;
    bool m_skipping = false;
    bool m_crMode = false;
    std::set<std::string> m_unsupported;
    std::unique_ptr<Cache> m_cache;  // searches along the input, kept between matches
};
