// The floating colour picker under its controller, with a listener attached.
// BM_PickerWheelDrag: one drag step in the wheel's square, from the pointer move event to the
// listener told (the picker copies the colour into the value editor, the name row and the
// shades and commits it), then the picker window painted, beside BM_PickerWheelRepaintPeer:
// the wheel alone repainted after the same kind of move. Goal: a drag step under 8 ms.

#include "gui/CUI_ColorPickerListener.h"

#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/CUI_ColorPickerQt.h"
#include "panels/CUI_ColorWheelQt.h"

#include "color/CM_Color.h"
#include "color/CM_RegisterColorTypes.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace picker_wheel_bench {

QApplication& PickerBenchApplication() {
    static int argc = 1;
    static char name[] = "bench_panels_picker";
    static char* argv[] = {name, nullptr};
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

class CountingListener : public CUI_ColorPickerListener {
public:
    void OnColorPicked(const CM_SingleVersionColor& /*color*/) override { ++picks; }
    void OnGradientModeChanged(bool /*gradient*/) override {}
    long picks = 0;
};

void SendWheelMove(CUI_ColorWheelQt& wheel, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(wheel.mapToGlobal(at)), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(&wheel, &move);
}

}  // namespace picker_wheel_bench

void BM_PickerWheelDrag(benchmark::State& state) {
    using namespace picker_wheel_bench;
    PickerBenchApplication();
    CM_RegisterColorTypes();
    CUI_ColorPickerCtrl ctrl(nullptr);
    CountingListener listener;
    CM_SingleVersionColor start(u"Bench", CM_Color::kSolid, UT_UniqueId::New(), false);
    start.AddGradientStop(CM_GradientData(0.0, {90, 120, 200, 255}));
    ctrl.Attach(&listener, start, true);
    auto& picker = dynamic_cast<CUI_ColorPickerQt&>(*ctrl.GetPicker());
    picker.resize(picker.sizeHint());
    CUI_ColorWheelQt& wheel = *picker.GetWheel();
    QImage target(picker.size(), QImage::Format_RGB32);
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 40), QPointF(wheel.mapToGlobal(QPoint(40, 40))),
                          Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&wheel, &press);
    }
    int step = 0;
    for (auto _ : state) {
        step = (step + 7) % 150;
        SendWheelMove(wheel, QPoint(10 + step, 10 + step / 2));
        picker.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["picks"] = static_cast<double>(listener.picks);
}
BENCHMARK(BM_PickerWheelDrag)->Unit(benchmark::kMicrosecond);

void BM_PickerWheelRepaintPeer(benchmark::State& state) {
    using namespace picker_wheel_bench;
    PickerBenchApplication();
    CUI_ColorPickerQt bare;
    CUI_ColorWheelQt wheel(&bare);
    QImage target(wheel.size(), QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        step = (step + 7) % 150;
        wheel.SetSquarePoint(QPoint(10 + step, 10 + step / 2));
        wheel.PickFromPositions();
        wheel.SetColor(wheel.GetHsv(), wheel.GetRgb());
        wheel.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PickerWheelRepaintPeer)->Unit(benchmark::kMicrosecond);
