/*
 * Merges a library template into the cell's element by treating its contents as a drop in merge
 * mode. The command asks DC_TemplateMergeOffsets for a shift, sets it on the drawing level, has
 * DD_DropTemplateAtCell make the drop, and sets the shift back to zero. Shifts are kept in one
 * table for the whole process, keyed by template id and frame, so they outlast the commands until
 * Clear. The table and the after-merge hook are plain shared state without locking, meant for one
 * thread.
 */
#include "commands/DD_TemplateMerge.h"

#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/TB_Node.h"

#include "persistence/DB_Exception.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <map>
#include <utility>

namespace dd_template_merge {

// The element view: the template's levels merge into the columns of the cell's element.
constexpr std::int32_t kElementView = 1;

using OffsetKey = std::pair<UT_UniqueId, std::int32_t>;

// Built at the first call, so its use does not depend on the order in which files initialise their
// statics.
std::map<OffsetKey, GR_Point2d>& offsetTable() {
    static std::map<OffsetKey, GR_Point2d> table;
    return table;
}

DC_ImportAndMergeTemplateCommand::AfterMergeHook g_afterMerge = nullptr;

// The corners are sorted first, so a rectangle given bottom to top works too: y values 600 and 0
// give top 0 and bottom 600. Points on the edge count as inside.
bool insideWindow(const DC_TemplateMergeView& view, GR_Point2d drawing) {
    const UT_IntRect rect = view.GetWindowRect();
    const GR_Point2d at = view.ToWindow(drawing);
    const double left = std::min(rect.first.x, rect.second.x);
    const double right = std::max(rect.first.x, rect.second.x);
    const double top = std::min(rect.first.y, rect.second.y);
    const double bottom = std::max(rect.first.y, rect.second.y);
    return at.x >= left && at.x <= right && at.y >= top && at.y <= bottom;
}

}  // namespace dd_template_merge

// Turns the template's contents into a drop at one cell and returns its undo. Null for a node that
// is no template, a missing scene or order, a negative column or frame, contents of another type,
// or a failed drop.
std::unique_ptr<UT_Command> DD_DropTemplateAtCell(TB_Node& node, CDopeSheetObj* scene, AS_CompositionOrder* order,
                                                  const DS_PasteOptions& options, std::int32_t viewKind,
                                                  std::int32_t column, std::int32_t frame, CAnimationSetObj* project,
                                                  bool notify) {
    if (!node.IsTemplate() || scene == nullptr || order == nullptr || column < 0 || frame < 0) return nullptr;
    std::unique_ptr<CPersistentObjBase> levels;
    std::unique_ptr<CPersistentObjBase> descriptors;
    std::unique_ptr<CPersistentObjBase> files;
    (void)node.GetDragContents(levels, descriptors, files);
    auto* descriptorList = dynamic_cast<DD_DragLevelDescriptorList*>(descriptors.get());
    if (dynamic_cast<DD_DragLevelList*>(levels.get()) == nullptr || descriptorList == nullptr) return nullptr;
    (void)descriptors.release();
    // The descriptor list is released only after both type checks have passed, so an early return
    // still frees it. It is wrapped again at once under its descriptor type, and the adapter then
    // owns all three parts.
    DD_CellItrDragAdapter drag(std::move(levels), std::unique_ptr<DD_DragObjectDescriptor>(descriptorList),
                               std::move(files));
    std::unique_ptr<UT_Command> undo;
    // A database error while the drop is built becomes null, like the other failures; other
    // exceptions pass through to the caller.
    try {
        undo = drag.BuildDropCommand(scene, order, options, false, viewKind, column, frame, false, project, true);
    } catch (const DB_Exception&) {
        return nullptr;
    }
    if (undo != nullptr && notify && project != nullptr && project->GetNotifProxy() != nullptr) {
        AS_CellIterator changed(scene, order);
        // The same frame and column serve as both corners, so the selection reported is the one
        // target cell.
        changed.SetSelection(viewKind, frame, column, frame, column);
        changed.SetCurrentCell(frame, viewKind, column);
        project->GetNotifProxy()->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, changed);
    }
    return undo;
}

// The first call for a template and frame enters a zero shift and returns it, whatever the view.
// Later calls look for a shift that keeps the artwork's centre visible, or return the stored one
// when there is no view to test against.
GR_Point2d DC_TemplateMergeOffsets::Compute(const UT_UniqueId& templateId, std::int32_t frame,
                                            const DC_TemplateMergeView* view) {
    auto& table = dd_template_merge::offsetTable();
    const dd_template_merge::OffsetKey key{templateId, frame};
    const auto found = table.find(key);
    if (found == table.end()) {
        table.emplace(key, GR_Point2d{0.0, 0.0});
        return {0.0, 0.0};
    }
    if (view == nullptr) return found->second;
    const GR_Point2d centre = view->GetArtworkCenter();
    const GR_Point2d inWindow = view->ToWindow(centre);
    // The step is taken in window pixels and converted back, so it looks equally wide at any zoom:
    // at two pixels per drawing unit it is half as many units as pixels.
    const GR_Point2d step =
        view->ToDrawing({inWindow.x + DC_ImportAndMergeTemplateCommand::kStepPixels, inWindow.y}) - centre;
    // The stored shift comes first, so it stays as long as it keeps the centre in the window. Say
    // the window spans x from 0 to 800, the centre falls at -5 and zero is stored: zero fails, and
    // a step of 10 pixels would land at 5, be returned and replace the stored value.
    for (const GR_Point2d candidate : {found->second, step, GR_Point2d{0.0, 0.0}}) {
        if (dd_template_merge::insideWindow(*view, centre + candidate)) {
            found->second = candidate;
            return candidate;
        }
    }
    // No candidate is visible, so the centre goes to the middle of the window. This shift is not
    // stored; the next call starts from the earlier entry.
    const UT_IntRect rect = view->GetWindowRect();
    const GR_Point2d middle{(rect.first.x + rect.second.x) / 2.0, (rect.first.y + rect.second.y) / 2.0};
    return view->ToDrawing(middle) - centre;
}

// Looks up without inserting, so asking does not count as a first merge. An empty result differs
// from a stored zero shift.
std::optional<GR_Point2d> DC_TemplateMergeOffsets::Find(const UT_UniqueId& templateId, std::int32_t frame) {
    const auto& table = dd_template_merge::offsetTable();
    const auto found = table.find({templateId, frame});
    if (found == table.end()) return std::nullopt;
    return found->second;
}

void DC_TemplateMergeOffsets::Store(const UT_UniqueId& templateId, std::int32_t frame, GR_Point2d offset) {
    dd_template_merge::offsetTable()[{templateId, frame}] = offset;
}

void DC_TemplateMergeOffsets::Clear() { dd_template_merge::offsetTable().clear(); }

// A node that is no template is kept as null, which makes Execute return null before it touches
// anything.
DC_ImportAndMergeTemplateCommand::DC_ImportAndMergeTemplateCommand(TB_Node* node, CAnimationSetObj* project,
                                                                   std::int32_t sceneNumber,
                                                                   const AS_CellIterator& cell, bool notify,
                                                                   const DC_TemplateMergeView* view)
    : DC_Command(project, notify, sceneNumber),
      m_template(node != nullptr && node->IsTemplate() ? node : nullptr),
      m_cell(cell),
      m_view(view) {}

void DC_ImportAndMergeTemplateCommand::InstallAfterMergeHook(AfterMergeHook hook) noexcept {
    dd_template_merge::g_afterMerge = hook;
}

// The binding result can be ignored here because Execute binds the cell again and checks it.
void DC_ImportAndMergeTemplateCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

std::unique_ptr<UT_Command> DC_ImportAndMergeTemplateCommand::Execute() {
    if (m_template == nullptr || !BindCellIterator(m_cell)) return nullptr;
    CDopeSheetObj* scene = m_cell.GetScene();
    AS_CompositionOrder* order = m_cell.GetCompositionOrder();
    AS_DopeSheetLevelObj* level = m_cell.GetCurrentLevel();
    if (scene == nullptr || order == nullptr || level == nullptr) return nullptr;
    const std::int32_t frame = m_cell.GetCurrentFrame();
    // The table is updated before the drop, so the entry stays even when the drop then fails.
    m_offset = DC_TemplateMergeOffsets::Compute(m_template->GetId(), frame, m_view);

    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kMerge;
    options.subMode = 3;
    options.SetTemplateSource(m_template->GetId(), m_template->GetUniqueId());
    options.selectionFlags[2] = false;

    auto* drawingLevel = dynamic_cast<AS_DrawingLevelObj*>(level);
    // The drop takes no shift of its own, so it travels on the level. A level of another class
    // gets none.
    if (drawingLevel != nullptr) drawingLevel->SetMergeOffset(m_offset.x, m_offset.y);
    // The column is looked up in the element view, since the cell may come from another view. A
    // negative index makes the drop return null.
    const std::int32_t column = order->GetViewPosition(dd_template_merge::kElementView, level->GetId()).index;
    std::unique_ptr<UT_Command> undo = DD_DropTemplateAtCell(*m_template, scene, order, options,
                                                             dd_template_merge::kElementView, column, frame,
                                                             GetProject(), GetNotify());
    // Later merges of other content start unshifted.
    if (drawingLevel != nullptr) drawingLevel->SetMergeOffset(0.0, 0.0);
    // Runs after the shift is reset, and also when the drop gave no undo.
    if (GetNotify() && dd_template_merge::g_afterMerge != nullptr) dd_template_merge::g_afterMerge();
    return undo;
}

bool DC_RunTemplateImport(DC_ImportAndMergeTemplateCommand& command, UT_CommandHistory& history) {
    std::unique_ptr<UT_Command> undo = command.Execute();
    if (undo == nullptr) return false;
    history.Record(std::move(undo), UT_GetLocalizedString("IDS_TEMPLATE_IMPORT", "TB_Strings"));
    return true;
}
