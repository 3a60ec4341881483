#pragma once
#include "export/EX_PdfLibrary.h"

#include "geometry/GR_Matrix2d.h"

#include <QtCore/QString>

#include <cstdint>
#include <map>

class CM_PaletteList;
class GR_BezierPath2d;
class GR_Contour;
class GR_Layer;
class GR_LineStyle;
class GR_VectorDrawingObj;
class UT_UniqueId;

// Writes one vector drawing as a one-page PDF through the loaded PDF library: the fills of
// every layer with their holes, the lines of kinds 3 and 4, then the text layers as glyph
// outlines. The drawing field (-2500..2500 by -1875..1875 for a 12-inch page) fills the
// page; coordinates are written as whole points. One writer serves one document at a time;
// the palette list is not owned.
class EX_PdfDrawingWriter {
public:
    // Room in the stop table handed to the library.
    static constexpr int kMaxGradientStops = 8;

    EX_PdfDrawingWriter() = default;
    EX_PdfDrawingWriter(const EX_PdfDrawingWriter&) = delete;
    EX_PdfDrawingWriter& operator=(const EX_PdfDrawingWriter&) = delete;

    void SetPaletteList(CM_PaletteList* paletteList) noexcept { m_paletteList = paletteList; }
    // The scene whose palette choices resolve the colours.
    void SetPaletteKey(std::int32_t key) noexcept { m_paletteKey = key; }

    // sizeInches: the page width (its height is three quarters of it). True when a page was
    // written and the file closed complete; false, with nothing left at the path, when the
    // file could not be opened or written, and for no drawing.
    [[nodiscard]] bool WriteDocument(const GR_VectorDrawingObj* drawing, const QString& path, double sizeInches);
    void WriteDrawing(const GR_VectorDrawingObj& drawing);
    // extra: placed before the page matrix (a text layer's placement); null for none.
    void WriteLayer(GR_Layer& layer, const GR_Matrix2d* extra);
    // Through the page matrix, truncated toward zero to whole points.
    void WritePath(const GR_BezierPath2d& path);
    // Sets the fill (fill true) or line colour; answers the gradient's name for a gradient,
    // defining it once per document, and an empty text otherwise.
    QString SetColor(const UT_UniqueId& colorId, bool fill);
    void SetLineStyle(const GR_LineStyle& style);

    // The drawing-to-page mapping and the width factor of the current document (for a
    // 12-inch page: x' = (x + 2500) * 0.1728, y' = (1875 - y) * 0.1728, factor 0.1728).
    [[nodiscard]] const GR_Matrix2d& GetPageMatrix() const noexcept { return m_pageMatrix; }
    [[nodiscard]] double GetLineScale() const noexcept { return m_lineScale; }
    // Sets both for the page width, as WriteDocument does; answers the page height in points.
    double SetupPage(double sizeInches);
    // The page handle the calls go to (set by WriteDocument; tests set it to drive the steps).
    void SetPage(EX_PdfLibrary::Handle document, EX_PdfLibrary::Handle page) noexcept {
        m_document = document;
        m_page = page;
    }

private:
    void WriteFill(GR_Contour& contour, const GR_Matrix2d* extra);
    // The contour's outline: its sides' paths, each in the direction the walk takes it.
    static void BuildOutline(const GR_Contour& contour, GR_BezierPath2d& outline);

    std::map<QString, std::uint8_t> m_definedGradients;
    EX_PdfLibrary::Handle m_document = 0;
    EX_PdfLibrary::Handle m_page = 0;
    CM_PaletteList* m_paletteList = nullptr;
    GR_Matrix2d m_pageMatrix;
    double m_lineScale = 1.0;
    std::int32_t m_paletteKey = -1;
};
