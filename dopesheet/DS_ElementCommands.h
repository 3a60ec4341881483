#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

class AS_DopeSheetObserverInterface;
class DS_DopeSheetViewImpl;

// The exposure sheet's element commands as functions of the sheet and the global current cell:
// adding elements of every kind, deleting, renaming, cloning and annotating them, showing and
// hiding them, their stacking order, display colour and width, media segments played again,
// drawings updated from templates, and the light-table strip. Each builds one scene command and
// runs it through the project's history; the colour and width changes are display settings and
// leave the history alone.
namespace DS_ElementCommands {

inline constexpr std::int32_t kShortElementLength = 10;   // drawings, images, sounds, media
inline constexpr std::int32_t kDialogElementLength = 20;  // pegs, cameras, effects, the dialog
inline constexpr std::int32_t kDefaultColorValue = 100;
enum class ArrangeMove { ToBack, ToFront, Backward, Forward };

// The base name's key of an element kind, and a unique name made of it.
[[nodiscard]] const char* DefaultNameKey(std::int32_t kind);
[[nodiscard]] UT_String DefaultElementName(const DS_DopeSheetViewImpl& sheet, std::int32_t kind);
// Shows "IDS_NO_TEMPLATE_EDIT" and answers true while a media object's scene is current.
[[nodiscard]] bool MediaElementRefused(const DS_DopeSheetViewImpl& sheet);
void AddElementOfKind(DS_DopeSheetViewImpl& sheet, std::int32_t kind);
void AddEffectOfKind(DS_DopeSheetViewImpl& sheet, std::int32_t effectKind);  // 6 colour effect, 7 clip effect
void AddElementFromDialog(DS_DopeSheetViewImpl& sheet);
bool AddElements(DS_DopeSheetViewImpl& sheet, std::int32_t count, const UT_String& name, std::int32_t kind,
                 std::int32_t length);
bool CreateEffects(DS_DopeSheetViewImpl& sheet, std::int32_t count, const UT_String& name, std::int32_t effectKind);
// The scene keeps a drawing, image, sound or media element besides the current one.
[[nodiscard]] bool CanDeleteElement(const DS_DopeSheetViewImpl& sheet);
void DeleteElement(DS_DopeSheetViewImpl& sheet);
void RenameElement(DS_DopeSheetViewImpl& sheet);
void EditElementNote(DS_DopeSheetViewImpl& sheet);
// The current cell's element is a drawing, image, sound, media or peg element.
[[nodiscard]] bool CanCloneElement();
void CloneElement(DS_DopeSheetViewImpl& sheet);
bool ShowElements(DS_DopeSheetViewImpl& sheet, const std::vector<std::int32_t>& ids, bool show, const char* labelKey);
void HideThisElement(DS_DopeSheetViewImpl& sheet);
void HideAllOthers(DS_DopeSheetViewImpl& sheet);
void ShowAllElements(DS_DopeSheetViewImpl& sheet);
[[nodiscard]] bool CanShowAll(const DS_DopeSheetViewImpl& sheet);
[[nodiscard]] std::int32_t ExposureViewCount(const DS_DopeSheetViewImpl& sheet);
// Entries of the whole composition order; nothing when they are equal.
bool ReorderElement(DS_DopeSheetViewImpl& sheet, const char* labelKey, std::int32_t from, std::int32_t to,
                    AS_DopeSheetObserverInterface* sender);
void ArrangeElement(DS_DopeSheetViewImpl& sheet, ArrangeMove move);
// The colour through the sheet's colour picker (the colour dialog without one).
void ChangeElementColor(DS_DopeSheetViewImpl& sheet);
void DefaultElementColor(DS_DopeSheetViewImpl& sheet);
void ResetElementWidths(DS_DopeSheetViewImpl& sheet);
// The current media-link element has a segment over the selected frames to play again from
// its media's start, "IDS_DS_RESET_MEDIA"; false when nothing changed.
[[nodiscard]] bool CanExtendMedia();
bool ExtendMedia(DS_DopeSheetViewImpl& sheet);
// The validation dialog for the selected drawings taken from library templates, then their
// update as one step; false when cancelled or nothing was updated.
bool UpdateDrawingsFromTemplate(DS_DopeSheetViewImpl& sheet);
[[nodiscard]] bool CanSendSelectionToLightTable(const DS_DopeSheetViewImpl& sheet);
bool SendSelectionToLightTable(DS_DopeSheetViewImpl& sheet);

}  // namespace DS_ElementCommands
