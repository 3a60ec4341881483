#pragma once
#include "timeline/TL_ElementType.h"
#include "timeline/TL_PaintContext.h"

#include "platform/UT_String.h"
#include "scene/AS_ViewPosition.h"

#include <cstdint>
#include <vector>

class AS_DopeSheetLevelObj;
class TL_BasicWindow;
class TL_StrivelLayerList;
class UT_ComplexCommand;

// What the add-element commands make of a type: the base name's key in "AS_Strings" and the
// element's length in frames (none for a peg).
struct TL_NewElement {
    const char* baseNameKey = nullptr;
    std::int32_t length = 0;
};

// The timeline's element commands (adding, renaming, cloning, duplicating and annotating
// elements, updating their drawings from templates, showing and hiding them, their colours)
// as functions of the rows and their selection. Each user action is one undo step under a
// label of "TL_Strings", but the colours, which are settings broadcast as display changes.
namespace TL_ElementCommands {

[[nodiscard]] TL_NewElement NewElementOf(TL_ElementType type);
// How many of count elements the scene's element limit leaves room for (0 without a scene).
[[nodiscard]] std::int32_t RoomForElements(const TL_StrivelLayerList& list, std::int32_t count);
// The rename dialog's title key for the element's class; null for a class without one.
[[nodiscard]] const char* RenameTitleKey(const AS_DopeSheetLevelObj& level);
// The first selected row's element when it can be cloned or duplicated: a drawing, sound,
// media-link or peg element; null otherwise.
[[nodiscard]] AS_DopeSheetLevelObj* GetCopyableElement(const TL_StrivelLayerList& list);

// count elements of a type, never more than the scene's element limit allows; one step.
void AddElements(TL_StrivelLayerList& list, std::int32_t count, const UT_String& baseName, TL_ElementType type,
                 std::int32_t length);
// One element of the type under a unique name made from NewElementOf's; media elements are
// refused with a warning while a media object's scene is current.
void AddElement(TL_StrivelLayerList& list, TL_ElementType type);
// The add-element dialog, then its count of elements of its type (media refused as above).
void AddElementWithDialog(TL_StrivelLayerList& list);
void RenameSelectedElement(TL_StrivelLayerList& list);
// A clone (sharing the element's content) or a duplicate (with a copy of its own) of the
// copyable element beside it, "IDS_TL_CLONE_ELEMENT" or "IDS_TL_DUPLICATE_ELEMENT".
void CloneCurrentElement(TL_StrivelLayerList& list);
void DuplicateCurrentElement(TL_StrivelLayerList& list);
// The note dialog on the first selected row's element, "IDS_TL_MODIFY_ELEMENT_NOTE"; a cancel
// or the same text records nothing.
void ModifyElementNote(TL_StrivelLayerList& list);
// The validation dialog for the drawings of the selected elements taken from library
// templates, then their update as one step "IDS_DS_UPDATE_DRAWING_CMD".
void UpdateDrawingsFromTemplate(TL_StrivelLayerList& list);

// The row's element takes the row's visibility toggle: added to `complex`, else one step.
void SetRowVisibility(TL_StrivelLayerList& list, std::int32_t row, UT_ComplexCommand* complex);
void ToggleRowVisibility(TL_StrivelLayerList& list, std::int32_t position);
// Shows or hides the elements of the listed rows as one undo step ("IDS_TL_SHOW" or
// "IDS_TL_HIDE"): when one listed row that is not a peg is hidden, shows every listed row but
// the pegs; otherwise hides every listed row. Positions that name no entry are skipped.
void ShowHideLayers(TL_StrivelLayerList& list, const std::vector<AS_ViewPosition>& rows);
// ShowHideLayers for the selected elements.
void ShowHideSelected(TL_StrivelLayerList& list);
// Every row (showing skips the pegs), one step.
void ShowAll(TL_StrivelLayerList& list, bool show);
// Every row that is not a selected element (or inside one), one step.
void ShowAllOthers(TL_StrivelLayerList& list, bool show);

// The colours of the first selected element. The window asks for the colour; a cancel changes
// nothing. Resetting drops both stored colours; the bar takes the kind's colour.
void ChooseElementColour(TL_StrivelLayerList& list, TL_BasicWindow* window);
void ChooseElementBackgroundColour(TL_StrivelLayerList& list, TL_BasicWindow* window);
void ResetElementColours(TL_StrivelLayerList& list);
void StoreElementColour(TL_StrivelLayerList& list, TL_Colour colour, bool background);

}  // namespace TL_ElementCommands
