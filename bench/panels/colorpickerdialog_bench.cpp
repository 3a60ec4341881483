// Opening the colour pots' colour dialog from its layout, beside reading and parsing the same
// layout file alone in the same run.
// BM_ColorPickerDialogOpen: a CUI_ColorPickerDlg built from the simple and the complex layout
// (widgets, the sampling picture, the first colour looked up in it), shown and hidden, after
// one opening that loads what every later one shares. Goal: under 150 ms. BM_ColorPickerLayoutParse: the layout file through the checked XML reader alone.

#include "panels/CUI_ColorPickerDlg.h"
#include "panels/CUI_ColorPreview.h"
#include "panels/CUI_ColorSampling.h"

#include "gui/RUX_Localizer.h"
#include "gui/styled/ZUL_Localizer.h"
#include "gui/styled/ZUL_Style.h"
#include "gui/styled/ZUL_WidgetBuilder.h"

#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_SkinManager.h"
#include "platform/UT_XmlReader.h"

#include <QtXml/QDomDocument>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

// The dialogs are shown on the virtual display, whose dbus connection leaks on its own: leak
// checks of a sanitizer build are off for this program, as for the window tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// One dialog opened from the layout of the level, shown and hidden.
QRgb OpenPickerDialogOnce(int level) {
    const QRgb start = qRgb(255, 255, 255);
    CUI_ColorPickerDlg dialog(nullptr, level);
    dialog.SetColor(&start);
    dialog.show();
    QApplication::processEvents();
    const QRgb shown = dialog.GetSampling() != nullptr ? dialog.GetColor() : 1;
    dialog.hide();
    return shown;
}

QApplication& pickerDialogBenchApplication() {
    static int argc = 1;
    static char name[] = "bench_panels";
    static char* argv[] = {name, nullptr};
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The style registry is made first, so that it outlives the application, whose exit
    // routines empty it.
    ZUL_Style::ClearStyles();
    static QApplication application(argc, argv);
    static const bool prepared = [] {
        UT_SetApplicationFolder(UT_WStringFromQString(QStringLiteral(PV_BENCH_RESOURCES)));
        UT_SkinManager::ResetInstance();
        ZUL_Localizer::SetInstance(new RUX_Localizer());
        ZUL_WidgetBuilder::RegisterBuilders();
        ZUL_WidgetBuilder::RegisterBuilder(QStringLiteral("colorSampling"), std::make_unique<CUI_ColorSamplingBuilder>());
        ZUL_WidgetBuilder::RegisterBuilder(QStringLiteral("colorPreview"), std::make_unique<CUI_ColorPreviewBuilder>());
        // The first dialog of a run also loads the fonts, the style sheet and the skin's folders.
        for (const int level : {2, 3}) (void)OpenPickerDialogOnce(level);
        return true;
    }();
    (void)prepared;
    return application;
}

// Level 2 opens the simple layout, level 3 the complex one.
void BM_ColorPickerDialogOpen(benchmark::State& state) {
    pickerDialogBenchApplication();
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const QRgb shown = OpenPickerDialogOnce(level);
        if (shown == 1) state.SkipWithError("the layout has no sampling image");
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_ColorPickerDialogOpen)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_ColorPickerLayoutParse(benchmark::State& state) {
    pickerDialogBenchApplication();
    const int level = static_cast<int>(state.range(0));
    const QString path = UT_QStringFromWString(UT_GetResourcePath(CUI_ColorPickerDlg::LayoutOfLevel(level)));
    for (auto _ : state) {
        QDomDocument document;
        QString error;
        if (!UT_XmlReader::ReadFile(path, document, error)) state.SkipWithError("the layout cannot be read");
        benchmark::DoNotOptimize(document.documentElement().childNodes().size());
    }
}
BENCHMARK(BM_ColorPickerLayoutParse)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
