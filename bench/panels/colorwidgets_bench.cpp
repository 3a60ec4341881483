// The colour picker's wheel and the colour list's grid, each beside the plain Qt operation
// that touches the same pixels in the same run.
// BM_ColorWheel: the square refilled in each of the six modes and one strip fill, beside
// QImage::fill of the same sizes, and a strip drag step (a move on the strip and the repaint
// it causes). Goal: a strip drag repaint under 4 ms.
// BM_SwatchList: a 200-entry palette repainted as a grid of swatches, beside QPainter::fillRect
// of the same 200 cells. Goal: under 16 ms (one frame).

#include "panels/CUI_ColorListBox.h"
#include "panels/CUI_ColorPickerQt.h"
#include "panels/CUI_ColorWheelQt.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_RegisterColorTypes.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kListEntries = 200;
constexpr QSize kGridSize{20 * 16, 10 * 16};  // every cell of the 200 visible

QApplication& colorBenchApplication() {
    static int argc = 1;
    static char name[] = "bench_panels";
    static char* argv[] = {name, nullptr};
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

void BM_ColorWheel_SquareRefill(benchmark::State& state) {
    colorBenchApplication();
    CUI_ColorPickerQt picker;
    CUI_ColorWheelQt wheel(&picker);
    wheel.SetMode(static_cast<int>(state.range(0)));
    wheel.SetStripPosition(131);
    for (auto _ : state) {
        wheel.FillSquare();
        benchmark::DoNotOptimize(wheel.GetSquareImage().constBits());
    }
}
BENCHMARK(BM_ColorWheel_SquareRefill)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_ColorWheel_StripFill(benchmark::State& state) {
    colorBenchApplication();
    CUI_ColorPickerQt picker;
    CUI_ColorWheelQt wheel(&picker);
    wheel.SetMode(static_cast<int>(CUI_ColorWheelQt::Mode::Hue));
    wheel.SetSquarePoint(QPoint(90, 40));
    for (auto _ : state) {
        wheel.FillStrip();
        benchmark::DoNotOptimize(wheel.GetStripImage().constBits());
    }
}
BENCHMARK(BM_ColorWheel_StripFill)->Unit(benchmark::kMicrosecond);

void BM_ColorWheel_QtFillPeer(benchmark::State& state) {
    QImage square(CUI_ColorWheelQt::kSide, CUI_ColorWheelQt::kSide, QImage::Format_RGB32);
    QImage strip(CUI_ColorWheelQt::kSide, CUI_ColorWheelQt::kStripHeight, QImage::Format_RGB32);
    unsigned shade = 0;
    for (auto _ : state) {
        square.fill(qRgb(static_cast<int>(shade & 0xFFu), 10, 20));
        strip.fill(qRgb(20, static_cast<int>(shade & 0xFFu), 10));
        ++shade;
        benchmark::DoNotOptimize(square.constBits());
        benchmark::DoNotOptimize(strip.constBits());
    }
}
BENCHMARK(BM_ColorWheel_QtFillPeer)->Unit(benchmark::kMicrosecond);

// One step of a drag along the strip in hue mode: the new strip position is picked, the
// square refilled and the whole widget repainted.
void BM_ColorWheel_StripDragRepaint(benchmark::State& state) {
    colorBenchApplication();
    CUI_ColorPickerQt picker;
    CUI_ColorWheelQt wheel(&picker);
    wheel.SetMode(static_cast<int>(CUI_ColorWheelQt::Mode::Hue));
    wheel.SetSquarePoint(QPoint(120, 60));
    QImage target(wheel.size(), QImage::Format_RGB32);
    int position = 0;
    for (auto _ : state) {
        position = (position + 7) % CUI_ColorWheelQt::kSide;
        wheel.SetStripPosition(position);
        wheel.PickFromPositions();
        wheel.SetColor(wheel.GetHsv(), wheel.GetRgb());  // marks the square for refilling, as the drag does
        wheel.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_ColorWheel_StripDragRepaint)->Unit(benchmark::kMicrosecond);

struct SwatchListFixture {
    CM_PaletteList list{true};
    CM_Palette* palette = nullptr;

    SwatchListFixture() {
        CM_RegisterColorTypes();
        list.OnSceneAdded(1);
        palette = list.CreatePalette(u"Bench", u"Day");
        const UT_UniqueId day = palette->GetCurrentFlavourVersion();
        for (int i = 0; i < kListEntries; ++i) {
            const int kind = i % 3;  // solid, linear and radial entries alike
            auto color = std::make_unique<CM_Color>(day, u"colour", kind, UT_UniqueId(), false);
            const auto shade = static_cast<std::uint8_t>(i);
            color->AddGradientStop(day, CM_GradientData(0.0, {shade, 40, 200, 128}));
            if (kind != CM_Color::kSolid) color->AddGradientStop(day, CM_GradientData(1.0, {10, shade, 90, 255}));
            palette->AppendColor(std::move(color));
        }
        list.AddPaletteToSceneFlavours(*palette);
    }
};

void BM_SwatchList_GridRepaint(benchmark::State& state) {
    colorBenchApplication();
    SwatchListFixture fixture;
    CUI_ColorListBox box(nullptr, QStringLiteral("bench"));
    box.SetSceneNumber(1);
    box.SetShowNames(false);
    box.resize(kGridSize + QSize(2 * box.frameWidth(), 2 * box.frameWidth()));
    box.Fill(&fixture.list, fixture.palette->GetId());
    QImage target(box.size(), QImage::Format_RGB32);
    box.render(&target);
    for (auto _ : state) {
        box.viewport()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_SwatchList_GridRepaint)->Unit(benchmark::kMicrosecond);

void BM_SwatchList_QtFillRectPeer(benchmark::State& state) {
    QImage target(kGridSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        for (int i = 0; i < kListEntries; ++i)
            painter.fillRect(QRect((i / 10) * 16, (i % 10) * 16, 15, 15), QColor(i, 40, 200));
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_SwatchList_QtFillRectPeer)->Unit(benchmark::kMicrosecond);

}  // namespace
