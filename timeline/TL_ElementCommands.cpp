// The timeline's element commands: the questions read the rows, the selection and the scene;
// the performers run the scene's element commands, one undo step under a label of "TL_Strings"
// each, or store the element colours in the project's user colour settings.
#include "timeline/TL_ElementCommands.h"

#include "timeline/TL_ArrangeCommands.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_StrivelLayerList.h"
#include "timeline/TL_Window.h"

#include "editing/CAddLevelDlg.h"
#include "editing/CRenameDlg.h"
#include "editing/DS_AnnotationDlg.h"
#include "editing/DS_TemplateDrawingsUpdate.h"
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
#include "scene/PR_UserColorSettings.h"
#include "color/CM_Color.h"
#include "color/CM_SingleVersionColor.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <algorithm>
#include <array>

namespace {

constexpr char kElementTimelineStrings[] = "TL_Strings";
// Holds the base names of new elements; undo labels, dialog titles and warnings come from the
// table above.
constexpr char kElementSceneStrings[] = "AS_Strings";
// The dialog's peg type has no length; the other types get this many frames.
constexpr std::int32_t kDialogElementLength = 20;
// The add-element menus' lengths: pegs have none, effects last longer than the other kinds.
constexpr std::int32_t kMenuElementLength = 10;
constexpr std::int32_t kMenuEffectLength = 20;
// The project's name gives the dialog's first name, cut to this many characters.
constexpr std::size_t kDialogNameLength = 16;


TL_Colour tlColourOf(const PR_UserColorSettings::ElementColorRecord& record) {
    return TL_MakeColour(record.red, record.green, record.blue);
}

// Builds a new record instead of editing a stored one, so whatever is not a colour part keeps the
// record's default.
PR_UserColorSettings::ElementColorRecord tlRecordOf(TL_Colour colour) {
    PR_UserColorSettings::ElementColorRecord record;  // width 100, the stored value before the colour
    record.red = static_cast<std::uint8_t>(TL_Red(colour));
    record.green = static_cast<std::uint8_t>(TL_Green(colour));
    record.blue = static_cast<std::uint8_t>(TL_Blue(colour));
    return record;
}

// Folds several failures into one null: no scene, a negative first selected row, or a row whose id
// names no level. Only the first selected row counts, even when more are selected.
AS_DopeSheetLevelObj* tlFirstSelectedLevel(const TL_StrivelLayerList& list) {
    const CDopeSheetObj* scene = list.GetScene();
    const std::int32_t row = list.FirstSelectedRow();
    return scene != nullptr && row >= 0 ? scene->GetLevel(list.GetRowLevelId(row)) : nullptr;
}


// Called after the row and the settings both hold the new colours, so that whoever redraws on the
// notice reads current values. Without a project or a proxy nobody is told.
void tlBroadcastDisplayChange(TL_StrivelLayerList& list) {
    if (list.GetProject() != nullptr)
        if (AS_DopeSheetNotifProxy* broadcaster = list.GetProject()->GetNotifProxy()) broadcaster->NotifyDisplayChange(nullptr);
}


void tlChooseColour(TL_StrivelLayerList& list, TL_BasicWindow* window, bool background) {
    const TL_Layer* row = list.GetLayer(list.FirstSelectedRow());
    // Checked before the chooser opens, so the user is not asked for a colour that
    // StoreElementColour would drop for lack of a level or row.
    if (window == nullptr || row == nullptr || tlFirstSelectedLevel(list) == nullptr) return;
    // The chooser starts from the colour the row's track holds now, not from the project settings.
    const TL_Colour start = background ? row->GetTrack().GetBackgroundColour() : row->GetTrack().GetColour();
    std::array<std::uint8_t, 4> colour{static_cast<std::uint8_t>(TL_Red(start)), static_cast<std::uint8_t>(TL_Green(start)),
                                       static_cast<std::uint8_t>(TL_Blue(start)), 0};
    // The array carries the starting colour in and the chosen one out. A false answer leaves both
    // the row and the settings as they were; the fourth byte is not read afterwards.
    if (!window->ChooseColor(colour)) return;
    TL_ElementCommands::StoreElementColour(list, TL_MakeColour(colour[0], colour[1], colour[2]), background);
}

// Media elements are refused while a media object's scene is current.
bool tlRefusesMedia(const TL_StrivelLayerList& list, TL_ElementType type) {
    // Other types, a missing project and an ordinary scene pass without any message.
    if (type != TL_ElementType::kMedia || list.GetProject() == nullptr || !list.GetProject()->IsMediaSceneCurrent())
        return false;
    (void)UT_ShowWarning(UT_GetLocalizedString("IDS_TL_NOT_ALLOWED_TEMPLATE_MODE", kElementTimelineStrings));
    // The user has already been warned here, so callers just return on true.
    return true;
}

// Runs a clone or duplicate command of the copyable element as one step under its label.
template <class CopyCommand>
void tlCopyElement(TL_StrivelLayerList& list, const char* labelKey) {
    // A level found here also proves that the list has a scene, which is why GetScene() is
    // dereferenced below without a test.
    const AS_DopeSheetLevelObj* level = TL_ElementCommands::GetCopyableElement(list);
    if (list.GetProject() == nullptr || level == nullptr) return;
    CopyCommand command(list.GetProject(), true, list.GetScene()->GetNumber(), level->GetId());
    const UT_String label = UT_GetLocalizedString(labelKey, kElementTimelineStrings);
    // The command runs only through the history; without one nothing is copied.
    if (UT_CommandHistory* history = list.GetProject()->GetCommandHistory()) (void)history->Execute(command, label);
}

}  // namespace

namespace TL_ElementCommands {

// Gives the string key of the base name and the length in frames for the menu commands. For
// example, kSound gives the sound key and 10 frames, kPeg its own key and 0, and kClip the shared
// effect key and 20.
TL_NewElement NewElementOf(TL_ElementType type) {
    switch (type) {
    case TL_ElementType::kDrawing: return {"IDS_AS_DRAWING_BASE_NAME", kMenuElementLength};
    case TL_ElementType::kImage: return {"IDS_AS_IMAGE_BASE_NAME", kMenuElementLength};
    case TL_ElementType::kSound: return {"IDS_AS_SOUND_BASE_NAME", kMenuElementLength};
    case TL_ElementType::kPeg: return {"IDS_AS_PEG_BASE_NAME", 0};
    case TL_ElementType::kCamera: return {"IDS_AS_CAMERA_BASE_NAME", kMenuElementLength};
    case TL_ElementType::kMedia: return {"IDS_AS_MEDIA_BASE_NAME", kMenuElementLength};
    case TL_ElementType::kColorTransform:
    case TL_ElementType::kClip:
    case TL_ElementType::kDropShadow: return {"IDS_AS_EFFECT_BASE_NAME", kMenuEffectLength};
    }
    // Reached only by a value that is not among the cases; the answer then has its default
    // members.
    return {};
}

// Answers how many of the wanted elements still fit under the list's maximum. With a maximum of
// 100, 98 present and 5 wanted, min(100, 103) - 98 gives 2. With 105 already present the
// difference is -5 and the answer 0, as it is for a negative count or a missing order.
std::int32_t RoomForElements(const TL_StrivelLayerList& list, std::int32_t count) {
    const AS_CompositionOrder* order = list.GetScene() != nullptr ? list.GetOrder() : nullptr;
    if (order == nullptr) return 0;
    // Held in 64 bits so that adding a large count cannot overflow before the limit is applied.
    const std::int64_t present = order->GetCount();
    return static_cast<std::int32_t>(
        std::max<std::int64_t>(0, std::min<std::int64_t>(list.GetMaxElements(), present + count) - present));
}

// Adds up to count elements as one undo step. When fewer fit, only those are made, and when none
// fit the function returns without a message or a step.
void AddElements(TL_StrivelLayerList& list, std::int32_t count, const UT_String& baseName, TL_ElementType type,
                 std::int32_t length) {
    CDopeSheetObj* scene = list.GetScene();
    if (list.GetProject() == nullptr || scene == nullptr) return;
    const std::int32_t created = RoomForElements(list, count);
    if (created <= 0) return;
    // New levels are placed relative to the current cell's view and column; the fixed pair stands
    // in when the list has no current cell.
    const AS_ViewPosition column = list.GetCurrentCell() != nullptr
                                       ? AS_ViewPosition{list.GetCurrentCell()->GetCurrentViewKind(), list.GetCurrentCell()->GetCurrentColumn()}
                                       : AS_ViewPosition{1, -1};
    // Effects have their own command, which takes neither a column nor a length, so both are
    // ignored on this path. Note that it also takes the name before the count, the reverse of the
    // level command.
    if (TL_IsEffectType(type)) {
        DC_CreateEffectCommand command(list.GetProject(), true, baseName, created, ToInt(type),
                                       scene->GetNumber());
        (void)list.Submit(command, "IDS_TL_ADD_ELEMENT", kElementTimelineStrings);
        return;
    }
    DC_CreateLevelCommand command(list.GetProject(), true, created, baseName, ToInt(type), column,
                                  length, scene->GetNumber());
    (void)list.Submit(command, "IDS_TL_ADD_ELEMENT", kElementTimelineStrings);
}

void AddElementWithDialog(TL_StrivelLayerList& list) {
    CDopeSheetObj* scene = list.GetScene();
    if (list.GetProject() == nullptr || scene == nullptr) return;
    CAddLevelDlg dialog(list.GetHost().dialogParent);
    dialog.SetScene(scene);
    // The project name is cut first and made unique afterwards, so nothing that
    // MakeUniqueLevelName adds is cut off. A project name of 20 characters contributes its first
    // 16.
    dialog.SetName(scene->MakeUniqueLevelName(list.GetProject()->GetName().substr(0, kDialogNameLength)));
    dialog.SetNumber(1);
    dialog.SetType(0);
    // Nothing has been changed before this point, so cancelling leaves no undo step.
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    // The dialog's number is cast directly, so its type numbering has to match the values of
    // TL_ElementType.
    const auto type = static_cast<TL_ElementType>(dialog.GetType());
    if (tlRefusesMedia(list, type)) return;
    // Lengths differ from the menu commands: a drawing made here gets 20 frames, one from the menu
    // 10, and a peg 0 either way. The number asked for may still be reduced by RoomForElements.
    AddElements(list, dialog.GetNumber(), dialog.GetName(), type, type == TL_ElementType::kPeg ? 0 : kDialogElementLength);
}

void AddElement(TL_StrivelLayerList& list, TL_ElementType type) {
    const CDopeSheetObj* scene = list.GetScene();
    if (tlRefusesMedia(list, type) || scene == nullptr) return;
    const TL_NewElement made = NewElementOf(type);
    // The translated base name is made unique within the scene, so adding the same kind repeatedly
    // does not repeat a name.
    AddElements(list, 1, scene->MakeUniqueLevelName(UT_GetLocalizedString(made.baseNameKey, kElementSceneStrings)), type,
                made.length);
}

const char* RenameTitleKey(const AS_DopeSheetLevelObj& level) {
    switch (level.GetKind()) {
    case AS_DopeSheetLevelObj::kVectorDrawing: return "IDS_TL_RENAME_DRAWING_ELEMENT";
    case AS_DopeSheetLevelObj::kBitmapDrawing: return "IDS_TL_RENAME_IMAGE_ELEMENT";
    case AS_DopeSheetLevelObj::kSound: return "IDS_TL_RENAME_SOUND_ELEMENT";
    case AS_DopeSheetLevelObj::kPeg: return "IDS_TL_RENAME_PEG_ELEMENT";
    case AS_DopeSheetLevelObj::kCamera: return "IDS_TL_RENAME_CAMERA_ELEMENT";
    case AS_DopeSheetLevelObj::kMediaLink: return "IDS_TL_RENAME_MEDIA_ELEMENT";
    case AS_DopeSheetLevelObj::kEffect: return "IDS_TL_RENAME_EFFECT_ELEMENT";
    // Other kinds have no title; RenameSelectedElement then uses an empty string.
    default: return nullptr;
    }
}

void RenameSelectedElement(TL_StrivelLayerList& list) {
    CDopeSheetObj* scene = list.GetScene();
    const std::int32_t row = list.FirstSelectedRow();
    AS_DopeSheetLevelObj* level = scene != nullptr && row >= 0 ? scene->GetLevel(list.GetRowLevelId(row)) : nullptr;
    if (level == nullptr) return;
    const char* key = RenameTitleKey(*level);
    // The same text serves as the dialog's title and as the label of the undo step.
    const UT_String title = key != nullptr ? UT_GetLocalizedString(key, kElementTimelineStrings) : UT_String();
    CRenameDlg dialog(title, list.GetHost().dialogParent);
    dialog.SetScene(scene);
    dialog.SetName(level->GetName());
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    DC_RenameLevelCommand command(list.GetProject(), true, level->GetId(), dialog.GetName(), scene->GetNumber());
    // Without a history the command is executed directly: the rename still happens but cannot be
    // undone through a step.
    if (UT_CommandHistory* history = list.GetProject()->GetCommandHistory()) (void)history->Execute(command, title);
    else (void)command.Execute();
}

// The one place that decides which kinds can be cloned or duplicated. Both the enabler and
// tlCopyElement ask it, so a kind added here becomes available in both. Cameras and effects give
// null, as does a missing scene, selection or level.
AS_DopeSheetLevelObj* GetCopyableElement(const TL_StrivelLayerList& list) {
    CDopeSheetObj* scene = list.GetScene();
    const std::int32_t row = list.FirstSelectedRow();
    AS_DopeSheetLevelObj* level = scene != nullptr && row >= 0 ? scene->GetLevel(list.GetRowLevelId(row)) : nullptr;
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

void CloneCurrentElement(TL_StrivelLayerList& list) {
    tlCopyElement<DC_CloneLevelCommand>(list, "IDS_TL_CLONE_ELEMENT");
}

void DuplicateCurrentElement(TL_StrivelLayerList& list) {
    tlCopyElement<DC_DuplicateLevelCommand>(list, "IDS_TL_DUPLICATE_ELEMENT");
}

void ModifyElementNote(TL_StrivelLayerList& list) {
    CDopeSheetObj* scene = list.GetScene();
    const std::int32_t row = list.FirstSelectedRow();
    const AS_DopeSheetLevelObj* level = scene != nullptr && row >= 0 ? scene->GetLevel(list.GetRowLevelId(row)) : nullptr;
    if (list.GetProject() == nullptr || level == nullptr) return;
    DS_AnnotationDlg dialog(list.GetHost().dialogParent);
    dialog.SetText(level->GetNote());
    // An accepted dialog with unchanged text counts as a cancel, so it leaves no empty undo step.
    if (dialog.Exec() != UI_DialogController::kResultAccepted || dialog.GetText() == level->GetNote()) return;
    DC_ModifyElementNoteCommand command(list.GetProject(), dialog.GetText(), level->GetId(), scene->GetNumber());
    const UT_String label = UT_GetLocalizedString("IDS_TL_MODIFY_ELEMENT_NOTE", kElementTimelineStrings);
    // Without a history the new note is not stored.
    if (UT_CommandHistory* history = list.GetProject()->GetCommandHistory()) (void)history->Execute(command, label);
}

void UpdateDrawingsFromTemplate(TL_StrivelLayerList& list) {
    std::vector<AS_ViewPosition> elements;
    // Stops before the update runs when there is no current cell or the selection yields no
    // elements to work on.
    if (list.GetCurrentCell() == nullptr || !list.CollectSelectedElements(elements, true, true, false)) return;
    (void)DS_TemplateDrawingsUpdate::Run(list.GetProject(), *list.GetCurrentCell(), std::move(elements), list.GetHost().dialogParent);
}

// Sends the visibility the layer already has to the scene, so the caller must call SetVisible on
// the layer first. With a complex command the change is only queued and the caller submits it;
// with null it becomes an undo step of its own.
void SetRowVisibility(TL_StrivelLayerList& list, std::int32_t row, UT_ComplexCommand* complex) {
    CDopeSheetObj* scene = list.GetScene();
    const TL_Layer* layer = list.GetLayer(row);
    if (scene == nullptr || layer == nullptr) return;
    // The scene's command wants the row's entry in the composition order, not the row number.
    auto command = std::make_unique<DC_SetSceneVisibleCommand>(list.GetProject(), true, list.GetRowEntry(row), layer->IsVisible(),
                                                               scene->GetNumber());
    // Ownership passes to the complex command, which must outlive this call and be submitted by
    // the caller.
    if (complex != nullptr) {
        complex->Add(std::move(command));
        return;
    }
    (void)list.Submit(*command, layer->IsVisible() ? "IDS_TL_SHOW" : "IDS_TL_HIDE", kElementTimelineStrings);
}

// Takes a position among the shown rows and turns it into a row of the list. It flips nothing
// itself: the layer must already hold its new state, which is then sent as a single undo step.
void ToggleRowVisibility(TL_StrivelLayerList& list, std::int32_t position) { SetRowVisibility(list, list.GetShownRow(position), nullptr); }

void ShowHideSelected(TL_StrivelLayerList& list) {
    std::vector<AS_ViewPosition> elements;
    if (!list.CollectSelectedElements(elements, true, false, false)) return;
    ShowHideLayers(list, elements);
}

// Changes every row in one undo step. Pegs are left alone when showing but are included when
// hiding: for a drawing, a peg and a sound, showing queues two commands and hiding three.
void ShowAll(TL_StrivelLayerList& list, bool show) {
    if (list.GetScene() == nullptr) return;
    UT_ComplexCommand complex;
    for (std::int32_t row = 0; row < list.GetLayerCount(); ++row) {
        TL_Layer* layer = list.GetLayer(row);
        if (show && dynamic_cast<const TL_PegLayer*>(layer) != nullptr) continue;
        // Must come before SetRowVisibility, which reads the new state back from the layer.
        layer->SetVisible(show);
        SetRowVisibility(list, row, &complex);
    }
    // A scene without rows, or with only pegs when showing, queues nothing and so leaves no undo
    // step.
    if (!complex.IsEmpty())
        (void)list.Submit(complex, show ? "IDS_TL_SHOW_ALL" : "IDS_TL_HIDE_ALL", kElementTimelineStrings);
}

void ShowAllOthers(TL_StrivelLayerList& list, bool show) {
    if (list.GetScene() == nullptr) return;
    // The result is ignored on purpose of the loop below: no elements means that no row is spared
    // and all of them change. OnHideAll therefore checks for a selection beforehand.
    std::vector<AS_ViewPosition> elements;
    (void)list.CollectSelectedElements(elements, true, false, false);
    std::vector<std::int32_t> kept;
    // Selected elements come as view positions and rows know their order entry, so both are
    // compared as composition order indexes.
    for (const AS_ViewPosition element : elements) kept.push_back(list.GetOrder()->ToOrderIndex(element));
    UT_ComplexCommand complex;
    for (std::int32_t row = 0; row < list.GetLayerCount(); ++row) {
        // Only the selection is spared; pegs outside it change too, unlike in ShowAll. With rows
        // of entries 0, 1 and 2 and entry 1 selected, commands are queued for 0 and 2.
        if (std::find(kept.begin(), kept.end(), list.GetRowEntry(row)) != kept.end()) continue;
        list.GetLayer(row)->SetVisible(show);
        SetRowVisibility(list, row, &complex);
    }
    if (!complex.IsEmpty())
        (void)list.Submit(complex, show ? "IDS_TL_SHOW_ALL_OTHERS" : "IDS_TL_HIDE_ALL_OTHERS", kElementTimelineStrings);
}

// Writes the colour to the row's track, for the display, and to the project's user colour
// settings, which keep it. No command is run, so there is no undo step.
void StoreElementColour(TL_StrivelLayerList& list, TL_Colour colour, bool background) {
    AS_DopeSheetLevelObj* level = tlFirstSelectedLevel(list);
    TL_Layer* row = list.GetLayer(list.FirstSelectedRow());
    PR_UserColorSettings* settings = list.GetProject() != nullptr ? list.GetProject()->GetUserColorSettings() : nullptr;
    // All three are checked before anything is written, so the row and the settings change
    // together or not at all.
    if (level == nullptr || row == nullptr || settings == nullptr) return;
    if (background) {
        row->GetTrack().SetBackgroundColour(colour);
        settings->SetBackgroundColor(*level, tlRecordOf(colour));
    } else {
        row->GetTrack().SetColour(colour);
        settings->SetElementColor(*level, tlRecordOf(colour));
    }
    tlBroadcastDisplayChange(list);
}

void ChooseElementColour(TL_StrivelLayerList& list, TL_BasicWindow* window) { tlChooseColour(list, window, false); }

void ChooseElementBackgroundColour(TL_StrivelLayerList& list, TL_BasicWindow* window) { tlChooseColour(list, window, true); }

void ResetElementColours(TL_StrivelLayerList& list) {
    AS_DopeSheetLevelObj* level = tlFirstSelectedLevel(list);
    TL_Layer* row = list.GetLayer(list.FirstSelectedRow());
    PR_UserColorSettings* settings = list.GetProject() != nullptr ? list.GetProject()->GetUserColorSettings() : nullptr;
    if (level == nullptr || row == nullptr || settings == nullptr) return;
    // The stored colours have to be erased before GetElementColor is asked below; otherwise it
    // would give back the very colour being reset.
    settings->EraseElementColor(*level);
    settings->EraseBackgroundColor(*level);
    row->GetTrack().SetColour(tlColourOf(settings->GetElementColor(*level)));
    // The background has no replacement colour to read; the track's own one is simply cleared.
    row->GetTrack().ClearBackgroundColour();
    tlBroadcastDisplayChange(list);
}

// Gives all the listed elements one common state in a single undo step, rather than flipping each
// one.
void ShowHideLayers(TL_StrivelLayerList& list, const std::vector<AS_ViewPosition>& rows) {
    CDopeSheetObj* scene = list.GetScene();
    const AS_CompositionOrder* order = list.GetOrder();
    if (order == nullptr) return;
    // A position without a level does not count as a peg.
    const auto isPeg = [order](AS_ViewPosition row) {
        const AS_DopeSheetLevelObj* level = order->GetViewLevel(row);
        return level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kPeg;
    };
    // One hidden element that is not a peg is enough to show them all; otherwise all are hidden. A
    // visible drawing with a hidden sound is shown, and two visible drawings are hidden. Pegs have
    // no say, so a selection of pegs alone is always hidden.
    const bool show = std::any_of(rows.begin(), rows.end(), [&](AS_ViewPosition row) {
        const std::int32_t entry = order->ToOrderIndex(row);
        return entry >= 0 && !isPeg(row) && !order->IsVisibleAt(entry);
    });
    UT_ComplexCommand complex;
    for (const AS_ViewPosition row : rows) {
        const std::int32_t entry = order->ToOrderIndex(row);
        // Positions outside the composition order are dropped. Pegs are skipped when showing, as
        // in ShowAll, but hidden along with the rest.
        if (entry < 0 || (show && isPeg(row))) continue;
        // An element that has no layer in the list still gets its command below, so the scene
        // changes even where no row does.
        if (TL_Layer* layer = list.GetLayer(list.FindRowOfEntry(entry))) layer->SetVisible(show);
        // The command tells the views and the other observers of the scene.
        complex.Add(std::make_unique<DC_SetSceneVisibleCommand>(list.GetProject(), true, entry, show, scene->GetNumber()));
    }
    if (!complex.IsEmpty()) (void)list.Submit(complex, show ? "IDS_TL_SHOW" : "IDS_TL_HIDE", "TL_Strings");
}

}  // namespace TL_ElementCommands
