/*
 * Connects the controls of a freshly built layout to the project, the current pen style and the
 * application's other helpers, and carries out what the sliders and colour buttons ask for.
 * WirePanels looks controls up by object name and skips the ones a layout lacks. Slider and button
 * handlers then write to the project or the pen, and pen changes are announced through the pen
 * style observable. Title stacks are refreshed after wiring and after a brush size change.
 */
#include "app/JyxPanelWiring.h"

#include "app/JyxApplication.h"
#include "app/JyxTabletSettings.h"
#include "app/JyxArtLibraryCommands.h"
#include "app/JyxBrushSizeSlider.h"
#include "app/JyxColorPotListener.h"
#include "app/JyxInspirationMovies.h"
#include "color/CM_Color.h"
#include "color/CM_SingleVersionColor.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_PenStyleManager.h"
#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/penstyle/CPenStyleEditorView.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtGui/QColor>
#include <QtGui/QPalette>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

namespace {

constexpr std::int32_t kColorChangeFirstFlag = 37;  // configuration: the flags of a colour change
constexpr std::int32_t kColorChangeSecondFlag = 49;
constexpr int kPlaybackPage = 3;  // the title stacks' page while playback runs

QWidget* FindIn(QWidget* root, const char* name) {
    return root != nullptr ? root->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

// Does not show the panel; a caller that needs it visible does so itself.
void AddToPlace(QWidget* place, QWidget* panel) {
    if (place->layout() == nullptr) {
        auto* layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    place->layout()->addWidget(panel);
}

}  // namespace

JyxPanelWiring::JyxPanelWiring(JyxApplication& application)
    : m_application(application),
      m_potListener(std::make_unique<JyxColorPotListener>()),
      m_brushSizeSlider(std::make_unique<JyxBrushSizeSlider>()) {
    // The pen previews draw the pen in its colour in the current project's palettes.
    CPenStyleEditorView::SetProjectSource([&application] { return application.GetProject(); });
}

// Both the project source and the pot listener are registered with objects outside this class, so
// they are withdrawn before the members go; otherwise a plain pointer to the deleted listener
// would remain in the picker.
JyxPanelWiring::~JyxPanelWiring() {
    CPenStyleEditorView::SetProjectSource({});
    if (CUI_ColorPickerCtrl* picker = CUI_ColorPickerCtrl::FindInstance()) picker->DetachListener(m_potListener.get());
}

void JyxPanelWiring::WirePanels() {
    JyxMainWindow* window = m_application.GetMainWindow();
    if (window == nullptr) return;
    QWidget* central = window->centralWidget();
    if (central == nullptr) return;
    m_application.WireColorButtons();

    // The layout's slider shows the preferred rate; setting it must not change the project
    // just opened, so its signals stay blocked meanwhile.
    if (auto* slider = qobject_cast<QAbstractSlider*>(FindIn(central, "frameRateSlider"))) {
        // The unique connection type matters here and below: wiring the same control twice would
        // otherwise run its handler twice for each signal.
        QObject::connect(slider, &QAbstractSlider::valueChanged, this, &JyxPanelWiring::OnFrameRateSliderChanged,
                         Qt::UniqueConnection);
        const QSignalBlocker blocker(slider);
        slider->setValue(SliderPositionOfFrameRate(PR_Preferences::Instance().GetFrameRate()));
    }
    if (auto* slider = qobject_cast<QAbstractSlider*>(FindIn(central, "brushSizeSlider"))) {
        QObject::connect(slider, &QAbstractSlider::valueChanged, this, &JyxPanelWiring::OnBrushSizeSliderChanged,
                         Qt::UniqueConnection);
        m_brushSizeSlider->Bind(slider);
        // Called directly, so the current pen takes the slider's minimum as its size at wiring,
        // whether or not the slider emits a change.
        OnBrushSizeSliderChanged(slider->minimum());
    }
    // The preview is made only when none is alive. One deleted along with an earlier layout, or by
    // ReleaseBrushPreview, has cleared the QPointer and is made anew.
    if (QWidget* frame = FindIn(central, "brushSizeIndicator"); frame != nullptr && m_brushPreview.isNull()) {
        auto* preview = new CPenStyleEditorView(central, QStringLiteral("brushSizeIndicatorView"));
        AddToPlace(frame, preview);
        m_brushPreview = preview;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(FindIn(central, "zuvezavIdButton")))
        QObject::connect(button, &QAbstractButton::clicked, &m_application.GetInspirationMovies(),
                         &JyxInspirationMovies::OnZuvezavIdButtonClicked, Qt::UniqueConnection);
    if (auto* button = qobject_cast<QAbstractButton*>(FindIn(central, "tabletButton")))
        QObject::connect(button, &QAbstractButton::clicked, &m_application.GetTabletSettings(),
                         &JyxTabletSettings::OnTabletButtonClicked, Qt::UniqueConnection);
    for (const char* name : {"timelineview", "xsheet"})
        if (QWidget* frame = FindIn(central, name)) frame->show();

    JyxArtLibraryCommands& library = m_application.GetArtLibraryCommands();
    // The library panel is created once and then moved from layout to layout, into the "artLib"
    // place when there is one.
    if (library.GetArtLibraryPanel() == nullptr) library.CreateArtLibraryPanel();
    QWidget* panel = library.GetArtLibraryPanel();
    if (QWidget* frame = FindIn(central, "artLib")) {
        AddToPlace(frame, panel);
        panel->show();
    } else {
        // Kept, hidden, by the main window.
        if (panel->parentWidget() != window) panel->setParent(window);
        panel->hide();
    }
    library.PlaceBrowserParts(central);
    UpdateTitleStacks();
}

// Positions other than 1 to 3 give the default rate of the preferences.
int JyxPanelWiring::FrameRateOfSliderPosition(int position) {
    switch (position) {
    case 1:
        return 6;
    case 2:
        return 12;
    case 3:
        return 24;
    default:
        return PR_Preferences::GetDefaultFrameRate();
    }
}

// Not a full inverse of FrameRateOfSliderPosition: 12 and every rate without a position of its own
// share the middle one. A rate of 30 shows as 2, which would read back as 12, so setting the
// slider from a rate has to keep its signals blocked.
int JyxPanelWiring::SliderPositionOfFrameRate(int rate) {
    switch (rate) {
    case 6:
        return 1;
    case 24:
        return 3;
    default:
        return 2;
    }
}

void JyxPanelWiring::OnFrameRateSliderChanged(int position) {
    const int rate = FrameRateOfSliderPosition(position);
    CAnimationSetObj* project = m_application.GetProject();
    // An unchanged rate is not written, so the project is not marked as modified for it. The
    // camera size is passed back as it stands because the setter takes all three values together.
    if (project != nullptr && project->GetFrameRate() != rate) {
        project->SetFrameRateAndCameraSize(rate, project->GetCameraWidth(), project->GetCameraHeight());
        // Not an undoable edit, but a change to save all the same.
        project->SetModified(true);
    }
    // Playback restarts even when the rate stayed the same or no project is open.
    if (CInteractivePlaybackControl* playback = m_application.GetPlaybackControl()) playback->Restart();
}

void JyxPanelWiring::OnBrushSizeSliderChanged(int value) {
    if (CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle()) {
        // The first size is a fifth of the slider value by integer division, but at least 1: 20
        // gives 4 and 20, while 3 gives 0, raised to 1, and 3.
        pen->SetSizes(std::max(value / 5, 1), value);
        GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {0, true, true, 0, 1});
    }
    UpdateTitleStacks();
}

void JyxPanelWiring::OnColorButtonClicked(const QPushButton* button) {
    if (button == nullptr) return;
    const QColor color = button->palette().color(QPalette::Button);
    // Red goes in the lowest byte, then green, then blue: red 255, green 128, blue 0 becomes 255 +
    // 128 * 256 = 33023. The order differs from QRgb, so a QRgb value cannot be passed on in its
    // place.
    ApplyColorToPenStyle(static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
                         (static_cast<std::uint32_t>(color.blue()) << 16));
}

void JyxPanelWiring::OnColorButtonDoubleClicked(QPushButton* button) {
    if (button == nullptr) return;
    // Read before the click, whose handlers run at once, so the picker opens with the colour the
    // button had when it was double-clicked.
    const QColor color = button->palette().color(QPalette::Button);
    // As for a real click: the button's own connections apply its colour.
    button->click();
    CM_SingleVersionColor shown(UT_String(), CM_Color::kSolid, UT_UniqueId::New(), false);
    shown.AddGradientStop(CM_GradientData(0.0, CM_ColorRGBA(static_cast<std::uint8_t>(color.red()),
                                                            static_cast<std::uint8_t>(color.green()),
                                                            static_cast<std::uint8_t>(color.blue()), 255)));
    // The listener learns its button before it is attached, so that a colour reported by the
    // picker already has a button to go to.
    m_potListener->SetButton(button);
    CUI_ColorPickerCtrl& picker = CUI_ColorPickerCtrl::Instance();
    picker.Attach(m_potListener.get(), shown, false);
    picker.ShowPicker();
}

void JyxPanelWiring::ApplyColorToPenStyle(std::uint32_t rgb) {
    CAnimationSetObj* project = m_application.GetProject();
    CM_PaletteList* palettes = project != nullptr ? project->GetPaletteList() : nullptr;
    // Without a project or a palette there is nowhere to look up or add the colour, so the pen
    // keeps the one it has.
    if (palettes == nullptr || palettes->GetPaletteCount() == 0) return;
    const CDopeSheetObj* scene = project->GetCurrentScene();
    const CM_Palette* first = palettes->GetPalette(0);
    // The first palette's size before and after the lookup tells whether a colour was added. If it
    // grew, the project is marked as modified, even if there turns out to be no pen to receive the
    // colour.
    const std::size_t before = first->GetColorCount();
    const std::vector<UT_UniqueId> ids =
        palettes->FindOrCreateColorsByRGB(scene != nullptr ? scene->GetNumber() : 0, rgb);
    // A colour added for the button is not undoable, but it is a change to save.
    if (first->GetColorCount() != before) project->SetModified(true);
    CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    if (ids.empty() || pen == nullptr) return;
    // Several colours may match; the pen takes the first. It stores the colour's id, not the RGB
    // value.
    pen->SetLineColorId(ids.front());
    GR_PenStyleObservable::Instance().NotifyObservers(
        nullptr, {2, UT_Config::FlagOr(kColorChangeFirstFlag, false), UT_Config::FlagOr(kColorChangeSecondFlag, false),
                  0, 1});
}

// Deleting null does nothing, and the cleared QPointer lets the next WirePanels make a new
// preview.
void JyxPanelWiring::ReleaseBrushPreview() { delete m_brushPreview.data(); }

void JyxPanelWiring::UpdateTitleStacks() {
    const JyxMainWindow* window = m_application.GetMainWindow();
    // Only user level 1 has its title stacks driven from here.
    if (m_application.GetUserLevel() != 1 || window == nullptr || window->centralWidget() == nullptr) return;
    const int page =
        m_application.IsPlaying() ? kPlaybackPage : AS_CellIteratorObservable::GetGlobal().GetCurrentFrame();
    QWidget* central = window->centralWidget();
    for (const char* name : {"drawingTitleStack", "frameTextStack"}) {
        auto* stack = qobject_cast<QStackedWidget*>(FindIn(central, name));
        // A page the stack does not have leaves it as it was: in a stack of 4 pages, a current
        // frame of 5 changes nothing.
        if (stack != nullptr && page >= 0 && page < stack->count()) stack->setCurrentIndex(page);
    }
}
