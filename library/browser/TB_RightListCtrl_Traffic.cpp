// The item list's traffic with files and scenes: importing files into the selected catalogue,
// dropping dragged scene content or files onto the list, dragging items out into scenes, the
// template drawing prepared for the drawing tools, and editing a template's own scene.
#include "library/browser/TB_RightListCtrl.h"

#include "library/TB_CatalogNode.h"
#include "library/TB_NodeCommands.h"
#include "library/TB_NodeFunctions.h"
#include "library/TB_PlumvaleTemplate.h"
#include "library/browser/TB_ItemMap.h"
#include "library/browser/TB_RightListCtrlItem.h"
#include "library/detail/libraryConstants.h"

#include "swf/import/FL_FlashImportCommand.h"

#include "render/views/DD_QtDragSource.h"

#include "bitmap/BM_ImageFiles.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DragSource.h"
#include "sound/MMX_SoundService.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "gui/GUT_FileDialogs.h"
#include "persistence/DB_Exception.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelDrag.h"
#include "scene/AS_MediaObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFrame.h"
#include "scene/DD_DragObjectTable.h"
#include "scene/DD_DragSequence.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_FileSpec.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"

#include <stdexcept>
#include <vector>

namespace {

constexpr std::int32_t kLibraryDropFlag = 41;  // the library takes drops
constexpr std::int32_t kNoContextValue = -1;  // the drag data's own palette context
constexpr char kImportFolderKey[] = "LibraryImport";
// The undo label of a drop into the list; not looked up in a string table.
constexpr char16_t kAddToCatalogLabel[] = u"Add to catalog";

UT_String trafficString(const char* key) { return UT_GetLocalizedString(key, kTB_StringTable); }

// Kinds handed to the receiver by RegisterDropKinds. A kind listed here can still be turned away:
// without Control, AcceptsDrop takes nothing but a level descriptor list.
const char* const kAcceptedDropKinds[] = {
    "DD_DragVectorLevelDescriptor",  "DD_DragBitmapLevelDescriptor", "DD_DragSoundLevelDescriptor",
    "DD_DragPegLevelDescriptor",     "DD_DragEffectLevelDescriptor", "DD_DragParamGroupLevelDescriptor",
    "DD_DragCameraLevelDescriptor",  "DD_DragLevelDescriptorList",   "DD_DragTemplateFileDescriptor",
    "DD_DragSoundFileDescriptor",    "DD_DragImageFileDescriptor",   "DD_DragMovieFileDescriptor",
    "DD_DragFileDescriptor",
};

// A stream source is judged by the type of the descriptor it carries, any other source by the list
// it offers. The answer matters to AcceptsDrop only when Control is not held.
bool isLevelDescriptorList(const DD_DropSource& source) {
    if (const auto* stream = dynamic_cast<const DD_StreamDropSource*>(&source))
        return dynamic_cast<const DD_DragLevelDescriptorList*>(stream->GetDescriptor()) != nullptr;
    return source.GetLevelDescriptorList() != nullptr;
}

}  // namespace

void TB_RightListCtrl::RegisterDropKinds() {
    for (const char* kind : kAcceptedDropKinds) AddAcceptedKind(QString::fromLatin1(kind));
    AttachComponent(DD_QtComponent(UI_MultipleListView::viewport()));
}

// ---- import ----

void TB_RightListCtrl::LibraryImport(const UT_String& filter, const char* label) {
    PL_FileSpec documents;
    (void)documents.SetSpecialFolder(PL_FileSpec::kFirstDocumentsKind);
    std::vector<PL_FileSpec> files;
    GUT_GetOpenFileNames(files, true, documents.GetString(), filter, window(), kImportFolderKey, UT_String());
    // The target is looked up after the file dialog has closed, so a selection changed meanwhile
    // is respected. An empty choice, a selection that is no catalogue and a missing history all
    // return below, before a group is open.
    auto* catalog = m_items != nullptr ? m_items->Find(SelectedHandle()).GetCatalogNode() : nullptr;
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (catalog == nullptr || files.empty() || history == nullptr) return;
    const UT_String labelText = trafficString(label);
    // All files share one group. Importing three files of which one is a protected movie runs two
    // commands, closes one undo step for both and shows one warning.
    history->BeginGroup();
    bool added = false;
    bool refused = false;
    for (const PL_FileSpec& path : files) {
        if (FL_IsFlashExtension(path.GetExtension()) && FL_IsUnusableFlashMovie(path)) {
            refused = true;
            continue;
        }
        std::unique_ptr<TB_Node> node = catalog->CreateFileNode(path, TB_GetFileKind(path), UT_String());
        if (node == nullptr) continue;  // the catalogue has told the user
        TB_NewNodeCommand command(node.get(), this, m_selector, catalog->GetId(), node->GetName(),
                                  CurrentSceneNumber());
        node.reset();  // the command keeps its snapshot
        if (history->Execute(command, labelText)) added = true;
    }
    // The group opened above must be closed on either path. Discarding it when nothing was added
    // keeps an empty step out of the undo history.
    if (added)
        history->EndGroup(labelText);
    else
        history->DiscardGroup();
    if (refused)
        (void)UT_ShowMessage(UT_MessageKind::Warning, trafficString("IDS_TB_IMPORT_PROBLEMO_TITLE"),
                             trafficString("IDS_TB_PROTECTED_SWF"));
}

void TB_RightListCtrl::OnTbContextImportImage() {
    if (!BM_IsQuickTimeImageSupportAvailable()) return;
    UT_String extension;
    UT_String filter;
    (void)BM_GetImageFileFilter(extension, filter);
    LibraryImport(filter, "IDS_TB_IMPORT_IMAGE");
}

void TB_RightListCtrl::OnTbContextImportMovie() { LibraryImport(FL_GetFlashImportFilter(), "IDS_TB_IMPORT_MOVIE"); }

void TB_RightListCtrl::OnTbContextImportSound() {
    MMX_SoundService* service = MMX_GetSoundService();
    LibraryImport(service != nullptr ? service->GetSoundFileFilter() : UT_String(), "IDS_TB_IMPORT_SOUND");
}

void TB_RightListCtrl::OnTbContextImportTemplate() {
    LibraryImport(trafficString("IDS_TB_TEMPLATE_FILTER"), "IDS_TB_IMPORT_TEMPLATE");
}

// ---- drops into the list ----

int TB_RightListCtrl::GetAcceptance(const DD_DragObjectDescriptor* descriptor) const {
    return DD_DropReceiver::GetAcceptance(descriptor) == 1 ? 1 : 0;
}

bool TB_RightListCtrl::AcceptsDrop(const DD_DragMessage& message, const DD_DropSource& source) const {
    // Within the list only a copy is a drop; anything else is a move onto itself.
    if (m_dragging && !message.control) return false;
    if (!UT_Config::FlagOr(kLibraryDropFlag, true)) return false;
    const std::uint32_t selected = SelectedHandle();
    TB_Node* target = selected != 0 ? NodeOf(selected) : nullptr;
    if (target == nullptr || target->IsLocked()) return false;
    if (itemAt(QPoint(message.x, message.y)) != nullptr) return false;
    // Control admits whatever kind got this far; without it only dragged scene levels are taken.
    return message.control || isLevelDescriptorList(source);
}

DS_PasteOptions TB_RightListCtrl::DragEnter(const DD_DragMessage& message, const DD_DropSource& source) {
    DS_PasteOptions options;
    // The flags stand for copy, move and link, in the order RunDrag reads them back. The list
    // offers copy alone, so a refused drop has all three false.
    options.selectionFlags = {AcceptsDrop(message, source), false, false};
    return options;
}

DS_PasteOptions TB_RightListCtrl::DragMove(const DD_DragMessage& message, const DD_DropSource& source) {
    // Asked afresh on each move, because the answer changes with the item under the pointer and
    // with the Control key.
    return DragEnter(message, source);
}

bool TB_RightListCtrl::Drop(const DS_PasteOptions& options, DD_DropSource& source) {
    const bool copy = options.selectionFlags[0];
    const bool move = options.selectionFlags[1];
    if (m_dragging && !copy) return false;
    TB_Node* sourceNode = m_dragging ? NodeOf(m_draggedHandle) : nullptr;
    TB_Node* target = NodeOf(SelectedHandle());
    if (target == nullptr) return false;
    auto* catalog = dynamic_cast<TB_CatalogNode*>(target);
    if (catalog == nullptr) return true;
    if (!copy && !move) return false;
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    // Takes the content out of the source, so it comes after the checks above: a drop refused by
    // them leaves the source as it was. drag then has to outlive the command, which is built from
    // a reference to it.
    std::unique_ptr<DD_DragObject> drag = source.TakeDragObject();
    if (drag == nullptr || history == nullptr) return false;

    UT_String name;
    bool chooseName = false;
    const UT_String extension = TB_ComputeDragName(name, *drag, options, sourceNode, chooseName);
    // With name "walk" and extension "tpl" the proposal is "walk.tpl"; an empty extension leaves
    // "walk" without a dot.
    const UT_String proposed = extension.empty() ? name : name + u"." + extension;
    const UT_String unique = catalog->MakeUniqueChildName(proposed);
    // The new item opens for renaming when TB_ComputeDragName asks for it, or when the proposed
    // name was changed by MakeUniqueChildName to keep it unique.
    const bool rename = chooseName || unique != proposed;
    try {
        TB_NewNodeCommand command(*drag, this, m_selector, catalog->GetId(), unique, CurrentSceneNumber(), sourceNode);
        if (!history->Execute(command, UT_String(kAddToCatalogLabel))) return false;
    } catch (const std::exception&) {
        return false;  // content the catalogue cannot take is no drop
    }
    if (rename) {
        auto* added = dynamic_cast<TB_RightListCtrlItem*>(
            findItem(UT_QStringFromWString(unique), NameColumn, Qt::MatchStartsWith));
        if (added != nullptr) {
            setCurrentItem(added);
            setSelected(added, true);
            activateWindow();
            added->startRename(NameColumn);
        }
    }
    return true;
}

// ---- drags out of the list ----

QDrag* TB_RightListCtrl::dragObject() {
    StartDrag();
    return nullptr;
}

void TB_RightListCtrl::startDrag(Qt::DropActions) { StartDrag(); }

void TB_RightListCtrl::StartDrag() {
    const std::uint32_t handle = GetCurrentHandle();
    TB_Node* node = handle != 0 ? NodeOf(handle) : nullptr;
    if (node == nullptr) return;
    DS_PasteOptions offered;
    // Copy and link are always offered, move only for an unlocked node, since a move would take
    // the item out of its catalogue.
    offered.selectionFlags = {true, !node->IsLocked(), true};
    offered.drawingMode = 0;
    // Set before RunDrag, because a drop back onto this list happens while the drag is still
    // running and finds its source node through this handle.
    m_draggedHandle = handle;

    std::unique_ptr<DD_DragObject> object;
    // Only CreateDragParts fills these. For other nodes they stay null, which LoadTemplateDrawing
    // takes as no drawing, so RunDrag then clears the template drawing left by an earlier drag.
    DD_DragLevelList* levels = nullptr;
    DD_DragLevelDescriptorList* descriptors = nullptr;
    std::int32_t version = 0;
    const UT_String title = trafficString("IDS_TB_ERROR_LABEL");
    const UT_String corrupted =
        UT_FormatWString(trafficString("IDS_TB_ERROR_FILE_CORRUPTED"), node->GetName());
    auto* plumvale = dynamic_cast<TB_PlumvaleTemplate*>(node);
    try {
        object = plumvale != nullptr ? plumvale->CreateDragParts(levels, descriptors, version)
                                     : TB_CreateDragObject(*node);
        // A template whose content gives no levels is a damaged file.
        if (object == nullptr && plumvale != nullptr)
            (void)UT_ShowMessage(UT_MessageKind::Warning, title, corrupted);
    } catch (const DB_Exception& error) {
        // A DB_Exception brings its own message to show; another standard exception gets the
        // general text about a corrupted file.
        object.reset();
        (void)UT_ShowMessage(UT_MessageKind::Warning, title, error.GetMessage());
    } catch (const std::exception&) {
        object.reset();
        (void)UT_ShowMessage(UT_MessageKind::Warning, title, corrupted);
    }
    if (object != nullptr) RunDrag(*object, offered, *node, levels, descriptors, version);
    // Both are reset here whether the drag ran or there was no content to drag, so a later drop
    // from elsewhere is not taken for one of the list's own items.
    m_draggedHandle = 0;
    m_dragging = false;
}

void TB_RightListCtrl::RunDrag(const DD_DragObject& object, const DS_PasteOptions& offered, const TB_Node& node,
                               const DD_DragLevelList* levels, const DD_DragLevelDescriptorList* descriptors,
                               std::int32_t version) {
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (history == nullptr) return;
    std::unique_ptr<DD_NativeDragSource> native =
        m_makeDragSource ? m_makeDragSource(this) : std::make_unique<DD_QtDragSource>(this);
    if (native == nullptr) return;
    if (node.IsTemplate()) native->SetDragId(node.GetId());
    // source is given a plain pointer to native; declared after it, source is destroyed first.
    DD_DragSource source(native.get());
    // Opened before the drag so that the commands run in this history while it lasts become one
    // undo step, including the one Drop executes when the target is this list.
    history->BeginGroup();
    PrepareTemplateSelection(levels, descriptors, version, false);
    // The drag carries the artwork's bounds, in drawing units: a view that places the drop
    // centres the artwork on the pointer rather than putting its origin there.
    if (m_templateDrawing != nullptr) {
        // Must follow PrepareTemplateSelection, which loads this drawing. The six values are the
        // minimum and the maximum corner, each with z at 0: a box from (-40, -10) to (60, 30)
        // gives -40, -10, 0, 60, 30, 0.
        const GR_BoundingBox box = m_templateDrawing->GetBoundingBox();
        if (!box.IsEmpty())
            native->SetDragValues({static_cast<float>(box.GetXMin()), static_cast<float>(box.GetYMin()), 0.0f,
                                   static_cast<float>(box.GetXMax()), static_cast<float>(box.GetYMax()), 0.0f});
    }
    // True only while source.StartDrag runs. The call returns when the drag is over, and
    // AcceptsDrop and Drop, called from inside it, rely on this flag to recognise the list's own
    // item.
    m_dragging = true;
    DS_PasteOptions result;
    (void)source.StartDrag(result, offered, object);
    m_dragging = false;
    // result holds what the target did. Copy wins over move and move over link if several are set;
    // with none set the drag counts as not taken and the group is discarded.
    const char* label = result.selectionFlags[0]   ? "IDS_TB_COPY_LABEL"
                        : result.selectionFlags[1] ? "IDS_TB_MOVE_LABEL"
                        : result.selectionFlags[2] ? "IDS_TB_LINK_LABEL"
                                                   : nullptr;
    if (label != nullptr)
        history->EndGroup(trafficString(label));
    else
        history->DiscardGroup();
}

// ---- the template drawing ----

void TB_RightListCtrl::PrepareTemplateSelection(const DD_DragLevelList* levels,
                                                const DD_DragLevelDescriptorList* descriptors, std::int32_t version,
                                                bool updateColors) {
    // Filled apart from the member and assigned in either case, so a failed load leaves an empty
    // selection instead of layers of the drawing that was just deleted.
    DT_DrawingSelection selection;
    if (!LoadTemplateDrawing(levels, descriptors, version, updateColors, selection)) m_templateDrawing.reset();
    m_templateSelection = selection;
}

bool TB_RightListCtrl::LoadTemplateDrawing(const DD_DragLevelList* levels,
                                           const DD_DragLevelDescriptorList* descriptors, std::int32_t version,
                                           bool updateColors, DT_DrawingSelection& selection) {
    (void)version;  // the drag data's archive carries its own version
    m_templateDrawing.reset();
    if (levels == nullptr || descriptors == nullptr || levels->Count() == 0) return false;
    // Walks down through the first level, its first item and the first frame; an empty container
    // or another type on the way gives null and ends in the check below.
    const DD_DragLevel* level = levels->At(0);
    const auto* sequence = level != nullptr && level->ItemCount() > 0
                               ? dynamic_cast<const DD_DragSequence*>(level->GetItem(0))
                               : nullptr;
    const auto* frame = sequence != nullptr && sequence->Count() > 0
                            ? dynamic_cast<const DD_DragFrame*>(sequence->At(0))
                            : nullptr;
    if (frame == nullptr || frame->GetDrawingData() == nullptr) return false;
    // Colour references resolve in the project's palettes; damaged bytes read as nothing.
    DD_DragObjectTable table;
    CM_PaletteList* palettes = m_project != nullptr ? m_project->GetPaletteList() : nullptr;
    GR_DrawingObj* read = AS_ReadDraggedContent(*frame, table, palettes, updateColors, kNoContextValue);
    auto* vector = dynamic_cast<GR_VectorDrawingObj*>(read);
    if (vector == nullptr) return false;
    // The drawing read belongs to the table, which is local to this function; Take moves ownership
    // out so that the drawing can outlive it. The result is a base pointer, so it is released and
    // the same object goes to m_templateDrawing under its own type, with one owner.
    std::unique_ptr<CPersistentObjBase> owned = table.Take(vector);
    if (owned == nullptr) return false;  // the table keeps objects it shares; a drawing is never one
    (void)owned.release();
    m_templateDrawing.reset(vector);
    for (int i = 0; i < m_templateDrawing->GetLayerCount(); ++i)
        if (GR_Layer* layer = m_templateDrawing->GetLayerAt(i)) (void)selection.SelectNode(*layer);
    return true;
}

// ---- editing a template ----

void TB_RightListCtrl::OnContextEdit() { EditTemplate(GetCurrentHandle()); }

void TB_RightListCtrl::EditTemplate(std::uint32_t handle) {
    auto* plumvale = dynamic_cast<TB_PlumvaleTemplate*>(NodeOf(handle));
    if (plumvale == nullptr || m_project == nullptr || !plumvale->IsTemplate()) return;
    AS_MediaObj* media = nullptr;
    try {
        media = plumvale->GetMedia(true, true);
    } catch (const std::exception&) {
        return;  // a template without a loadable scene is not edited
    }
    CDopeSheetObj* scene = media != nullptr ? media->GetScene() : nullptr;
    if (scene == nullptr) return;
    // All refusals lie above this point, so a template that cannot be edited is neither marked
    // modified nor given a new id.
    plumvale->SetModified(true);
    plumvale->RenewUniqueId();
    scene->CreateDefaultLevels(m_project->GetCameraWidth(), m_project->GetCameraHeight());
    media->EnsureDefaultPalette();
    // Nested edits keep the project scene the first one left.
    if (m_project->IsProjectSceneCurrent() && m_project->GetCurrentScene() != nullptr)
        m_returnScene = m_project->GetCurrentScene()->GetNumber();
    // Comes after m_returnScene is stored, since from here on the current scene is the template's
    // and no longer the project's. Starting in scene 3 and editing two templates in turn keeps 3
    // as the scene to return to.
    m_project->SetCurrentScene(scene, CAnimationSetObj::kMediaSceneKind);
    if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy())
        broadcaster->NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeSceneMadeCurrent, scene);
}

CDopeSheetObj* TB_RightListCtrl::ReturnTarget() const {
    // m_returnScene is not cleared on return, so it counts only while a media scene is current.
    if (m_project == nullptr || !m_project->IsMediaSceneCurrent()) return nullptr;
    // A number for which the project gives no scene, or a value still at -1, falls through to the
    // first scene in order.
    if (CDopeSheetObj* scene = m_returnScene >= 0 ? m_project->GetScene(m_returnScene) : nullptr) return scene;
    const std::vector<CDopeSheetObj*>& order = m_project->GetSceneOrder();
    return order.empty() ? nullptr : order.front();
}

void TB_RightListCtrl::OnUpdateTbReturnToScene(GUT_CmdUI* cmdUI) {
    if (cmdUI == nullptr) return;
    // The same lookup serves the enabler and the command, so the name shown in the menu is that of
    // the scene the command goes to.
    if (const CDopeSheetObj* target = ReturnTarget()) {
        cmdUI->text = UT_FormatWString(trafficString("IDS_RETURN_TO_SCENE"), target->GetName());
        cmdUI->Enable(true);
    } else {
        cmdUI->text = trafficString("IDS_RETURN_TO_SCENE_DISABLED");
        cmdUI->Enable(false);
    }
}

void TB_RightListCtrl::OnTbReturnToScene() {
    CDopeSheetObj* target = ReturnTarget();
    if (target == nullptr) return;
    m_project->SelectScene(target->GetNumber());
    if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy())
        broadcaster->NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeSceneMadeCurrent,
                                       m_project->GetCurrentScene());
    // Lists the catalogue again once the project scene is current, so the template just edited is
    // shown anew.
    OnRefresh();
}
