/*
 * Answers the list's view signals and menu commands: renaming, deleting, refreshing, showing
 * properties and switching modes, with the enablers that switch the matching menu items on or off.
 * Handles, not node pointers, are what the list keeps between events, so a command looks its node
 * up through NodeOf when it runs. Renames and deletes execute a node command on the spot and give
 * the undo command it returns to the project's history.
 */
#include "library/browser/TB_RightListCtrl.h"

#include "library/TB_NodeCommands.h"
#include "library/TB_PlumvaleTemplate.h"
#include "library/browser/TB_ItemMap.h"
#include "library/browser/TB_PreviewCtrl.h"
#include "library/browser/TB_PropertyDialog.h"
#include "library/browser/TB_PropertyTexts.h"
#include "library/browser/TB_RightListCtrlItem.h"
#include "library/detail/libraryConstants.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_MediaObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_FileSpec.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"

#include <QtCore/QTimer>
#include <QtWidgets/QMenu>

namespace {

constexpr std::int32_t kDeleteFlag = 48;  // library items may be deleted

UT_String tbString(const char* key) { return UT_GetLocalizedString(key, kTB_StringTable); }

}  // namespace

TB_Node* TB_RightListCtrl::CurrentNode() const { return NodeOf(GetCurrentHandle()); }

std::uint32_t TB_RightListCtrl::SelectedHandle() const {
    return m_selector != nullptr ? m_selector->GetCurrentHandle() : m_sourceHandle;
}

bool TB_RightListCtrl::SourceHasNode() const { return NodeOf(SelectedHandle()) != nullptr; }

std::int32_t TB_RightListCtrl::CurrentSceneNumber() const {
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    return scene != nullptr ? scene->GetNumber() : -1;
}

// ---- slots of the views' signals ----

void TB_RightListCtrl::OnSelectionChanged(UI_MultipleListViewItem* item) {
    if (item == nullptr) {
        if (m_preview != nullptr) m_preview->ClearItem();
    } else if (m_propertyDialog->IsVisible()) {
        // Refills the open dialog from the list's current item, not from the argument. A closed
        // dialog stays closed, so merely selecting items renders no property picture.
        OnTbContextProperties();
    }
}

void TB_RightListCtrl::OnDoubleClicked(UI_MultipleListViewItem* item) {
    const auto* listed = dynamic_cast<const TB_RightListCtrlItem*>(item);
    if (listed != nullptr && m_preview != nullptr) m_preview->SetItem(listed->GetHandle());
}

// The menu's items are validated as it shows, against the item the click made current.
void TB_RightListCtrl::OnContextMenuRequested(UI_MultipleListViewItem*, const QPoint& point, int) {
    if (m_contextMenu != nullptr) m_contextMenu->exec(point);
}

void TB_RightListCtrl::OnModeChanged() {
    // Each mode may show another view, so the drop receiver must follow to the viewport now shown;
    // otherwise drops would still be watched on the view left behind.
    AttachComponent(DD_QtComponent(UI_MultipleListView::viewport()));
    // RenderNodeFrame skips unforced renders outside the large-icon mode, so entering it lists the
    // catalogue again to get the thumbnails.
    if (mode() == LargeIconMode) OnRefresh();
}

// ---- rename ----

void TB_RightListCtrl::OnContextRename() {
    auto* current = dynamic_cast<TB_RightListCtrlItem*>(currentItem());
    TB_Node* node = current != nullptr ? NodeOf(current->GetHandle()) : nullptr;
    if (node == nullptr || node->IsLocked()) return;
    activateWindow();
    current->startRename(NameColumn);
}

// The editor that just closed cannot be opened again from inside its own closing: the
// renaming starts again once the event loop is back.
void TB_RightListCtrl::RestartRename(TB_RightListCtrlItem* item) {
    UpdateItemTexts(item);
    // The lambda captures the handle rather than the item: if the item is deleted before the timer
    // fires, FindItemByHandle returns null and nothing is touched. Passing this as the timer's
    // context cancels the call when the list itself is destroyed.
    const std::uint32_t handle = item->GetHandle();
    QTimer::singleShot(0, this, [this, handle] {
        if (TB_RightListCtrlItem* again = FindItemByHandle(handle)) {
            setCurrentItem(again);
            OnContextRename();
        }
    });
}

void TB_RightListCtrl::OnItemRenamed(UI_MultipleListViewItem* item, int, const QString& text) {
    auto* listed = dynamic_cast<TB_RightListCtrlItem*>(item);
    TB_Node* node = listed != nullptr ? NodeOf(listed->GetHandle()) : nullptr;
    if (node == nullptr) return;
    const UT_String typed = UT_WStringFromQString(text);
    if (typed == node->GetName()) return;
    const UT_String title = tbString("IDS_TB_RENAME_ERROR_TITLE");
    if (typed.empty()) {
        (void)UT_ShowMessage(UT_MessageKind::Warning, title, tbString("IDS_TB_RENAME_EMPTY_ERROR"));
        RestartRename(listed);
        return;
    }
    UT_String fullName = typed;
    // A name typed without its extension gets the node's; a node without one gets no dot.
    if (typed.find(u'.') == UT_String::npos) {
        // For a node named "arm.png", typing "leg" gives "leg.png", while "leg.jpg" has a dot
        // already and is taken as typed.
        const UT_String extension = TB_Node::ExtensionOf(node->GetName());
        if (!extension.empty()) fullName += u"." + extension;
    }
    // Splits at the last dot, so only the name part is validated: "walk.v2.png" is checked as
    // "walk.v2".
    const std::size_t dot = fullName.rfind(u'.');
    const UT_String baseName = dot == UT_String::npos ? fullName : fullName.substr(0, dot);
    if (!IsValidFileName(baseName)) {
        (void)UT_ShowMessage(UT_MessageKind::Warning, title, UT_GetLocalizedString("IDS_INVALID_CHAR", "DS_Strings"));
        RestartRename(listed);
        return;
    }
    TB_RenameNodeCommand command(node->GetId(), fullName, this, m_selector, CurrentSceneNumber());
    // Execute does the rename itself; Record only stores the way back. Without a project history
    // the rename still runs, but leaves no undo step.
    std::unique_ptr<UT_Command> undo = command.Execute();
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (undo != nullptr && history != nullptr) history->Record(std::move(undo), tbString("IDS_TB_RENAME_COMMAND_LABEL"));
}

// ---- delete ----

void TB_RightListCtrl::DeleteCurrentItem() {
    auto* current = dynamic_cast<TB_RightListCtrlItem*>(currentItem());
    TB_Node* node = current != nullptr ? NodeOf(current->GetHandle()) : nullptr;
    if (node == nullptr) return;
    // Index to select after the delete. The following item moves up into the freed place, so the
    // index stays the same unless the last item goes: of five items, deleting index 2 selects 2
    // again and deleting 4 selects 3. Deleting the only item gives -1, which ends in
    // clearSelection below.
    int next = index(current);
    if (next == count() - 1) --next;
    if (auto* plumvale = dynamic_cast<TB_PlumvaleTemplate*>(node); plumvale != nullptr && m_project != nullptr) {
        // A template being edited as the current scene gives way to the project's first scene.
        const AS_MediaObj* media = plumvale->GetMedia(false, false);
        const std::vector<CDopeSheetObj*>& order = m_project->GetSceneOrder();
        // Compared before the delete command runs, while the template's media can still be
        // reached. Scenes are matched by pointer, and with an empty scene order there is nothing
        // to switch to.
        if (media != nullptr && media->GetScene() != nullptr && media->GetScene() == m_project->GetCurrentScene() &&
            !order.empty() && order.front() != nullptr) {
            m_project->SelectScene(order.front()->GetNumber());
            // Listeners are told after SelectScene, so the scene passed on is already the new
            // current one.
            if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy())
                broadcaster->NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeSceneMadeCurrent,
                                               m_project->GetCurrentScene());
        }
    }
    // Built after the switch above, so CurrentSceneNumber gives the scene now current and not the
    // template's own.
    TB_DeleteNodeCommand command(node, this, m_selector, CurrentSceneNumber());
    std::unique_ptr<UT_Command> undo = command.Execute();
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (undo != nullptr && history != nullptr) history->Record(std::move(undo), tbString("IDS_TB_DELETE_COMMAND_LABEL"));
    // count() is read again because the command has taken the item out of the list in the
    // meantime.
    if (next >= 0 && next < count()) {
        setCurrentItem(item(next));
        setSelected(item(next), true);
    } else {
        clearSelection();
    }
}

void TB_RightListCtrl::OnClear() { DeleteCurrentItem(); }

void TB_RightListCtrl::OnUpdateClear(GUT_CmdUI* cmdUI) {
    if (cmdUI == nullptr) return;
    if (UT_Config::FlagOr(kDeleteFlag, true) && GetCurrentHandle() != 0) {
        // The lock of the shown catalogue decides, not that of the item. A locked one falls back
        // to the plain delete text, as does having no current item.
        TB_Node* source = NodeOf(m_sourceHandle);
        if (source != nullptr && source->IsLocked()) {
            cmdUI->text = tbString("IDS_TB_DELETE");
            cmdUI->Enable(false);
        } else {
            cmdUI->text = tbString("IDS_TB_DELETE_TEMPLATE");
            cmdUI->Enable(true);
        }
        return;
    }
    cmdUI->text = tbString("IDS_TB_DELETE");
    cmdUI->Enable(false);
}

// ---- refresh and properties ----

void TB_RightListCtrl::OnRefresh() {
    if (m_selector != nullptr) {
        // A locked catalogue is refreshed by the selector reloading its library; the list is then
        // not refilled from here.
        TB_Node* selected = NodeOf(m_selector->GetCurrentHandle());
        if (selected != nullptr && selected->IsLocked()) {
            (void)m_selector->ReloadCurrentLibrary();
            return;
        }
    }
    Refill(true);
}

void TB_RightListCtrl::OnTbContextProperties() {
    m_propertyDialog->Show();
    TB_Node* node = CurrentNode();
    // Stays null for a missing node, a kind not handled below or a failed render; the dialog is
    // filled all the same.
    QPixmap picture;
    if (node != nullptr) {
        switch (node->GetKind()) {
        case TB_Node::kSoundFileKind:
            picture = m_largeSound;
            break;
        case TB_Node::kImageFileKind:
            picture = GetImageThumbnail(node);
            break;
        case TB_Node::kMovieFileKind:
        case TB_Node::kTemplateKind:
            // Forced, since the dialog needs the picture in the list and details modes too. Later
            // renders reuse the same canvas, so its content is copied out at once.
            if (RenderNodeFrame(node, true)) picture = QPixmap::fromImage(GetCanvasPicture());
            break;
        default:
            break;
        }
    }
    TB_FillPropertyDialog(*m_propertyDialog, node, m_project, picture);
}

// ---- enablers ----

void TB_RightListCtrl::OnViewLargeIcon() {
    if (mode() != LargeIconMode) setMode(LargeIconMode);
}

void TB_RightListCtrl::OnUpdateViewLargeIcon(GUT_CmdUI* cmdUI) {
    if (cmdUI == nullptr) return;
    cmdUI->Enable(true);
    (void)cmdUI->SetCheck(mode() == LargeIconMode, true);
}

void TB_RightListCtrl::OnViewDetails() {
    if (SourceHasNode() && mode() != DetailsMode) setMode(DetailsMode);
}

void TB_RightListCtrl::OnUpdateViewDetails(GUT_CmdUI* cmdUI) {
    if (cmdUI == nullptr) return;
    cmdUI->Enable(SourceHasNode());
    (void)cmdUI->SetCheck(mode() == DetailsMode, true);
}

void TB_RightListCtrl::OnViewList() {
    if (mode() != SmallListMode) setMode(SmallListMode);
}

void TB_RightListCtrl::OnUpdateViewList(GUT_CmdUI* cmdUI) {
    if (cmdUI == nullptr) return;
    cmdUI->Enable(true);
    (void)cmdUI->SetCheck(mode() == SmallListMode, true);
}

void TB_RightListCtrl::OnUpdateRefresh(GUT_CmdUI* cmdUI) {
    if (cmdUI == nullptr) return;
    cmdUI->text = tbString("IDS_TB_REFRESH");
    cmdUI->Enable(true);
}

// The import commands need a source catalogue that can be written.
void TB_RightListCtrl::OnUpdateTbContextImportImage(GUT_CmdUI* cmdUI) {
    if (cmdUI != nullptr) cmdUI->Enable(m_items != nullptr && !m_items->Find(m_sourceHandle).IsReadOnly());
}
void TB_RightListCtrl::OnUpdateTbContextImportMovie(GUT_CmdUI* cmdUI) { OnUpdateTbContextImportImage(cmdUI); }
void TB_RightListCtrl::OnUpdateTbContextImportSound(GUT_CmdUI* cmdUI) { OnUpdateTbContextImportImage(cmdUI); }
void TB_RightListCtrl::OnUpdateTbContextImportTemplate(GUT_CmdUI* cmdUI) { OnUpdateTbContextImportImage(cmdUI); }

void TB_RightListCtrl::OnUpdateContextRename(GUT_CmdUI* cmdUI) {
    if (cmdUI == nullptr) return;
    cmdUI->text = tbString("IDS_TB_RENAME_TEMPLATE");
    TB_Node* node = CurrentNode();
    cmdUI->Enable(node != nullptr && !node->IsLocked());
}

void TB_RightListCtrl::OnUpdateContextEdit(GUT_CmdUI* cmdUI) {
    if (cmdUI == nullptr) return;
    TB_Node* node = CurrentNode();
    // Only unlocked templates can be edited, as EditTemplate marks the template modified and works
    // on its scene.
    cmdUI->Enable(node != nullptr && !node->IsLocked() && node->GetKind() == TB_Node::kTemplateKind);
}

void TB_RightListCtrl::OnUpdateTbContextProperties(GUT_CmdUI* cmdUI) {
    if (cmdUI != nullptr) cmdUI->Enable(CurrentNode() != nullptr);
}

void TB_RightListCtrl::updatePaste(GUT_CmdUI* cmdUI) {
    // paste and copy have empty bodies in this list, so their menu items stay disabled.
    if (cmdUI != nullptr) cmdUI->Enable(false);
}

void TB_RightListCtrl::updateCopy(GUT_CmdUI* cmdUI) {
    if (cmdUI != nullptr) cmdUI->Enable(false);
}
