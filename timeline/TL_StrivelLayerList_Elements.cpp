// The layer list's element edits: adding elements, renaming, cloning, duplicating and
// annotating them, showing and hiding them, and deleting them (through the arrange commands).
// Each user action is one undo step under a label of "TL_Strings".
#include "timeline/TL_StrivelLayerList.h"

#include "timeline/TL_ArrangeCommands.h"

#include "timeline/TL_Layer.h"
#include "timeline/TL_LayerKinds.h"

#include "editing/CAddLevelDlg.h"
#include "editing/DS_AnnotationDlg.h"
#include "editing/DS_TemplateDrawingsUpdate.h"
#include "editing/CRenameDlg.h"
#include "gui/UI_DialogController.h"

#include "commands/DC_CloneLevelCommand.h"
#include "commands/DC_CreateLevelCommand.h"
#include "commands/DC_ModifyElementNoteCommand.h"
#include "commands/DC_RenameLevelCommand.h"
#include "commands/DC_SetSceneVisibleCommand.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <algorithm>

namespace {

// Labels, dialog titles and warnings in these edits come from this table; the next one gives the
// base names of new elements. A key has to be looked up in the table that holds it.
constexpr char kElementTimelineStrings[] = "TL_Strings";
constexpr char kElementSceneStrings[] = "AS_Strings";
// The dialog's peg type has no length; the other types get this many frames.
constexpr std::int32_t kDialogElementLength = 20;
// The project's name gives the dialog's first name, cut to this many characters.
constexpr std::size_t kDialogNameLength = 16;

}  // namespace

// ---- Adding elements.

void TL_StrivelLayerList::AddElements(std::int32_t count, const UT_String& baseName, TL_ElementType type,
                                      std::int32_t length) {
    // Adds up to count elements in one undo step. The count is first cut to the room left, then
    // the type picks one of two commands: effects go through their own command, the other types
    // through the level command. Without a project, scene or composition order nothing happens.
    CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = GetOrder();
    if (m_project == nullptr || scene == nullptr || order == nullptr) return;
    const std::int64_t present = order->GetCount();
    // With a maximum of 10, 8 elements present and a count of 5, this gives min(10, 13) - 8 = 2. A
    // scene already at or over the maximum, or a count of zero or less, gives no positive number
    // and ends the method below. The sum is 64-bit, so a large count can't overflow it.
    const std::int64_t created = std::min<std::int64_t>(GetMaxElements(), present + count) - present;
    if (created <= 0) return;
    // The view position handed to the level command follows the current cell; with no current cell
    // it falls back to view kind 1 and column -1.
    const AS_ViewPosition column = m_currentCell != nullptr
                                       ? AS_ViewPosition{m_currentCell->GetCurrentViewKind(), m_currentCell->GetCurrentColumn()}
                                       : AS_ViewPosition{1, -1};
    // The effect command takes neither the column nor the length, so both are dropped for these
    // types.
    if (TL_IsEffectType(type)) {
        DC_CreateEffectCommand command(m_project, true, baseName, static_cast<std::int32_t>(created), ToInt(type),
                                       scene->GetNumber());
        (void)Submit(command, "IDS_TL_ADD_ELEMENT", kElementTimelineStrings);
        return;
    }
    DC_CreateLevelCommand command(m_project, true, static_cast<std::int32_t>(created), baseName, ToInt(type), column,
                                  length, scene->GetNumber());
    (void)Submit(command, "IDS_TL_ADD_ELEMENT", kElementTimelineStrings);
}

// Adds one element named after a localized base name, which the scene first makes unique. The
// Add...Element methods below end up here and differ just in key, type and length.
void TL_StrivelLayerList::AddElementOfType(const char* baseNameKey, TL_ElementType type, std::int32_t length) {
    const CDopeSheetObj* scene = GetScene();
    if (scene == nullptr) return;
    AddElements(1, scene->MakeUniqueLevelName(UT_GetLocalizedString(baseNameKey, kElementSceneStrings)), type, length);
}

void TL_StrivelLayerList::AddVectorElement() { AddElementOfType("IDS_AS_DRAWING_BASE_NAME", TL_ElementType::kDrawing, 10); }
void TL_StrivelLayerList::AddImageElement() { AddElementOfType("IDS_AS_IMAGE_BASE_NAME", TL_ElementType::kImage, 10); }
void TL_StrivelLayerList::AddSoundElement() { AddElementOfType("IDS_AS_SOUND_BASE_NAME", TL_ElementType::kSound, 10); }
// A peg has no length, hence the 0; AddElementsOfType makes the same exception for the dialog.
void TL_StrivelLayerList::AddPegElement() { AddElementOfType("IDS_AS_PEG_BASE_NAME", TL_ElementType::kPeg, 0); }
void TL_StrivelLayerList::AddCameraElement() { AddElementOfType("IDS_AS_CAMERA_BASE_NAME", TL_ElementType::kCamera, 10); }
void TL_StrivelLayerList::AddMediaElement() {
    // The test sits here because neither AddElementOfType nor AddElements makes it. The dialog's
    // way in bypasses this method, so AddElementsOfType repeats the test; a change to the rule has
    // to go into both.
    if (m_project != nullptr && m_project->IsMediaSceneCurrent()) {
        (void)UT_ShowWarning(UT_GetLocalizedString("IDS_TL_NOT_ALLOWED_TEMPLATE_MODE", kElementTimelineStrings));
        return;
    }
    AddElementOfType("IDS_AS_MEDIA_BASE_NAME", TL_ElementType::kMedia, 10);
}
// The three effect types share one base name, so it is MakeUniqueLevelName that keeps their names
// apart.
void TL_StrivelLayerList::AddColorFxElement() { AddElementOfType("IDS_AS_EFFECT_BASE_NAME", TL_ElementType::kColorTransform, 20); }
void TL_StrivelLayerList::AddClipFxElement() { AddElementOfType("IDS_AS_EFFECT_BASE_NAME", TL_ElementType::kClip, 20); }
void TL_StrivelLayerList::AddDropShadowFxElement() { AddElementOfType("IDS_AS_EFFECT_BASE_NAME", TL_ElementType::kDropShadow, 20); }

// Fills the dialog with a proposed name, a count of 1 and type 0, and passes on what the user
// leaves in it. Any result but acceptance returns before the scene is changed.
void TL_StrivelLayerList::AddElementWithDialog() {
    CDopeSheetObj* scene = GetScene();
    if (m_project == nullptr || scene == nullptr) return;
    CAddLevelDlg dialog(m_dialogParent);
    dialog.SetScene(scene);
    // A project name of 20 characters gives its first 16; a shorter one is used whole. The cut
    // comes before the name is made unique, so whatever that step does to the name is kept.
    dialog.SetName(scene->MakeUniqueLevelName(m_project->GetName().substr(0, kDialogNameLength)));
    dialog.SetNumber(1);
    dialog.SetType(0);
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    AddElementsOfType(dialog.GetNumber(), dialog.GetName(), dialog.GetType());
}

void TL_StrivelLayerList::AddElementsOfType(std::int32_t count, const UT_String& name, std::int32_t dialogType) {
    // The dialog's number is cast straight to the enum, so the dialog's type values and
    // TL_ElementType must keep the same numbering.
    const auto type = static_cast<TL_ElementType>(dialogType);
    // Media elements are refused while a media object's scene is current.
    if (type == TL_ElementType::kMedia && m_project != nullptr && m_project->IsMediaSceneCurrent()) {
        (void)UT_ShowWarning(UT_GetLocalizedString("IDS_TL_NOT_ALLOWED_TEMPLATE_MODE", kElementTimelineStrings));
        return;
    }
    AddElements(count, name, type, type == TL_ElementType::kPeg ? 0 : kDialogElementLength);
}

// ---- Renaming.

const char* TL_StrivelLayerList::RenameTitleKey(const AS_DopeSheetLevelObj& level) {
    // Maps the level's kind to the title of the rename dialog. A kind without a case gives null,
    // for which RenameSelectedElement uses an empty title; a new kind that needs a title has to be
    // added here.
    switch (level.GetKind()) {
    case AS_DopeSheetLevelObj::kVectorDrawing: return "IDS_TL_RENAME_DRAWING_ELEMENT";
    case AS_DopeSheetLevelObj::kBitmapDrawing: return "IDS_TL_RENAME_IMAGE_ELEMENT";
    case AS_DopeSheetLevelObj::kSound: return "IDS_TL_RENAME_SOUND_ELEMENT";
    case AS_DopeSheetLevelObj::kPeg: return "IDS_TL_RENAME_PEG_ELEMENT";
    case AS_DopeSheetLevelObj::kCamera: return "IDS_TL_RENAME_CAMERA_ELEMENT";
    case AS_DopeSheetLevelObj::kMediaLink: return "IDS_TL_RENAME_MEDIA_ELEMENT";
    case AS_DopeSheetLevelObj::kEffect: return "IDS_TL_RENAME_EFFECT_ELEMENT";
    default: return nullptr;
    }
}

// Renames the level of the first selected row; further selected rows are left alone. With no
// scene, no selected row or no level behind the row, no dialog opens.
void TL_StrivelLayerList::RenameSelectedElement() {
    CDopeSheetObj* scene = GetScene();
    const std::int32_t row = FirstSelectedRow();
    AS_DopeSheetLevelObj* level = scene != nullptr && row >= 0 ? scene->GetLevel(GetRowLevelId(row)) : nullptr;
    if (level == nullptr) return;
    const char* key = RenameTitleKey(*level);
    // The title serves twice: as the dialog's caption and, further down, as the label of the undo
    // step.
    const UT_String title = key != nullptr ? UT_GetLocalizedString(key, kElementTimelineStrings) : UT_String();
    CRenameDlg dialog(title, m_dialogParent);
    dialog.SetScene(scene);
    dialog.SetName(level->GetName());
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    DC_RenameLevelCommand command(m_project, true, level->GetId(), dialog.GetName(), scene->GetNumber());
    // The history runs the command and keeps it under the label. Without a history the rename
    // still takes place, but the result of Execute is dropped and there is no undo step.
    if (UT_CommandHistory* history = m_project->GetCommandHistory()) (void)history->Execute(command, title);
    else (void)command.Execute();
}

// ---- Clones, duplicates and notes.

AS_DopeSheetLevelObj* TL_StrivelLayerList::GetCopyableElement() const {
    // Finds the level that cloning and duplicating work on: the one in the first selected row,
    // provided its kind is listed below. Other kinds, such as cameras and effects, give null just
    // as a missing selection does.
    CDopeSheetObj* scene = GetScene();
    const std::int32_t row = FirstSelectedRow();
    AS_DopeSheetLevelObj* level = scene != nullptr && row >= 0 ? scene->GetLevel(GetRowLevelId(row)) : nullptr;
    if (level == nullptr) return nullptr;
    switch (level->GetKind()) {
    case AS_DopeSheetLevelObj::kVectorDrawing:
    case AS_DopeSheetLevelObj::kBitmapDrawing:
    case AS_DopeSheetLevelObj::kSound:
    case AS_DopeSheetLevelObj::kMediaLink:
    case AS_DopeSheetLevelObj::kPeg: return level;
    default: return nullptr;
    }
}

void TL_StrivelLayerList::CloneCurrentElement() {
    const AS_DopeSheetLevelObj* level = GetCopyableElement();
    if (m_project == nullptr || level == nullptr) return;
    // GetCopyableElement returned a level, which it can do only with a scene, so GetScene needs no
    // test of its own here or in DuplicateCurrentElement.
    DC_CloneLevelCommand command(m_project, true, GetScene()->GetNumber(), level->GetId());
    const UT_String label = UT_GetLocalizedString("IDS_TL_CLONE_ELEMENT", kElementTimelineStrings);
    // The command runs through the history, so a project without one gets no clone.
    // DuplicateCurrentElement works the same way, while a rename has a direct path.
    if (UT_CommandHistory* history = m_project->GetCommandHistory()) (void)history->Execute(command, label);
}

void TL_StrivelLayerList::DuplicateCurrentElement() {
    const AS_DopeSheetLevelObj* level = GetCopyableElement();
    if (m_project == nullptr || level == nullptr) return;
    DC_DuplicateLevelCommand command(m_project, true, GetScene()->GetNumber(), level->GetId());
    const UT_String label = UT_GetLocalizedString("IDS_TL_DUPLICATE_ELEMENT", kElementTimelineStrings);
    if (UT_CommandHistory* history = m_project->GetCommandHistory()) (void)history->Execute(command, label);
}

// Edits the note of the first selected row's level. The kind isn't tested, so cameras and effects
// can carry notes too.
void TL_StrivelLayerList::ModifyElementNote() {
    CDopeSheetObj* scene = GetScene();
    const std::int32_t row = FirstSelectedRow();
    const AS_DopeSheetLevelObj* level = scene != nullptr && row >= 0 ? scene->GetLevel(GetRowLevelId(row)) : nullptr;
    if (m_project == nullptr || level == nullptr) return;
    DS_AnnotationDlg dialog(m_dialogParent);
    dialog.SetText(level->GetNote());
    // Accepting the dialog with the text unchanged counts as a cancel, which keeps an undo step
    // without effect out of the history.
    if (dialog.Exec() != UI_DialogController::kResultAccepted || dialog.GetText() == level->GetNote()) return;
    DC_ModifyElementNoteCommand command(m_project, dialog.GetText(), level->GetId(), scene->GetNumber());
    const UT_String label = UT_GetLocalizedString("IDS_TL_MODIFY_ELEMENT_NOTE", kElementTimelineStrings);
    if (UT_CommandHistory* history = m_project->GetCommandHistory()) (void)history->Execute(command, label);
}

void TL_StrivelLayerList::UpdateDrawingsFromTemplate() {
    std::vector<AS_ViewPosition> elements;
    // A false result from CollectSelectedElements is taken as nothing to work on, here and in most
    // edits of this class.
    if (m_currentCell == nullptr || !CollectSelectedElements(elements, true, true, false)) return;
    (void)DS_TemplateDrawingsUpdate::Run(m_project, *m_currentCell, std::move(elements), m_dialogParent);
}

// ---- Visibility.

void TL_StrivelLayerList::SetRowVisibility(std::int32_t row, UT_ComplexCommand* complex) {
    // Brings the scene in line with the visible flag of the row's layer. The flag is the input, so
    // a caller must set it on the layer before calling; the method doesn't flip it.
    CDopeSheetObj* scene = GetScene();
    const TL_Layer* layer = GetLayer(row);
    if (scene == nullptr || layer == nullptr) return;
    auto command = std::make_unique<DC_SetSceneVisibleCommand>(m_project, true, GetRowEntry(row), layer->IsVisible(),
                                                               scene->GetNumber());
    // With a complex command the change is only added to it, and the caller submits the whole as
    // one undo step. Without one it is submitted here at once, as a step of its own.
    if (complex != nullptr) {
        complex->Add(std::move(command));
        return;
    }
    (void)Submit(*command, layer->IsVisible() ? "IDS_TL_SHOW" : "IDS_TL_HIDE", kElementTimelineStrings);
}

// The position counts shown rows, so GetShownRow first turns it into a row index.
void TL_StrivelLayerList::ToggleRowVisibility(std::int32_t position) { SetRowVisibility(GetShownRow(position), nullptr); }

void TL_StrivelLayerList::ShowHideSelected() {
    std::vector<AS_ViewPosition> elements;
    if (!CollectSelectedElements(elements, true, false, false)) return;
    ShowHideLayers(elements);
}

void TL_StrivelLayerList::ShowAll(bool show) {
    if (GetScene() == nullptr) return;
    UT_ComplexCommand complex;
    for (std::int32_t row = 0; row < GetLayerCount(); ++row) {
        TL_Layer* layer = GetLayer(row);
        // Pegs are passed over when showing but not when hiding, so hiding all and then showing
        // all leaves the peg rows hidden.
        if (show && dynamic_cast<const TL_PegLayer*>(layer) != nullptr) continue;
        // This must come before SetRowVisibility, which reads the flag to build its command.
        layer->SetVisible(show);
        SetRowVisibility(row, &complex);
    }
    // With no rows, or with only pegs to show, nothing was added and no undo step is made.
    if (!complex.IsEmpty())
        (void)Submit(complex, show ? "IDS_TL_SHOW_ALL" : "IDS_TL_HIDE_ALL", kElementTimelineStrings);
}

void TL_StrivelLayerList::ShowAllOthers(bool show) {
    if (GetScene() == nullptr) return;
    std::vector<AS_ViewPosition> elements;
    (void)CollectSelectedElements(elements, true, false, false);
    std::vector<std::int32_t> kept;
    // Selected elements are view positions while rows know their entry in the composition order,
    // so the positions are converted before the two are compared. With entries 0 to 3 and entry 2
    // selected, the rows of 0, 1 and 3 are changed. With nothing selected the list stays empty and
    // every row is changed, pegs included.
    for (const AS_ViewPosition element : elements) kept.push_back(GetOrder()->ToOrderIndex(element));
    UT_ComplexCommand complex;
    for (std::int32_t row = 0; row < GetLayerCount(); ++row) {
        if (std::find(kept.begin(), kept.end(), GetRowEntry(row)) != kept.end()) continue;
        GetLayer(row)->SetVisible(show);
        SetRowVisibility(row, &complex);
    }
    if (!complex.IsEmpty())
        (void)Submit(complex, show ? "IDS_TL_SHOW_ALL_OTHERS" : "IDS_TL_HIDE_ALL_OTHERS", kElementTimelineStrings);
}

// ---- Deleting.

bool TL_StrivelLayerList::CanDeleteSelectedElements() const { return TL_ArrangeCommands::CanDelete(*this); }

void TL_StrivelLayerList::DeleteSelectedElements() { (void)TL_ArrangeCommands::Delete(*this); }

// Refreshes the list after a change of hierarchy. The rows are rebuilt before anyone is told, so
// that listeners don't read outdated rows. Listeners to this list are notified in either case;
// committing the selection and telling the project's other views is left out when the flag is
// false.
void TL_StrivelLayerList::HierarchyChanged(bool commitAndBroadcast) {
    InvalidateRows(true);
    Rebuild(true);
    if (commitAndBroadcast) CommitSelection();
    Notify(TL_NotifyCode::Changed);
    if (!commitAndBroadcast || m_project == nullptr) return;
    if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy())
        broadcaster->NotifyLevelVisibilityChange(this, AS_DopeSheetUpdateData::kCodeLevelShown, GetScene());
}
