/*
 * Shows the drawing at the current cell with its element name, frame range and a preview, and lets
 * the user put another drawing of that element there by slider or by name. Changes of the cell or
 * the sheet reach Refresh, which reads the global cell iterator, and edits go through Relabel,
 * which runs the command and handles its undo. The flag m_applying keeps the notifications of the
 * panel's own edits from resetting it halfway. A whole slider drag becomes one undo step, held in
 * m_keptUndo until the release.
 */
#include "dopesheet/DS_ElementInfoTabDlg.h"
#include "dopesheet/detail/dsLevelKinds.h"

#include "render/views/MMX_RenderDrawingToCanvas.h"

#include "commands/DC_ReplaceCellsCommands.h"
#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_NamedCell.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QHideEvent>
#include <QtGui/QShowEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <algorithm>

namespace {

constexpr char kElementInfoStrings[] = "DS_Strings";
constexpr CM_ColorRGBA kPreviewBackground(255, 255, 255, 255);

}  // namespace

DS_ElementInfoTabDlg::DS_ElementInfoTabDlg(CAnimationSetObj* project, QWidget* parent)
    : GUT_BasePanelDlg(parent, "ElementInfoTab"), m_project(project) {
    auto* layout = new QGridLayout(this);
    auto* element = new QLabel(this);
    // The object names are what InitPanel searches for, so they must match its strings. A child
    // that is not found leaves a null pointer, which the other methods test.
    element->setObjectName(QStringLiteral("elementName"));
    auto* frame = new QLabel(this);
    frame->setObjectName(QStringLiteral("frameNb"));
    auto* preview = new QLabel(this);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setFixedSize(kPreviewSide, kPreviewSide);
    preview->setAlignment(Qt::AlignCenter);
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("slider"));
    auto* name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("drawingName"));
    layout->addWidget(element, 0, 0);
    layout->addWidget(frame, 0, 1);
    layout->addWidget(preview, 1, 0, 1, 2, Qt::AlignCenter);
    layout->addWidget(slider, 2, 0, 1, 2);
    layout->addWidget(name, 3, 0, 1, 2);
    InitPanel();
    // Registration comes last, when the widgets, the canvas and the renderer exist, because a
    // notification can lead straight to Refresh.
    AS_CellIteratorObservable::GetGlobal().AddObserver(this);
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr) m_project->GetNotifProxy()->AddObserver(this);
}

DS_ElementInfoTabDlg::~DS_ElementInfoTabDlg() {
    // FindGlobal can answer null, so the panel can also be destroyed when there is no global
    // iterator to unregister from.
    if (AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal()) cells->RemoveObserver(this);
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr)
        m_project->GetNotifProxy()->RemoveObserver(this);
}

void DS_ElementInfoTabDlg::InitPanel() {
    m_slider = findChild<QSlider*>(QStringLiteral("slider"));
    m_nameEdit = findChild<QLineEdit*>(QStringLiteral("drawingName"));
    m_preview = findChild<QLabel*>(QStringLiteral("preview"));
    m_frameLabel = findChild<QLabel*>(QStringLiteral("frameNb"));
    m_elementLabel = findChild<QLabel*>(QStringLiteral("elementName"));
    if (m_slider != nullptr) {
        connect(m_slider, &QSlider::sliderPressed, this, &DS_ElementInfoTabDlg::OnFrameSliderPressed);
        connect(m_slider, &QSlider::valueChanged, this, &DS_ElementInfoTabDlg::OnFrameSliderChange);
        connect(m_slider, &QSlider::sliderReleased, this, &DS_ElementInfoTabDlg::OnFrameSliderReleased);
        m_slider->setTickInterval(1);
        m_slider->setPageStep(1);
    }
    if (m_nameEdit != nullptr)
        connect(m_nameEdit, &QLineEdit::editingFinished, this, &DS_ElementInfoTabDlg::OnNameChange);
    if (m_preview != nullptr) m_preview->setPixmap(QPixmap());
    // The canvas and renderer are made once and reused for each preview. They have to exist before
    // the Refresh below, since UpdatePreview returns early without a canvas.
    m_canvas = std::make_unique<SR_BitMapCanvasQImage>();
    if (m_canvas->SetSize(kPreviewSide, kPreviewSide, 32)) m_canvas->SetViewport(0, 0, kPreviewSide, kPreviewSide);
    m_canvas->SetBackgroundColor(kPreviewBackground);
    m_renderer = std::make_unique<SR_BitMapRenderer>(false, false, false, false, true, true, false);
    Refresh();
}

void DS_ElementInfoTabDlg::SetActive(bool active) {
    // An inactive panel has no current drawing as far as GetCurrentDrawingCell is concerned, so
    // the Refresh that follows clears the labels and disables the controls. Activating it reads
    // the current cell afresh.
    m_active = active;
    Refresh();
}

void DS_ElementInfoTabDlg::showEvent(QShowEvent* event) {
    GUT_BasePanelDlg::showEvent(event);
    if (!m_active) SetActive(true);
}

void DS_ElementInfoTabDlg::hideEvent(QHideEvent* event) {
    GUT_BasePanelDlg::hideEvent(event);
    if (m_active) SetActive(false);
}

bool DS_ElementInfoTabDlg::GetCurrentDrawingCell(AS_DrawingLevelObj*& level, AS_DopeSheetDrawingObj*& drawing,
                                                 std::int32_t& span, std::int32_t& frame) const {
    level = nullptr;
    drawing = nullptr;
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    if (!m_active || cells.IsSelectionEmpty()) return false;
    const std::int32_t column = cells.GetFirstSelectedColumn().index;
    // The selection must lie in one column, and that column must be the current one. Level and
    // drawing are already null on this return, while span and frame keep the caller's values.
    if (column != cells.GetLastSelectedColumn().index || column != cells.GetCurrentColumn()) return false;
    AS_DrawingLevelObj* current = ds_levels::AsDrawingLevel(cells.GetCurrentLevel());
    if (current == nullptr) return false;
    level = current;
    frame = cells.GetCurrentFrame();
    // The drawing may be null while the answer is still true: an empty cell of a drawing element
    // is valid, and the user can fill it from the panel.
    drawing = current->GetDrawingAtFrame(frame);
    span = GetFrameSpan(current, &cells);
    return true;
}

std::int32_t DS_ElementInfoTabDlg::GetFrameSpan(AS_DrawingLevelObj* level, const AS_CellIterator* iterator) {
    if (level == nullptr || iterator == nullptr) return 1;
    if (iterator->IsSingleCell() || iterator->IsWholeColumnMode()) {
        const std::int32_t frame = iterator->GetCurrentFrame();
        std::int32_t start = frame;
        // GetRunAt moves start back to the first frame of the run and returns the run's length.
        // For a run of 6 frames from frame 4 and the current frame 7, the result is 4 + 6 - 7 = 3,
        // the frames 7 to 9. Frames of the run before the current one are not counted.
        const std::int32_t length = level->GetRunAt(start);
        return start + length - frame;
    }
    return iterator->GetSelectionLastFrame() - iterator->GetSelectionFirstFrame() + 1;
}

bool DS_ElementInfoTabDlg::CurrentState(AS_DrawingLevelObj*& element, AS_DopeSheetDrawingObj*& drawing,
                                        std::int32_t& count) const {
    count = 0;
    std::int32_t frame = 0;
    return GetCurrentDrawingCell(element, drawing, count, frame);
}

int DS_ElementInfoTabDlg::IndexOfName(const UT_String& name) const {
    const auto found = std::find(m_names.begin(), m_names.end(), name);
    // An unknown name gives 0, the same index as the empty name, so the slider falls back to the
    // entry for no drawing.
    return found != m_names.end() ? static_cast<int>(found - m_names.begin()) : 0;
}

void DS_ElementInfoTabDlg::RebuildNameList() {
    // Entry 0 is the empty name and stands for no drawing. An element with three drawings
    // therefore has four entries and a slider range of 0 to 3.
    m_names.assign(1, UT_String());
    if (m_element != nullptr) {
        std::vector<AS_NamedCell> groups;
        m_element->ListDrawings(groups);
        if (!groups.empty()) {
            const std::vector<UT_String>& names = groups.front().itemNames;
            m_names.insert(m_names.end(), names.begin(), names.end());
        }
    }
    if (m_slider == nullptr) return;
    // Without the blocker, setRange and setValue would emit valueChanged, and OnFrameSliderChange
    // would relabel cells merely because the list was rebuilt.
    const QSignalBlocker block(m_slider);
    const int entries = static_cast<int>(m_names.size());
    m_slider->setRange(0, entries > 1 ? entries - 1 : 0);
    m_slider->setEnabled(entries > 1 && m_controlsEnabled);
    m_slider->setValue(IndexOfName(m_presentName));
    // One tick is allowed for about every 8 pixels. With a maximum of 100 and a width of 200 the
    // interval is 100 / 25 + 1 = 5. The inner max avoids a division by zero on a very narrow
    // slider, and the added 1 keeps the interval above zero.
    m_slider->setTickInterval(m_slider->maximum() / std::max(m_slider->width() / 8, 1) + 1);
}

void DS_ElementInfoTabDlg::Refresh() {
    AS_DrawingLevelObj* element = nullptr;
    AS_DopeSheetDrawingObj* drawing = nullptr;
    std::int32_t count = 0;
    const bool valid = CurrentState(element, drawing, count);
    // The count is taken on every refresh, because the selection can grow or shrink while element
    // and drawing stay the same. The name list is rebuilt only when one of those two has changed.
    m_count = count;
    if (element != m_element || drawing != m_drawing) {
        m_element = element;
        m_drawing = drawing;
        m_presentName = drawing != nullptr ? drawing->GetName() : UT_String();
        RebuildNameList();
    }
    if (valid != m_controlsEnabled) {
        m_controlsEnabled = valid;
        if (m_slider != nullptr) m_slider->setEnabled(valid && m_names.size() > 1);
        if (m_nameEdit != nullptr) m_nameEdit->setEnabled(valid);
    }
    if (valid && m_element != nullptr) {
        const std::int32_t frame = AS_CellIteratorObservable::GetGlobal().GetCurrentFrame();
        if (m_elementLabel != nullptr) m_elementLabel->setText(UT_QStringFromWString(m_element->GetName()));
        // Frames are counted from 0 inside and shown from 1. Current frame 7 with a count of 3 is
        // shown as 8 to 10.
        const UT_String text =
            m_count == 1
                ? UT_FormatWString(UT_GetLocalizedString("IDS_ELEMENT_INFO_FRAME_LABEL_SINGLE", kElementInfoStrings),
                                   frame + 1)
                : UT_FormatWString(UT_GetLocalizedString("IDS_ELEMENT_INFO_FRAME_LABEL_MULTI", kElementInfoStrings),
                                   frame + 1, frame + m_count);
        if (m_frameLabel != nullptr) m_frameLabel->setText(UT_QStringFromWString(text));
    } else {
        if (m_elementLabel != nullptr) m_elementLabel->clear();
        if (m_frameLabel != nullptr) m_frameLabel->clear();
    }
    if (m_nameEdit != nullptr) {
        const QSignalBlocker block(m_nameEdit);
        m_nameEdit->setText(m_drawing != nullptr ? UT_QStringFromWString(m_drawing->GetName()) : QString());
    }
    UpdatePreview();
}

void DS_ElementInfoTabDlg::RetakeCount() {
    AS_DrawingLevelObj* element = nullptr;
    AS_DopeSheetDrawingObj* drawing = nullptr;
    std::int32_t count = 0;
    if (CurrentState(element, drawing, count)) m_count = count;
}

void DS_ElementInfoTabDlg::Relabel(const UT_String& name, bool record) {
    const AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    CDopeSheetObj* scene = global.GetScene();
    if (m_project == nullptr || scene == nullptr || m_count < 1) return;
    // The command works on a private copy of the iterator narrowed to m_count frames of the
    // current column, so the user's selection is not altered. First frame 7 and count 3 select 7
    // to 9.
    AS_CellIterator cells(global);
    const std::int32_t first = global.GetSelectionFirstFrame();
    const std::int32_t column = global.GetCurrentColumn();
    cells.SetWholeColumnMode(false);
    cells.SetSelection(global.GetCurrentViewKind(), first, column, first + m_count - 1, column);
    // Running the command notifies the observers, this panel among them. The flag makes Reset,
    // OnNameChange and both Update methods ignore that until the method ends.
    m_applying = true;
    DC_ReLabelCellCommand command(m_project, true, cells, name, scene->GetNumber());
    std::unique_ptr<UT_Command> undo = command.Execute();
    if (record) {
        // The undo kept from the first unrecorded relabel holds the state before the drag, so it
        // replaces the newest one. Moving it out also leaves m_keptUndo empty for the next drag.
        // Later unrecorded relabels drop their own undo.
        if (m_keptUndo != nullptr) undo = std::move(m_keptUndo);
        if (undo != nullptr && m_project->GetCommandHistory() != nullptr)
            m_project->GetCommandHistory()->Record(std::move(undo),
                                                   UT_GetLocalizedString("IDS_RENAME_CELL", kElementInfoStrings));
    } else if (m_keptUndo == nullptr) {
        m_keptUndo = std::move(undo);
    }
    m_applying = false;
}

void DS_ElementInfoTabDlg::OnFrameSliderPressed() { m_pressed = true; }

void DS_ElementInfoTabDlg::OnFrameSliderReleased() {
    // The flag is cleared first, so that the call below takes the recording path and closes the
    // drag with a step in the history.
    m_pressed = false;
    if (m_slider != nullptr) OnFrameSliderChange(m_slider->value());
}

void DS_ElementInfoTabDlg::OnFrameSliderChange(int value) {
    if (m_element == nullptr || value < 0 || value >= static_cast<int>(m_names.size())) return;
    const UT_String& name = m_names[static_cast<std::size_t>(value)];
    m_drawing = name.empty() ? nullptr : m_element->FindDrawingByName(name);
    if (m_nameEdit != nullptr) {
        const QSignalBlocker block(m_nameEdit);
        m_nameEdit->setText(UT_QStringFromWString(name));
    }
    UpdatePreview();
    // While the slider is held, each value is applied to the cells at once but not recorded, and
    // m_presentName keeps the name from before the drag. A change without a press, such as by
    // keyboard, goes to the branches below.
    if (m_pressed) {
        Relabel(name, false);
    } else if (m_presentName != name) {
        Relabel(m_presentName, false);  // back to the state before the drag
        Relabel(name, true);
        m_presentName = name;
    } else {
        Relabel(m_presentName, true);
    }
    // Refresh was held back during the relabel, and the run at the current frame may now have
    // another length, so the count is read again.
    RetakeCount();
}

void DS_ElementInfoTabDlg::OnNameChange() {
    if (m_applying || m_nameEdit == nullptr || m_element == nullptr) return;
    const UT_String typed = UT_WStringFromQString(m_nameEdit->text());
    AS_DopeSheetDrawingObj* found = typed.empty() ? nullptr : m_element->FindDrawingByName(typed);
    // Unknown text changes no cell: after the warning, the field goes back to the name of the
    // present drawing. Empty text is accepted and means no drawing.
    if (found == nullptr && !typed.empty()) {
        (void)UT_ShowWarning(UT_GetLocalizedString("IDS_ELEMENT_INFO_NOT_FOUND", kElementInfoStrings));
        const QSignalBlocker block(m_nameEdit);
        m_nameEdit->setText(m_drawing != nullptr ? UT_QStringFromWString(m_drawing->GetName()) : QString());
        return;
    }
    const UT_String name = found != nullptr ? found->GetName() : UT_String();
    // The editingFinished signal also comes when the field merely loses the focus, so an unchanged
    // name must end here without a command or an undo step.
    if (name == m_presentName) return;
    m_drawing = found;
    {
        const QSignalBlocker block(m_nameEdit);
        m_nameEdit->setText(UT_QStringFromWString(name));
    }
    UpdatePreview();
    if (m_slider != nullptr) {
        // The slider follows the typed name silently; its signal would otherwise start a second
        // relabel with the same name.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(IndexOfName(name));
    }
    Relabel(name, true);
    m_presentName = name;
    RetakeCount();
}

void DS_ElementInfoTabDlg::UpdatePreview() {
    const CDopeSheetObj* scene = AS_CellIteratorObservable::GetGlobal().GetScene();
    if (scene == nullptr || m_preview == nullptr || m_canvas == nullptr) return;
    (void)MMX_RenderDrawingToCanvas(m_drawing, scene, *m_canvas, kPreviewBackground, m_renderer.get(), true, true);
    m_preview->clear();
    m_preview->setPixmap(QPixmap::fromImage(m_canvas->GetImage()));
}

void DS_ElementInfoTabDlg::Reset() {
    if (m_applying) return;
    m_names.clear();
    // With both pointers cleared, Refresh sees a change whenever a drawing element is current and
    // rebuilds the name list, even for the same element. This picks up drawings added, removed or
    // renamed in the sheet. The kept undo goes as well, since it belongs to the state before the
    // change.
    m_element = nullptr;
    m_drawing = nullptr;
    m_presentName.clear();
    m_keptUndo.reset();
    Refresh();
    UpdatePreview();
}

void DS_ElementInfoTabDlg::Update(const AS_CellIteratorObserverData& /*data*/) {
    if (!m_applying) Refresh();
}

void DS_ElementInfoTabDlg::Update(const AS_DopeSheetUpdateData& /*data*/) {
    // A change of the sheet during a drag is ignored, because Reset would discard the kept undo
    // and the name from before the drag, which the release needs.
    if (!m_applying && !m_pressed) Reset();
}
