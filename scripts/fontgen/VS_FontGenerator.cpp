// Writes the built-in tables of the canvas fonts as C++ source.
//
// Three tables of glyph definitions, 769 int32 each (a character code, then up to 256
// triples (operation, x, y) in design units: 1 starts a primitive, 2 adds a point, 3 adds a
// point and ends the primitive, 4 ends the glyph with the advance in x), each table closed by
// a definition of code 256:
// - the stroke font: the open polylines below, drawn on a 6 x 10 grid (x 0 to 5, y 0 to 9,
//   baseline at y 2, capitals up to y 8), advance 6, for the codes 1 to 8, 10 to 12 and 14
//   to 126;
// - the outline font: the closed outlines of the printable ASCII glyphs (32 to 126) of a
//   TrueType face read through FreeType, curves flattened, scaled into the design space
//   x -70 to 932, y -218 to 727 with the baseline at 0;
// - the filled font: the same outlines triangulated with the contour triangulator (non-zero
//   winding), one primitive of three points a triangle.
// A glyph holds at most 255 drawing triples; curves are flattened with fewer segments until
// it fits.
//
// Usage: pv_fontgen <face.ttf> <output.cpp>

#include "geometry/GR_KwyTriangulation.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMaxTriples = 255;  // drawing triples; the advance takes the 256th
constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 126;
// The outline fonts' design space.
constexpr double kMinX = -70.0;
constexpr double kMaxX = 932.0;
constexpr double kMinY = -218.0;
constexpr double kMaxY = 727.0;
constexpr int kStrokeAdvance = 6;

struct Triple {
    std::int32_t op = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Glyph {
    std::int32_t code = 0;
    std::vector<Triple> triples;  // drawing triples, then the advance
};

// ---- The stroke font: each glyph a list of polylines separated by '|', a point being two
// digits, x then y, on the 6 x 10 grid.
const std::map<int, std::string>& strokeGlyphs() {
    static const std::map<int, std::string> glyphs = {
        {1, "28 22|06 28 46"},           // arrow up
        {2, "28 22|04 22 44"},           // arrow down
        {3, "05 45|27 05 23"},           // arrow left
        {4, "05 45|27 45 23"},           // arrow right
        {5, "03 43 47 07 03"},           // square
        {6, "22 05 28 45 22"},           // diamond
        {7, "03 47|07 43"},              // cross
        {8, "18 38 47 43 32 12 03 07 18|24 26"},
        {10, "02 28 42 02"},             // triangle up
        {11, "08 22 48 08"},             // triangle down
        {12, "05 13 48"},                // check mark
        {' ', ""},
        {'!', "28 24|23 22"},
        {'"', "18 16|38 36"},
        {'#', "13 17|33 37|04 44|06 46"},
        {'$', "47 38 18 07 06 15 35 44 43 32 12 03|29 21"},
        {'%', "02 48|08 18 17 07 08|43 33 32 42 43"},
        {'&', "42 16 07 18 28 37 14 13 22 32 44"},
        {'\'', "28 26"},
        {'(', "39 28 22 31"},
        {')', "19 28 22 11"},
        {'*', "23 27|04 46|06 44"},
        {'+', "23 27|05 45"},
        {',', "23 22 11"},
        {'-', "05 45"},
        {'.', "22 23"},
        {'/', "02 48"},
        {'0', "18 38 47 43 32 12 03 07 18|03 47"},
        {'1', "17 28 22|12 32"},
        {'2', "07 18 38 47 46 02 42"},
        {'3', "07 18 38 47 46 35 15|35 44 43 32 12 03"},
        {'4', "32 38 04 44"},
        {'5', "48 08 05 35 44 43 32 12 03"},
        {'6', "47 38 18 07 03 12 32 43 44 35 15 04"},
        {'7', "08 48 22"},
        {'8', "15 06 07 18 38 47 46 35 15 04 03 12 32 43 44 35"},
        {'9', "44 35 15 06 07 18 38 47 43 32 12 03"},
        {':', "25 26|22 23"},
        {';', "25 26|23 22 11"},
        {'<', "48 05 42"},
        {'=', "04 44|06 46"},
        {'>', "08 45 02"},
        {'?', "07 18 38 47 46 35 25 24|22 23"},
        {'@', "34 24 25 35 34 44 47 38 18 07 03 12 42"},
        {'A', "02 07 18 38 47 42|05 45"},
        {'B', "02 08 38 47 46 35 05|35 44 43 32 02"},
        {'C', "47 38 18 07 03 12 32 43"},
        {'D', "02 08 38 47 43 32 02"},
        {'E', "48 08 02 42|05 35"},
        {'F', "48 08 02|05 35"},
        {'G', "47 38 18 07 03 12 32 43 45 25"},
        {'H', "02 08|42 48|05 45"},
        {'I', "18 38|28 22|12 32"},
        {'J', "48 43 32 12 03"},
        {'K', "02 08|48 05 42"},
        {'L', "08 02 42"},
        {'M', "02 08 25 48 42"},
        {'N', "02 08 42 48"},
        {'O', "18 38 47 43 32 12 03 07 18"},
        {'P', "02 08 38 47 46 35 05"},
        {'Q', "18 38 47 43 32 12 03 07 18|23 41"},
        {'R', "02 08 38 47 46 35 05|25 42"},
        {'S', "47 38 18 07 06 15 35 44 43 32 12 03"},
        {'T', "08 48|28 22"},
        {'U', "08 03 12 32 43 48"},
        {'V', "08 22 48"},
        {'W', "08 12 25 32 48"},
        {'X', "08 42|02 48"},
        {'Y', "08 25 48|25 22"},
        {'Z', "08 48 02 42"},
        {'[', "39 19 11 31"},
        {'\\', "08 42"},
        {']', "19 39 31 11"},
        {'^', "06 28 46"},
        {'_', "01 41"},
        {'`', "18 36"},
        {'a', "16 36 45 42|44 14 03 12 33 44"},
        {'b', "08 02 32 43 45 36 06"},
        {'c', "46 16 05 03 12 42"},
        {'d', "48 42 12 03 05 16 46"},
        {'e', "04 44 45 36 16 05 03 12 42"},
        {'f', "48 38 27 22|16 36"},
        {'g', "46 41 30 10|46 16 05 03 12 42"},
        {'h', "08 02|05 16 36 45 42"},
        {'i', "26 22|27 28"},
        {'j', "36 31 20 10|37 38"},
        {'k', "08 02|46 03|14 42"},
        {'l', "18 28 23 32"},
        {'m', "06 02|05 16 25 22|25 36 45 42"},
        {'n', "06 02|05 16 36 45 42"},
        {'o', "16 36 45 43 32 12 03 05 16"},
        {'p', "06 00|05 16 36 45 43 32 12 03"},
        {'q', "46 40|45 36 16 05 03 12 32 43"},
        {'r', "06 02|04 26 46"},
        {'s', "46 16 05 14 34 43 32 02"},
        {'t', "18 13 22 32|06 36"},
        {'u', "06 03 12 32 43|46 42"},
        {'v', "06 22 46"},
        {'w', "06 12 24 32 46"},
        {'x', "06 42|02 46"},
        {'y', "06 03 12 42|46 41 30 10"},
        {'z', "06 46 02 42"},
        {'{', "39 28 26 15 24 22 31"},
        {'|', "29 21"},
        {'}', "19 28 26 35 24 22 11"},
        {'~', "05 16 34 45"},
    };
    return glyphs;
}

// The stroke glyph of a code: the table's, or for 14 to 31 a framed box with a mark of its own.
std::string strokeSource(int code) {
    const auto found = strokeGlyphs().find(code);
    if (found != strokeGlyphs().end()) return found->second;
    const int n = code - 14;  // 0 to 17
    std::string source = "02 42 48 08 02";
    const int y = 3 + n % 5;
    source += "|1" + std::to_string(y) + " 3" + std::to_string(y);
    if (n >= 5) source += "|" + std::to_string(1 + (n / 5 - 1) % 3) + "3 " + std::to_string(1 + (n / 5 - 1) % 3) + "7";
    return source;
}

Glyph strokeGlyph(int code) {
    Glyph glyph{code, {}};
    std::istringstream lines(strokeSource(code));
    std::string line;
    while (std::getline(lines, line, '|')) {
        std::vector<std::pair<int, int>> points;
        std::istringstream words(line);
        std::string word;
        while (words >> word) points.emplace_back(word[0] - '0', word[1] - '0');
        for (std::size_t i = 0; i < points.size(); ++i) {
            const int op = i == 0 ? 1 : (i + 1 == points.size() ? 3 : 2);
            glyph.triples.push_back({op, points[i].first, points[i].second});
        }
    }
    glyph.triples.push_back({4, kStrokeAdvance, 0});
    return glyph;
}

std::vector<Glyph> strokeFont() {
    std::vector<Glyph> font;
    for (int code = 1; code <= kLastPrintable; ++code) {
        if (code == 9 || code == 13) continue;  // tab and carriage return have none
        font.push_back(strokeGlyph(code));
    }
    return font;
}

// ---- The outline fonts.

using Contour = std::vector<std::array<double, 2>>;

struct Flattener {
    std::vector<Contour> contours;
    std::array<double, 2> last{};
    int segments = 4;
};

int moveTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->contours.emplace_back();
    f->last = {static_cast<double>(to->x), static_cast<double>(to->y)};
    f->contours.back().push_back(f->last);
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->last = {static_cast<double>(to->x), static_cast<double>(to->y)};
    f->contours.back().push_back(f->last);
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const std::array<double, 2> p0 = f->last;
    for (int i = 1; i <= f->segments; ++i) {
        const double t = static_cast<double>(i) / f->segments;
        const double a = (1 - t) * (1 - t);
        const double b = 2 * (1 - t) * t;
        const double c = t * t;
        f->contours.back().push_back({a * p0[0] + b * control->x + c * to->x, a * p0[1] + b * control->y + c * to->y});
    }
    f->last = {static_cast<double>(to->x), static_cast<double>(to->y)};
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const std::array<double, 2> p0 = f->last;
    for (int i = 1; i <= f->segments; ++i) {
        const double t = static_cast<double>(i) / f->segments;
        const double u = 1 - t;
        const double a = u * u * u;
        const double b = 3 * u * u * t;
        const double c = 3 * u * t * t;
        const double d = t * t * t;
        f->contours.back().push_back({a * p0[0] + b * c1->x + c * c2->x + d * to->x,
                                      a * p0[1] + b * c1->y + c * c2->y + d * to->y});
    }
    f->last = {static_cast<double>(to->x), static_cast<double>(to->y)};
    return 0;
}

using DesignContour = std::vector<std::array<std::int32_t, 2>>;

// The glyph's contours in design units: flattened, scaled, rounded, with repeated points and
// the closing repeat of the first point removed; contours of fewer than 3 points dropped.
std::vector<DesignContour> designContours(FT_Outline& outline, int segments, double scale) {
    Flattener f;
    f.segments = segments;
    FT_Outline_Funcs funcs{};
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;
    FT_Outline_Decompose(&outline, &funcs, &f);
    std::vector<DesignContour> out;
    for (const Contour& contour : f.contours) {
        DesignContour d;
        for (const auto& p : contour) {
            const std::array<std::int32_t, 2> q{static_cast<std::int32_t>(std::lround(p[0] * scale)),
                                                static_cast<std::int32_t>(std::lround(p[1] * scale))};
            if (d.empty() || d.back() != q) d.push_back(q);
        }
        while (d.size() > 1 && d.front() == d.back()) d.pop_back();
        if (d.size() >= 3) out.push_back(std::move(d));
    }
    return out;
}

std::vector<Triple> outlineTriples(const std::vector<DesignContour>& contours) {
    std::vector<Triple> triples;
    for (const DesignContour& contour : contours)
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const int op = i == 0 ? 1 : (i + 1 == contour.size() ? 3 : 2);
            triples.push_back({op, contour[i][0], contour[i][1]});
        }
    return triples;
}

std::vector<Triple> filledTriples(const std::vector<DesignContour>& contours) {
    GR_KwyTriangulation triangulator;
    GR_TriVertexList& list = triangulator.GetVertexList();
    list.Clear();
    for (const DesignContour& contour : contours) {
        list.BeginContour();
        for (const auto& p : contour) list.AddVertex(GR_Point2d(p[0], p[1]));
        list.EndContour();
    }
    triangulator.Triangulate();
    std::vector<Triple> triples;
    for (const GR_TriTriangle& t : triangulator.GetTriangles()) {
        int op = 1;
        for (const std::int32_t index : {t.a, t.b, t.c}) {
            const GR_TriVertex& v = list.GetVertex(index);
            triples.push_back({op, static_cast<std::int32_t>(std::lround(v.x)), static_cast<std::int32_t>(std::lround(v.y))});
            op = op == 1 ? 2 : 3;
        }
    }
    return triples;
}

// The scale that puts every printable glyph of the face inside the design space with the
// baseline at 0.
double designScale(FT_Face face) {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int code = kFirstPrintable; code <= kLastPrintable; ++code) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) continue;
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        if (face->glyph->outline.n_points == 0) continue;
        minX = std::min(minX, static_cast<double>(box.xMin));
        maxX = std::max(maxX, static_cast<double>(box.xMax));
        minY = std::min(minY, static_cast<double>(box.yMin));
        maxY = std::max(maxY, static_cast<double>(box.yMax));
    }
    double scale = std::numeric_limits<double>::max();
    if (maxX > 0) scale = std::min(scale, kMaxX / maxX);
    if (minX < 0) scale = std::min(scale, kMinX / minX);
    if (maxY > 0) scale = std::min(scale, kMaxY / maxY);
    if (minY < 0) scale = std::min(scale, kMinY / minY);
    return scale * 0.999;  // rounding stays inside
}

bool outlineFonts(const char* path, std::vector<Glyph>& outline, std::vector<Glyph>& filled) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path, 0, &face) != 0) {
        FT_Done_FreeType(library);
        return false;
    }
    const double scale = designScale(face);
    bool ok = true;
    for (int code = kFirstPrintable; code <= kLastPrintable && ok; ++code) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
            ok = false;
            break;
        }
        const auto advance = static_cast<std::int32_t>(std::lround(face->glyph->advance.x * scale));
        Glyph line{code, {}};
        Glyph fill{code, {}};
        bool lineDone = false;
        bool fillDone = false;
        for (int segments = 6; segments >= 1 && !(lineDone && fillDone); --segments) {
            const auto contours = designContours(face->glyph->outline, segments, scale);
            if (!lineDone) {
                auto triples = outlineTriples(contours);
                if (static_cast<int>(triples.size()) <= kMaxTriples) {
                    line.triples = std::move(triples);
                    lineDone = true;
                }
            }
            if (!fillDone) {
                auto triples = filledTriples(contours);
                if (static_cast<int>(triples.size()) <= kMaxTriples) {
                    fill.triples = std::move(triples);
                    fillDone = true;
                }
            }
        }
        if (!lineDone || !fillDone) {
            std::cerr << "glyph " << code << " does not fit\n";
            ok = false;
        }
        line.triples.push_back({4, advance, 0});
        fill.triples.push_back({4, advance, 0});
        outline.push_back(std::move(line));
        filled.push_back(std::move(fill));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

void writeTable(std::ostream& out, const char* name, const std::vector<Glyph>& glyphs) {
    out << "const std::int32_t " << name << "[][kGlyphInts] = {\n";
    for (const Glyph& glyph : glyphs) {
        out << "    {" << glyph.code;
        for (const Triple& t : glyph.triples) out << ", " << t.op << ", " << t.x << ", " << t.y;
        out << "},\n";
    }
    out << "    {kEndCode},\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pv_fontgen <face.ttf> <output.cpp>\n";
        return 2;
    }
    std::vector<Glyph> outline;
    std::vector<Glyph> filled;
    if (!outlineFonts(argv[1], outline, filled)) {
        std::cerr << "cannot read the face " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[2]);
    if (!out) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    out << "// The built-in tables of the canvas fonts, written by scripts/fontgen/VS_FontGenerator.cpp\n"
           "// (the stroke font from its own drawings; the outline and filled fonts from DejaVu Sans of\n"
           "// fonts-dejavu-core). Do not edit: run the generator again.\n"
           "#include \"render/views/VS_FontData.h\"\n\n"
           "namespace VS_FontData {\n\n";
    writeTable(out, "kStrokeTable", strokeFont());
    writeTable(out, "kOutlineTable", outline);
    writeTable(out, "kFilledTable", filled);
    out << "}  // namespace VS_FontData\n";
    return out ? 0 : 1;
}
