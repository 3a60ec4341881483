// The PDF page of one vector drawing.
//
// Fills come first, layer by layer: each filled contour (never a component's outer contour)
// becomes one path whose first sub-path is the contour's outline turned clockwise (y up) and
// whose further sub-paths are its holes, the outer contours of the components nested in it,
// turned counter-clockwise; the library fills it by the non-zero winding rule, so the holes
// stay empty. Lines of kinds 3 and 4 follow, each stroke's path stroked with round caps and
// joins. Text layers are written last, as the outlines of their glyphs placed by the text
// layer's matrix.
//
// Colours: solid colours are set as bytes; a gradient is defined once per document under
// its colour's id in hexadecimal and filled by name with its placement matrix (the fill's
// mapping, the text placement, then the page). The stop table holds 8 entries: a gradient
// with more stops passes its first 7 and its last. Ids no palette holds are written red,
// textures yellow.
#include "export/EX_PdfDrawingWriter.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/text/GR_TextLayer.h"

#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"
#include "geometry/GR_BezierPath2d.h"
#include "platform/UT_QtString.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

namespace {

// The drawing field's half width in drawing units for a page 12 inches wide.
constexpr double kPdfFieldHalfWidth = 2500.0;
constexpr double kPdfReferenceInches = 12.0;
constexpr double kPdfWriterPointsPerInch = 72.0;
// Height and width of the page and of the drawing field stand as 3 to 4.
constexpr double kPdfAspect = 0.75;
// Page points per drawing unit, per page point of width: 5000 units span the page.
constexpr double kPdfUnitsAcross = 5000.0;
// Whole points beyond this are outside any page: clamped so the conversion stays defined.
constexpr double kPdfCoordinateLimit = 1.0e9;

constexpr CM_ColorRGBA kPdfUnresolved{255, 0, 0, 255};
constexpr CM_ColorRGBA kPdfTexture{255, 255, 0, 255};

// A value this close to a whole number is that number: the page mapping's binary arithmetic
// leaves 377.99999999999994 where a field edge lands on point 378.
constexpr double kPdfWholePointSlack = 1.0e-6;

int TruncatedPoint(double v) {
    if (!std::isfinite(v)) return 0;
    const double nearest = std::round(v);
    if (std::abs(v - nearest) < kPdfWholePointSlack) v = nearest;
    return static_cast<int>(std::clamp(v, -kPdfCoordinateLimit, kPdfCoordinateLimit));
}

void SetPdfColor(EX_PdfLibrary::Handle page, bool fill, CM_ColorRGBA c) {
    const EX_PdfLibrary& pdf = EX_GetPdfLibrary();
    auto* set = fill ? pdf.setfillcolor : pdf.setlinecolor;
    if (set != nullptr) set(page, c.r, c.g, c.b, c.a);
}

// The stops as the library takes them: at most the table's room, the last stop kept.
std::vector<EX_PdfGradientStop> PdfStopTable(std::span<const CM_GradientData> stops, CM_ColorRGBA solid) {
    std::vector<EX_PdfGradientStop> table;
    const auto entry = [](const CM_GradientData& stop) {
        return EX_PdfGradientStop{static_cast<float>(stop.position), stop.color.r, stop.color.g, stop.color.b,
                                  stop.color.a};
    };
    if (stops.empty()) {
        table.push_back(entry(CM_GradientData(0.0, solid)));
        return table;
    }
    const std::size_t room = EX_PdfDrawingWriter::kMaxGradientStops;
    if (stops.size() <= room) {
        for (const CM_GradientData& stop : stops) table.push_back(entry(stop));
        return table;
    }
    for (std::size_t i = 0; i + 1 < room; ++i) table.push_back(entry(stops[i]));
    table.push_back(entry(stops.back()));
    return table;
}

}  // namespace

double EX_PdfDrawingWriter::SetupPage(double sizeInches) {
    const double width = kPdfWriterPointsPerInch * sizeInches;
    const double tx = kPdfFieldHalfWidth * sizeInches / kPdfReferenceInches;
    const double ty = -kPdfAspect * tx;
    const double s = width / kPdfUnitsAcross;
    m_pageMatrix.SetIdentity();
    m_pageMatrix.Translate({tx, ty});
    m_pageMatrix.Scale(s, -s);
    m_lineScale = s;
    return kPdfAspect * width;
}

bool EX_PdfDrawingWriter::WriteDocument(const GR_VectorDrawingObj* drawing, const QString& path, double sizeInches) {
    m_definedGradients.clear();
    if (drawing == nullptr) return false;
    const EX_PdfLibrary& pdf = EX_GetPdfLibrary();
    if (pdf.open == nullptr || pdf.newpage == nullptr || pdf.close == nullptr) return false;
    const QByteArray localPath = path.toLocal8Bit();
    m_document = pdf.open(localPath.constData(), "w");
    if (m_document == 0) return false;

    const double height = SetupPage(sizeInches);
    const double width = kPdfWriterPointsPerInch * sizeInches;
    char mediaBox[64];
    std::snprintf(mediaBox, sizeof mediaBox, "[0 0 %d %d]", TruncatedPoint(width), TruncatedPoint(height));
    m_page = pdf.newpage(m_document, mediaBox, 0);
    if (m_page != 0) WriteDrawing(*drawing);
    const bool closed = pdf.close(m_document) != 0;
    m_document = 0;
    const bool written = m_page != 0 && closed;
    m_page = 0;
    return written;
}

void EX_PdfDrawingWriter::WriteDrawing(const GR_VectorDrawingObj& drawing) {
    for (GR_LayerNode* node = drawing.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
        if (GR_Layer* layer = node->GetLayer()) WriteLayer(*layer, nullptr);
    for (GR_TextNode* node = drawing.GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode()) {
        const GR_TextLayer* text = node->GetTextLayer();
        if (text == nullptr) continue;
        const std::unique_ptr<GR_VectorDrawingObj> outlines = text->ConvertToDrawing();
        GR_Layer* first = outlines != nullptr ? outlines->GetLayerAt(0) : nullptr;
        if (first == nullptr) continue;
        const GR_Matrix2d placement = text->GetPlacement();
        WriteLayer(*first, &placement);
    }
}

void EX_PdfDrawingWriter::BuildOutline(const GR_Contour& contour, GR_BezierPath2d& outline) {
    outline.Clear();
    contour.ForEachSide([&outline](const GR_StrokeSide& side) {
        const GR_VectorStroke* stroke = side.GetStroke();
        if (stroke == nullptr) return;
        // the walk runs along a stroke from its side 1 and against it from its side 0
        if (side.GetSide() == 0) outline.AppendReversedPath(stroke->GetPath());
        else outline.AppendPath(stroke->GetPath());
    });
}

void EX_PdfDrawingWriter::WriteFill(GR_Contour& contour, const GR_Matrix2d* extra) {
    const EX_PdfLibrary& pdf = EX_GetPdfLibrary();
    const UT_SharePtr<GR_Color> color = contour.GetFillColor();
    if (color == nullptr || color->GetColorId() == GR_Color::NoColorId()) return;
    pdf.setlinewidth(m_page, 0.0);
    GR_BezierPath2d outline;
    BuildOutline(contour, outline);
    const QString name = SetColor(color->GetColorId(), true);
    GR_Matrix2d gradient;
    if (!name.isEmpty()) {
        gradient = color->GetTextureMatrix();
        if (extra != nullptr) gradient.Compose(*extra);
        gradient.Compose(m_pageMatrix);
    }
    if (outline.GetSignedArea() > 0.0) outline.Reverse();
    if (extra != nullptr) outline.Transform(*extra);
    WritePath(outline);
    pdf.closeline(m_page);
    for (const GR_Component* nested : contour.GetNestedComponents()) {
        const GR_Contour* hole = nested != nullptr ? nested->GetOuterContour() : nullptr;
        if (hole == nullptr) continue;
        BuildOutline(*hole, outline);
        if (outline.GetSignedArea() < 0.0) outline.Reverse();
        if (extra != nullptr) outline.Transform(*extra);
        WritePath(outline);
        pdf.closeline(m_page);
    }
    if (name.isEmpty()) {
        pdf.fillline(m_page);
    } else {
        const QByteArray key = name.toLatin1();
        pdf.fillwithgradient(m_page, key.constData(), static_cast<float>(gradient.GetA()),
                             static_cast<float>(gradient.GetB()), static_cast<float>(gradient.GetC()),
                             static_cast<float>(gradient.GetD()), static_cast<float>(gradient.GetTx()),
                             static_cast<float>(gradient.GetTy()));
    }
    pdf.endline(m_page);
}

void EX_PdfDrawingWriter::WriteLayer(GR_Layer& layer, const GR_Matrix2d* extra) {
    if (!EX_GetPdfLibrary().IsComplete()) return;
    layer.UpdateTopology();
    for (GR_Contour* contour : layer.GetContours())
        if (contour != nullptr && !contour->IsOuterContour()) WriteFill(*contour, extra);

    const EX_PdfLibrary& pdf = EX_GetPdfLibrary();
    GR_BezierPath2d placed;
    for (int i = 0; i < layer.GetStrokeCount(); ++i) {
        const GR_VectorStroke* stroke = layer.GetStroke(i);
        if (stroke == nullptr || !stroke->GetLineStyle().DrawsLine()) continue;
        SetLineStyle(stroke->GetLineStyle());
        if (extra != nullptr) {
            stroke->GetPath().GetTransformed(placed, *extra);
            WritePath(placed);
        } else {
            WritePath(stroke->GetPath());
        }
        pdf.strokeline(m_page);
        pdf.endline(m_page);
    }
}

void EX_PdfDrawingWriter::WritePath(const GR_BezierPath2d& path) {
    const EX_PdfLibrary& pdf = EX_GetPdfLibrary();
    const int segments = path.GetSegmentCount();
    if (path.GetAnchorCount() == 0 || path.GetPointCount() == 0) return;
    const auto at = [&](unsigned index) {
        const GR_Point2d p = m_pageMatrix.TransformPoint(path.GetPoint(static_cast<int>(index)));
        return std::array<int, 2>{TruncatedPoint(p.x), TruncatedPoint(p.y)};
    };
    const auto start = at(path.GetAnchorIndex(0));
    pdf.setlinestart(m_page, start[0], start[1]);
    for (int k = 0; k < segments; ++k) {
        const unsigned first = path.GetAnchorIndex(k);
        const unsigned last = path.GetAnchorIndex(k + 1);
        const unsigned degree = last - first;
        if (degree == 1) {
            const auto end = at(last);
            pdf.addlinesegment(m_page, end[0], end[1]);
        } else if (degree == 2 || degree == 3) {
            // a quadratic segment is raised to the cubic through the same curve before mapping
            const GR_Point2d p0 = path.GetPoint(static_cast<int>(first));
            const GR_Point2d p1 = path.GetPoint(static_cast<int>(first + 1));
            const GR_Point2d p2 = path.GetPoint(static_cast<int>(first + 2));
            GR_Point2d c1 = p1;
            GR_Point2d c2 = p2;
            GR_Point2d end = degree == 3 ? path.GetPoint(static_cast<int>(last)) : p2;
            if (degree == 2) {
                c1 = {p0.x + 2.0 / 3.0 * (p1.x - p0.x), p0.y + 2.0 / 3.0 * (p1.y - p0.y)};
                c2 = {p2.x + 2.0 / 3.0 * (p1.x - p2.x), p2.y + 2.0 / 3.0 * (p1.y - p2.y)};
            }
            const GR_Point2d m1 = m_pageMatrix.TransformPoint(c1);
            const GR_Point2d m2 = m_pageMatrix.TransformPoint(c2);
            const GR_Point2d me = m_pageMatrix.TransformPoint(end);
            pdf.addcubiccurvesegment(m_page, TruncatedPoint(me.x), TruncatedPoint(me.y), TruncatedPoint(m1.x),
                                     TruncatedPoint(m1.y), TruncatedPoint(m2.x), TruncatedPoint(m2.y));
        }
    }
}

QString EX_PdfDrawingWriter::SetColor(const UT_UniqueId& colorId, bool fill) {
    if (m_paletteList == nullptr ||
        (m_paletteList->GetSpecialColor(colorId) == nullptr && m_paletteList->FindPaletteOfColor(colorId) == nullptr)) {
        SetPdfColor(m_page, fill, kPdfUnresolved);
        return {};
    }
    const CM_FoundColor found = m_paletteList->FindColor(m_paletteKey, colorId);
    if (found.color == nullptr) {
        SetPdfColor(m_page, fill, kPdfUnresolved);
        return {};
    }
    if (dynamic_cast<const CM_Texture*>(found.color) != nullptr) {
        std::fputs("Textures and gradients are not supported yet\n", stderr);
        SetPdfColor(m_page, fill, kPdfTexture);
        return {};
    }
    const auto* color = dynamic_cast<const CM_Color*>(found.color);
    if (color == nullptr) {
        SetPdfColor(m_page, fill, kPdfTexture);
        return {};
    }
    const std::int32_t kind = color->GetGradientType();
    if (kind == CM_Color::kSolid) {
        SetPdfColor(m_page, fill, color->GetColorValue(found.version));
        return {};
    }
    if (kind != CM_Color::kLinear && kind != CM_Color::kRadial) return {};
    const QString name = UT_QStringFromWString(color->GetId().ToString());
    if (m_definedGradients.emplace(name, std::uint8_t{1}).second) {
        const std::vector<EX_PdfGradientStop> table =
            PdfStopTable(color->GetGradientStops(found.version), color->GetColorValue(found.version));
        const QByteArray key = name.toLatin1();
        EX_GetPdfLibrary().definegradientfill(m_document, m_page, key.constData(), kind == CM_Color::kRadial ? 1 : 0,
                                              table.data(), static_cast<int>(table.size()));
    }
    return name;
}

void EX_PdfDrawingWriter::SetLineStyle(const GR_LineStyle& style) {
    const EX_PdfLibrary& pdf = EX_GetPdfLibrary();
    (void)SetColor(style.GetColorId(), false);
    const double width =
        style.GetKind() == GR_LineStyle::kThickLine ? std::trunc(style.GetThickness() * m_lineScale) : 1.0;
    pdf.setlinewidth(m_page, width);
    pdf.setlinecap(m_page, 1);
    pdf.setlinejoin(m_page, 1);
}
