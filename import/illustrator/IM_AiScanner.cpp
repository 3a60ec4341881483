#include "import/illustrator/IM_AiScanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char kRasterItem[] = "Raster Objects";
constexpr char kSwatchItem[] = "Swatch";
constexpr char kTextItem[] = "Text";

// Rules with an action of their own; every other rule skips its text.
constexpr int kRuleSkipState = 1;
constexpr int kRuleRaster = 5;
constexpr int kRulePChar = 13;
constexpr int kRuleSwatch = 14;
constexpr int kRuleFloatWithPoint = 15;
constexpr int kRuleFloat = 16;
constexpr int kRuleBeginLayer = 26;

// Rule and token (0: skip) of each fixed text.
struct Literal {
    int rule;
    std::string_view text;
    std::int32_t token;
};
constexpr std::array kLiterals = {
    Literal{2, "%AI5_BeginLayer", kAiBeginLayerTag}, Literal{3, "%AI5_EndLayer--", kAiEndLayerTag},
    Literal{4, "%AI3_Note:", 0},                     Literal{6, "%AI5_File:", 0},
    Literal{7, "%%PageTrailer", kAiPageTrailer},     Literal{8, "%%Trailer", kAiPageTrailer},
    Literal{28, "Bg", kAiGradData},                  Literal{29, "Bb", kAiBeginGrad},
    Literal{30, "b", kAiClose},                      Literal{30, "B", kAiClose},
    Literal{31, "c", kAiCurveToSmallC},              Literal{32, "C", kAiCurveToC},
    Literal{33, "f", kAiClosePath},                  Literal{33, "F", kAiClosePath},
    Literal{34, "g", kAiGrayTintFill},               Literal{35, "G", kAiGrayTintStroke},
    Literal{36, "h", kAiClosePath},                  Literal{36, "H", kAiClosePath},
    Literal{37, "k", kAiFillColor},                  Literal{38, "K", kAiContourColor},
    Literal{39, "L", kAiLineToL},                    Literal{40, "Ln", 0},
    Literal{41, "l", kAiLineToSmallL},               Literal{42, "LB", kAiEndLayer},
    Literal{43, "N", kAiNewPath},                    Literal{43, "n", kAiNewPath},
    Literal{44, "m", kAiMoveTo},                     Literal{45, "S", kAiCloseS},
    Literal{45, "s", kAiCloseS},                     Literal{46, "Te", 0},
    Literal{46, "Tj", 0},                            Literal{46, "TM", 0},
    Literal{46, "TO", 0},                            Literal{46, "TP", 0},
    Literal{46, "TX", 0},                            Literal{47, "Tx", 0},
    Literal{48, "*U", kAiUngroup},                   Literal{49, "*u", kAiGroup},
    Literal{50, "v", kAiCurveToV},                   Literal{50, "V", kAiCurveToV},
    Literal{51, "w", kAiLineWidth},                  Literal{52, "x", kAiFillColor},
    Literal{53, "X", kAiContourColor},               Literal{54, "Xa", kAiFillColorRgb},
    Literal{55, "XA", kAiContourColorRgb},           Literal{56, "XB", 0},
    Literal{56, "XH", 0},                            Literal{57, "Xk", kAiFillColor},
    Literal{58, "XK", kAiContourColor},              Literal{59, "XT", 0},
    Literal{59, "Xt", 0},                            Literal{60, "XR", kAiFillRule},
    Literal{61, "y", kAiCurveToY},                   Literal{61, "Y", kAiCurveToY},
};
constexpr int kRuleTx = 47;

// Rules that report the content they skip.
[[nodiscard]] const char* reportOf(int rule) noexcept {
    switch (rule) {
    case kRuleRaster: return kRasterItem;
    case kRuleSwatch: return kSwatchItem;
    case 22: case 23: case 25: case kRuleTx: return kTextItem;
    default: return nullptr;
    }
}

[[nodiscard]] bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// What the first byte of a match decides in the direct dispatch.
enum class FirstByte : std::uint8_t {
    kOther,      // only the one-character rules take it: skipped alone
    kLineFeed,   // a run of line feeds
    kBlank,      // a run of blanks and tabs
    kLetter,     // an operator of one or two letters, else skipped alone
    kNumber,     // a digit or "-": a number unless a longer rule may match
    kStar,       // "*u", "*U" or the skip state
    kLongRules,  // "%", "(", "/", "[": rules that reach along the line or the input
};

constexpr std::array<FirstByte, 256> kFirstBytes = [] {
    std::array<FirstByte, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c) table[static_cast<std::size_t>(c)] = FirstByte::kLetter;
    for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<std::size_t>(c)] = FirstByte::kLetter;
    for (int c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = FirstByte::kNumber;
    table['-'] = FirstByte::kNumber;
    table['\n'] = FirstByte::kLineFeed;
    table[' '] = FirstByte::kBlank;
    table['\t'] = FirstByte::kBlank;
    table['*'] = FirstByte::kStar;
    for (const char c : {'%', '(', '/', '['}) table[static_cast<unsigned char>(c)] = FirstByte::kLongRules;
    return table;
}();

// The literals that start with each letter, by their index in kLiterals: those of two letters
// first, as the longer match wins; then the one of a single letter, if any.
struct LetterLiterals {
    std::array<std::uint8_t, 12> indices{};
    std::uint8_t count = 0;
};
constexpr std::array<LetterLiterals, 128> kLetterLiterals = [] {
    std::array<LetterLiterals, 128> table{};
    for (const std::size_t length : {std::size_t{2}, std::size_t{1}})
        for (std::size_t i = 0; i < kLiterals.size(); ++i) {
            const std::string_view text = kLiterals[i].text;
            const auto first = static_cast<unsigned char>(text.front());
            if (text.size() != length || first >= 128 || kFirstBytes[first] != FirstByte::kLetter) continue;
            LetterLiterals& entry = table[first];
            entry.indices[entry.count++] = static_cast<std::uint8_t>(i);
        }
    return table;
}();

// Operators that follow a number and a blank in the rules that take the number with them
// (skipped operators, text operators, the miter limit): their first letters.
constexpr std::string_view kNumberSuffixLetters = "ABDJMORTXij";
// The same letters as a table by byte.
constexpr std::array<bool, 256> kIsNumberSuffixLetter = [] {
    std::array<bool, 256> table{};
    for (const char c : kNumberSuffixLetters) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// The bytes a search for a number list's operator stops at: a line feed, and the first letters
// of "Bc", "TC", "Tp" and "Lb".
constexpr std::array<bool, 256> kSuffixSearchStops = [] {
    std::array<bool, 256> table{};
    for (const char c : {'\n', 'B', 'T', 'L'}) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// Powers of ten held exactly by a double.
constexpr std::array<double, 16> kExactPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Digits whose value a double holds exactly: below 2^53.
constexpr int kMostExactDigits = 15;

}  // namespace

// What the matchers found out about the rest of the current line and the input, so that
// searches along a line or to the end of the input run once however many times a rule is
// tried on them: scanning only moves forward.
struct IM_AiScanner::Cache {
    std::size_t lineFrom = std::string_view::npos;  // the facts below hold for [lineFrom, lineEnd]
    std::size_t lineEnd = 0;
    std::size_t lastClose = std::string_view::npos;   // the last ")" in [lineFrom, lineEnd)
    std::size_t lastXT = std::string_view::npos;      // the last "XT" starting there
    // The pairs of brackets of [lineFrom, lineEnd), by the opening one, read once a line.
    std::vector<std::pair<std::size_t, std::size_t>> closeOf;
    // Open brackets not yet closed, each with whether a backslash escapes it.
    std::vector<std::pair<std::size_t, bool>> openStack;
    std::size_t lastBc = std::string_view::npos;      // the last "Bc", "TC", "Tp" and "Lb" there
    std::size_t lastTC = std::string_view::npos;
    std::size_t lastTp = std::string_view::npos;
    std::size_t lastLb = std::string_view::npos;
    std::size_t lastSwatch = std::string_view::npos;  // the last ")" that a swatch's tail follows
    std::size_t rasterFrom = std::string_view::npos;  // the first "%AI5_EndRaster" at or after rasterFrom
    std::size_t rasterEnd = std::string_view::npos;
    std::size_t dashFrom = std::string_view::npos;    // [dashFrom, dashEnd) is a run of "-"
    std::size_t dashEnd = 0;
    // For the direct dispatch of numbers: the first "Bc", "TC", "Tp" or "Lb" after suffixFrom
    // (none: npos) and the last line feed between them (none: npos). The input does not change
    // during a scan, so one search serves every number up to that pair.
    std::size_t suffixFrom = std::string_view::npos;
    std::size_t nextSuffix = std::string_view::npos;
    std::size_t feedBeforeSuffix = std::string_view::npos;
};

namespace {

// The matchers: each answers the length of its rule's match at `at`, 0 for none.
class Matcher {
public:
    Matcher(std::string_view text, IM_AiScanner::Cache& cache) noexcept : m_s(text), m_cache(cache) {}

    [[nodiscard]] char At(std::size_t i) const noexcept { return i < m_s.size() ? m_s[i] : '\0'; }
    [[nodiscard]] bool Has(std::size_t i) const noexcept { return i < m_s.size(); }
    [[nodiscard]] std::size_t Lit(std::size_t at, std::string_view text) const noexcept {
        return m_s.substr(at).starts_with(text) ? text.size() : 0;
    }
    [[nodiscard]] std::size_t Digits(std::size_t at) const noexcept {
        std::size_t n = 0;
        while (Has(at + n) && isDigit(m_s[at + n])) ++n;
        return n;
    }
    // The position of the line feed ending the line of `at`, or the end.
    [[nodiscard]] std::size_t LineEnd(std::size_t at) const noexcept {
        Line(at);
        return m_cache.lineEnd;
    }
    // The position after a run of "-" from `at`.
    [[nodiscard]] std::size_t SkipDashes(std::size_t at) const noexcept {
        if (At(at) != '-') return at;
        if (at < m_cache.dashFrom || at >= m_cache.dashEnd) {
            std::size_t q = at;
            while (At(q) == '-') ++q;
            m_cache.dashFrom = at;
            m_cache.dashEnd = q;
        }
        return m_cache.dashEnd;
    }
    // A prefix and the rest of its line: up to the line feed, or with it when withFeed (then
    // a line without one does not match).
    [[nodiscard]] std::size_t PrefixLine(std::size_t at, std::string_view prefix, bool withFeed) const noexcept {
        if (Lit(at, prefix) == 0) return 0;
        const std::size_t end = LineEnd(at + prefix.size());
        if (!withFeed) return end - at;
        return end < m_s.size() ? end + 1 - at : 0;
    }

    // 5: "%AI5_BeginRaster", at least one character, then the first "%AI5_EndRaster".
    [[nodiscard]] std::size_t Raster(std::size_t at) const noexcept {
        constexpr std::string_view begin = "%AI5_BeginRaster";
        constexpr std::string_view end = "%AI5_EndRaster";
        if (Lit(at, begin) == 0) return 0;
        const std::size_t from = at + begin.size() + 1;
        if (m_cache.rasterFrom > from || (m_cache.rasterEnd != std::string_view::npos && m_cache.rasterEnd < from)) {
            m_cache.rasterFrom = from;
            m_cache.rasterEnd = m_s.find(end, from);
        }
        const std::size_t found = m_cache.rasterEnd;
        return found == std::string_view::npos ? 0 : found + end.size() - at;
    }
    // 12: D+, optionally "." and D+, a blank and one of the skipped operators. The operand may
    // be written with a fraction ("1.0 i", as converters write the flatness): it goes with its
    // operator all the same, and is never left behind as an operand of the next operator.
    [[nodiscard]] std::size_t NumberOperator(std::size_t at) const noexcept {
        static constexpr std::array<std::string_view, 11> kOperators = {"A", "Ap", "Ar", "BB", "D", "J",
                                                                        "O", "R",  "i",  "j",  "XD"};
        std::size_t digits = Digits(at);
        if (digits == 0) return 0;
        if (At(at + digits) == '.' && Digits(at + digits + 1) > 0) digits += 1 + Digits(at + digits + 1);
        if (At(at + digits) != ' ') return 0;
        std::size_t best = 0;
        for (const std::string_view op : kOperators) best = std::max(best, Lit(at + digits + 1, op));
        return best == 0 ? 0 : digits + 1 + best;
    }
    // 13: "(", at least one character of its line, ")". The string ends at the bracket that
    // closes it, as in PostScript: brackets inside pair up and a backslash escapes the next
    // character, so two strings on one line stay two. A string its line does not close runs to
    // the last ")" of the line.
    [[nodiscard]] std::size_t Bracketed(std::size_t at) const noexcept {
        if (At(at) != '(') return 0;
        Line(at);
        const auto& pairs = m_cache.closeOf;
        const auto found = std::lower_bound(pairs.begin(), pairs.end(), std::pair(at, std::size_t{0}));
        if (found != pairs.end() && found->first == at) return found->second < at + 2 ? 0 : found->second + 1 - at;
        const std::size_t close = m_cache.lastClose;
        return close == std::string_view::npos || close < at + 2 ? 0 : close + 1 - at;
    }
    // 14: "(", text, ") ", (D+ and a blank)*, "[", digits and blanks, "] p" and a line feed.
    [[nodiscard]] std::size_t Swatch(std::size_t at) const noexcept {
        // Every swatch tail ends with the line's feed, so the match reaches it from any ")"
        // after the bracket that a tail follows.
        if (At(at) != '(') return 0;
        Line(at);
        const std::size_t j = m_cache.lastSwatch;
        return j == std::string_view::npos || j < at + 1 ? 0 : m_cache.lineEnd + 1 - at;
    }
    // 15 (withPoint) and 16: any "-", D+, and for 15 "." and D+.
    [[nodiscard]] std::size_t Number(std::size_t at, bool withPoint) const noexcept {
        std::size_t q = SkipDashes(at);
        const std::size_t whole = Digits(q);
        if (whole == 0) return 0;
        q += whole;
        if (!withPoint) return q - at;
        if (At(q) != '.') return 0;
        const std::size_t fraction = Digits(q + 1);
        return fraction == 0 ? 0 : q + 1 + fraction - at;
    }
    // 19: "[] ", a digit, " d".
    [[nodiscard]] std::size_t EmptyDash(std::size_t at) const noexcept {
        return Lit(at, "[] ") != 0 && isDigit(At(at + 3)) && Lit(at + 4, " d") != 0 ? 6 : 0;
    }
    // 20: "/", text of its line, "XT": to the last "XT" of the line.
    [[nodiscard]] std::size_t SlashXT(std::size_t at) const noexcept {
        if (At(at) != '/') return 0;
        Line(at);
        const std::size_t found = m_cache.lastXT;
        return found == std::string_view::npos || found < at + 1 ? 0 : found + 2 - at;
    }
    // 22: D+, " T" and one letter of the text operators.
    [[nodiscard]] std::size_t TextOperator(std::size_t at) const noexcept {
        constexpr std::string_view kLetters = "AGVYacgoqrstvw";
        const std::size_t digits = Digits(at);
        if (digits == 0 || Lit(at + digits, " T") == 0) return 0;
        const char letter = At(at + digits + 2);
        return letter != '\0' && kLetters.find(letter) != std::string_view::npos ? digits + 3 : 0;
    }
    // 23: D+ "." D+ " Tc"; 27: D+, optionally "." D+, then " M".
    [[nodiscard]] std::size_t DecimalThen(std::size_t at, bool pointRequired, std::string_view suffix) const noexcept {
        std::size_t q = at + Digits(at);
        if (q == at) return 0;
        if (At(q) == '.' && Digits(q + 1) > 0) q += 1 + Digits(q + 1);
        else if (pointRequired) return 0;
        return Lit(q, suffix) != 0 ? q + suffix.size() - at : 0;
    }
    // 24 to 26: minCount to maxCount numbers (any "-", D+, optionally "." D+), each followed
    // by any blanks, then one of the suffixes. The numbers are not separated, so a run of
    // digits may hold several: the positions reachable after each count are followed.
    [[nodiscard]] std::size_t NumbersThen(std::size_t at, int minCount, int maxCount,
                                          std::initializer_list<std::string_view> suffixes) const {
        if (!isDigit(At(at)) && At(at) != '-') return 0;
        // The numbers and blanks stay on the line, so without a suffix later on it there is
        // no match: most lines are ruled out without following their numbers.
        Line(at);
        const bool suffixFollows =
            std::ranges::any_of(suffixes, [this, at](std::string_view suffix) { return FollowsOnLine(suffix, at); });
        if (!suffixFollows) return 0;
        std::vector<std::size_t> current{at};
        std::vector<std::size_t> next;
        std::size_t best = 0;
        for (int count = 1; count <= maxCount && !current.empty(); ++count) {
            next.clear();
            std::size_t coveredFrom = std::string_view::npos;  // a digit run already followed from here
            std::size_t coveredEnd = 0;
            for (const std::size_t q : current) {
                if (q >= coveredFrom && q < coveredEnd) continue;  // inside a run already followed
                const std::size_t p = SkipDashes(q);
                const std::size_t digits = Digits(p);
                if (digits == 0) continue;
                const std::size_t runEnd = p + digits;
                if (runEnd == coveredEnd && p >= coveredFrom) continue;  // its ends are listed
                coveredFrom = p;
                coveredEnd = runEnd;
                for (std::size_t e = p + 1; e <= runEnd; ++e) next.push_back(SkipBlanks(e));
                if (At(runEnd) == '.') {
                    const std::size_t fraction = Digits(runEnd + 1);
                    for (std::size_t e = runEnd + 2; e <= runEnd + 1 + fraction; ++e) next.push_back(SkipBlanks(e));
                }
            }
            std::sort(next.begin(), next.end());
            next.erase(std::unique(next.begin(), next.end()), next.end());
            if (count >= minCount)
                for (const std::size_t e : next)
                    for (const std::string_view suffix : suffixes)
                        if (Lit(e, suffix) != 0) best = std::max(best, e + suffix.size() - at);
            current.swap(next);
        }
        return best;
    }
    [[nodiscard]] std::size_t SkipBlanks(std::size_t at) const noexcept {
        while (At(at) == ' ') ++at;
        return at;
    }
    // 62: line feeds; 63: blanks and tabs.
    [[nodiscard]] std::size_t RunOf(std::size_t at, std::string_view set) const noexcept {
        std::size_t q = at;
        while (Has(q) && set.find(m_s[q]) != std::string_view::npos) ++q;
        return q - at;
    }

private:
    // Whether the suffix starts after `at` on the cached line of `at`.
    [[nodiscard]] bool FollowsOnLine(std::string_view suffix, std::size_t at) const noexcept {
        std::size_t last = std::string_view::npos;
        if (suffix == "Bc") last = m_cache.lastBc;
        else if (suffix == "TC") last = m_cache.lastTC;
        else if (suffix == "Tp") last = m_cache.lastTp;
        else if (suffix == "Lb") last = m_cache.lastLb;
        else return true;  // not cached: it may follow
        return last != std::string_view::npos && last > at;
    }
    // Fills the cache for the rest of the line of `at` unless it holds it already.
    void Line(std::size_t at) const noexcept {
        if (m_cache.lineFrom != std::string_view::npos && at >= m_cache.lineFrom && at <= m_cache.lineEnd) return;
        const std::size_t found = m_s.find('\n', at);
        const std::size_t end = found == std::string_view::npos ? m_s.size() : found;
        const std::string_view line = m_s.substr(at, end - at);
        const auto absolute = [at](std::size_t i) { return i == std::string_view::npos ? i : at + i; };
        m_cache.lineFrom = at;
        m_cache.lineEnd = end;
        m_cache.lastClose = absolute(line.rfind(')'));
        m_cache.lastXT = absolute(line.rfind("XT"));
        m_cache.lastBc = absolute(line.rfind("Bc"));
        m_cache.lastTC = absolute(line.rfind("TC"));
        m_cache.lastTp = absolute(line.rfind("Tp"));
        m_cache.lastLb = absolute(line.rfind("Lb"));
        m_cache.lastSwatch = std::string_view::npos;
        PairBrackets(at, end);
        // A tail holds only digits, blanks and brackets, so the tails of the line are read once.
        for (std::size_t i = line.find(')'); i != std::string_view::npos; i = line.find(')', i + 1))
            if (SwatchTailFits(at + i, end)) m_cache.lastSwatch = at + i;
    }
    // A string starting at an escaped bracket (its backslash was skipped on its own) opens
    // all the same, with the rest of the line read as from any earlier point: such a bracket is
    // paired with the first ")" that closes it, without taking that ")" from an open bracket
    // before it. So a string's end does not depend on where the line was first read from.
    void PairBrackets(std::size_t from, std::size_t end) const noexcept {
        m_cache.closeOf.clear();
        std::vector<std::pair<std::size_t, bool>>& open = m_cache.openStack;
        open.clear();
        try {
            for (std::size_t q = from; q < end; ++q) {
                const char c = m_s[q];
                if (c == '\\') {
                    ++q;
                    if (q < end && m_s[q] == '(') open.emplace_back(q, true);
                } else if (c == '(') {
                    open.emplace_back(q, false);
                } else if (c == ')') {
                    while (!open.empty() && open.back().second) {
                        m_cache.closeOf.emplace_back(open.back().first, q);
                        open.pop_back();
                    }
                    if (!open.empty()) {
                        m_cache.closeOf.emplace_back(open.back().first, q);
                        open.pop_back();
                    }
                }
            }
        } catch (const std::bad_alloc&) {
            // Without memory the strings run to the last bracket of the line.
            m_cache.closeOf.clear();
        }
        std::sort(m_cache.closeOf.begin(), m_cache.closeOf.end());
    }
    // ") ", (D+ and a blank)*, "[", digits and blanks, "] p" and the line's feed.
    [[nodiscard]] bool SwatchTailFits(std::size_t j, std::size_t end) const noexcept {
        if (At(j + 1) != ' ') return false;
        std::size_t q = j + 2;
        for (std::size_t d = Digits(q); d > 0 && At(q + d) == ' '; d = Digits(q)) q += d + 1;
        if (At(q) != '[') return false;
        ++q;
        while (Has(q) && (isDigit(m_s[q]) || m_s[q] == ' ')) ++q;
        return Lit(q, "] p\n") != 0 && q + 3 == end;
    }

    std::string_view m_s;
    IM_AiScanner::Cache& m_cache;
};

// The number of a float rule's text, as the C library's decimal conversion reads it: several
// leading "-" give 0. Outside the float range: infinity of the sign.
[[nodiscard]] float numberOf(std::string_view text) {
    if (text.starts_with("--")) return 0.0F;
    // Up to 15 digits and a fraction of up to 15 of them: the digits and the power of ten are
    // both exact doubles, so their quotient is the correctly rounded value, as converted below.
    {
        const bool negative = text.starts_with('-');
        std::uint64_t digits = 0;
        int count = 0;
        int fraction = -1;
        for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '.' && fraction < 0) {
                fraction = 0;
                continue;
            }
            if (!isDigit(c)) {
                count = kMostExactDigits + 1;
                break;
            }
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            ++count;
            if (fraction >= 0) ++fraction;
        }
        if (count > 0 && count <= kMostExactDigits) {
            const double scale = kExactPowersOfTen[static_cast<std::size_t>(std::max(fraction, 0))];
            const double value = static_cast<double>(digits) / scale;
            return static_cast<float>(negative ? -value : value);
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    const bool negative = text.starts_with('-');
    if (error == std::errc::result_out_of_range) {
        // Too small rounds to zero, too large overflows; tell them apart by the digits before the point.
        const bool large = text.find_first_of("123456789") < text.find('.');
        if (!large) return negative ? -0.0F : 0.0F;
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    if (std::abs(value) > std::numeric_limits<float>::max())
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

}  // namespace

IM_AiScanner::IM_AiScanner() : m_cache(std::make_unique<Cache>()) {}
IM_AiScanner::~IM_AiScanner() = default;

std::size_t IM_AiScanner::GetLineNumber() const noexcept {
    const std::size_t end = std::min(m_position, m_input.size());
    return 1 + static_cast<std::size_t>(std::count(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

void IM_AiScanner::Clear() {
    *m_cache = Cache();
    m_input.clear();
    m_input.shrink_to_fit();
    m_position = 0;
    m_skipping = false;
}

void IM_AiScanner::AppendChunk(std::string_view chunk) {
    // The chunk is normalised as it is appended, straight into the input.
    const std::size_t from = m_input.size();
    if (m_crMode) {
        m_input.append(chunk);
        std::replace(m_input.begin() + static_cast<std::ptrdiff_t>(from), m_input.end(), '\r', '\n');
        return;
    }
    for (std::size_t i = 0; i < chunk.size();) {
        const std::size_t cr = chunk.find('\r', i);
        if (cr == std::string_view::npos) {
            m_input.append(chunk.substr(i));
            break;
        }
        // Up to the carriage return; it goes too unless a line feed of the chunk follows it.
        const bool dropped = cr + 1 < chunk.size() && chunk[cr + 1] == '\n';
        m_input.append(chunk.substr(i, cr - i + (dropped ? 0 : 1)));
        i = cr + 1;
    }
}

void IM_AiScanner::ReadAll(std::istream& stream) {
    try {
        // The rest of the stream, when it can be told, is read into input of that size at once,
        // so the input is not moved again and again as it grows.
        const std::istream::pos_type here = stream.tellg();
        if (here != std::istream::pos_type(-1) && stream.seekg(0, std::ios::end)) {
            const std::istream::pos_type end = stream.tellg();
            stream.seekg(here);
            if (end != std::istream::pos_type(-1) && end > here)
                m_input.reserve(static_cast<std::size_t>(static_cast<std::streamoff>(end - here)));
        }
        stream.clear(stream.rdstate() & ~std::ios::failbit);
        if (stream.tellg() != here) return;  // the position cannot be gone back to: nothing is read
        std::array<char, kChunkBytes> chunk{};
        while (stream) {
            stream.read(chunk.data(), static_cast<std::streamsize>(kChunkBytes));
            const auto count = static_cast<std::size_t>(stream.gcount());
            if (count == 0) break;
            AppendChunk(std::string_view(chunk.data(), count));
        }
    } catch (const std::bad_alloc&) {
        // What was read stays: the input ends there.
    } catch (const std::ios_base::failure&) {
    }
}

void IM_AiScanner::Restart(std::istream& stream, bool crMode) {
    Clear();
    m_unsupported.clear();
    m_crMode = crMode;
    ReadAll(stream);
}

void IM_AiScanner::RestartOnText(const std::string& text, bool crMode) {
    Clear();
    m_unsupported.clear();
    m_crMode = crMode;
    try {
        m_input.reserve(text.size());
        const std::string_view all(text);
        for (std::size_t at = 0; at < all.size(); at += kChunkBytes) AppendChunk(all.substr(at, kChunkBytes));
    } catch (const std::bad_alloc&) {
    }
}

IM_AiScanner::Match IM_AiScanner::LongestMatch(std::size_t at) const {
    const Matcher m(m_input, *m_cache);
    Match best;
    const auto offer = [&best](int rule, std::size_t length) {
        if (length > best.length) best = {length, rule};
    };
    // Only the rules that can match the first character are tried, in their order, so the
    // earlier rule still wins a tie.
    const char first = m.At(at);
    const auto offerLiterals = [&](bool early) {
        for (const Literal& literal : kLiterals)
            if ((literal.rule < 9) == early && literal.text.front() == first) offer(literal.rule, m.Lit(at, literal.text));
    };
    if (first == '*') offer(kRuleSkipState, 1);
    if (first == '%') {
        offerLiterals(true);
        offer(kRuleRaster, m.Raster(at));
        offer(9, m.PrefixLine(at, "%%FH3_Note:", false));
        offer(10, m.PrefixLine(at, "%_", true));
        offer(11, m.PrefixLine(at, "%", false));
    }
    const bool number = isDigit(first) || first == '-';
    if (isDigit(first)) offer(12, m.NumberOperator(at));
    if (first == '(') {
        offer(kRulePChar, m.Bracketed(at));
        offer(kRuleSwatch, m.Swatch(at));
    }
    if (number) {
        offer(kRuleFloatWithPoint, m.Number(at, true));
        offer(kRuleFloat, m.Number(at, false));
    }
    if (first == '/') offer(17, m.PrefixLine(at, "/Adobe_Brushed_Path", true));
    if (first == '[') {
        offer(18, m.Lit(at, "[]") != 0 && isDigit(m.At(at + 2)) ? 3 : 0);
        offer(19, m.EmptyDash(at));
    }
    if (first == '/') {
        offer(20, m.SlashXT(at));
        offer(21, m.PrefixLine(at, "/_", false));
    }
    if (isDigit(first)) {
        offer(22, m.TextOperator(at));
        offer(23, m.DecimalThen(at, true, " Tc"));
    }
    if (number) {
        offer(24, m.NumbersThen(at, 2, 7, {"Bc"}));
        offer(25, m.NumbersThen(at, 2, 7, {"TC", "Tp"}));
        offer(kRuleBeginLayer, m.NumbersThen(at, 9, 16, {"Lb"}));
    }
    if (isDigit(first)) offer(27, m.DecimalThen(at, false, " M"));
    if (first != '%') offerLiterals(false);
    if (first == '\n') offer(62, m.RunOf(at, "\n"));
    if (first == ' ' || first == '\t') offer(63, m.RunOf(at, " \t"));
    constexpr std::string_view kIgnoredLetters = "ADEIJMOPQRTUWZadeijopqrtuz";
    offer(64, kIgnoredLetters.find(first) != std::string_view::npos && m.Has(at) ? 1 : 0);
    offer(65, m.Has(at) && first != '\n' ? 1 : 0);
    return best;
}

bool IM_AiScanner::SuffixMayFollow(std::size_t at) const noexcept {
    constexpr std::size_t npos = std::string_view::npos;
    Cache& cache = *m_cache;
    // A pair after the position on its line is the first pair after it, with no line feed
    // between them. The search runs again only once the scan has passed the pair it found, so
    // the input is read once however many numbers its lines hold.
    if (cache.suffixFrom == npos || at < cache.suffixFrom || (cache.nextSuffix != npos && at >= cache.nextSuffix)) {
        // The byte after the last is the string's terminating NUL, which completes no pair.
        const char* const bytes = m_input.c_str();
        const std::size_t size = m_input.size();
        std::size_t found = npos;
        std::size_t feed = npos;
        for (std::size_t i = at + 1; i < size; ++i) {
            const char c = bytes[i];
            if (!kSuffixSearchStops[static_cast<unsigned char>(c)]) continue;
            if (c == '\n') {
                feed = i;
                continue;
            }
            const char next = bytes[i + 1];
            if ((c == 'B' && next == 'c') || (c == 'T' && (next == 'C' || next == 'p')) || (c == 'L' && next == 'b')) {
                found = i;
                break;
            }
        }
        cache.suffixFrom = at;
        cache.nextSuffix = found;
        cache.feedBeforeSuffix = feed;
    }
    return cache.nextSuffix != npos && (cache.feedBeforeSuffix == npos || at > cache.feedBeforeSuffix);
}

std::int32_t IM_AiScanner::Next(IM_AiToken& token) {
    token.code = kAiEndOfInput;
    token.number = 0.0F;
    token.text.clear();
    const std::string_view input(m_input);
    // The string's terminating NUL reads as "no character" at the end of the input: every
    // look-up below is at most one past the end.
    const char* const bytes = m_input.c_str();
    const auto charAt = [bytes](std::size_t i) { return bytes[i]; };
    while (true) {
        if (m_skipping) {
            const std::size_t star = input.find('*', m_position);
            m_skipping = false;
            if (star == std::string_view::npos) {
                m_position = input.size();
                return kAiEndOfInput;
            }
            m_position = star + 1;
            continue;
        }
        std::size_t at = m_position;
        // Runs of blanks, tabs and line feeds are skipped without a token.
        while (bytes[at] == ' ' || bytes[at] == '\n' || bytes[at] == '\t') ++at;
        m_position = at;
        if (at >= input.size()) return kAiEndOfInput;
        // The first byte settles most matches at once; what it leaves open goes to the longest
        // match over every rule that can start with it.
        const char first = input[at];
        switch (kFirstBytes[static_cast<unsigned char>(first)]) {
        case FirstByte::kOther:
            m_position = at + 1;
            continue;
        case FirstByte::kLineFeed:
        case FirstByte::kBlank:  // skipped above
            m_position = at + 1;
            continue;
        case FirstByte::kLetter: {
            const LetterLiterals& candidates = kLetterLiterals[static_cast<unsigned char>(first)];
            const char second = charAt(at + 1);
            const Literal* found = nullptr;
            for (std::size_t i = 0; i < candidates.count && found == nullptr; ++i) {
                const Literal& literal = kLiterals[candidates.indices[i]];
                if (literal.text.size() == 1 || literal.text[1] == second) found = &literal;
            }
            m_position = at + (found != nullptr ? found->text.size() : 1);
            if (found == nullptr || found->token == 0) {
                if (found != nullptr && found->rule == kRuleTx) m_unsupported.insert(kTextItem);
                continue;
            }
            token.code = found->token;
            return token.code;
        }
        case FirstByte::kStar: {
            const char second = charAt(at + 1);
            if (second == 'u' || second == 'U') {
                m_position = at + 2;
                token.code = second == 'u' ? kAiGroup : kAiUngroup;
                return token.code;
            }
            m_position = at + 1;
            m_skipping = true;
            continue;
        }
        case FirstByte::kNumber: {
            // The digits are taken into the value as they are read, for numbers of few digits.
            std::size_t end = at;
            while (charAt(end) == '-') ++end;
            const std::size_t dashes = end - at;
            const std::size_t wholeFrom = end;
            std::uint64_t digits = 0;
            for (char c = charAt(end); isDigit(c); c = charAt(++end)) digits = digits * 10 + static_cast<unsigned>(c - '0');
            if (end == wholeFrom) {  // dashes alone
                m_position = at + 1;
                continue;
            }
            std::size_t fraction = 0;
            if (charAt(end) == '.' && isDigit(charAt(end + 1))) {
                const std::size_t fractionFrom = ++end;
                for (char c = charAt(end); isDigit(c); c = charAt(++end))
                    digits = digits * 10 + static_cast<unsigned>(c - '0');
                fraction = end - fractionFrom;
            }
            // A longer match needs an operator after a blank (the operand rules) or a number
            // list's operator later on the line.
            const char after = charAt(end);
            const bool operatorAfter =
                isDigit(first) && after == ' ' && kIsNumberSuffixLetter[static_cast<unsigned char>(charAt(end + 1))];
            const bool lineEnds = after == '\n' || end == input.size();
            if (operatorAfter || (!lineEnds && SuffixMayFollow(at))) break;
            m_position = end;
            token.code = kAiFloat;
            const std::size_t digitCount = end - wholeFrom - (fraction > 0 ? 1 : 0);
            if (dashes <= 1 && digitCount <= static_cast<std::size_t>(kMostExactDigits)) {
                // As in numberOf: both exact, so the quotient is the correctly rounded value.
                const double value = static_cast<double>(digits) / kExactPowersOfTen[fraction];
                token.number = static_cast<float>(dashes == 1 ? -value : value);
            } else {
                token.number = numberOf(input.substr(at, end - at));
            }
            return token.code;
        }
        case FirstByte::kLongRules:
            break;
        }
        const Match match = LongestMatch(at);
        const std::string_view text = input.substr(at, match.length);
        m_position = at + match.length;
        if (match.rule == kRuleSkipState) {
            m_skipping = true;
            continue;
        }
        if (const char* item = reportOf(match.rule)) {
            m_unsupported.insert(item);
            continue;
        }
        if (match.rule == kRulePChar) {
            token.code = kAiPChar;
            token.text.assign(text);
            return token.code;
        }
        if (match.rule == kRuleBeginLayer) {
            token.code = kAiBeginLayer;
            return token.code;
        }
        if (match.rule == kRuleFloatWithPoint || match.rule == kRuleFloat) {
            token.code = kAiFloat;
            token.number = numberOf(text);
            return token.code;
        }
        for (const Literal& literal : kLiterals) {
            if (literal.rule == match.rule && literal.text == text && literal.token != 0) {
                token.code = literal.token;
                return token.code;
            }
        }
        // Any other rule skips its text; a character no rule takes is dropped silently.
    }
}
