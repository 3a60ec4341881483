// Choosing a colour in the colour panel: a 500-entry palette, each step makes another row
// current as a click does, after which the panel has made the entry the current colour,
// shown it in the floating picker's model and recoloured the current pen (with every
// pen-style observer told), and the list has repainted. Beside it, in the same run, the list
// repaint alone. Goal: under 50 ms a choice.

#include "panels/CUI_ColorListBox.h"
#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/palette/CUI_ColorDlg.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_RegisterColorTypes.h"
#include "drawing/GR_PenStyleManager.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kPanelEntries = 500;
constexpr QSize kPanelSize{340, 420};

QApplication& panelBenchApplication() {
    static int argc = 1;
    static char name[] = "bench_panels";
    static char* argv[] = {name, nullptr};
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

// A project whose current scene shows one palette of 500 solid and gradient entries, and the
// panel attached to it, built with the children its form gives it.
struct PanelFixture {
    CAnimationSetObj project;
    CM_Palette* palette = nullptr;
    std::unique_ptr<CUI_ColorDlg> panel;

    PanelFixture() {
        panelBenchApplication();
        CM_RegisterColorTypes();
        GR_PenStyleManager::Instance().Initialize();
        CDopeSheetObj* scene = project.CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(&project);
        CM_PaletteList* list = project.GetPaletteList();
        list->OnSceneAdded(scene->GetNumber());
        palette = list->CreatePalette(u"Bench", u"Day");
        const UT_UniqueId day = palette->GetCurrentFlavourVersion();
        for (int i = 0; i < kPanelEntries; ++i) {
            const int kind = i % 3;
            auto color = std::make_unique<CM_Color>(day, u"colour", kind, UT_UniqueId::New(), true);
            const auto shade = static_cast<std::uint8_t>(i);
            color->AddGradientStop(day, CM_GradientData(0.0, {shade, 40, 200, 255}));
            if (kind != CM_Color::kSolid) color->AddGradientStop(day, CM_GradientData(1.0, {10, shade, 90, 255}));
            palette->AppendColor(std::move(color));
        }
        panel = std::make_unique<CUI_ColorDlg>(nullptr, CUI_ColorDlg::kObjectName);
        auto* layout = new QVBoxLayout(panel.get());
        for (const char* button : {"showColorPickerButton", "addColorButton", "removeColorButton"}) {
            auto* tool = new QToolButton(panel.get());
            tool->setObjectName(QString::fromLatin1(button));
            layout->addWidget(tool);
        }
        layout->addWidget(new CUI_ColorListBox(panel.get(), QStringLiteral("colorListBox")));
        panel->resize(kPanelSize);
        panel->InitPanel();
        panel->AttachProject(&project);
    }
    ~PanelFixture() {
        panel.reset();
        CUI_ColorPickerCtrl::DeleteInstance();
        SetCurrentAnimationSet(nullptr);
    }
};

void BM_ColorPanelSelect(benchmark::State& state) {
    PanelFixture fixture;
    CUI_ColorListBox* list = fixture.panel->GetColorList();
    QImage target(list->size(), QImage::Format_RGB32);
    int row = 0;
    for (auto _ : state) {
        row = (row + 37) % kPanelEntries;
        list->setCurrentRow(row);  // the click's selection change runs the panel's choice
        list->viewport()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    if (GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId() != fixture.panel->GetCurrentColorId())
        state.SkipWithError("the pen did not follow the chosen colour");
}
BENCHMARK(BM_ColorPanelSelect)->Unit(benchmark::kMillisecond);

void BM_ColorPanelSelect_ListRepaintPeer(benchmark::State& state) {
    PanelFixture fixture;
    CUI_ColorListBox* list = fixture.panel->GetColorList();
    QImage target(list->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        list->viewport()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_ColorPanelSelect_ListRepaintPeer)->Unit(benchmark::kMillisecond);

}  // namespace
