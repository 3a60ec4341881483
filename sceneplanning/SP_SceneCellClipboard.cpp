#include "sceneplanning/SP_SceneCellClipboard.h"

#include "commands/DC_DopeClipboard.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_PegLevelObj.h"

#include "platform/UT_Config.h"

#include <algorithm>

namespace sp_cell_clipboard {
// The configuration flag that makes pasted exposures extend, keyframe by keyframe.
constexpr std::int32_t kFlagAutoExtendPaste = 4;

bool HasIndex(const std::vector<AS_ViewPosition>& out, std::int32_t index) {
    return std::ranges::any_of(out, [index](const AS_ViewPosition& p) { return p.index == index; });
}
}  // namespace sp_cell_clipboard

void SP_SceneCellClipboard::InitPasteOptions() {
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kOverwrite;
    const bool extend = UT_Config::FlagOr(sp_cell_clipboard::kFlagAutoExtendPaste, false);
    options.autoExtendExposure = extend;
    options.keyframeMode = extend;
    options.velocity = false;
    options.autoExtendExposure = true;
    m_pasteOptions = options;
    m_optionsStored = false;
}

bool SP_SceneCellClipboard::CanPasteCells() { return DC_IsDopeClipboardDataAvailable(); }

bool SP_SceneCellClipboard::CanCutCells(const AS_CellIterator& cell) {
    const AS_DopeSheetLevelObj* level = cell.GetCurrentLevel();
    return dynamic_cast<const AS_DrawingLevelObj*>(level) != nullptr ||
           dynamic_cast<const AS_PegLevelObj*>(level) != nullptr ||
           dynamic_cast<const AS_MediaLinkLevelObj*>(level) != nullptr;
}

bool SP_SceneCellClipboard::GatherSelectedLevels(const AS_CellIterator& cell, std::vector<AS_ViewPosition>& out) {
    const AS_CompositionOrder* order = cell.GetCompositionOrder();
    const AS_DopeSheetLevelObj* current = cell.GetCurrentLevel();
    if (order == nullptr || current == nullptr) return false;
    AddLevelWithChildElements(cell, order->GetViewPosition(1, current->GetId()), out);
    AS_CellIterator walk(cell);
    for (bool more = walk.FirstSelectedColumn(); more; more = walk.NextSelectedColumn()) {
        const AS_ViewPosition position = order->GetViewPosition(out.front().kind, walk.GetCurrentLevelId());
        if (position.index >= 0) AddLevelWithChildElements(cell, position, out);
    }
    std::ranges::sort(out, [](const AS_ViewPosition& a, const AS_ViewPosition& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.index < b.index;
    });
    return true;
}

void SP_SceneCellClipboard::AddLevelWithChildElements(const AS_CellIterator& cell, AS_ViewPosition position,
                                                      std::vector<AS_ViewPosition>& out) {
    const AS_CompositionOrder& order = *cell.GetCompositionOrder();
    if (!sp_cell_clipboard::HasIndex(out, position.index)) out.push_back(position);
    const std::int32_t base = order.ToOrderIndex(position);
    const std::int32_t count = order.GetViewCount(position.kind);
    for (std::int32_t j = position.index + 1; j < count; ++j) {
        const AS_ViewPosition child{position.kind, j};
        const std::int32_t d = order.ToOrderIndex(child);
        if (order.GetParentIndex(d) == base) {
            const bool element = dynamic_cast<const AS_BaseLevelElement*>(order.GetViewLevel(child)) != nullptr;
            if (element && !sp_cell_clipboard::HasIndex(out, j)) out.push_back(child);
        } else if (!order.IsAncestor(base, d)) {
            break;
        }
    }
}
