/*
 * Switches the visibility of a set of timeline rows together: one pass over the rows picks a
 * common state, a second applies it with one command per row.
 */
#include "app/TL_StrivelLayerList.h"

#include "commands/DC_SetSceneVisibleCommand.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <algorithm>

void TL_StrivelLayerList::ShowHideLayers(const std::vector<AS_ViewPosition>& rows) {
    CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order == nullptr) return;
    const auto isPeg = [order](AS_ViewPosition row) {
        const AS_DopeSheetLevelObj* level = order->GetViewLevel(row);
        return level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kPeg;
    };
    // Decided before any row changes, because the commands alter the flags read here. With A
    // visible, B hidden and a visible peg P, show is true: A and B are shown and P is skipped. The
    // next call finds no hidden row and hides all three.
    const bool show = std::any_of(rows.begin(), rows.end(), [&](AS_ViewPosition row) {
        return order->ToOrderIndex(row) >= 0 && !isPeg(row) && !order->IsViewVisible(row);
    });
    for (const AS_ViewPosition row : rows) {
        const std::int32_t entry = order->ToOrderIndex(row);
        if (entry < 0 || (show && isPeg(row))) continue;
        // The command tells the views and the other observers of the scene.
        DC_SetSceneVisibleCommand command(m_project, true, entry, show, scene->GetNumber());
        (void)command.Execute();
    }
}
