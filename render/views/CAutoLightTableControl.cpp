/*
 * Gathers the levels exposed at the current cell's frame through a local cell iterator, then draws
 * them in reverse order of collection. While stopped, it walks the columns of the current view
 * kind and may install a wash transform on the context; during playback it follows the selection
 * and leaves the colours alone. Both walks skip the current cell's column number.
 */
#include "render/views/CAutoLightTableControl.h"

#include "render/views/JyxAppServices.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "platform/PR_Preferences.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"

#include <vector>

void CAutoLightTableControl::Draw(GR_GraphicOps& context) {
    const bool playing = g_AppRenderInterface->IsPlaying();
    if (!playing && !g_AppRenderInterface->IsAutoLightTableOn()) return;

    const AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    AS_CellIterator iterator(global);
    const AS_CellRef cell = iterator.GetCurrentCell();

    // The context is handed the address of this local, so the earlier transform must be back in
    // place before the function returns.
    GR_GraphicOpsWashColorTransform wash(kWash);
    const bool washed = !playing && PR_Preferences::Instance().GetEnableALTShade();
    GR_GraphicOpsColorTransform* saved = washed ? context.SetColorTransform(&wash) : nullptr;

    std::vector<AS_DopeSheetLevelObj*> levels;
    if (!playing) {
        // Every column of the current view but the current one.
        iterator.SetCurrentCell(cell.frame, cell.viewKind, 0);
        do {
            // In a do-while, continue still evaluates NextColumn(), so the walk moves on.
            if (iterator.GetCurrentColumn() == cell.column) continue;
            if (AS_DopeSheetLevelObj* level = iterator.GetCurrentLevel()) levels.push_back(level);
        } while (iterator.NextColumn());
    } else {
        // The selected columns whose frames hold the current frame, up to the first that does not.
        const AS_CellSelection selection = iterator.GetSelection();
        const bool whole = iterator.IsWholeColumnMode();
        const std::int32_t viewKind = iterator.GetSelectionViewKind();
        for (std::int32_t index = 0; index < selection.Count(); ++index) {
            if (!whole && !selection.GetRange(index).Contains(cell.frame)) break;
            const std::int32_t column = selection.GetColumn(index);
            if (column == cell.column) continue;
            iterator.SetCurrentCell(cell.frame, viewKind, column);
            if (AS_DopeSheetLevelObj* level = iterator.GetCurrentLevel()) levels.push_back(level);
        }
    }
    // The last collected first.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) (*level)->DrawAtFrame(context, cell.frame);

    // Tests washed and not saved, because saved is also null when no transform was installed
    // before.
    if (washed) context.SetColorTransform(saved);
}
