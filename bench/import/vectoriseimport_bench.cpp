// A scanned page vectorised into a new cell of a vector element: a 2000 x 1500 grey page of
// pencil-like strokes on slightly noisy paper, filtered by the mean of nine, thresholded at
// 70 %, traced, fitted and placed as a drawing, each run undone again outside the timing.
// Beside it, potrace tracing the same thresholded bitmap (written as PBM) to SVG, one run of
// the program an iteration. Goal: under 1.5 s and within 3 times potrace. Without potrace on
// the path the peer is skipped.
#include "import/IM_BmpVectorize.h"

#include "dopesheet/DS_ImportDialogs.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "bitmap/BM_CacheableBitmapBuffer.h"

#include "platform/UT_CommandHistory.h"

#include "tests/support/ScratchProject.h"

#include <benchmark/benchmark.h>

#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace vectorise_import_bench {

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;
constexpr std::int32_t kFilter = DS_ImportVectorizeDlg::kFilterMean9;

using GreyMap = BM_PixelMap<BM_PixelGray8>;
using Pin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// The page: light paper with a little noise, and dark antialiased strokes and rings.
std::unique_ptr<GreyMap> ScanLikePage() {
    QImage page(kWidth, kHeight, QImage::Format_Grayscale8);
    page.fill(QColor(236, 236, 236));
    std::mt19937 random(192);
    std::uniform_int_distribution<int> x(0, kWidth);
    std::uniform_int_distribution<int> y(0, kHeight);
    std::uniform_int_distribution<int> size(20, 160);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < 300; ++i) {
            painter.setPen(QPen(QColor(40, 40, 40), 2 + i % 5, Qt::SolidLine, Qt::RoundCap));
            QPainterPath stroke(QPointF(x(random), y(random)));
            stroke.cubicTo(QPointF(x(random), y(random)), QPointF(x(random), y(random)), QPointF(x(random), y(random)));
            if (i % 3 == 0) painter.drawEllipse(QPointF(x(random), y(random)), size(random), size(random));
            else painter.drawPath(stroke);
        }
    }
    std::uniform_int_distribution<int> noise(-10, 10);
    auto map = std::make_unique<GreyMap>(kWidth, kHeight);
    Pin pin;
    if (!map->LockPixels(pin)) return nullptr;
    for (int row = 0; row < kHeight; ++row) {
        const uchar* source = page.constScanLine(row);
        std::uint8_t* target = map->GetPixelAddress(0, row);
        for (int column = 0; column < kWidth; ++column)
            target[column] = static_cast<std::uint8_t>(std::clamp(source[column] + noise(random), 0, 255));
    }
    return map;
}

// A project with one vector element, and the cell at its frame 0.
struct Target {
    Target() : project(test_support::MakeScratchProject()) {
        CDopeSheetObj& scene = *project->GetScene(1);
        const std::int32_t level = scene.NewLevelId();
        (void)scene.AddLevel(AS_VectorGraphicLevelObj::Create(u"scan", level));
        cell = AS_CellIterator(&scene, scene.GetCompositionOrder());
        const AS_ViewPosition column =
            scene.GetCompositionOrder()->GetViewPosition(AS_CellIterator::kGlobalViewKind, level);
        cell.SetCurrentCell(0, column.kind, column.index);
        cell.SelectCurrentCell();
    }
    std::unique_ptr<CAnimationSetObj> project;
    AS_CellIterator cell;
};

void BM_VectoriseImport(benchmark::State& state) {
    const std::unique_ptr<GreyMap> page = ScanLikePage();
    Target target;
    const std::uint8_t threshold = DS_ImportVectorizeDlg::ThresholdByte(70);
    for (auto _ : state) {
        std::int32_t placed = 0;
        {
            // One scanner acquisition of one page, as the scan-and-vectorise command runs it.
            IM_BmpVectorize vectorize(target.cell, target.project.get(), threshold, kFilter,
                                      IM_BmpVectorize::kModeSolid);
            vectorize.OnAcquireStart();
            vectorize.OnImage(std::make_unique<GreyMap>(*page));
            vectorize.OnAcquireEnd();
            placed = vectorize.GetCount();
        }
        state.PauseTiming();
        if (placed != 1 || !target.project->GetCommandHistory()->Undo()) state.SkipWithError("the page was not placed");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_VectoriseImport)->Unit(benchmark::kMillisecond);

// The page as the importer thresholds it, written as a PBM whose ink (the clear bits) is black.
bool WriteThresholdedPage(const std::string& file) {
    const std::unique_ptr<GreyMap> page = ScanLikePage();
    Target target;
    IM_BmpVectorize vectorize(target.cell, target.project.get(), DS_ImportVectorizeDlg::ThresholdByte(70), kFilter,
                              IM_BmpVectorize::kModeSolid);
    vectorize.BuildFilterList();
    if (page == nullptr || !vectorize.PrepareBits(*page) || vectorize.GetBits() == nullptr) return false;
    const BM_PixelMap<BM_Pixel1>& bits = *vectorize.GetBits();
    Pin pin;
    if (!bits.LockPixels(pin)) return false;
    std::ofstream out(file, std::ios::binary);
    out << "P4\n" << bits.GetWidth() << " " << bits.GetHeight() << "\n";
    const int rowBytes = (bits.GetWidth() + 7) / 8;
    std::string row(static_cast<std::size_t>(rowBytes), '\0');
    for (int y = 0; y < bits.GetHeight(); ++y) {
        const std::uint8_t* source = bits.GetConstPixelAddress(0, y);
        for (int i = 0; i < rowBytes; ++i) row[static_cast<std::size_t>(i)] = static_cast<char>(~source[i]);
        // The padding bits past the width stay clear.
        if (bits.GetWidth() % 8 != 0)
            row.back() = static_cast<char>(static_cast<unsigned char>(row.back()) & (0xFFU << (8 - bits.GetWidth() % 8)));
        out.write(row.data(), rowBytes);
    }
    return static_cast<bool>(out);
}

void BM_PotraceTrace(benchmark::State& state) {
    const QString potrace = QStandardPaths::findExecutable(QStringLiteral("potrace"));
    if (potrace.isEmpty()) {
        state.SkipWithError("potrace is not installed");
        return;
    }
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("page.pbm")).toStdString();
    const std::string svg = folder.filePath(QStringLiteral("page.svg")).toStdString();
    if (!WriteThresholdedPage(file)) {
        state.SkipWithError("the page could not be thresholded");
        return;
    }
    // The file names are our own temporary paths: no outside text reaches the command.
    const std::string command = "'" + potrace.toStdString() + "' -b svg -o '" + svg + "' '" + file + "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("potrace failed");
    }
}
BENCHMARK(BM_PotraceTrace)->Unit(benchmark::kMillisecond);

}  // namespace vectorise_import_bench
