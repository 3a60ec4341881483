// The bar and background colours of the first selected element: chosen in a colour dialog,
// picked in the colour picker or reset to the kind's colour. They live in the project's user
// colour settings, not in the command history; every change is broadcast as a display change.
#include "timeline/TL_StrivelLayerList.h"

#include "timeline/TL_Layer.h"
#include "timeline/TL_Window.h"

#include "color/CM_Color.h"
#include "color/CM_SingleVersionColor.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/PR_UserColorSettings.h"

#include <array>

namespace {

// Gives the first selected row a new bar or background colour, in two places at once: the row's
// track, which holds the colour for display, and the project's colour settings, which keep it. The
// dialog and the picker both end in StoreElementColour; a reset goes its own way, erasing the
// stored colours first and then reading back what the settings answer without them. Without a row,
// its element and the settings, neither place is changed and nothing is broadcast.
TL_Colour tlColourOf(const PR_UserColorSettings::ElementColorRecord& record) {
    return TL_MakeColour(record.red, record.green, record.blue);
}

PR_UserColorSettings::ElementColorRecord tlRecordOf(TL_Colour colour) {
    PR_UserColorSettings::ElementColorRecord record;  // width 100, the stored value before the colour
    record.red = static_cast<std::uint8_t>(TL_Red(colour));
    record.green = static_cast<std::uint8_t>(TL_Green(colour));
    record.blue = static_cast<std::uint8_t>(TL_Blue(colour));
    return record;
}

}  // namespace

// FirstSelectedRow answers -1 when nothing is selected, so the row is tested before its level id
// is looked up. Callers treat null as nothing to colour.
AS_DopeSheetLevelObj* TL_StrivelLayerList::FirstSelectedLevel() const {
    const CDopeSheetObj* scene = GetScene();
    const std::int32_t row = FirstSelectedRow();
    return scene != nullptr && row >= 0 ? scene->GetLevel(GetRowLevelId(row)) : nullptr;
}

void TL_StrivelLayerList::BroadcastDisplayChange() {
    if (m_project != nullptr)
        if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy()) broadcaster->NotifyDisplayChange(nullptr);
}

// All three targets are looked up before the first write, so the track and the settings change
// together or not at all.
void TL_StrivelLayerList::StoreElementColour(TL_Colour colour, bool background) {
    AS_DopeSheetLevelObj* level = FirstSelectedLevel();
    TL_Layer* row = GetLayer(FirstSelectedRow());
    PR_UserColorSettings* settings = m_project != nullptr ? m_project->GetUserColorSettings() : nullptr;
    if (level == nullptr || row == nullptr || settings == nullptr) return;
    if (background) {
        row->GetTrack().SetBackgroundColour(colour);
        settings->SetBackgroundColor(*level, tlRecordOf(colour));
    } else {
        row->GetTrack().SetColour(colour);
        settings->SetElementColor(*level, tlRecordOf(colour));
    }
    BroadcastDisplayChange();
}

void TL_StrivelLayerList::ChooseColour(TL_BasicWindow* window, bool background) {
    const TL_Layer* row = GetLayer(FirstSelectedRow());
    if (window == nullptr || row == nullptr || FirstSelectedLevel() == nullptr) return;
    const TL_Colour start = background ? row->GetTrack().GetBackgroundColour() : row->GetTrack().GetColour();
    // Only three channels take part: the fourth byte starts at 0 and is dropped afterwards. A
    // start colour of red 255, green 128, blue 0 goes in as {255, 128, 0, 0}.
    std::array<std::uint8_t, 4> colour{static_cast<std::uint8_t>(TL_Red(start)), static_cast<std::uint8_t>(TL_Green(start)),
                                       static_cast<std::uint8_t>(TL_Blue(start)), 0};
    // A false answer leaves here, before anything is stored or broadcast.
    if (!window->ChooseColor(colour)) return;
    // The row is looked up again in there, so the pointer fetched before the dialog opened is not
    // used after it closes.
    StoreElementColour(TL_MakeColour(colour[0], colour[1], colour[2]), background);
}

void TL_StrivelLayerList::ChooseElementColour(TL_BasicWindow* window) { ChooseColour(window, false); }
void TL_StrivelLayerList::ChooseElementBackgroundColour(TL_BasicWindow* window) { ChooseColour(window, true); }

void TL_StrivelLayerList::ResetElementColours() {
    AS_DopeSheetLevelObj* level = FirstSelectedLevel();
    TL_Layer* row = GetLayer(FirstSelectedRow());
    PR_UserColorSettings* settings = m_project != nullptr ? m_project->GetUserColorSettings() : nullptr;
    if (level == nullptr || row == nullptr || settings == nullptr) return;
    settings->EraseElementColor(*level);
    settings->EraseBackgroundColor(*level);
    // The read has to follow the erase, otherwise it would return the colour being reset. The
    // background has no such value to fall back to here, so the track's is simply cleared.
    row->GetTrack().SetColour(tlColourOf(settings->GetElementColor(*level)));
    row->GetTrack().ClearBackgroundColour();
    BroadcastDisplayChange();
}

void TL_StrivelLayerList::OnColorPicked(const CM_SingleVersionColor& color) {
    const CM_ColorRGBA value = color.GetColor().GetColorValue(color.GetVersion());
    StoreElementColour(TL_MakeColour(value.r, value.g, value.b), m_backgroundColourTarget);
}

void TL_StrivelLayerList::OnGradientModeChanged(bool /*gradient*/) {}
