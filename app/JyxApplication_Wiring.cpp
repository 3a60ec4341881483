/*
 * Links the main window's named controls to the application and carries out their commands on the
 * current project, pen and canvas. WirePanels looks up each control below the central widget by
 * object name, so a layout may leave a control out and the rest is still wired. Slider and colour
 * handlers then change the project or the shared current pen style and notify its observers. The
 * title stacks follow the global current frame or playback and are refreshed after wiring and
 * after each brush size change.
 */
#include "app/JyxApplication.h"

#include "app/CViewHolder.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/command/GUT_SlotInvocation.h"
#include "render/views/CCanvasView.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CScrollDrawView.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtGui/QColor>
#include <QtGui/QPalette>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>

namespace {

constexpr std::int32_t kTitleString = 9;            // configuration: the product's title
constexpr std::int32_t kColorChangeFirstFlag = 37;  // configuration: the flags of a colour change
constexpr std::int32_t kColorChangeSecondFlag = 49;
constexpr int kPlaybackPage = 3;  // the title stacks' page while playback runs

// Without a configuration object a flag reads as false.
bool ConfigFlag(std::int32_t flag) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(flag);
}

// The search goes through the whole tree below root. A null root, like an unknown name, gives
// null, so callers test just one pointer.
QWidget* FindIn(QWidget* root, const char* name) {
    return root != nullptr ? root->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

// The layout is made on first use and reused afterwards, since a widget can hold just one. Adding
// the panel also makes place its parent, and thereby its owner. place must not be null.
void AddToPlace(QWidget* place, QWidget* panel) {
    if (place->layout() == nullptr) {
        auto* layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    place->layout()->addWidget(panel);
}

// A cancelled dialog returns an invalid colour; color then keeps its value and the result is
// false.
bool AskColor(QWidget* parent, QColor& color) {
    const QColor chosen = QColorDialog::getColor(color, parent);
    if (!chosen.isValid()) return false;
    color = chosen;
    return true;
}

}  // namespace

// ---- Panel wiring

void JyxApplication::WirePanels() {
    if (m_mainWindow == nullptr) return;
    QWidget* central = m_mainWindow->centralWidget();
    if (central == nullptr) return;
    WireColorButtons();

    // The layout's slider shows the preferred rate; setting it must not change the project
    // just opened, so its signals stay blocked meanwhile.
    if (auto* slider = qobject_cast<QAbstractSlider*>(FindIn(central, "frameRateSlider"))) {
        // The unique connection lets WirePanels run again on the same slider without the handler
        // being called twice for one move.
        connect(slider, &QAbstractSlider::valueChanged, this, &JyxApplication::OnFrameRateSliderChanged,
                Qt::UniqueConnection);
        const QSignalBlocker blocker(slider);
        slider->setValue(SliderPositionOfFrameRate(PR_Preferences::Instance().GetFrameRate()));
    }
    if (auto* slider = qobject_cast<QAbstractSlider*>(FindIn(central, "brushSizeSlider"))) {
        connect(slider, &QAbstractSlider::valueChanged, this, &JyxApplication::OnBrushSizeSliderChanged,
                Qt::UniqueConnection);
        // The handler is called directly with the slider's lower bound, so the current pen gets a
        // size without waiting for a signal. The slider itself is not moved.
        OnBrushSizeSliderChanged(slider->minimum());
    }
    if (QWidget* frame = FindIn(central, "brushSizeIndicator"); frame != nullptr && m_brushPreview.isNull()) {
        // Stands for the pen-style preview of the colour panels until they have one.
        auto* preview = new QFrame(central);
        // The preview carries the same object name as the frame around it, so a lookup by that
        // name does not tell the two apart. The test of m_brushPreview is what keeps a repeated
        // wiring from nesting a second preview.
        preview->setObjectName(QStringLiteral("brushSizeIndicator"));
        AddToPlace(frame, preview);
        m_brushPreview = preview;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(FindIn(central, "zuvezavIdButton")))
        connect(button, &QAbstractButton::clicked, this, &JyxApplication::OnZuvezavIdButtonClicked,
                Qt::UniqueConnection);
    for (const char* name : {"timelineview", "xsheet"})
        if (QWidget* frame = FindIn(central, name)) frame->show();

    // The lines below use m_artLibrary without a null check, so the creation must leave a panel in
    // it.
    if (m_artLibrary.isNull()) CreateArtLibraryPanel();
    if (QWidget* frame = FindIn(central, "artLib")) {
        AddToPlace(frame, m_artLibrary);
        // A panel hidden under an earlier layout stays explicitly hidden when it gets a new
        // parent, so it has to be shown here.
        m_artLibrary->show();
    } else {
        // Kept, hidden, by the main window.
        if (m_artLibrary->parentWidget() != m_mainWindow.get()) m_artLibrary->setParent(m_mainWindow.get());
        m_artLibrary->hide();
    }
    UpdateTitleStacks();
}

void JyxApplication::WireColorButtons() {}

bool JyxApplication::SaveColorPots(const UT_String& /*path*/) { return false; }

void JyxApplication::LoadColorPots(const UT_String& /*path*/) {}

EX_ExportDialogInterface* JyxApplication::CreateExportDialog(QObject* /*parent*/, CAnimationSetObj* /*project*/,
                                                             QWidget* /*parentWidget*/) {
    return nullptr;
}

void JyxApplication::OnEditCurrentColor() {}

// ---- Window title and status bar

UT_String JyxApplication::GetApplicationName() const {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr ? config->GetString(kTitleString) : UT_WStringFromQString(applicationName());
}

// Builds "name - project", for example "Studio - Walk" for a project called Walk. Without a
// document, or with an unnamed project, the application name stands alone. Nothing here tracks a
// later rename, so the title must be updated again after one.
void JyxApplication::UpdateWindowTitle() {
    if (m_mainWindow == nullptr) return;
    UT_String title = GetApplicationName();
    const CAnimationSetObj* project = m_document != nullptr ? m_document->GetAnimationSet() : nullptr;
    if (project != nullptr && !project->GetName().empty()) title += u" - " + project->GetName();
    m_mainWindow->setWindowTitle(UT_QStringFromWString(title));
}

// Has three cases: a hidden widget is shown, a minimized one is restored, and one already on
// screen is hidden. isHidden() looks at the widget's own state, so a child of a hidden window does
// not count as hidden merely because of its parent.
void JyxApplication::ToggleWindowVisibility(QWidget* widget) {
    if (widget == nullptr) return;
    if (widget->isHidden()) {
        widget->show();
        widget->raise();
    } else if (widget->isMinimized()) {
        widget->showNormal();
        widget->raise();
    } else {
        widget->hide();
    }
}

void JyxApplication::OnShowStatusBar() {
    // QMainWindow::statusBar() creates an empty bar if the window has none, so the pointer passed
    // on is not null.
    if (m_mainWindow != nullptr) ToggleWindowVisibility(m_mainWindow->statusBar());
}

void JyxApplication::OnUpdateShowStatusBar(GUT_CmdUI* ui) {
    const UT_String label = UT_GetLocalizedString("IDS_STATUSBAR");
    (void)ui->SetCheck(false, false);
    // findChild only looks for a bar; statusBar() would create one as a side effect of refreshing
    // the menu entry.
    const QStatusBar* status = m_mainWindow != nullptr ? m_mainWindow->findChild<QStatusBar*>() : nullptr;
    if (status != nullptr) {
        ui->Enable(true);
        // The text names what the command will do next, so a visible bar offers to hide itself.
        ui->text = UT_FormatWString(UT_GetLocalizedString(status->isVisible() ? "IDS_COMMON_SHOWHIDE_HIDE"
                                                                              : "IDS_COMMON_SHOWHIDE_SHOW"),
                                    label);
    } else {
        ui->text = UT_FormatWString(UT_GetLocalizedString("IDS_COMMON_SHOWHIDE_SHOW"), label);
        ui->Enable(false);
    }
}

// ---- Frame rate and playback

int JyxApplication::FrameRateOfSliderPosition(int position) {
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

// Inverse of FrameRateOfSliderPosition for 6, 12 and 24. Other rates share the middle position and
// do not survive the round trip: 30 shows as position 2, which reads back as 12. Showing a rate
// must therefore not run the change handler.
int JyxApplication::SliderPositionOfFrameRate(int rate) {
    switch (rate) {
    case 6:
        return 1;
    case 24:
        return 3;
    default:
        return 2;
    }
}

void JyxApplication::OnFrameRateSliderChanged(int position) {
    const int rate = FrameRateOfSliderPosition(position);
    CAnimationSetObj* project = m_document != nullptr ? m_document->GetAnimationSet() : nullptr;
    // An unchanged rate is skipped, so that it does not mark the project as modified.
    if (project != nullptr && project->GetFrameRate() != rate) {
        // Rate and camera size are set by one call, so the present size is passed back in to keep
        // it.
        project->SetFrameRateAndCameraSize(rate, project->GetCameraWidth(), project->GetCameraHeight());
        // Not an undoable edit, but a change to save all the same.
        project->SetModified(true);
    }
    // Runs for every slider change, even when the project's rate stayed the same or no project is
    // open.
    if (m_playback != nullptr) m_playback->Restart();
}

bool JyxApplication::IsPlaying() const { return m_playback != nullptr && m_playback->IsPlaying(); }

// ---- Brush and colour

void JyxApplication::OnBrushSizeSliderChanged(int value) {
    if (CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle()) {
        // The first size is a fifth of the second in whole numbers, but at least 1: a value of 40
        // gives 8 and 40, a value of 3 gives 1 and 3.
        pen->SetSizes(std::max(value / 5, 1), value);
        GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {0, true, true, 0, 1});
    }
    UpdateTitleStacks();
}

void JyxApplication::OnColorButtonClicked() {
    // sender() is set only while a signal is being delivered to this object. A direct call finds
    // no button and does nothing.
    const auto* button = qobject_cast<const QPushButton*>(sender());
    if (button == nullptr) return;
    const QColor color = button->palette().color(QPalette::Button);
    // Packs the colour with red in the lowest byte, then green, then blue: red 255, green 128,
    // blue 0 becomes 0x0080FF.
    ApplyColorToPenStyle(static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
                         (static_cast<std::uint32_t>(color.blue()) << 16));
}

void JyxApplication::OnColorButtonDoubleClicked() {
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button == nullptr) return;
    QColor color = button->palette().color(QPalette::Button);
    // A picker that has been set takes precedence over the Qt dialog. The conditional yields a
    // temporary, which the const reference keeps alive until the function ends.
    const ColorPicker& picker = m_colorPicker ? m_colorPicker : ColorPicker(&AskColor);
    if (picker(m_mainWindow.get(), color)) {
        // The new colour must be in the palette before the click below, because
        // OnColorButtonClicked reads it from there. After a cancelled choice the click still
        // follows and applies the old colour.
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, color);
        button->setPalette(palette);
    }
    // As for a real click: the button's own connections apply its colour.
    button->click();
}

void JyxApplication::ApplyColorToPenStyle(std::uint32_t rgb) {
    CAnimationSetObj* project = m_document != nullptr ? m_document->GetAnimationSet() : nullptr;
    CM_PaletteList* palettes = project != nullptr ? project->GetPaletteList() : nullptr;
    // Palette 0 is read below, so an empty list has to be turned away here.
    if (palettes == nullptr || palettes->GetPaletteCount() == 0) return;
    const CDopeSheetObj* scene = project->GetCurrentScene();
    const CM_Palette* first = palettes->GetPalette(0);
    // The count is compared after the lookup to tell a new colour from a found one: 12 before and
    // 13 after marks the project as modified, 12 and 12 does not. This happens before the pen is
    // checked, so an added colour is marked even when no pen can take it.
    const std::size_t before = first->GetColorCount();
    const std::vector<UT_UniqueId> ids = palettes->FindOrCreateColorsByRGB(scene != nullptr ? scene->GetNumber() : 0, rgb);
    // A colour added for the button is not undoable, but it is a change to save.
    if (first->GetColorCount() != before) project->SetModified(true);
    CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    if (ids.empty() || pen == nullptr) return;
    // The lookup can return several ids; the pen takes the first.
    pen->SetLineColorId(ids.front());
    GR_PenStyleObservable::Instance().NotifyObservers(
        nullptr, {2, ConfigFlag(kColorChangeFirstFlag), ConfigFlag(kColorChangeSecondFlag), 0, 1});
}

// ---- Keyboard and canvas commands

bool JyxApplication::IsKeyboardBusy() const {
    // A text being typed with the text tool.
    if (const auto* tools = dynamic_cast<const DT_DrawingToolManager*>(GetCurrentToolManager());
        tools != nullptr && tools->IsTextEditing())
        return true;
    if (const QWidget* focus = focusWidget()) {
        // inherits() follows the class chain by name, so subclasses of these editors count as
        // well.
        for (const char* kind : {"QLineEdit", "QSpinBox", "QTextEdit"})
            if (focus->inherits(kind)) return true;
    }
    return activeModalWidget() != nullptr || GUT_FileDialogOpen || activePopupWidget() != nullptr;
}

// Offers the command to the hosts in order and stops at the first whose canvas view has the slot;
// later hosts are not asked. False means that no canvas took it.
bool JyxApplication::ForwardToCanvasHosts(const char* slot) {
    for (CScrollDrawView* host : GetCanvasHosts()) {
        const CViewRecord* record = host->GetViewRecord();
        CCanvasView* view = record != nullptr ? record->canvasView : nullptr;
        if (view != nullptr && GUT_HasSlot(view, slot)) {
            GUT_InvokeSlot(view, slot);
            return true;
        }
    }
    return false;
}

// The leading 1 is the code that Qt's SLOT() macro puts before a signature. The strings are
// matched at run time, so renaming a slot in the canvas view breaks these commands without a
// compile error.
void JyxApplication::OnCanvasZoomIn() { (void)ForwardToCanvasHosts("1OnCanvasZoomIn()"); }
void JyxApplication::OnCanvasZoomOut() { (void)ForwardToCanvasHosts("1OnCanvasZoomOut()"); }
void JyxApplication::OnResetCanvasZoom() { (void)ForwardToCanvasHosts("1OnResetCanvasZoom()"); }
void JyxApplication::OnResetCanvasTransform() { (void)ForwardToCanvasHosts("1OnResetCanvasTransform()"); }

// ---- Title stacks

void JyxApplication::UpdateTitleStacks() {
    // The stacks are driven only at user level 1; at other levels they keep their page.
    if (m_userLevel != 1 || m_mainWindow == nullptr || m_mainWindow->centralWidget() == nullptr) return;
    const int page = IsPlaying() ? kPlaybackPage : AS_CellIteratorObservable::GetGlobal().GetCurrentFrame();
    QWidget* central = m_mainWindow->centralWidget();
    for (const char* name : {"drawingTitleStack", "frameTextStack"}) {
        auto* stack = qobject_cast<QStackedWidget*>(FindIn(central, name));
        // A page the stack lacks is ignored: with four pages, frame 2 selects page 2, while frame
        // 5 leaves the stack where it was.
        if (stack != nullptr && page >= 0 && page < stack->count()) stack->setCurrentIndex(page);
    }
}
