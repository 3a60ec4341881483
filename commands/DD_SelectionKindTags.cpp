/*
 * Selects everything in a copy of the iterator and appends one tag for each column, so a view of
 * three columns gives nine letters.
 */
#include "commands/DD_SelectionKindTags.h"

#include "commands/DD_DragObject.h"

#include "scene/AS_CellIterator.h"

std::string DD_GetSelectionKindTags(const AS_CellIterator& cells) {
    AS_CellIterator all(cells);
    all.SetScene(cells.GetScene(), cells.GetCompositionOrder());
    if (!all.SelectAll(true) || !all.FirstSelectedColumn()) return DD_GetLevelKindTag(nullptr);
    std::string tags;
    do {
        tags += DD_GetLevelKindTag(all.GetCurrentLevel());
    } while (all.NextSelectedColumn());
    return tags;
}
