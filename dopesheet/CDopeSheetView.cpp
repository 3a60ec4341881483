/*
 * Hosts the dope sheet window and turns its menu and toolbar commands into calls on
 * DS_DopeSheetViewImpl and DS_ElementCommands. Commands mostly come in pairs: one method fills in
 * a GUT_CmdUI with text, check mark and enabled state, the other runs the action. The enablers
 * work these out anew on each call, from the application-wide current cell or from the
 * implementation object, so they follow the selection without being told of changes. Selection
 * updates of the grid are gathered behind a short timer. Sound and import commands live in two
 * helper objects built on the implementation and handed out as delegates.
 */
#include "dopesheet/CDopeSheetView.h"

#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "dopesheet/DS_ElementCommands.h"
#include "dopesheet/DS_ImportCommands.h"
#include "dopesheet/DS_SoundCommands.h"
#include "dopesheet/DS_SLTListBox.h"

#include "commands/DC_DopeClipboard.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "gui/command/GUT_PasteStrategyManager.h"
#include "gui/styled/ZUL_Style.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QIcon>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace {

constexpr std::int32_t kWindowIconString = 12;
constexpr char16_t kPreferenceGroup[] = u"";
// The two pane keys are read in the constructor and written by the matching toggle handlers; both
// sides must use the same key or the choice is lost between sessions.
constexpr char16_t kShowElementListKey[] = u"ShowElementList";
constexpr char16_t kShowLightTableKey[] = u"ShowSLT";
constexpr std::int32_t kColorEffectKind = 6;
constexpr std::int32_t kClipEffectKind = 7;

// Shows a toggle's state as a check mark and keeps the command enabled, since a toggle can be
// flipped in either state. A null command is ignored, so the enablers pass theirs on untested.
void setCommandChecked(GUT_CmdUI* command, bool checked) {
    if (command == nullptr) return;
    (void)command->SetCheck(checked, true);
    command->Enable(true);
}

}  // namespace

// The order of the steps matters: the implementation learns its view first, the stored pane
// choices go in before BuildWidgets, and the grid is looked up after BuildWidgets so that its
// signal can be connected.
CDopeSheetView::CDopeSheetView(QWidget* parent)
    : QMainWindow(parent), m_impl(std::make_unique<DS_DopeSheetViewImpl>()) {
    setObjectName(QStringLiteral("DopeSheetView"));
    // Without a configuration, or with an empty icon string, the window keeps its default icon.
    if (const UT_Config* config = UT_Config::Instance()) {
        const UT_String icon = config->GetString(kWindowIconString);
        if (!icon.empty()) setWindowIcon(QIcon(UT_QStringFromWString(UT_GetResourcePath(icon))));
    }
    // The window accepts focus by click and by tab, then focusInEvent passes it on to the grid.
    setFocusPolicy(Qt::StrongFocus);
    m_impl->SetView(this);
    // Both singletons are given a pointer to this window, so the destructor has to undo both
    // registrations.
    GUT_ActionTargetList::Instance()->AddTarget(this);
    GUT_PasteStrategyManager::Instance()->Register(this);
    connect(m_impl->GetThumbnailTimer(), &QTimer::timeout, this, &CDopeSheetView::OnTimer);
    // A preference that was never stored reads as 0, so both panes start hidden; a value other
    // than 0 means shown.
    m_impl->SetShowElementList(PR_Preferences::ReadInt(kPreferenceGroup, kShowElementListKey, 0) != 0);
    m_impl->SetShowLightTable(PR_Preferences::ReadInt(kPreferenceGroup, kShowLightTableKey, 0) != 0);
    m_impl->BuildWidgets();
    m_sound = std::make_unique<DS_SoundCommands>(*m_impl, this);
    m_import = std::make_unique<DS_ImportCommands>(*m_impl, this);
    if (DS_DopeSheetGrid* grid = m_impl->GetGrid())
        connect(grid, &DS_DopeSheetGrid::EditAnnotationRequested, this, &CDopeSheetView::OnInsertLevelAnnotation);
}

// Unregisters first, so that no command or paste is routed to a window half torn down. The two
// helpers were built on *m_impl and therefore go before it, and the observers are detached while
// the implementation still exists. The base class deletes the child widgets only after this body
// has ended.
CDopeSheetView::~CDopeSheetView() {
    GUT_ActionTargetList::Instance()->RemoveTarget(this);
    GUT_PasteStrategyManager::Instance()->Unregister(this);
    m_import.reset();
    m_sound.reset();
    m_impl->DetachObservers();
    // The widgets go with the window; the logic lets go of them first.
    m_impl.reset();
}

// A ZUL_Style is handed over as a skin, another style goes through Qt's setStyle, which does not
// take ownership, so the caller must keep that style alive while the grid uses it. A null style
// leaves the grid as it is.
void CDopeSheetView::SetGridStyle(QStyle* style) {
    DS_DopeSheetGrid* grid = m_impl->GetGrid();
    if (grid == nullptr || style == nullptr) return;
    if (auto* skin = dynamic_cast<ZUL_Style*>(style))
        grid->SetSkin(skin);
    else
        grid->setStyle(style);
}

void CDopeSheetView::SetLightTableControl(DS_StaticLightTableControl* control) {
    DS_SLTListBox* list = m_impl->GetLightTableList();
    if (list == nullptr) return;
    // The list is taken off its project while the control changes and is put back afterwards, so
    // that SetProject runs with the new control in place.
    CAnimationSetObj* project = m_impl->GetProject();
    list->SetProject(nullptr);
    list->SetControl(control);
    list->SetProject(project);
}

void CDopeSheetView::SetUserLevelFunction(std::function<int()> userLevel) {
    m_impl->SetUserLevelFunction(std::move(userLevel));
    // The frame count is worked out again at once, now with the new function in place.
    m_impl->UpdateFrameCount();
}

// Merges a burst of requests into one update. The first request starts the timer; those that
// arrive before it fires add no timer of their own. Requests with false, true and false within one
// delay end in a single SyncGridSelection(true).
void CDopeSheetView::RequestSelectionUpdate(bool ensureVisible) {
    // This stands before the pending test, otherwise a later request that wants the selection
    // visible would be lost whenever a timer is already running.
    m_selectionEnsureVisible = m_selectionEnsureVisible || ensureVisible;
    if (m_selectionUpdatePending) return;
    m_selectionUpdatePending = true;
    // With this window as the context object, Qt drops the call if the window is destroyed before
    // the delay is over.
    QTimer::singleShot(kSelectionUpdateDelayMs, this, &CDopeSheetView::DoUpdateSelection_deferred);
}

void CDopeSheetView::DoUpdateSelection_deferred() {
    // Cleared before the sync, so that a request raised while the grid is being synchronized
    // starts a new timer instead of being taken for one already served.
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
// This is the action, although its name begins like an enabler; its enabler is
// OnUpdateUpdateallthumbnails above, which allows it only while thumbnails are shown.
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
// Flips the light table pane in both directions, not just to hidden. The preference is written
// after the flip, so it holds the new state: 1 for shown, 0 for hidden.
void CDopeSheetView::OnHideStaticLigthTable() {
    m_impl->ToggleLightTable();
    (void)PR_Preferences::WriteInt(kPreferenceGroup, kShowLightTableKey, m_impl->GetShowLightTable() ? 1 : 0);
}

void CDopeSheetView::OnUpdateHideKwyListBox(GUT_CmdUI* command) {
    setCommandChecked(command, m_impl->GetShowElementList());
}
// Works like the light table toggle: flips the element list either way, then stores the state it
// ended in.
void CDopeSheetView::OnHideKwyListBox() {
    m_impl->ToggleElementList();
    (void)PR_Preferences::WriteInt(kPreferenceGroup, kShowElementListKey, m_impl->GetShowElementList() ? 1 : 0);
}

void CDopeSheetView::focusInEvent(QFocusEvent* event) {
    QMainWindow::focusInEvent(event);
    // The window keeps no focus for itself; the grid gets it so that key presses reach the cells.
    if (DS_DopeSheetGrid* grid = m_impl->GetGrid()) grid->setFocus();
}

void CDopeSheetView::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The test covers a resize that arrives when the destructor has already let go of m_impl.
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
// Runs the same action as OnClear. The two commands differ in their enablers: this one is offered
// for a single cell that shows nothing, OnClear for a selection of whole units.
void CDopeSheetView::OnRemoveBlankFrame() { m_impl->ClearCells(); }
void CDopeSheetView::updateCopy(GUT_CmdUI* command) {
    if (command == nullptr) return;
    // One answer drives both text and state: when the cells can be copied the text speaks of
    // cells, otherwise the general edit text is shown disabled.
    const bool enabled = m_impl->CanCopyCells();
    command->text = UT_GetLocalizedString(enabled ? "IDS_DS_COPY_CELLS" : "IDS_DS_EDIT_COPY", "DS_Strings");
    command->Enable(enabled);
}

void CDopeSheetView::copy() { m_impl->CopyCells(); }

void CDopeSheetView::updateCut(GUT_CmdUI* command) {
    if (command == nullptr) return;
    // Cutting goes by the copy test, since a cut also has to put the cells on the clipboard.
    const bool enabled = m_impl->CanCopyCells();
    command->text = UT_GetLocalizedString(enabled ? "IDS_DS_CUT_CELLS" : "IDS_EDIT_CUT", "DS_Strings");
    command->Enable(enabled);
}

void CDopeSheetView::cut() { m_impl->CutCells(); }
// Shares PasteCells with Paste below, but its enabler asks only for clipboard data, whereas
// UpdatePaste also wants the selection to be whole units.
void CDopeSheetView::OnEditPasteNewObject() { (void)m_impl->PasteCells(); }
void CDopeSheetView::OnSetExposureTo1() { m_impl->SetExposure(1); }
void CDopeSheetView::OnSetExposureTo2() { m_impl->SetExposure(2); }
void CDopeSheetView::OnSetExposureTo3() { m_impl->SetExposure(3); }
// -1 is not a length: this command passes no fixed exposure, unlike the three above.
void CDopeSheetView::OnSetExposure() { m_impl->SetExposure(-1); }

void CDopeSheetView::OnUpdateExtendExposure(GUT_CmdUI* command) {
    if (command == nullptr) return;
    // The text depends on whether the command will ask for more data before it runs. Whether it is
    // enabled is a separate test, so the text is set even for a disabled command.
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

// ---- Enablers of the cell edits.

void CDopeSheetView::OnUpdateInsertCells(GUT_CmdUI* command) {
    if (command == nullptr) return;
    // The selection size changes the wording alone; inserting stays enabled for one cell and for
    // many.
    const bool single = AS_CellIteratorObservable::GetGlobal().IsSingleCell();
    command->text = UT_GetLocalizedString(single ? "IDS_INSERT_DOT" : "IDS_INSERT_NODOT", "DS_Strings");
    command->Enable(true);
}

void CDopeSheetView::OnUpdateDopeSheetAddUnNamedCell(GUT_CmdUI* command) {
    if (command != nullptr) command->Enable(AS_CellIteratorObservable::GetGlobal().IsSingleCell());
}

void CDopeSheetView::OnUpdateRemoveBlankFrame(GUT_CmdUI* command) {
    if (command == nullptr) return;
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    const bool kind = level != nullptr && (level->GetKind() == AS_DopeSheetLevelObj::kSound ||
                                           level->GetKind() == AS_DopeSheetLevelObj::kMediaLink ||
                                           level->GetKind() == AS_DopeSheetLevelObj::kBitmapDrawing ||
                                           level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing);
    // The action clears cells, so it is offered only where there is nothing to lose: one selected
    // cell, on an element of a listed kind, with no content.
    command->Enable(kind && cells.IsSingleCell() && !DS_DopeSheetViewImpl::SelectionHasContent());
}

void CDopeSheetView::OnUpdateClear(GUT_CmdUI* command) {
    if (command == nullptr) return;
    command->text = UT_GetLocalizedString("IDS_DELETE_CELLS", "DS_Strings");
    // The same whole-units test decides in UpdatePaste whether cells can be pasted, so deleting
    // and pasting accept the same selections.
    command->Enable(m_impl->SelectionIsWholeUnits());
}

void CDopeSheetView::OnUpdateEditPasteNewObject(GUT_CmdUI* command) {
    if (command == nullptr) return;
    command->text = UT_GetLocalizedString("IDS_DS_PASTE_NEW_OBJECT", "DS_Strings");
    command->Enable(DC_IsDopeClipboardDataAvailable());
}

namespace {

// Configuration flag that can switch the blank frame command off. FlagOr is given true as its
// fallback, so the command is available when the flag is not set up.
constexpr std::int32_t kInsertBlankFrameFlagId = 51;

// A vector, bitmap or media-link element: the kinds that carry a peg side.
bool IsPegCarrying(const AS_DopeSheetLevelObj* level) {
    // Null gives false, so callers can pass the current level without testing it.
    return level != nullptr && (level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing ||
                                level->GetKind() == AS_DopeSheetLevelObj::kBitmapDrawing ||
                                level->GetKind() == AS_DopeSheetLevelObj::kMediaLink);
}

// The enabled argument is worked out by the caller before the null test here, so the conditions
// run even when there is no command to update.
void EnableCellCommand(GUT_CmdUI* command, bool enabled) {
    if (command != nullptr) command->Enable(enabled);
}

// The current element carries a peg side and some selected cell shows something.
bool PegCarryingWithContent() {
    // The kind is taken from the current element alone, while the content is looked for in the
    // whole selection. The kind comes first, so the selection is not examined for an element that
    // does not fit.
    return IsPegCarrying(AS_CellIteratorObservable::GetGlobal().GetCurrentLevel()) &&
           DS_DopeSheetViewImpl::SelectionHasContent();
}

}  // namespace

void CDopeSheetView::OnUpdateDopeSheetRenameCell(GUT_CmdUI* command) {
    if (command == nullptr) return;
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    // For other kinds the command keeps the text it came with.
    if (level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kBitmapDrawing)
        command->text = UT_GetLocalizedString("IDS_DS_RENAME_IMAGE", "DS_Strings");
    else if (level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing)
        command->text = UT_GetLocalizedString("IDS_DS_RENAME_DRAWING", "DS_Strings");
    const AS_DrawingLevelObj* drawings = cells.GetCurrentDrawingLevel();
    // Renaming needs one definite drawing: a single selected cell, on a drawing level, with a
    // drawing exposed at the current frame. The null test has to stay ahead of GetDrawingAtFrame,
    // which is called through the pointer.
    command->Enable(DS_DopeSheetViewImpl::SelectionHasContent() && cells.IsSingleCell() && drawings != nullptr &&
                    drawings->GetDrawingAtFrame(cells.GetCurrentFrame()) != nullptr);
}

void CDopeSheetView::OnUpdateEditCell(GUT_CmdUI* command) { EnableCellCommand(command, m_impl->CanEditCell()); }

void CDopeSheetView::OnUpdateInsertBlankFrame(GUT_CmdUI* command) {
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    // Sound is not among the peg-carrying kinds but does take blank frames, so it is added here
    // rather than in IsPegCarrying, which the exposure and cycle commands also use.
    const bool kind = IsPegCarrying(level) || (level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kSound);
    EnableCellCommand(command, kind && cells.IsSingleCell() && UT_Config::FlagOr(kInsertBlankFrameFlagId, true));
}

// This command and the five after it share one condition. It does not ask for a single cell, so
// they stay available for a block of cells.
void CDopeSheetView::OnUpdateSetExposureTo1(GUT_CmdUI* command) { EnableCellCommand(command, PegCarryingWithContent()); }
void CDopeSheetView::OnUpdateSetExposureTo2(GUT_CmdUI* command) { EnableCellCommand(command, PegCarryingWithContent()); }
void CDopeSheetView::OnUpdateSetExposureTo3(GUT_CmdUI* command) { EnableCellCommand(command, PegCarryingWithContent()); }
void CDopeSheetView::OnUpdateSetExposure(GUT_CmdUI* command) { EnableCellCommand(command, PegCarryingWithContent()); }
void CDopeSheetView::OnUpdateAddExposure(GUT_CmdUI* command) { EnableCellCommand(command, PegCarryingWithContent()); }
void CDopeSheetView::OnUpdateCreateCycle(GUT_CmdUI* command) { EnableCellCommand(command, PegCarryingWithContent()); }

void CDopeSheetView::OnUpdateCreateAdvancedCycle(GUT_CmdUI* command) {
    // Unlike the plain cycle, this one is also offered when the selected cells are empty; the kind
    // of the element is all that counts.
    EnableCellCommand(command, IsPegCarrying(AS_CellIteratorObservable::GetGlobal().GetCurrentLevel()));
}

namespace {

// Flag that can switch off exposure removal; like the blank frame flag it falls back to true.
constexpr std::int32_t kRemoveExposureFlagId = 52;

bool CurrentIsVector() {
    const AS_DopeSheetLevelObj* level = AS_CellIteratorObservable::GetGlobal().GetCurrentLevel();
    return level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing;
}

}  // namespace

void CDopeSheetView::OnUpdateDopeSheetEmptyCell(GUT_CmdUI* command) {
    const auto locks = DS_DopeSheetViewImpl::ReadSelectedDrawingLocks();
    // One locked drawing is enough to disable emptying: with two unlocked drawings and a locked
    // one selected, allUnlocked is false.
    EnableCellCommand(command, CurrentIsVector() && locks.Uniform() && locks.allUnlocked);
}

void CDopeSheetView::OnUpdateLockDrawing(GUT_CmdUI* command) {
    if (command == nullptr) return;
    const auto locks = DS_DopeSheetViewImpl::ReadSelectedDrawingLocks();
    // Testing any keeps a selection without drawings from passing as locked; the text then offers
    // to lock.
    const bool locked = locks.any && locks.allLocked;
    command->text = UT_GetLocalizedString(locked ? "IDS_DS_UNLOCK" : "IDS_DS_LOCK", "DS_Strings");
    // One command flips the lock of the whole selection, so the selected drawings must agree on
    // their state first.
    command->Enable(locks.Uniform() && CurrentIsVector());
}

void CDopeSheetView::OnUpdateInsertCellAnnotation(GUT_CmdUI* command) {
    if (command == nullptr) return;
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    const AS_DrawingLevelObj* level = cells.GetCurrentDrawingLevel();
    // Leaves before the note is read, because reading it needs a drawing level; the text of the
    // command is not touched in this case.
    if (level == nullptr || !cells.IsSingleCell() || !DS_DopeSheetViewImpl::SelectionHasContent()) {
        command->Enable(false);
        return;
    }
    // An existing note at the current frame turns the wording from inserting to updating; both
    // lead to the same action.
    const bool hasNote = !level->GetCellNote(cells.GetCurrentFrame()).empty();
    command->text = UT_GetLocalizedString(hasNote ? "IDS_UPDATE_CELL_ANNOT" : "IDS_INSERT_CELL_ANNOT", "DS_Strings");
    command->Enable(true);
}

void CDopeSheetView::OnUpdateRemoveExposure(GUT_CmdUI* command) {
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    // Starts as true so that an element without a drawing level is not held back by a test that
    // cannot be made for it.
    bool longerThanOne = true;
    if (const AS_DrawingLevelObj* level = cells.GetCurrentDrawingLevel()) {
        const std::int32_t frame = cells.GetCurrentFrame();
        const AS_DopeSheetDrawingObj* drawing = level->GetDrawingAtFrame(frame);
        // An exposure is longer than one frame when a neighbouring frame shows the same drawing
        // object. With A on frames 4 and 5, B on 6 and C on 7, frame 4 passes through frame 5,
        // frame 5 through frame 4, and frame 6 fails on both sides. The test for frame > 0 keeps
        // the first frame from asking for frame -1. An empty cell gives a null drawing and fails
        // at once.
        longerThanOne = drawing != nullptr && ((frame > 0 && level->GetDrawingAtFrame(frame - 1) == drawing) ||
                                               level->GetDrawingAtFrame(frame + 1) == drawing);
    }
    EnableCellCommand(command, PegCarryingWithContent() && longerThanOne &&
                                   UT_Config::FlagOr(kRemoveExposureFlagId, true));
}

void CDopeSheetView::OnUpdateFrameDeepCopy(GUT_CmdUI* command) { EnableCellCommand(command, m_impl->CanFrameDeepCopy()); }
void CDopeSheetView::OnFrameDeepCopy() { m_impl->FrameDeepCopy(); }

// The lower-case pair serves the general paste command and leaves the choice of target to the
// manager, where this view is registered. The capitalized UpdatePaste and Paste below are this
// view's own side of it and deal with cells, so the two pairs must not be confused or merged.
void CDopeSheetView::updatePaste(GUT_CmdUI* command) { GUT_PasteStrategyManager::Instance()->SelectForPaste(command); }
void CDopeSheetView::paste() { GUT_PasteStrategyManager::Instance()->PasteCurrent(); }

// Tells whether this view can take what is on the clipboard: dope sheet data must be there and the
// selection must be whole units. The answer is returned even with a null ui, so it can be asked
// for without a command to update.
bool CDopeSheetView::UpdatePaste(GUT_CmdUI* ui) {
    const bool takes = DC_IsDopeClipboardDataAvailable() && m_impl->SelectionIsWholeUnits();
    if (ui != nullptr) {
        ui->text = UT_GetLocalizedString(takes ? "IDS_DS_PASTE_CELLS" : "IDS_EDIT_PASTE", "DS_Strings");
        ui->Enable(takes);
    }
    return takes;
}

void CDopeSheetView::Paste() { (void)m_impl->PasteCells(); }

// A drag can be known to the implementation or to the grid itself, so both are asked; without a
// grid the first answer stands alone.
bool CDopeSheetView::IsDragRunning() const {
    const DS_DopeSheetGrid* grid = m_impl->GetGrid();
    return m_impl->IsDragRunning() || (grid != nullptr && grid->IsOwnDrag());
}

// Scene, level and drawing number together form the key of a list entry, in this order; removal
// must use the same three. Without a list nothing happens.
void CDopeSheetView::AddDrawingToLightTable(std::int32_t sceneNumber, std::int32_t levelId, std::int32_t drawingId) {
    if (DS_SLTListBox* list = m_impl->GetLightTableList()) list->AddByKey({sceneNumber, levelId, drawingId});
}

bool CDopeSheetView::RemoveDrawingFromLightTable(std::int32_t sceneNumber, std::int32_t levelId,
                                                 std::int32_t drawingId) {
    DS_SLTListBox* list = m_impl->GetLightTableList();
    // False without a list, otherwise the answer of RemoveByKey.
    return list != nullptr && list->RemoveByKey({sceneNumber, levelId, drawingId});
}

// ---- Element edits.

namespace {

// Does for the element commands what EnableCellCommand does for the cell commands.
void enableCommand(GUT_CmdUI* command, bool enabled) {
    if (command != nullptr) command->Enable(enabled);
}

}  // namespace

void CDopeSheetView::OnDopeSheetAddElement() { DS_ElementCommands::AddElementFromDialog(*m_impl); }
void CDopeSheetView::OnAddVectorElement() { DS_ElementCommands::AddElementOfKind(*m_impl, AS_DopeSheetLevelObj::kVectorDrawing); }
void CDopeSheetView::OnAddImageElement() { DS_ElementCommands::AddElementOfKind(*m_impl, AS_DopeSheetLevelObj::kBitmapDrawing); }
void CDopeSheetView::OnAddSoundElement() { DS_ElementCommands::AddElementOfKind(*m_impl, AS_DopeSheetLevelObj::kSound); }
void CDopeSheetView::OnAddPegElement() { DS_ElementCommands::AddElementOfKind(*m_impl, AS_DopeSheetLevelObj::kPeg); }
void CDopeSheetView::OnAddCameraElement() { DS_ElementCommands::AddElementOfKind(*m_impl, AS_DopeSheetLevelObj::kCamera); }
void CDopeSheetView::OnAddMediaElement() { DS_ElementCommands::AddElementOfKind(*m_impl, AS_DopeSheetLevelObj::kMediaLink); }
// Effects take another route than the elements above: AddEffectOfKind with an effect kind, not
// AddElementOfKind with a level kind.
void CDopeSheetView::OnAddColorFxElement() { DS_ElementCommands::AddEffectOfKind(*m_impl, kColorEffectKind); }
void CDopeSheetView::OnAddClipFxElement() { DS_ElementCommands::AddEffectOfKind(*m_impl, kClipEffectKind); }

void CDopeSheetView::OnUpdateDopeSheetDeleteElement(GUT_CmdUI* command) {
    enableCommand(command, DS_ElementCommands::CanDeleteElement(*m_impl));
}
void CDopeSheetView::OnDopeSheetDeleteElement() { DS_ElementCommands::DeleteElement(*m_impl); }

void CDopeSheetView::OnUpdateDopeSheetRenameElement(GUT_CmdUI* command) {
    // Renaming needs at least one column in the exposure view.
    enableCommand(command, DS_ElementCommands::ExposureViewCount(*m_impl) > 0);
}
void CDopeSheetView::OnDopeSheetRenameElement() { DS_ElementCommands::RenameElement(*m_impl); }

void CDopeSheetView::OnUpdateInsertLevelAnnotation(GUT_CmdUI* command) {
    if (command == nullptr) return;
    const AS_DopeSheetLevelObj* level = AS_CellIteratorObservable::GetGlobal().GetCurrentLevel();
    // Having no current element counts as having no note, so the text then offers to insert one.
    const bool hasNote = level != nullptr && !level->GetNote().empty();
    command->text = UT_GetLocalizedString(hasNote ? "IDS_UPDATE_ANNOT" : "IDS_INSERT_ANNOT", "DS_Strings");
    command->Enable(true);
}
// Reached from the menu command and also from the grid's EditAnnotationRequested signal, connected
// in the constructor.
void CDopeSheetView::OnInsertLevelAnnotation() { DS_ElementCommands::EditElementNote(*m_impl); }

void CDopeSheetView::OnUpdateCloneColumn(GUT_CmdUI* command) { enableCommand(command, DS_ElementCommands::CanCloneElement()); }
void CDopeSheetView::OnCloneColumn() { DS_ElementCommands::CloneElement(*m_impl); }

void CDopeSheetView::OnUpdateHideThisElement(GUT_CmdUI* command) {
    // More than one column must be showing, since hiding the last one would leave the view empty.
    enableCommand(command, AS_CellIteratorObservable::GetGlobal().GetCurrentLevelId() >= 0 &&
                               DS_ElementCommands::ExposureViewCount(*m_impl) > 1);
}
void CDopeSheetView::OnHideThisElement() { DS_ElementCommands::HideThisElement(*m_impl); }
// The rule for hiding one element fits here too: with a single column there are no others to hide.
void CDopeSheetView::OnUpdateHideAllOthers(GUT_CmdUI* command) { OnUpdateHideThisElement(command); }
void CDopeSheetView::OnHideAllOthers() { DS_ElementCommands::HideAllOthers(*m_impl); }

void CDopeSheetView::OnUpdateShowAllElements(GUT_CmdUI* command) { enableCommand(command, DS_ElementCommands::CanShowAll(*m_impl)); }
void CDopeSheetView::OnShowAllElements() { DS_ElementCommands::ShowAllElements(*m_impl); }

void CDopeSheetView::OnUpdateElementBringToFront(GUT_CmdUI* command) {
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    // Columns count from 0 at the back, so the last one is in front. With four columns showing,
    // columns 0 to 2 can still move forward and column 3 cannot. Bringing forward by one step has
    // the same limit and reuses this test.
    enableCommand(command, cells.GetCurrentLevelId() >= 0 && cells.GetCurrentColumn() < DS_ElementCommands::ExposureViewCount(*m_impl) - 1);
}
void CDopeSheetView::OnElementBringToFront() { DS_ElementCommands::ArrangeElement(*m_impl, DS_ElementCommands::ArrangeMove::ToFront); }
void CDopeSheetView::OnUpdateElementBringForward(GUT_CmdUI* command) { OnUpdateElementBringToFront(command); }
void CDopeSheetView::OnElementBringForward() { DS_ElementCommands::ArrangeElement(*m_impl, DS_ElementCommands::ArrangeMove::Forward); }

void CDopeSheetView::OnUpdateElementSendToBack(GUT_CmdUI* command) {
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    // Column 0 is already at the back, so neither sending to the back nor sending backward has
    // anywhere to go from there.
    enableCommand(command, cells.GetCurrentLevelId() >= 0 && cells.GetCurrentColumn() > 0);
}
void CDopeSheetView::OnElementSendToBack() { DS_ElementCommands::ArrangeElement(*m_impl, DS_ElementCommands::ArrangeMove::ToBack); }
void CDopeSheetView::OnUpdateElementSendBackward(GUT_CmdUI* command) { OnUpdateElementSendToBack(command); }
void CDopeSheetView::OnElementSendBackward() { DS_ElementCommands::ArrangeElement(*m_impl, DS_ElementCommands::ArrangeMove::Backward); }

void CDopeSheetView::OnChangeElementColor() { DS_ElementCommands::ChangeElementColor(*m_impl); }
void CDopeSheetView::OnDefaultElementColor() { DS_ElementCommands::DefaultElementColor(*m_impl); }
void CDopeSheetView::OnResetWidth() { DS_ElementCommands::ResetElementWidths(*m_impl); }

void CDopeSheetView::OnUpdateSendSelectionToSLT(GUT_CmdUI* command) {
    enableCommand(command, DS_ElementCommands::CanSendSelectionToLightTable(*m_impl));
}
void CDopeSheetView::OnSendSelectionToSLT() { (void)DS_ElementCommands::SendSelectionToLightTable(*m_impl); }
void CDopeSheetView::OnMediaExtend() { (void)DS_ElementCommands::ExtendMedia(*m_impl); }
void CDopeSheetView::OnUpdateMediaExtend(GUT_CmdUI* command) {
    if (command != nullptr) command->Enable(DS_ElementCommands::CanExtendMedia());
}
// This is the action, not an enabler, in spite of the OnUpdate prefix; the enabler is the method
// below with the doubled Update.
void CDopeSheetView::OnUpdateDrawingsFromTemplate() { (void)DS_ElementCommands::UpdateDrawingsFromTemplate(*m_impl); }
void CDopeSheetView::OnUpdateUpdateDrawingsFromTemplate(GUT_CmdUI* command) {
    if (command != nullptr) command->Enable(true);
}


// ---- Window.

void CDopeSheetView::OnUpdateToggleAnnotation(GUT_CmdUI* command) {
    setCommandChecked(command, m_impl->GetShowAnnotations());
}

void CDopeSheetView::OnShowSceneList() {
    CAnimationSetObj* project = m_impl->GetProject();
    if (project == nullptr) return;
    QMenu menu(this);
    const std::vector<CDopeSheetObj*>& scenes = project->GetSceneOrder();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        QAction* item = menu.addAction(UT_QStringFromWString(scenes[i]->GetName()));
        item->setCheckable(true);
        item->setChecked(scenes[i] == project->GetCurrentScene());
        // Each item carries its place in the scene order, so the choice does not depend on the
        // names, which could be alike.
        item->setData(static_cast<int>(i));
    }
    // -1 stands for a menu closed without a choice; SwitchToScene turns it away.
    int chosen = -1;
    // When a chooser function is set it gets the finished menu and returns an index in place of
    // the user, and the menu is not opened.
    if (m_chooseScene) {
        chosen = m_chooseScene(menu);
    } else if (const QAction* picked = menu.exec(QCursor::pos())) {
        chosen = picked->data().toInt();
    }
    SwitchToScene(chosen);
}

// Looks the index up in the scene order as it is now, not as it was when the menu was filled,
// because events are handled while the menu is open.
void CDopeSheetView::SwitchToScene(int index) {
    CAnimationSetObj* project = m_impl->GetProject();
    if (project == nullptr) return;
    const std::vector<CDopeSheetObj*>& scenes = project->GetSceneOrder();
    // The negative case comes before the cast to an unsigned type, so the cast is made only on
    // values it keeps unchanged.
    if (index < 0 || static_cast<std::size_t>(index) >= scenes.size()) return;
    CDopeSheetObj* scene = scenes[static_cast<std::size_t>(index)];
    // Choosing the scene that is already current causes no switch and no notification.
    if (scene == project->GetCurrentScene()) return;
    // Qt stacks override cursors, so this needs its matching restore below; an early return added
    // in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The scene becomes current before the observers are told, so that those who ask the project
    // find the new one.
    project->SetCurrentScene(scene, CAnimationSetObj::kProjectSceneKind);
    if (AS_DopeSheetNotifProxy* proxy = project->GetNotifProxy())
        proxy->NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeSceneMadeCurrent, scene);
    QApplication::restoreOverrideCursor();
}

void CDopeSheetView::OnShowContextMenu() {
    const DS_DopeSheetGrid* grid = m_impl->GetGrid();
    // popup returns at once, unlike the exec used for the scene list, so the menu has to outlive
    // this call; it comes from the grid rather than being a local object.
    if (QMenu* menu = grid != nullptr ? grid->GetElementMenu() : nullptr) menu->popup(QCursor::pos());
}

void CDopeSheetView::GetDelegates(QObjectList* delegates) {
    // Replaces whatever the list held with the sound and import helpers, in this order. The view
    // goes on owning them, so the pointers are good only until its destructor frees both.
    if (delegates != nullptr) *delegates = {m_sound.get(), m_import.get()};
}
