#pragma once
#include "swf/flaCharacter.h"
#include "swf/flaMatrix.h"
#include "swf/flaStyle.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class flaDump;
class flaGeometry;
class flaRead;

using flaPointList = std::vector<std::pair<float, float>>;

// The styles of a path's edges: SWF FillStyle0, FillStyle1 and LineStyle, each a style of the
// same group or null, and whether the points are a polyline (1) or quadratic triples (0).
struct flaPathStyles {
    std::int32_t straight = 1;
    flaStyle* fill0 = nullptr;
    flaStyle* fill1 = nullptr;
    flaStyle* line = nullptr;
};

// One path of a shape group, in drawing units. A straight path is a polyline (two points or
// more); a curved path holds (start, control, end) triples, each start the previous end.
// Indices are 1-based positions in the group's lists, 0 for none.
struct flaPath {
    flaPointList points;
    flaPathStyles styles;
    std::int32_t fill0Index = 0;
    std::int32_t fill1Index = 0;
    std::int32_t lineIndex = 0;
};

// One style scope of an SWF shape: its fill and line styles and the paths that use them. The
// key bases count the styles of the earlier groups of the shape. Owned by its shape.
class flaShapeGroup {
public:
    flaShapeGroup(flaGeometry* owner, std::int32_t fillKeyBase, std::int32_t lineKeyBase);
    flaShapeGroup(const flaShapeGroup&) = delete;
    flaShapeGroup& operator=(const flaShapeGroup&) = delete;

    // Each gives an equal style of the group when there is one, else adds it at the end.
    flaStyle* FindOrAddSolidFill(const std::uint8_t color[4], const std::uint32_t colorId[2]);
    flaStyle* FindOrAddGradientFill(std::int32_t kind, const flaMatrix& matrix, const flaGradient& gradient,
                                    const std::uint32_t colorId[2]);
    // The repeat flag takes no part in finding an equal style.
    flaStyle* FindOrAddBitmapFill(std::uint8_t repeat, std::int32_t bitmapId, const flaMatrix& matrix,
                                  const std::uint32_t colorId[2]);
    flaStyle* FindOrAddLineStyle(float width, const std::uint8_t color[4], const std::uint32_t colorId[2]);

    // Takes both objects; styles not of this group get index 0. Grows the shape's bounds.
    void AddPath(std::unique_ptr<flaPointList> points, std::unique_ptr<flaPathStyles> styles);

    // Every path filled with one opaque solid fill (black when color is null) as fill 1.
    void SetSingleFill(const std::uint8_t* color);
    void Transform(const flaMatrix& transform);

    // The two style arrays and the index widths; gives the fill and line index widths.
    void WriteStyles(flaDump& dump, int& fillBits, int& lineBits) const;
    void WriteRecords(flaDump& dump, int fillBits, int lineBits) const;
    // The style-change record that opens this group, its styles and its records.
    void WriteNewStyles(flaDump& dump, int& fillBits, int& lineBits) const;
    // The two style arrays from a shape tag body, the line styles as DefineShape4 writes them
    // when lineStyle2 is set. False when a fill kind is not one of the format's (the shape ends
    // there).
    [[nodiscard]] bool ReadStyles(flaRead& in, int hasAlpha, std::int32_t ownerId, bool lineStyle2 = false);

    [[nodiscard]] const std::vector<flaPath>& GetPaths() const noexcept { return m_paths; }
    [[nodiscard]] const std::vector<std::unique_ptr<flaStyle>>& GetFillStyles() const noexcept { return m_fills; }
    [[nodiscard]] const std::vector<std::unique_ptr<flaStyle>>& GetLineStyles() const noexcept { return m_lines; }
    [[nodiscard]] std::int32_t GetFillKeyBase() const noexcept { return m_fillKeyBase; }
    [[nodiscard]] std::int32_t GetLineKeyBase() const noexcept { return m_lineKeyBase; }
    [[nodiscard]] flaGeometry* GetOwner() const noexcept { return m_owner; }

private:
    flaStyle* AddFill(std::unique_ptr<flaStyle> style);
    [[nodiscard]] std::int32_t IndexOf(const flaStyle* style, bool line) const noexcept;

    std::vector<flaPath> m_paths;
    flaGeometry* m_owner = nullptr;  // not owned
    std::vector<std::unique_ptr<flaStyle>> m_fills;
    std::vector<std::unique_ptr<flaStyle>> m_lines;
    std::int32_t m_fillKeyBase = 0;
    std::int32_t m_lineKeyBase = 0;
};

// A shape character of an SWF movie: groups of styles and paths in drawing units, written as
// DefineShape3. A shape read from a file keeps its tag body until Decode builds the groups.
// Owned by its movie's character list.
class flaGeometry : public flaCharacterBase {
public:
    static constexpr double kEmptyMin = 999999999.0;
    static constexpr double kEmptyMax = -999999999.0;
    // The flags of a DefineShape4 tag.
    static constexpr std::uint8_t kUsesScalingStrokes = 1;
    static constexpr std::uint8_t kUsesNonScalingStrokes = 2;
    static constexpr std::uint8_t kUsesFillWindingRule = 4;

    // For export: colours with alpha, no groups, empty bounds.
    explicit flaGeometry(std::int32_t id);
    // For import: copies the stream's bytes from its position to the tag end. A DefineShape4
    // body holds edge bounds, flags and LINESTYLE2 records; its colours have alpha.
    flaGeometry(std::int32_t id, flaRead& in, int hasAlpha, bool defineShape4 = false);
    ~flaGeometry() override;

    void SetMatrix(const flaMatrix& matrix) override;
    void Write(flaDump& dump) override;

    flaShapeGroup* AddGroup();
    // For every group of the glyph a group of this shape with copies of its paths, filled with
    // one opaque solid fill of the colour and mapped by the matrix when one is given.
    void AddGlyph(const flaGeometry& glyph, const flaMatrix* matrix, const std::uint8_t color[4]);
    // Reads the stored tag body into groups. A body that ends early, or a fill kind the format
    // does not have, ends the shape with the paths read so far.
    void Decode();  // once; later calls do nothing
    void ClearGroups();
    void Transform(const flaMatrix& transform);
    [[nodiscard]] float MaxLineWidth() const;
    void GrowBounds(double x, double y) noexcept;

    [[nodiscard]] const std::vector<std::unique_ptr<flaShapeGroup>>& GetGroups() const noexcept { return m_groups; }
    [[nodiscard]] bool IsDecoded() const noexcept { return m_decoded; }
    [[nodiscard]] int GetHasAlpha() const noexcept { return m_hasAlpha; }
    [[nodiscard]] bool IsDefineShape4() const noexcept { return m_defineShape4; }
    // A decoded DefineShape4's bounds without its strokes, in twips as the file gives them
    // (minimum x, maximum x, minimum y, maximum y), and its flags; zeros for other shapes.
    [[nodiscard]] const std::int32_t* GetEdgeBounds() const noexcept { return m_edgeBounds; }
    [[nodiscard]] std::uint8_t GetShapeFlags() const noexcept { return m_shapeFlags; }
    [[nodiscard]] const flaMatrix& GetMatrix() const noexcept { return m_matrix; }
    [[nodiscard]] bool IsMatrixSet() const noexcept { return m_matrixSet; }
    // Minimum x, maximum x, minimum y, maximum y in drawing units.
    [[nodiscard]] const double* GetBounds() const noexcept { return m_bounds; }

protected:
    // The shape records of every group and the end record, after the bounds.
    void WriteGroups(flaDump& dump) const;
    void SetDecoded() noexcept { m_decoded = true; }

private:
    std::vector<std::unique_ptr<flaShapeGroup>> m_groups;
    std::unique_ptr<flaRead> m_body;
    bool m_decoded = false;
    double m_bounds[4] = {kEmptyMin, kEmptyMax, kEmptyMin, kEmptyMax};
    int m_hasAlpha = 1;
    bool m_defineShape4 = false;
    std::int32_t m_edgeBounds[4] = {0, 0, 0, 0};
    std::uint8_t m_shapeFlags = 0;
    flaMatrix m_matrix;
    bool m_matrixSet = false;
};

// The shared shape a frame's own background colour is shown with: a transparent square
// from (-1, -1) to (1, 1) that the placement's colour transform tints.
class flaGeometryBackground : public flaGeometry {
public:
    explicit flaGeometryBackground(std::int32_t id);
};

// One glyph of a font: a shape without an id whose single group has one opaque black fill.
// Written as a SHAPE record without style arrays, as a font holds it. Owned by its font.
class flaGlyphGeometry : public flaGeometry {
public:
    flaGlyphGeometry() : flaGeometry(-1) {}

    // Reads one glyph SHAPE from the stream's position (the font's tag body). False when the
    // body ended before the glyph's end record; the paths read so far stay.
    bool DecodeGlyph(flaRead& in);
    // The SHAPE record: index widths, the records of every group, the end record, aligned.
    void Write(flaDump& dump) override;
};
