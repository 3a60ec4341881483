#pragma once
#include "scene/AS_ViewPosition.h"

#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class QWidget;

// The update of selected drawings from the library templates they were taken from, as the
// exposure sheet and the timeline run it: the validation list of those drawings, which the
// user checks, then one undo step "IDS_DS_UPDATE_DRAWING_CMD" of "DS_Strings". Stateless.
class DS_TemplateDrawingsUpdate {
public:
    // The selected columns of the cells' selection, first to last, in their own view.
    [[nodiscard]] static std::vector<AS_ViewPosition> SelectedColumns(const AS_CellIterator& cells);
    // Shows the validation dialog over parent for the drawings of the columns in the cells'
    // selected frames; true when the user accepted it and some drawing was updated (recorded
    // as one step).
    static bool Run(CAnimationSetObj* project, const AS_CellIterator& cells, std::vector<AS_ViewPosition> columns,
                    QWidget* parent);
};
