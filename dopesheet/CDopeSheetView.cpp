#include "dopesheet/CDopeSheetView.h"

#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "dopesheet/DS_SLTListBox.h"

#include "gui/command/GUT_ActionTargetList.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QTimer>
#include <QtGui/QIcon>

namespace {

constexpr std::int32_t kWindowIconString = 12;
constexpr char16_t kPreferenceGroup[] = u"";
constexpr char16_t kShowElementListKey[] = u"ShowElementList";
constexpr char16_t kShowLightTableKey[] = u"ShowSLT";

void setCommandChecked(GUT_CmdUI* command, bool checked) {
    if (command == nullptr) return;
    (void)command->SetCheck(checked, true);
    command->Enable(true);
}

}  // namespace

CDopeSheetView::CDopeSheetView(QWidget* parent)
    : QMainWindow(parent), m_impl(std::make_unique<DS_DopeSheetViewImpl>()) {
    setObjectName(QStringLiteral("DopeSheetView"));
    if (const UT_Config* config = UT_Config::Instance()) {
        const UT_String icon = config->GetString(kWindowIconString);
        if (!icon.empty()) setWindowIcon(QIcon(UT_QStringFromWString(UT_GetResourcePath(icon))));
    }
    setFocusPolicy(Qt::StrongFocus);
    m_impl->SetView(this);
    GUT_ActionTargetList::Instance()->AddTarget(this);
    connect(m_impl->GetThumbnailTimer(), &QTimer::timeout, this, &CDopeSheetView::OnTimer);
    m_impl->SetShowElementList(PR_Preferences::ReadInt(kPreferenceGroup, kShowElementListKey, 0) != 0);
    m_impl->SetShowLightTable(PR_Preferences::ReadInt(kPreferenceGroup, kShowLightTableKey, 0) != 0);
    m_impl->BuildWidgets();
}

CDopeSheetView::~CDopeSheetView() {
    GUT_ActionTargetList::Instance()->RemoveTarget(this);
    m_impl->DetachObservers();
    // The widgets go with the window; the logic lets go of them first.
    m_impl.reset();
}

void CDopeSheetView::SetGridStyle(QStyle* style) {
    if (DS_DopeSheetGrid* grid = m_impl->GetGrid(); grid != nullptr && style != nullptr) grid->setStyle(style);
}

void CDopeSheetView::SetLightTableControl(DS_StaticLightTableControl* control) {
    DS_SLTListBox* list = m_impl->GetLightTableList();
    if (list == nullptr) return;
    CAnimationSetObj* project = m_impl->GetProject();
    list->SetProject(nullptr);
    list->SetControl(control);
    list->SetProject(project);
}

void CDopeSheetView::SetUserLevelFunction(std::function<int()> userLevel) {
    m_impl->SetUserLevelFunction(std::move(userLevel));
    m_impl->UpdateFrameCount();
}

void CDopeSheetView::RequestSelectionUpdate(bool ensureVisible) {
    m_selectionEnsureVisible = m_selectionEnsureVisible || ensureVisible;
    if (m_selectionUpdatePending) return;
    m_selectionUpdatePending = true;
    QTimer::singleShot(kSelectionUpdateDelayMs, this, &CDopeSheetView::DoUpdateSelection_deferred);
}

void CDopeSheetView::DoUpdateSelection_deferred() {
    m_selectionUpdatePending = false;
    m_impl->SyncGridSelection(m_selectionEnsureVisible);
    m_selectionEnsureVisible = false;
}

void CDopeSheetView::OnTimer() { m_impl->OnThumbnailTimer(); }

void CDopeSheetView::OnUpdateDopeSheetShowBmp(GUT_CmdUI* command) {
    setCommandChecked(command, m_impl->GetShowThumbnails());
}
void CDopeSheetView::OnDopeSheetShowBmp() { m_impl->ToggleShowThumbnails(); }

void CDopeSheetView::OnUpdateUpdateallthumbnails(GUT_CmdUI* command) {
    if (command != nullptr) command->Enable(m_impl->GetShowThumbnails());
}
void CDopeSheetView::OnUpdateallthumbnails() { m_impl->UpdateAllThumbnails(); }

void CDopeSheetView::OnUpdateDopeSheetShowLevelName(GUT_CmdUI* command) {
    setCommandChecked(command, m_impl->GetShowLevelNames());
}
void CDopeSheetView::OnDopeSheetShowLevelName() { m_impl->ToggleShowLevelNames(); }

void CDopeSheetView::OnUpdateDopeSheetExposureWithText(GUT_CmdUI* command) {
    setCommandChecked(command, m_impl->GetExposureWithText());
}
void CDopeSheetView::OnDopeSheetExposureWithText() { m_impl->ToggleExposureWithText(); }

void CDopeSheetView::OnUpdateHideStaticLigthTable(GUT_CmdUI* command) {
    setCommandChecked(command, m_impl->GetShowLightTable());
}
void CDopeSheetView::OnHideStaticLigthTable() {
    m_impl->ToggleLightTable();
    (void)PR_Preferences::WriteInt(kPreferenceGroup, kShowLightTableKey, m_impl->GetShowLightTable() ? 1 : 0);
}

void CDopeSheetView::OnUpdateHideKwyListBox(GUT_CmdUI* command) {
    setCommandChecked(command, m_impl->GetShowElementList());
}
void CDopeSheetView::OnHideKwyListBox() {
    m_impl->ToggleElementList();
    (void)PR_Preferences::WriteInt(kPreferenceGroup, kShowElementListKey, m_impl->GetShowElementList() ? 1 : 0);
}

void CDopeSheetView::focusInEvent(QFocusEvent* event) {
    QMainWindow::focusInEvent(event);
    if (DS_DopeSheetGrid* grid = m_impl->GetGrid()) grid->setFocus();
}

void CDopeSheetView::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (m_impl != nullptr) m_impl->ScheduleThumbnails(DS_DopeSheetViewImpl::kReasonRefresh, UT_UniqueId());
}

// ---- Cell and exposure edits.

void CDopeSheetView::OnInsertCells() { m_impl->InsertCells(); }
void CDopeSheetView::OnDopeSheetAddUnNamedCell() { m_impl->AddUnNamedCells(); }
void CDopeSheetView::OnInsertBlankFrame() { m_impl->InsertBlankFrame(); }
void CDopeSheetView::OnDopeSheetRenameCell() { m_impl->RenameCellDrawing(); }
void CDopeSheetView::OnDopeSheetEmptyCell() { m_impl->ClearDrawing(); }
void CDopeSheetView::OnInsertCellAnnotation() { m_impl->EditCellNote(); }
void CDopeSheetView::OnLockDrawing() { m_impl->LockDrawings(); }
void CDopeSheetView::OnClear() { m_impl->ClearCells(); }
void CDopeSheetView::OnRemoveBlankFrame() { m_impl->ClearCells(); }
void CDopeSheetView::updateCopy(GUT_CmdUI* command) {
    if (command == nullptr) return;
    const bool enabled = m_impl->CanCopyCells();
    command->text = UT_GetLocalizedString(enabled ? "IDS_DS_COPY_CELLS" : "IDS_DS_EDIT_COPY", "DS_Strings");
    command->Enable(enabled);
}

void CDopeSheetView::copy() { m_impl->CopyCells(); }

void CDopeSheetView::updateCut(GUT_CmdUI* command) {
    if (command == nullptr) return;
    const bool enabled = m_impl->CanCopyCells();
    command->text = UT_GetLocalizedString(enabled ? "IDS_DS_CUT_CELLS" : "IDS_EDIT_CUT", "DS_Strings");
    command->Enable(enabled);
}

void CDopeSheetView::cut() { m_impl->CutCells(); }
void CDopeSheetView::OnEditPasteNewObject() { (void)m_impl->PasteCells(); }
void CDopeSheetView::OnSetExposureTo1() { m_impl->SetExposure(1); }
void CDopeSheetView::OnSetExposureTo2() { m_impl->SetExposure(2); }
void CDopeSheetView::OnSetExposureTo3() { m_impl->SetExposure(3); }
void CDopeSheetView::OnSetExposure() { m_impl->SetExposure(-1); }

void CDopeSheetView::OnUpdateExtendExposure(GUT_CmdUI* command) {
    if (command == nullptr) return;
    const char* key = m_impl->ExtendExposureAsks() ? "IDS_EXTEND_EXPOSURE_MORE_DATA" : "IDS_EXTEND_EXPOSURE_NODOT";
    command->text = UT_GetLocalizedString(key, "DS_Strings");
    command->Enable(m_impl->CanExtendExposure());
}

void CDopeSheetView::OnExtendExposure() { m_impl->ExtendExposure(); }
void CDopeSheetView::OnAddExposure() { m_impl->AddExposure(); }
void CDopeSheetView::OnRemoveExposure() { m_impl->RemoveExposure(); }
void CDopeSheetView::OnCreateCycle() { m_impl->AskCreateCycle(); }
void CDopeSheetView::OnCreateAdvancedCycle() { m_impl->AdvancedCycle(); }
void CDopeSheetView::OnEditCell() { m_impl->EditCell(); }
