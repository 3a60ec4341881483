/*
 * Makes a library template out of selected strokes by way of a new drawing in the same level. The
 * command checks what it needs, adds the drawing, fills it with shifted copies of the strokes and
 * hands it to the template maker through a drag adapter. Once the drawing exists, a removal
 * command stands ready for it, which either runs when a later step fails or becomes part of the
 * inverse. DC_RunTemplateExport executes the command itself and gives the history only that
 * inverse.
 */
#include "commands/DD_TemplateExport.h"

#include "commands/DC_DrawingRefList.h"
#include "commands/DC_RemoveDrawingCommand.h"
#include "commands/DD_DrawingDragAdapter.h"
#include "commands/DD_TemplateMerge.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/TB_Node.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/render/DT_DrawingSelection.h"

#include "geometry/GR_Matrix2d.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Config.h"
#include "platform/UT_NodePath.h"

#include <utility>
#include <vector>

namespace dd_template_export {

// The configuration string of the template file extension.
constexpr std::int32_t kTemplateExtensionString = 6;

// The selected strokes (and those bounding selected regions) of each selected layer, moved by the offset, each layer's into a new
// layer of the target, after the layers it holds.
void copySelectedStrokes(const DT_DrawingSelection& selection, GR_Point2d offset, GR_VectorDrawingObj& target) {
    const GR_Matrix2d shift = GR_Matrix2d::Translation(offset);
    for (const auto& [source, selected] : selection.GetLayerSelections()) {
        if (source == nullptr || selected.IsEmpty()) continue;
        auto layer = std::make_unique<GR_Layer>(&target, source->GetAttribute());
        for (int i = 0; i < source->GetStrokeCount(); ++i) {
            GR_VectorStroke* stroke = source->GetStroke(i);
            if (!selection.IsStrokeSelected(stroke)) continue;
            // The path is a local value, so shifting it leaves the selected stroke where it is.
            GR_ColoredBezierPath2d path = stroke->MakeColoredPath();
            path.Transform(shift);
            (void)layer->CreateStroke(path);
        }
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        // The child count is read again for each layer because the insertion before it raised it:
        // with two layers held the new one goes to position 2, and without a root to position 0.
        const UT_Node* root = target.GetLayerRoot();
        const auto position = static_cast<std::uint32_t>(root != nullptr ? root->GetChildCount() : 0);
        (void)target.InsertLayerNode(UT_NodePath{0, position}, node);
    }
}

// A stroke selected itself or bounding a selected region.
bool selectsStrokes(const DT_DrawingSelection& selection) {
    // Passes over the same layers and asks the same stroke test as copySelectedStrokes, so true
    // means that at least one stroke will be copied.
    for (const auto& [layer, selected] : selection.GetLayerSelections()) {
        if (layer == nullptr || selected.IsEmpty()) continue;
        for (int i = 0; i < layer->GetStrokeCount(); ++i)
            if (selection.IsStrokeSelected(layer->GetStroke(i))) return true;
    }
    return false;
}

}  // namespace dd_template_export

// Only stores its arguments. Execute tests them: a null holder or folder ends it with null, while
// a null view merely leaves the strokes uncentred.
DC_NewTemplateFromSelectionCommand::DC_NewTemplateFromSelectionCommand(
    CAnimationSetObj* project, std::int32_t sceneNumber, bool notify, TB_Node* folder,
    const DC_DrawingSelectionHolder* holder, const DC_WindowConversion* view, const AS_CellIterator& cell,
    UT_String name, TB_RightListCtrlIntr* list, TB_LeftTreeCtrlIntr* selector)
    : DC_Command(project, notify, sceneNumber),
      m_cell(cell),
      m_holder(holder),
      m_view(view),
      m_folder(folder),
      m_name(std::move(name)),
      m_list(list),
      m_selector(selector) {}

std::unique_ptr<UT_Command> DC_NewTemplateFromSelectionCommand::Execute() {
    if (m_holder == nullptr || m_folder == nullptr || !BindCellIterator(m_cell)) return nullptr;
    const DT_DrawingSelection* held = m_holder->GetDrawingSelection();
    if (held == nullptr || !dd_template_export::selectsStrokes(*held)) return nullptr;
    // From here on the command reads its own copy, so a holder that changes its selection while
    // the drawing is made does not affect this one.
    const DT_DrawingSelection selection = *held;

    CDopeSheetObj* scene = m_cell.GetScene();
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_cell.GetCurrentLevel());
    if (scene == nullptr || level == nullptr) return nullptr;
    AS_DopeSheetDrawingObj* shown = level->GetDrawingAtFrame(m_cell.GetCurrentFrame());
    // Only a guard on the cell: the strokes themselves come from the selection's layers.
    if (shown == nullptr || dynamic_cast<GR_VectorDrawingObj*>(shown->GetDrawing()) == nullptr) return nullptr;

    // The first change to the scene. The returns above need no cleanup; those after it must take
    // the new drawing out again.
    AS_DopeSheetDrawingObj* made = level->NewDrawingAuto();
    if (made == nullptr) return nullptr;
    const std::int32_t madeId = made->GetId();
    // The new drawing leaves the element again with the template node: on failure here, or
    // by the inverse.
    DC_DrawingRefList refs;
    refs.AddRef(scene->GetNumber(), level->GetCommonId(), madeId);
    auto removeMade = std::make_unique<DC_RemoveDrawingCommand>(GetProject(), refs, GetNotify(), m_cell,
                                                                scene->GetNumber());
    auto* content = dynamic_cast<GR_VectorDrawingObj*>(made->GetDrawing() != nullptr ? made->GetDrawing()
                                                                                     : made->CreateDrawing());
    if (content == nullptr) {
        (void)removeMade->Execute();
        return nullptr;
    }

    // The shift brings the centre of the selection's bounding box to the middle of the window. If
    // the middle maps to (100, 50) and the box is centred at (30, 20), each stroke moves by (70,
    // 30).
    GR_Point2d offset{0.0, 0.0};
    if (m_view != nullptr) {
        const UT_IntRect window = m_view->GetWindowRect();
        const GR_Point2d middle{(window.first.x + window.second.x) / 2.0, (window.first.y + window.second.y) / 2.0};
        offset = m_view->ToDrawing(middle) - selection.GetBoundingBox().GetCenter();
    }
    dd_template_export::copySelectedStrokes(selection, offset, *content);
    level->DrawingReplaced(*made);

    const DD_DrawingDragAdapter drag(*scene, *level, *made);
    const UT_Config* config = UT_Config::Instance();
    const UT_String extension =
        config != nullptr ? config->GetString(dd_template_export::kTemplateExtensionString) : UT_String();
    // The extension is joined on before the name is made unique, so uniqueness is judged on the
    // full node name. The member is overwritten here, before the node is added.
    m_name = TB_MakeUniqueNodeName(*m_folder, m_name + u"." + extension);
    std::unique_ptr<UT_Command> deleteNode =
        TB_TemplateMaker::AddTemplate(*m_folder, m_name, drag, m_list, m_selector, scene->GetNumber());
    if (deleteNode == nullptr) {
        (void)removeMade->Execute();
        return nullptr;
    }
    // One command holds both parts, so a single undo takes away the node and the drawing it was
    // made from.
    auto inverse = std::make_unique<UT_ComplexCommand>();
    inverse->Add(std::move(removeMade));
    inverse->Add(std::move(deleteNode));
    return inverse;
}

// The command has already run when the history hears of it, so what is recorded is its inverse.
bool DC_RunTemplateExport(DC_NewTemplateFromSelectionCommand& command, UT_CommandHistory& history) {
    std::unique_ptr<UT_Command> undo = command.Execute();
    if (undo == nullptr) return false;
    history.Record(std::move(undo), UT_GetLocalizedString("IDS_TEMPLATE_EXPORT", "TB_Strings"));
    return true;
}
