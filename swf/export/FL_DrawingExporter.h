#pragma once
#include "swf/flaColorTransform.h"
#include "swf/flaGeometry.h"
#include "swf/flaMatrix.h"

#include "canvas/VS_Matrix4.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class AS_DopeSheetDrawingObj;
class AS_DrawingLevelObj;
class CM_PaletteList;
class FL_BitmapExporter;
class FL_DrawingOptimizer;
class FL_SizeReporter;
class GR_Color;
class GR_DrawingObj;
class GR_GraphicOps;
class GR_Layer;
class GR_Matrix2d;
class GR_TextLayer;
struct GR_TextFormat;
class GR_VectorDrawingObj;
class GR_VectorStroke;
class UT_String;
class UT_UniqueId;
class flaFrame;
class flaMovie;
class flaStyle;
class flaTextGeometry;

// Writes the vector drawings of a Flash export as shape characters placed in the frames. A
// drawing is converted once per export (a prepared copy, its stroke sides in the optimiser's
// order, written as edge runs with fill and line styles) and its shape placed again wherever it
// is shown; a drawing too large for the format's coordinates is shrunk and placed enlarged.
// Its text layers become text characters in embedded fonts (one font per family, bold and
// italic; one glyph per character code used), placed after the shape.
// Lives for one export; the shapes, texts and fonts belong to the movie.
class FL_DrawingExporter {
public:
    // The largest coordinate of a shape, in twips.
    static constexpr double kCoordinateLimit = 32000.0;
    static constexpr double kDrawingUnitsPerMovie = 5000.0;

    FL_DrawingExporter(flaMovie& movie, FL_BitmapExporter& bitmaps, CM_PaletteList* paletteList,
                       const VS_Matrix4& exportTransform, FL_SizeReporter& reporter, std::int32_t paletteContext);
    FL_DrawingExporter(const FL_DrawingExporter&) = delete;
    FL_DrawingExporter& operator=(const FL_DrawingExporter&) = delete;
    ~FL_DrawingExporter();

    // Places the shape of the drawing the level shows at the content frame at the depth (then
    // advanced); true when something was placed. levelCategory: the report category the shape's
    // own category goes under; clipCount above 0 makes the shape clip that many depths;
    // levelScale: the largest scale the level is shown at (0 for unknown); mask: the drawing
    // clips (its strokes are gathered, not merged).
    bool ExportDrawing(flaFrame& frame, std::int32_t& depth, std::int32_t contentFrame, const flaMatrix& placement,
                       AS_DrawingLevelObj& level, std::int32_t levelCategory, const flaColorTransform& colorTransform,
                       std::int32_t clipCount, float levelScale, bool mask);
    // Adds the drawing's strokes, through the matrix, to the merged drawing of an effect.
    void AppendDrawing(GR_DrawingObj& merged, const GR_DrawingObj& drawing, const VS_Matrix4& matrix);
    // The drawing entries of the level leave the shape map (and their drawings the scale map):
    // called before the level is deleted, so that an entry made later at the same address is
    // converted anew.
    void ForgetLevel(const AS_DrawingLevelObj& level);

    // The layer's strokes as edge runs of the shape's group: optimised, the stroke sides in the
    // optimiser's order; otherwise every stroke as it lies. True when an edge was written.
    bool ExportLayer(flaGeometry& shape, GR_Layer& layer, bool optimised);

    // ---- Text.
    // Glyph outlines, advances and face metrics are asked of the font manager at this size.
    static constexpr float kGlyphSize = 72.0f;
    // A glyph's advance is the font manager's (26.6 units at 72 points) times this.
    static constexpr double kGlyphAdvanceFactor = 0.0025130208;
    // Scene units per point, for letter spacing; kerning vectors per point of size.
    static constexpr double kSpacingUnitsPerPoint = 5000.0 / 864.0;
    static constexpr double kKerningUnitsPerPoint = kSpacingUnitsPerPoint / 4608.0;

    // A text character with the matrix (scene units) it is placed with, before the movie's
    // own flip and the drawing's placement.
    struct TextPlacement {
        flaTextGeometry* text = nullptr;  // owned by the movie
        flaMatrix matrix;
    };
    // The text characters of every run of the drawing's text layers, in text order, each built
    // on its first use in the export. name: the drawing's, for the report.
    [[nodiscard]] std::vector<TextPlacement> ExportTexts(const GR_VectorDrawingObj& drawing, const UT_String& name,
                                                         std::int32_t levelCategory);
    // The outline of the character in the family's nearest style to bold and italic, filled
    // with the colour; empty when the font manager has no outline for it.
    [[nodiscard]] std::unique_ptr<flaGlyphGeometry> MakeGlyph(char16_t code, std::int32_t family, bool bold,
                                                              bool italic, std::uint64_t colorId);
    // The text placement matrix (a, b, c, d, tx, ty in scene units) in the movie's unit frame
    // (y down, the stage's centre at the scene origin), r: the movie's width / height.
    [[nodiscard]] static flaMatrix TextToMovie(const flaMatrix& text, double aspect);

    // ---- Styles (the style maps live for one layer).
    // Kinds 3 and 4 draw a line: width 0 for kind 3, 2 × thickness × √|sx × sy| for kind 4.
    flaStyle* LineStyleFor(const GR_VectorStroke& stroke, flaShapeGroup& group);
    flaStyle* FillStyleFor(const GR_Color* color, flaShapeGroup& group);
    // The style of the palette colour: a line style without a colour reference; a solid,
    // gradient or repeating bitmap fill with one; null when the id resolves to nothing usable.
    flaStyle* MakeStyle(const UT_UniqueId& colorId, const GR_Color* color, float width, flaShapeGroup& group);
    // With the movie's palette option on: the palette colour a style came from, for the
    // program's own tag (the first palette holding it).
    void RecordPaletteColour(const flaStyle* style);
    // The base matrix, then the texture matrix, then the 2-D part of the export transform.
    [[nodiscard]] flaMatrix FillMatrix(const GR_Matrix2d& base, const GR_Matrix2d& texture) const;

    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept { return m_paletteList; }
    void SetPaletteList(CM_PaletteList* list) noexcept;
    void SetPaletteList(CM_PaletteList* list, std::int32_t context) noexcept;
    [[nodiscard]] std::int32_t GetPaletteContext() const noexcept { return m_paletteContext; }
    [[nodiscard]] std::int32_t GetBackgroundKey() const noexcept { return m_paletteContext; }
    void SetPaletteContext(std::int32_t context) noexcept;
    [[nodiscard]] FL_DrawingOptimizer& GetOptimizer() noexcept { return *m_optimizer; }
    // The shape made for a drawing entry (null when it gave no edge or was never converted) and
    // whether the entry was converted at all.
    [[nodiscard]] std::pair<flaGeometry*, bool> FindShape(const AS_DopeSheetDrawingObj* entry) const;
    // The factor a drawing was shrunk by to fit the coordinate limit, 1 when it was not.
    [[nodiscard]] double GetShrinkFactor(const GR_VectorDrawingObj* drawing) const;

private:
    struct ShapeEntry {
        flaGeometry* shape = nullptr;  // owned by the movie; null: no edge
        const AS_DrawingLevelObj* level = nullptr;
        const GR_VectorDrawingObj* drawing = nullptr;
        std::vector<TextPlacement> texts;
    };
    class Run;

    flaGeometry* BuildShape(AS_DopeSheetDrawingObj& entry, GR_VectorDrawingObj& drawing, std::int32_t levelCategory,
                            float levelScale, bool mask);
    void ShrinkToLimit(const GR_VectorDrawingObj& drawing);
    void WriteSide(Run& run, flaShapeGroup& group, const GR_VectorStroke& stroke, bool reversed, bool& wrote);
    [[nodiscard]] double LineScale() const;
    flaTextGeometry* BuildText(const GR_TextLayer& layer, const UT_String& text, const GR_TextFormat& format,
                               std::int32_t lineIndex, const UT_String& name, std::int32_t levelCategory);
    // The nearest style the family has to the flags, reporting a substitute on standard error.
    [[nodiscard]] std::int32_t AvailableStyle(std::int32_t family, const UT_String& familyName, bool bold,
                                              bool italic) const;
    // The export transform's linear part (no translation).
    [[nodiscard]] VS_Matrix4 LinearExportTransform() const;

    std::map<std::pair<std::int64_t, float>, flaStyle*> m_lineStyles;
    std::map<const GR_Color*, flaStyle*> m_fillStyles;
    std::map<const AS_DopeSheetDrawingObj*, ShapeEntry> m_shapes;
    std::map<const GR_VectorDrawingObj*, double> m_drawingScales;
    // Run key (text layer, first character + 1) → its text character, owned by the movie.
    std::map<std::pair<const GR_TextLayer*, std::int32_t>, flaTextGeometry*> m_texts;
    FL_BitmapExporter& m_bitmaps;
    std::int32_t m_currentCategory = 0;
    CM_PaletteList* m_paletteList = nullptr;  // not owned
    std::int32_t m_paletteContext = -1;
    flaMovie& m_movie;
    std::unique_ptr<GR_GraphicOps> m_ops;
    std::unique_ptr<FL_DrawingOptimizer> m_optimizer;
    VS_Matrix4 m_exportTransform;
    FL_SizeReporter& m_reporter;
};
