// The exposure sheet's element commands: adding, deleting, renaming, cloning, notes, showing
// and hiding, stacking order, display colour and width, media segments played again from their
// start, drawings updated from their templates, and the light-table strip. Each reads the sheet
// and the global current cell and runs one scene command through the project's history.
#include "dopesheet/DS_ElementCommands.h"

#include "editing/CAddLevelDlg.h"
#include "dopesheet/detail/dsLevelKinds.h"
#include "dopesheet/CDopeSheetView.h"
#include "editing/CRenameDlg.h"
#include "editing/DS_AnnotationDlg.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "dopesheet/DS_SLTListBox.h"
#include "editing/DS_TemplateDrawingsUpdate.h"

#include "commands/DC_CloneLevelCommand.h"
#include "commands/DC_CreateLevelCommand.h"
#include "commands/DC_MediaCommand.h"
#include "commands/DC_ModifyElementNoteCommand.h"
#include "commands/DC_RemoveLevelCommand.h"
#include "commands/DC_RenameLevelCommand.h"
#include "commands/DC_ShowLevelCommand.h"
#include "commands/DC_SwitchLevelCommand.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/PR_UserColorSettings.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <QtWidgets/QColorDialog>

#include <algorithm>
#include <memory>

namespace {

constexpr char kElementStrings[] = "DS_Strings";
// The view of the composition order that lists the elements now shown. Positions in it skip hidden
// elements, so they differ from indexes of the whole order as soon as one is hidden.
constexpr std::int32_t kElementRowView = 3;

AS_CellIteratorObservable& elementCells() { return AS_CellIteratorObservable::GetGlobal(); }

// The kinds whose last element a delete keeps.
bool isContentKind(const AS_DopeSheetLevelObj* level) {
    // A null level counts as no content, so callers may pass an order entry or the current level
    // without testing it first.
    return level != nullptr && ds_levels::HasCellsOfItsOwn(level->GetKind());
}


// The current media-link element and the selected frames, first and count; null without one.
AS_MediaLinkLevelObj* selectedMediaRange(std::int32_t& first, std::int32_t& count) {
    const AS_CellIteratorObservable& cells = elementCells();
    AS_MediaLinkLevelObj* level = cells.GetCurrentMediaLinkLevel();
    if (level == nullptr || cells.IsSelectionEmpty()) return nullptr;
    // The start is clamped to frame 0 before the count is taken, so a selection from -2 to 3 gives
    // first 0 and count 4. One that ends at -1 gives count 0 and is answered with null. The two
    // outputs stay untouched on the early return above, which is why callers start them at zero.
    first = std::max(cells.GetSelectionFirstFrame(), 0);
    count = cells.GetSelectionLastFrame() - first + 1;
    return count > 0 ? level : nullptr;
}

bool sameSegments(const AS_MediaLinkLevelObj::SegmentList& a, const AS_MediaLinkLevelObj::SegmentList& b) {
    // The form of std::equal with both end iterators also compares the lengths, so a list that
    // lost or gained a segment is unequal and neither list is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const AS_MediaSegment& x, const AS_MediaSegment& y) {
        return x.GetMedia() == y.GetMedia() && x.GetStart() == y.GetStart() && x.GetStop() == y.GetStop() &&
               x.GetOffset() == y.GetOffset();
    });
}

}  // namespace

namespace DS_ElementCommands {

const char* DefaultNameKey(std::int32_t kind) {
    switch (kind) {
    case AS_DopeSheetLevelObj::kVectorDrawing: return "IDS_DRAWING_BASE_NAME";
    case AS_DopeSheetLevelObj::kBitmapDrawing: return "IDS_BASE_IMAGE_NAME";
    case AS_DopeSheetLevelObj::kSound: return "IDS_BASE_SOUND_NAME";
    case AS_DopeSheetLevelObj::kPeg: return "IDS_BASE_PEG_NAME";
    case AS_DopeSheetLevelObj::kCamera: return "IDS_BASE_CAMERA_NAME";
    case AS_DopeSheetLevelObj::kMediaLink: return "IDS_BASE_MEDIA_NAME";
    // Effects have no case of their own and land here, as does a kind that is not listed, so the
    // result is never null.
    default: return "IDS_EFFECT_BASE_NAME";
    }
}

UT_String DefaultElementName(const DS_DopeSheetViewImpl& sheet, std::int32_t kind) {
    const UT_String base = UT_GetLocalizedString(DefaultNameKey(kind), kElementStrings);
    const CDopeSheetObj* scene = sheet.GetScene();
    // The scene turns the base name into one that its elements do not use yet. Without a scene the
    // plain localized base is returned.
    return scene != nullptr ? scene->MakeUniqueLevelName(base) : base;
}

bool MediaElementRefused(const DS_DopeSheetViewImpl& sheet) {
    // A missing project is not a refusal and shows no warning; AddElements turns that case away
    // later. Since a true answer has already put up the warning, call this when an element is
    // about to be added and not to decide whether a menu entry is enabled.
    if (sheet.GetProject() == nullptr || !sheet.GetProject()->IsMediaSceneCurrent()) return false;
    (void)UT_ShowWarning(UT_GetLocalizedString("IDS_NO_TEMPLATE_EDIT", kElementStrings));
    return true;
}

void AddElementOfKind(DS_DopeSheetViewImpl& sheet, std::int32_t kind) {
    // The refusal is tested here because AddElements does not look at the media scene itself; a
    // new path that adds media elements has to make the same test.
    if (kind == AS_DopeSheetLevelObj::kMediaLink && MediaElementRefused(sheet)) return;
    // Pegs and cameras start with 20 frames, the other kinds with 10.
    const bool long_ = kind == AS_DopeSheetLevelObj::kPeg || kind == AS_DopeSheetLevelObj::kCamera;
    AddElements(sheet, 1, DefaultElementName(sheet, kind), kind, long_ ? kDialogElementLength : kShortElementLength);
}

void AddEffectOfKind(DS_DopeSheetViewImpl& sheet, std::int32_t effectKind) {
    // The name is built from the general effect kind, so both effect kinds share one base name.
    // The particular effectKind goes to the command alone.
    CreateEffects(sheet, 1, DefaultElementName(sheet, AS_DopeSheetLevelObj::kEffect), effectKind);
}

void AddElementFromDialog(DS_DopeSheetViewImpl& sheet) {
    CAddLevelDlg dialog(sheet.GetView());
    dialog.SetScene(sheet.GetScene());
    dialog.SetName(DefaultElementName(sheet, AS_DopeSheetLevelObj::kVectorDrawing));
    dialog.SetNumber(1);
    // The dialog opens on type 0, with a name made from the vector drawing base. The name is
    // prepared once, before the user can pick another type.
    dialog.SetType(0);
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    const int kind = dialog.GetType();
    // The dialog's type is used directly as the element kind, so its entries must keep the
    // numbering of the level kinds. Values outside 0 to 7 add nothing.
    if (kind < 0 || kind > 7) return;
    // Types 6 and 7 are the effects and go through the effect command, which takes no column and
    // no length. Types 0 to 5 carry on to AddElements with the dialog's length of 20 frames.
    if (kind >= 6) {
        CreateEffects(sheet, dialog.GetNumber(), dialog.GetName(), kind);
        return;
    }
    if (kind == AS_DopeSheetLevelObj::kMediaLink && MediaElementRefused(sheet)) return;
    AddElements(sheet, dialog.GetNumber(), dialog.GetName(), kind, kDialogElementLength);
}

bool AddElements(DS_DopeSheetViewImpl& sheet, std::int32_t count, const UT_String& name, std::int32_t kind,
                                       std::int32_t length) {
    const AS_CellIteratorObservable& cells = elementCells();
    // A count of 0 or less is rejected before a command is built, so such a request leaves no undo
    // step. The same test guards CreateEffects.
    if (sheet.GetProject() == nullptr || sheet.GetScene() == nullptr || count < 1) return false;
    // The current cell's view kind and column travel together, because a column index has a
    // meaning only within its view.
    const AS_ViewPosition column{cells.GetCurrentViewKind(), cells.GetCurrentColumn()};
    DC_CreateLevelCommand command(sheet.GetProject(), true, count, name, kind, column, length, sheet.SceneNumber());
    // The command places the new elements in the scene's hierarchy beside the current one: a
    // peg, a camera or an effect is connected as any other element, and nothing is asked of
    // the user.
    return sheet.Submit(command, "IDS_ADD_ELEMENT");
}

bool CreateEffects(DS_DopeSheetViewImpl& sheet, std::int32_t count, const UT_String& name, std::int32_t effectKind) {
    if (sheet.GetProject() == nullptr || sheet.GetScene() == nullptr || count < 1) return false;
    // Unlike AddElements, this hands over neither a column nor a length. It also takes the name
    // before the count, the reverse of DC_CreateLevelCommand, so the arguments cannot be copied
    // from one call to the other.
    DC_CreateEffectCommand command(sheet.GetProject(), true, name, count, effectKind, sheet.SceneNumber());
    return sheet.Submit(command, "IDS_DS_CREATE_EFFECT");
}

bool CanDeleteElement(const DS_DopeSheetViewImpl& sheet) {
    const CDopeSheetObj* scene = sheet.GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order == nullptr) return false;
    const std::int32_t current = elementCells().GetCurrentLevelId();
    if (current < 0) return false;
    // The walk covers the whole order, so a hidden element counts too. With one drawing and two
    // pegs, the drawing cannot be deleted because pegs alone would remain, while either peg can,
    // because the drawing stays behind.
    for (std::int32_t i = 0; i < order->GetCount(); ++i) {
        if (order->GetLevelIdAt(i) == current) continue;
        if (isContentKind(order->GetLevelAt(i))) return true;
    }
    return false;
}

void DeleteElement(DS_DopeSheetViewImpl& sheet) {
    // The rule is tested again here, whatever the caller asked before. It also guarantees that the
    // current level id is not negative when it goes into the command's list.
    if (sheet.GetProject() == nullptr || !CanDeleteElement(sheet)) return;
    DC_RemoveLevelCommand command(sheet.GetProject(), true, sheet.SceneNumber(), {elementCells().GetCurrentLevelId()});
    (void)sheet.Submit(command, "IDS_DELETE_ELEMENT");
}

void RenameElement(DS_DopeSheetViewImpl& sheet) {
    const AS_DopeSheetLevelObj* level = elementCells().GetCurrentLevel();
    if (sheet.GetProject() == nullptr || level == nullptr) return;
    // A peg, a camera or an effect is renamed under the general title, which also names the
    // undo step.
    const char* key = "IDS_RENAME_ELEMENT";
    switch (level->GetKind()) {
    case AS_DopeSheetLevelObj::kVectorDrawing: key = "IDS_RENAME_DRAWING_ELEMENT"; break;
    case AS_DopeSheetLevelObj::kBitmapDrawing: key = "IDS_RENAME_IMAGE_ELEMENT"; break;
    case AS_DopeSheetLevelObj::kSound: key = "IDS_RENAME_SOUND_ELEMENT"; break;
    case AS_DopeSheetLevelObj::kMediaLink: key = "IDS_RENAME_MEDIA_ELEMENT"; break;
    default: break;
    }
    // The localized text serves as dialog title and as undo label. That is why the command goes
    // straight to the history with this text, where the other commands give Submit a key.
    const UT_String label = UT_GetLocalizedString(key, kElementStrings);
    CRenameDlg dialog(label, sheet.GetView());
    dialog.SetScene(sheet.GetScene());
    dialog.SetName(level->GetName());
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    const UT_String name = dialog.GetName();
    // Accepting the dialog with the old name ends here, so no undo step is made for a rename that
    // changes nothing.
    if (name == level->GetName()) return;
    DC_RenameLevelCommand command(sheet.GetProject(), true, level->GetId(), name, sheet.SceneNumber());
    if (UT_CommandHistory* history = sheet.GetProject()->GetCommandHistory()) (void)history->Execute(command, label);
}

void EditElementNote(DS_DopeSheetViewImpl& sheet) {
    const AS_DopeSheetLevelObj* level = elementCells().GetCurrentLevel();
    if (sheet.GetProject() == nullptr || level == nullptr) return;
    DS_AnnotationDlg dialog(sheet.GetView());
    // The editor opens with the element's present note. A cancelled dialog returns before a
    // command exists, so the note and the history stay as they were.
    dialog.SetText(level->GetNote());
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    DC_ModifyElementNoteCommand command(sheet.GetProject(), dialog.GetText(), level->GetId(), sheet.SceneNumber());
    (void)sheet.Submit(command, "IDS_DS_MOD_ELEMENT_NOTE");
}

bool CanCloneElement() {
    const AS_DopeSheetLevelObj* level = elementCells().GetCurrentLevel();
    // Pegs are named apart because they fail the content test yet can be cloned. Cameras and
    // effects pass neither test.
    return level != nullptr && (isContentKind(level) || level->GetKind() == AS_DopeSheetLevelObj::kPeg);
}

void CloneElement(DS_DopeSheetViewImpl& sheet) {
    const std::int32_t id = elementCells().GetCurrentLevelId();
    // The kind of the element is not tested here; CanCloneElement answers that, and callers ask it
    // first.
    if (sheet.GetProject() == nullptr || id < 0) return;
    DC_CloneLevelCommand command(sheet.GetProject(), true, sheet.SceneNumber(), id);
    (void)sheet.Submit(command, "IDS_DS_CLONE_ELEMENT");
}

bool ShowElements(DS_DopeSheetViewImpl& sheet, const std::vector<std::int32_t>& ids, bool show, const char* labelKey) {
    // An empty list returns false without a command. HideAllOthers and ShowAllElements rely on
    // this when there is nothing left to hide or show.
    if (sheet.GetProject() == nullptr || sheet.GetScene() == nullptr || ids.empty()) return false;
    DC_ShowLevelCommand command(sheet.GetProject(), true, ids, show, elementCells(), sheet.SceneNumber());
    return sheet.Submit(command, labelKey);
}

void HideThisElement(DS_DopeSheetViewImpl& sheet) {
    const std::int32_t id = elementCells().GetCurrentLevelId();
    if (id >= 0) (void)ShowElements(sheet, {id}, false, "IDS_HIDE_ELEMENT");
}

void HideAllOthers(DS_DopeSheetViewImpl& sheet) {
    const CDopeSheetObj* scene = sheet.GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    const std::int32_t current = elementCells().GetCurrentLevelId();
    if (order == nullptr || current < 0) return;
    std::vector<std::int32_t> ids;
    // The loop goes through the shown elements, so ids that are already hidden stay out of the
    // command. With 4, 7 and 9 shown and 7 current, the command receives 4 and 9.
    for (std::int32_t i = 0; i < order->GetViewCount(kElementRowView); ++i) {
        const std::int32_t id = order->GetViewLevelId({kElementRowView, i});
        if (id != current) ids.push_back(id);
    }
    (void)ShowElements(sheet, ids, false, "IDS_DS_HIDE_ALL_OTHERS");
}

void ShowAllElements(DS_DopeSheetViewImpl& sheet) {
    const CDopeSheetObj* scene = sheet.GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order == nullptr) return;
    std::vector<std::int32_t> ids;
    // Here the whole order is walked, because hidden elements have no position in the exposure
    // view. The hidden ones alone are collected, and with none hidden ShowElements receives an
    // empty list and does nothing.
    for (std::int32_t i = 0; i < order->GetCount(); ++i)
        if (!order->IsShownAt(i)) ids.push_back(order->GetLevelIdAt(i));
    (void)ShowElements(sheet, ids, true, "IDS_SHOW_ALL_ELEMENT");
}

bool CanShowAll(const DS_DopeSheetViewImpl& sheet) {
    const CDopeSheetObj* scene = sheet.GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    // Fewer entries in the view than in the order means that something is hidden: 5 shown of 7
    // answers true, 7 of 7 false.
    return order != nullptr && order->GetViewCount(kElementRowView) < order->GetCount();
}

std::int32_t ExposureViewCount(const DS_DopeSheetViewImpl& sheet) {
    const CDopeSheetObj* scene = sheet.GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    return order != nullptr ? order->GetViewCount(kElementRowView) : 0;
}

bool ReorderElement(DS_DopeSheetViewImpl& sheet, const char* labelKey, std::int32_t from, std::int32_t to,
                                          AS_DopeSheetObserverInterface* sender) {
    const CDopeSheetObj* scene = sheet.GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    // Both positions are indexes of the whole order, not of the exposure view; a caller holding
    // view positions converts them first, as ArrangeElement does.
    if (sheet.GetProject() == nullptr || order == nullptr || from == to) return false;
    const std::int32_t id = order->GetLevelIdAt(from);
    if (id < 0) return false;
    DC_SwitchLevelCommand command(sheet.GetProject(), true, elementCells(), {id}, from, to, sender, sheet.SceneNumber());
    return sheet.Submit(command, labelKey);
}

void ArrangeElement(DS_DopeSheetViewImpl& sheet, ArrangeMove move) {
    const CDopeSheetObj* scene = sheet.GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    const AS_CellIteratorObservable& cells = elementCells();
    if (order == nullptr || cells.GetCurrentLevelId() < 0) return;
    const std::int32_t position = cells.GetCurrentColumn();
    // An empty view gives -1 here, and the range test below then rejects every target.
    const std::int32_t last = order->GetViewCount(kElementRowView) - 1;
    std::int32_t target = position;
    const char* label = nullptr;
    switch (move) {
    case ArrangeMove::ToBack: target = 0; label = "IDS_DS_ARRANGE_SEND_TO_BACK"; break;
    case ArrangeMove::ToFront: target = last; label = "IDS_DS_ARRANGE_SEND_TO_FRONT"; break;
    case ArrangeMove::Backward: target = position - 1; label = "IDS_DS_ARRANGE_SEND_BACKWARD"; break;
    case ArrangeMove::Forward: target = position + 1; label = "IDS_DS_ARRANGE_SEND_FORWARD"; break;
    }
    // Moves past either end are dropped. With five elements shown, last is 4, so Forward from
    // position 4 aims at 5 and returns. ToBack from position 0 returns as well, because the target
    // equals the position.
    if (target < 0 || target > last || target == position) return;
    // The exposure view's positions are turned into entries of the whole order.
    const std::int32_t from = order->ToOrderIndex(kElementRowView, position);
    // Suppose the order is A, B, C, D with B hidden, so the view holds A, C, D. Sending C backward
    // goes from view position 1 to 0, which becomes order index 2 to 0: C also passes the hidden
    // B. Using view positions directly would move B instead.
    const std::int32_t to = order->ToOrderIndex(kElementRowView, target);
    if (!ReorderElement(sheet, label, from, to, nullptr)) return;
    // The grid and the element list are rebuilt for the new order before the selection is
    // synchronized with them. A refused reorder returns above and leaves the display alone.
    sheet.RebuildGrid();
    sheet.RefreshElementList();
    sheet.SyncGridSelection(false);
}

void ChangeElementColor(DS_DopeSheetViewImpl& sheet) {
    const AS_DopeSheetLevelObj* level = elementCells().GetCurrentLevel();
    PR_UserColorSettings* settings = sheet.GetProject() != nullptr ? sheet.GetProject()->GetUserColorSettings() : nullptr;
    if (level == nullptr || settings == nullptr) return;
    // The record is a copy of the stored one, and the lines below replace its three colour parts
    // alone. Whatever else it holds, such as the column width, is written back unchanged.
    PR_UserColorSettings::ElementColorRecord record = settings->GetElementColor(*level);
    const QColor current(record.red, record.green, record.blue, 255);
    const QColor picked = sheet.GetColorPicker() ? sheet.GetColorPicker()(current) : QColorDialog::getColor(current, sheet.GetView());
    // QColorDialog answers an invalid colour when it is cancelled, and a picker installed in its
    // place has to do the same. Picking the same colour again also ends here, without a write or a
    // notification.
    if (!picked.isValid() || picked.rgb() == current.rgb()) return;
    record.red = static_cast<std::uint8_t>(picked.red());
    record.green = static_cast<std::uint8_t>(picked.green());
    record.blue = static_cast<std::uint8_t>(picked.blue());
    settings->SetElementColor(*level, record);
    if (AS_DopeSheetNotifProxy* proxy = sheet.GetProject()->GetNotifProxy()) proxy->NotifyDisplayChange(&sheet);
    sheet.RepaintGrid();
}

void DefaultElementColor(DS_DopeSheetViewImpl& sheet) {
    const AS_DopeSheetLevelObj* level = elementCells().GetCurrentLevel();
    PR_UserColorSettings* settings = sheet.GetProject() != nullptr ? sheet.GetProject()->GetUserColorSettings() : nullptr;
    if (level == nullptr || settings == nullptr) return;
    using Color = PR_Preferences::UIColor;
    // This starts from a fresh record and not from the stored one, so nothing of the user's
    // earlier colour or width is carried over.
    PR_UserColorSettings::ElementColorRecord record;
    const auto fromPreference = [&record](Color which) {
        const CM_ColorRGBA color = PR_Preferences::Instance().GetUIColor(which);
        record.red = color.r;
        record.green = color.g;
        record.blue = color.b;
    };
    switch (level->GetKind()) {
    case AS_DopeSheetLevelObj::kVectorDrawing:
    case AS_DopeSheetLevelObj::kBitmapDrawing: fromPreference(Color::Drawing); break;
    case AS_DopeSheetLevelObj::kSound: fromPreference(Color::Sound); break;
    case AS_DopeSheetLevelObj::kMediaLink: fromPreference(Color::Media); break;
    // Pegs, cameras and effects have no preference colour here. They get full red, with green and
    // blue as the record initializes them.
    default: record.red = 255; break;
    }
    // Despite its name, the constant is used here as a column width. The record is stored before
    // the sheet is told to update the element's width.
    record.width = kDefaultColorValue;
    settings->SetElementColor(*level, record);
    sheet.UpdateElementWidth(level);
    if (AS_DopeSheetNotifProxy* proxy = sheet.GetProject()->GetNotifProxy()) proxy->NotifyDisplayChange(&sheet);
}

void ResetElementWidths(DS_DopeSheetViewImpl& sheet) {
    // The stored widths and the grid's own widths are reset independently, so each is still
    // handled when the other is missing.
    if (PR_UserColorSettings* settings = sheet.GetProject() != nullptr ? sheet.GetProject()->GetUserColorSettings() : nullptr)
        settings->ResetColumnWidths();
    if (sheet.GetGrid() != nullptr) sheet.GetGrid()->ResetColumnWidths();
}

bool CanExtendMedia() {
    std::int32_t first = 0;
    std::int32_t count = 0;
    // This takes its range from the same helper as ExtendMedia, so both judge the same frames.
    const AS_MediaLinkLevelObj* level = selectedMediaRange(first, count);
    return level != nullptr && level->FindSegmentAt(first, count) != nullptr;
}

bool ExtendMedia(DS_DopeSheetViewImpl& sheet) {
    std::int32_t first = 0;
    std::int32_t count = 0;
    AS_MediaLinkLevelObj* level = selectedMediaRange(first, count);
    UT_CommandHistory* history = sheet.GetProject() != nullptr ? sheet.GetProject()->GetCommandHistory() : nullptr;
    if (level == nullptr || history == nullptr) return false;
    const AS_CellIteratorObservable& cells = elementCells();
    // The command captures the cells for undo and must be built before ResetSegments changes the
    // level; built afterwards, it would hold the new state. The segment list is copied for the
    // same reason, to be compared after the change.
    auto snapshot = std::make_unique<DC_MediaCommand>(sheet.GetProject(), true, cells, sheet.SceneNumber());
    const AS_MediaLinkLevelObj::SegmentList before = level->GetSegments();
    // If the reset fails or leaves the segments equal, the function returns with the snapshot
    // still in its own hands. It is destroyed there, and the history gets no step.
    if (!level->ResetSegments(first, count) || sameSegments(before, level->GetSegments())) return false;
    // The change has already been made on the level itself, so the snapshot is recorded and not
    // executed. The observers are then told directly about the changed cells.
    history->Record(std::move(snapshot), UT_GetLocalizedString("IDS_DS_RESET_MEDIA", kElementStrings));
    if (AS_DopeSheetNotifProxy* broadcaster = sheet.GetProject()->GetNotifProxy())
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, cells);
    return true;
}

bool UpdateDrawingsFromTemplate(DS_DopeSheetViewImpl& sheet) {
    const AS_CellIteratorObservable& cells = elementCells();
    return DS_TemplateDrawingsUpdate::Run(sheet.GetProject(), cells, DS_TemplateDrawingsUpdate::SelectedColumns(cells), sheet.GetView());
}

bool CanSendSelectionToLightTable(const DS_DopeSheetViewImpl& sheet) {
    const AS_DopeSheetLevelObj* level = elementCells().GetCurrentLevel();
    // The kind is tested before the selection's content, so sounds, media links, pegs, cameras and
    // effects are refused even when cells are filled.
    if (level == nullptr || (level->GetKind() != AS_DopeSheetLevelObj::kVectorDrawing &&
                             level->GetKind() != AS_DopeSheetLevelObj::kBitmapDrawing))
        return false;
    return sheet.SelectionHasContent();
}

bool SendSelectionToLightTable(DS_DopeSheetViewImpl& sheet) {
    return sheet.GetLightTableList() != nullptr && sheet.GetLightTableList()->AddSelection();
}

}  // namespace DS_ElementCommands
