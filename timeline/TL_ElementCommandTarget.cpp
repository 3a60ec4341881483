/*
 * Forwards the timeline's element actions to TL_ElementCommands, TL_ArrangeCommands and the row
 * list, and answers whether those actions are available. Nothing about the selection is stored
 * here: List() and OneRow() are asked again on each call, and a null answer makes an action do
 * nothing. The action slots do not rely on their enablers having run, so several repeat the
 * enabler's test or leave the finer checks to the function they call. An action and its enabler
 * therefore have to be changed together.
 */
#include "timeline/TL_ElementCommandTarget.h"

#include "timeline/TL_ArrangeCommands.h"
#include "timeline/TL_ElementCommands.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_Selection.h"
#include "timeline/TL_StrivelLayerList.h"
#include "timeline/TL_StrivelTimeline.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CDopeSheetObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_LocalizedString.h"

TL_ElementCommandTarget::TL_ElementCommandTarget(QObject* parent) : TL_TimelineCommandTarget(kObjectName, parent) {}

void TL_ElementCommandTarget::OnDopeSheetAddElement() {
    if (TL_StrivelLayerList* list = List()) TL_ElementCommands::AddElementWithDialog(*list);
}

// Tests the same condition as its enabler, so a call that arrives after the selection has changed
// deletes nothing.
void TL_ElementCommandTarget::OnDopeSheetDeleteElement() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && list->CanDeleteSelectedElements())
        list->DeleteSelectedElements();
}

void TL_ElementCommandTarget::OnDopeSheetRenameElement() {
    // The list is dereferenced without a test of its own: a row from OneRow() is taken as proof
    // that there is a list. Effect parameter rows are refused, as in the enabler.
    if (OneRow() != nullptr && dynamic_cast<TL_EffectPrmLayer*>(OneRow()) == nullptr) TL_ElementCommands::RenameSelectedElement(*List());
}

void TL_ElementCommandTarget::OnCloneColumn() {
    // Looser than the enabler, which also checks the element's kind. On a camera or effect row the
    // call goes through, but GetCopyableElement answers null further down and nothing is copied.
    if (TL_StrivelLayerList* list = List(); list != nullptr && OneRow() != nullptr) TL_ElementCommands::CloneCurrentElement(*list);
}

void TL_ElementCommandTarget::OnDuplicateColumn() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && OneRow() != nullptr) TL_ElementCommands::DuplicateCurrentElement(*list);
}

void TL_ElementCommandTarget::OnInsertLevelAnnotation() {
    if (OneRow() != nullptr && dynamic_cast<TL_EffectPrmLayer*>(OneRow()) == nullptr) TL_ElementCommands::ModifyElementNote(*List());
}

void TL_ElementCommandTarget::OnUpdateDopeSheetAddElement(GUT_CmdUI* io_cmdUI) {
    const TL_StrivelLayerList* list = List();
    // The scene is reached through the current cell, so the action is disabled without a list,
    // without a current cell or without a scene.
    const CDopeSheetObj* scene =
        list != nullptr && list->GetCurrentCell() != nullptr ? list->GetCurrentCell()->GetScene() : nullptr;
    // A scene implies a list, so the second operand may dereference it. The limit itself is
    // excluded: with a maximum of 100, 99 levels enable the action and 100 disable it.
    // RoomForElements applies the limit again when the elements are made.
    Enable(io_cmdUI, scene != nullptr && scene->GetLevelCount() < list->GetMaxElements());
}

void TL_ElementCommandTarget::OnUpdateDopeSheetDeleteElement(GUT_CmdUI* io_cmdUI) {
    const TL_StrivelLayerList* list = List();
    Enable(io_cmdUI, list != nullptr && list->CanDeleteSelectedElements());
}

void TL_ElementCommandTarget::OnUpdateDopeSheetRenameElement(GUT_CmdUI* io_cmdUI) {
    const TL_Layer* row = OneRow();
    Enable(io_cmdUI, row != nullptr && dynamic_cast<const TL_EffectPrmLayer*>(row) == nullptr);
}

// One element row that can be copied: a drawing, sound, media-link or peg element.
void TL_ElementCommandTarget::OnUpdateCloneColumn(GUT_CmdUI* io_cmdUI) {
    const TL_StrivelLayerList* list = List();
    Enable(io_cmdUI, list != nullptr && OneRow() != nullptr && TL_ElementCommands::GetCopyableElement(*list) != nullptr);
}

void TL_ElementCommandTarget::OnUpdateDuplicateColumn(GUT_CmdUI* io_cmdUI) { OnUpdateCloneColumn(io_cmdUI); }

void TL_ElementCommandTarget::OnUpdateInsertLevelAnnotation(GUT_CmdUI* io_cmdUI) {
    // Needed because the text is written straight into io_cmdUI below.
    if (io_cmdUI == nullptr) return;
    const TL_Layer* row = OneRow();
    // Only the wording depends on the note: a row with a note offers the update text, while an
    // empty note or no single row offers the insert text. Whether the action is enabled is decided
    // separately below.
    const bool update = row != nullptr && !row->GetAnnotation().empty();
    io_cmdUI->text = UT_GetLocalizedString(update ? "IDS_UPDATE_ANNOT" : "IDS_INSERT_ANNOT", "DS_Strings");
    io_cmdUI->Enable(row != nullptr && dynamic_cast<const TL_EffectPrmLayer*>(row) == nullptr);
}

// The add slots pass only a type. AddElement finds the name and length for it and adds nothing
// when the scene is full.
void TL_ElementCommandTarget::OnAddVectorElement() {
    if (TL_StrivelLayerList* list = List()) TL_ElementCommands::AddElement(*list, TL_ElementType::kDrawing);
}
void TL_ElementCommandTarget::OnAddImageElement() {
    if (TL_StrivelLayerList* list = List()) TL_ElementCommands::AddElement(*list, TL_ElementType::kImage);
}
void TL_ElementCommandTarget::OnAddSoundElement() {
    if (TL_StrivelLayerList* list = List()) TL_ElementCommands::AddElement(*list, TL_ElementType::kSound);
}
void TL_ElementCommandTarget::OnAddPegElement() {
    if (TL_StrivelLayerList* list = List()) TL_ElementCommands::AddElement(*list, TL_ElementType::kPeg);
}
void TL_ElementCommandTarget::OnAddPegReparent() {
    if (TL_StrivelLayerList* list = List()) (void)TL_ArrangeCommands::AddParentPegs(*list);
}
void TL_ElementCommandTarget::OnAddCameraElement() {
    if (TL_StrivelLayerList* list = List()) TL_ElementCommands::AddElement(*list, TL_ElementType::kCamera);
}
void TL_ElementCommandTarget::OnAddMediaElement() {
    if (TL_StrivelLayerList* list = List()) TL_ElementCommands::AddElement(*list, TL_ElementType::kMedia);
}
void TL_ElementCommandTarget::OnAddColorFxElement() {
    if (TL_StrivelLayerList* list = List()) TL_ElementCommands::AddElement(*list, TL_ElementType::kColorTransform);
}
void TL_ElementCommandTarget::OnAddClipFxElement() {
    if (TL_StrivelLayerList* list = List()) TL_ElementCommands::AddElement(*list, TL_ElementType::kClip);
}
void TL_ElementCommandTarget::OnAddDropShadowFxElement() {
    if (TL_StrivelLayerList* list = List()) TL_ElementCommands::AddElement(*list, TL_ElementType::kDropShadow);
}
// Looks only for a list. In a media object's scene the action stays enabled, and AddElement
// refuses it with a warning.
void TL_ElementCommandTarget::OnUpdateAddMediaElement(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, List() != nullptr); }


// ---- Showing and hiding.

void TL_ElementCommandTarget::OnShowAll() {
    if (TL_StrivelLayerList* list = List()) TL_ElementCommands::ShowAll(*list, true);
}

void TL_ElementCommandTarget::OnHideAll() {
    // Hides the rows outside the selection, not the selected ones. The selection test matters:
    // ShowAllOthers spares only selected elements, so without a selection it would hide every row.
    if (TL_StrivelLayerList* list = List(); list != nullptr && list->HasSelection()) TL_ElementCommands::ShowAllOthers(*list, false);
}

void TL_ElementCommandTarget::OnUpdateHideAll(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, List() != nullptr && List()->GetRowSelection().GetCount() > 0);
}

void TL_ElementCommandTarget::OnShowHide() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && list->HasSelection()) TL_ElementCommands::ShowHideSelected(*list);
}

void TL_ElementCommandTarget::OnUpdateShowHide(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, List() != nullptr && List()->GetRowSelection().GetCount() > 0);
}

// ---- Element colours.

void TL_ElementCommandTarget::OnChangeElementColor() {
    // The layers view is passed as the window that opens the colour chooser.
    if (OneRow() != nullptr) TL_ElementCommands::ChooseElementColour(*List(), &GetTimeline()->GetLayersView());
}

void TL_ElementCommandTarget::OnUpdateChangeElementColor(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, OneRow() != nullptr); }

void TL_ElementCommandTarget::OnDefaultElementColor() {
    if (OneRow() != nullptr) TL_ElementCommands::ResetElementColours(*List());
}

void TL_ElementCommandTarget::OnUpdateDefaultElementColor(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, OneRow() != nullptr); }

void TL_ElementCommandTarget::OnChangeElementBkColor() {
    if (OneRow() != nullptr) TL_ElementCommands::ChooseElementBackgroundColour(*List(), &GetTimeline()->GetLayersView());
}

void TL_ElementCommandTarget::OnUpdateChangeElementBkColor(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, OneRow() != nullptr);
}
