// The PDF export of a drawing where the user waits for it: a drawing of 10,000 strokes (2,500
// filled squares, every other one outlined by a thin line) written as a one-page PDF, beside
// QPainter filling and stroking the same page-space paths into an 864 x 648 QImage. Goal:
// the export under 1 s.
#include "export/EX_PdfDrawingExporter.h"
#include "export/EX_PdfLibrary.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Draws the same grid of squares in two ways: as a PDF through the exporter and as pixels through
// QPainter. One shared fixture fills both forms in the same loops, as strokes in drawing units and
// as closed paths in page units, so the two benchmarks work on matching shapes. It is built on
// first use, before the timed loops and after main has created the Qt application.
constexpr int kSquaresAcross = 50;  // 50 x 50 squares of 4 strokes: 10,000 strokes
constexpr double kCell = 90.0;     // drawing units per grid cell
// Maps 5000 drawing units to the 864 pixels of the page's width, a factor of 0.1728; a square's
// side of 60 units becomes about 10.4 pixels.
constexpr double kPageScale = 864.0 / 5000.0;

// squares and outlines run in parallel: entry i of both describes the same square, so they must be
// filled together.
struct BenchDrawing {
    BenchDrawing() {
        GR_RegisterDrawingTypes();
        // The key 1 is the one BM_PdfExport gives to SetPaletteKey; change both together.
        palettes.OnSceneAdded(1);
        CM_Palette* palette = palettes.CreatePalette(u"P", u"A");
        // Both colours get their stop for this version, and the strokes refer to them by the ids
        // made below.
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        const UT_UniqueId fill = UT_UniqueId::New();
        auto color = std::make_unique<CM_Color>(version, u"f", CM_Color::kSolid, fill, true);
        // The same red, green and blue as the brush in the QPainter benchmark, as the black below
        // matches its pen.
        color->AddGradientStop(version, {0.0, {40, 90, 200, 255}});
        palette->AppendColor(std::move(color));
        const UT_UniqueId line = UT_UniqueId::New();
        auto lineColor = std::make_unique<CM_Color>(version, u"l", CM_Color::kSolid, line, true);
        lineColor->AddGradientStop(version, {0.0, {0, 0, 0, 255}});
        palette->AppendColor(std::move(lineColor));

        auto layer = std::make_unique<GR_Layer>(&drawing, static_cast<std::int16_t>(0));
        for (int row = 0; row < kSquaresAcross; ++row) {
            for (int column = 0; column < kSquaresAcross; ++column) {
                // Columns start at -2250 and go up by 90, so the last one starts at 2160. With
                // sides of 60, a gap of 30 units keeps neighbours apart.
                const double x0 = -2250.0 + column * kCell;
                const double y0 = -2250.0 + row * kCell;
                const GR_Point2d p[] = {{x0, y0}, {x0 + 60, y0}, {x0 + 60, y0 + 60}, {x0, y0 + 60}};
                // A checkerboard choice: even sums of row and column are outlined, 1,250 of the
                // 2,500 squares.
                const bool outlined = (row + column) % 2 == 0;
                QPainterPath square;
                for (int i = 0; i < 4; ++i) {
                    GR_ColoredBezierPath2d path;
                    // The modulo joins the last corner back to the first. The corners go round in
                    // one direction, so the square lies on the same side of all four strokes and
                    // one side index serves for the fill.
                    path.AppendLine(p[i], p[(i + 1) % 4]);
                    path.GetSideColorRef(0) = GR_Color::CreateFromId(fill);
                    if (outlined) path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThinLine, line, 1.0F));
                    (void)layer->CreateStroke(path);
                    // Moves the origin to the page's corner and turns y downwards: the drawing's
                    // point (0, 0) lands at (432, 324), the middle of 864 x 648.
                    const QPointF page((p[i].x + 2500.0) * kPageScale, (1875.0 - p[i].y) * kPageScale);
                    if (i == 0) square.moveTo(page);
                    else square.lineTo(page);
                }
                square.closeSubpath();
                squares.push_back(square);
                outlines.push_back(outlined);
            }
        }
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        (void)drawing.InsertLayerNode(UT_NodePath{0, 0}, node);
        // Run once after the last stroke is in; layer was moved from above, so the layer is
        // reached through the drawing. As part of the fixture, this work stays out of the export's
        // time.
        drawing.GetLayerAt(0)->UpdateTopology();
    }

    CM_PaletteList palettes{true};
    GR_VectorDrawingObj drawing;
    std::vector<QPainterPath> squares;
    std::vector<bool> outlines;
};

BenchDrawing& Drawing() {
    static BenchDrawing drawing;
    return drawing;
}

void BM_PdfExport(benchmark::State& state) {
    BenchDrawing& bench = Drawing();
    // Removes itself and the PDF when the benchmark returns; each iteration writes to the same
    // path.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("bench.pdf"));
    if (!EX_InitPdfLibrary()) {
        state.SkipWithError("no PDF library");
        return;
    }
    for (auto _ : state) {
        // A new exporter per iteration, so its setup is timed along with the writing.
        EX_PdfDrawingExporter exporter;
        exporter.SetPaletteList(&bench.palettes);
        exporter.SetPaletteKey(1);
        if (!exporter.Export(&bench.drawing, path, 12.0)) state.SkipWithError("not written");
    }
    state.SetItemsProcessed(state.iterations() * bench.drawing.GetLayerAt(0)->GetStrokeCount());
}
BENCHMARK(BM_PdfExport)->Unit(benchmark::kMillisecond);

// The peer: the same paths filled and stroked by QPainter into a picture of the page's size.
void BM_PdfExportQImagePeer(benchmark::State& state) {
    BenchDrawing& bench = Drawing();
    QImage image(864, 648, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The image is reused, so it must be cleared first: antialiased edges would otherwise
        // blend with the previous iteration's picture.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QPen pen(QColor(0, 0, 0), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        for (std::size_t i = 0; i < bench.squares.size(); ++i) {
            // Filling comes before stroking, or the fill would cover the inner half of the line.
            painter.fillPath(bench.squares[i], QColor(40, 90, 200));
            if (bench.outlines[i]) painter.strokePath(bench.squares[i], pen);
        }
        // Painting must be finished before the pixels are handed to DoNotOptimize.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * bench.drawing.GetLayerAt(0)->GetStrokeCount());
}
BENCHMARK(BM_PdfExportQImagePeer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before the application is created, since that is when Qt picks its platform plugin. A
    // value already in the environment is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argc and argv here, so the check for unrecognised arguments
    // below does not see them.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
