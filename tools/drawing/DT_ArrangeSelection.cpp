/*
 * Restacks the selected top-level nodes by copying and deleting instead of moving layers directly.
 * Arranger collects the nodes in stacking order, copies the selected content to its target,
 * deletes the sources and finally selects the results. Front and back do this in a single pass; up
 * and down first put each copy beside its source and then move the copies past one neighbour.
 * Index 0 is the back of either tree. Text changes are recorded one by one, inside the same
 * history group as the drawing's own recording.
 */
#include "tools/drawing/DT_ArrangeSelection.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_SelectionManipulator.h"
#include "tools/framework/DT_SwapTextLayerCommand.h"
#include "tools/framework/DT_ToolContext.h"

#include "persistence/DB_MemFile.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/text/GR_TextLayer.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_NodePath.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace arrange_selection {

enum class Kind { kFront, kBack, kUp, kDown };

// The same form of path serves both trees; the access method it is passed to decides which one is
// meant.
UT_NodePath topPath(std::uint32_t index) { return UT_NodePath{0, index}; }
std::uint32_t topIndex(const UT_Node* node) { return static_cast<std::uint32_t>(node->GetIndex()); }
std::uint32_t childCount(const UT_Node* root) {
    return root != nullptr ? static_cast<std::uint32_t>(root->GetChildCount()) : 0U;
}

// Whether the node is still a child of the root; compares pointers only, so a node that left
// the tree (and was deleted) is never touched.
bool isTopNodeOf(const UT_Node* root, const UT_Node* node) {
    if (root == nullptr) return false;
    for (const UT_Node* child = root->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (child == node) return true;
    return false;
}

// One run of an arrange command.
class Arranger {
public:
    Arranger(DT_VectorToolContext& context, GR_VectorDrawingObj& drawing, const DT_DrawingSelection& selection)
        : m_context(context), m_drawing(drawing), m_work(selection), m_access(context.GetDrawingAccess()),
          m_history(context.GetCommandHistory()) {}

    void Run(Kind kind, const UT_String& label) {
        // Every text record carries the tool state of before the command: later the live
        // selection may name text layers the command has deleted.
        m_toolState = DT_SaveToolState(m_context.GetManager());
        // The group encloses the drawing's recording, so the text records sent straight to the
        // history and the recorded drawing changes become one undo step.
        if (m_history != nullptr) m_history->BeginGroup();
        m_context.BeginUndoRecording(label);
        CollectTopNodes();
        if (kind == Kind::kFront || kind == Kind::kBack) ToEnd(kind == Kind::kFront);
        else ByOne(kind == Kind::kUp);
        m_context.EndUndoRecording();
        if (m_history != nullptr) m_history->EndGroup(label);
        // Runs last because it needs the final tree: by now the copies are in place and the
        // sources are gone.
        SelectResult();
    }

private:
    void CollectTopNodes() {
        std::set<UT_Node*> tops;
        m_work.GetTopNodes(tops);
        for (UT_Node* node : tops) {
            // Nodes under any other parent are passed over. The type check on text nodes is what
            // makes the later static_casts to GR_TextNode valid.
            if (node->GetParent() == m_drawing.GetLayerRoot()) m_layerTops.push_back(node);
            else if (node->GetParent() == m_drawing.GetTextRoot() && dynamic_cast<GR_TextNode*>(node) != nullptr)
                m_textTops.push_back(node);
        }
        const auto byIndex = [](const UT_Node* a, const UT_Node* b) { return a->GetIndex() < b->GetIndex(); };
        // The set is ordered by address, not by stacking, so both lists are sorted by index; ToEnd
        // depends on this order to keep the nodes' relative positions.
        std::sort(m_layerTops.begin(), m_layerTops.end(), byIndex);
        std::sort(m_textTops.begin(), m_textTops.end(), byIndex);
    }

    // Each record takes ownership of its state, so each gets a separate copy, rewound so that
    // reading starts at the beginning. Without a saved state the record gets null.
    std::unique_ptr<DB_MemFile> ToolState() const {
        if (m_toolState == nullptr) return nullptr;
        auto copy = std::make_unique<DB_MemFile>();
        if (m_toolState->GetSize() > 0) copy->Write(m_toolState->GetData(), static_cast<std::size_t>(m_toolState->GetSize()));
        copy->Rewind();
        return copy;
    }

    // Only text changes come through here; layer copies and moves make no explicit record.
    void Record(DT_TextSwapKind kind, const UT_Node* node, const UT_NodePath& path, const UT_NodePath& second,
                const char16_t* label) {
        if (m_history == nullptr) return;
        m_history->Record(std::make_unique<DT_SwapTextLayerCommand>(node, path, &m_drawing, kind, ToolState(), second),
                          label);
    }

    // Copies the selected content of one layer to the index. The source is listed for deletion
    // only once its copy exists, so a copy that fails leaves the original content in place.
    void CopyLayer(GR_LayerNode& node, std::uint32_t index) {
        GR_Layer* layer = node.GetLayer();
        if (layer == nullptr) return;
        if (UT_Node* copy = m_manipulator.MoveLayerSelectionToNewLayer(topPath(index), *layer, m_work, m_access)) {
            m_newLayers.push_back(copy);
            m_sourceLayers.push_back(layer);
        }
    }

    // The copy at the index; its undo record names the given path.
    void CopyText(GR_TextNode& node, std::uint32_t index, const UT_NodePath& recordPath) {
        GR_TextLayer* text = node.GetTextLayer();
        if (text == nullptr) return;
        UT_Node* copy = DT_SelectionManipulator::CopyTextLayerToNewNode(topPath(index), *text, m_access);
        if (copy == nullptr) return;
        m_newTexts.push_back(copy);
        m_sourceTexts.push_back(text);
        // The record kind is the opposite of the change just made: a new copy is recorded as
        // kRemove, a deletion as kInsert. An empty recordPath stands for the copy's own path.
        Record(DT_TextSwapKind::kRemove, &node, recordPath.IsEmpty() ? UT_NodePath(copy) : recordPath, {},
               u"Delete Text");
    }

    // Called after all copies are made, because deleting earlier would shift the indexes the
    // copies are aimed at.
    void DeleteSources() {
        for (GR_Layer* layer : m_sourceLayers) DT_SelectionManipulator::DeleteLayerSelection(m_access, m_work, *layer);
        for (GR_TextLayer* text : m_sourceTexts) {
            const GR_TextNode* node = text->GetNode();
            if (node == nullptr) continue;
            // Recorded before the deletion, while the node is still in the tree and its path can
            // be read.
            Record(DT_TextSwapKind::kInsert, node, UT_NodePath(node), {}, u"Delete Text");
            DT_SelectionManipulator::DeleteSelectedTextLayer(m_access, m_work, *text);
        }
    }

    // Walks from the top node down and puts each one at the same target, below the one placed
    // before it. With A B C D and A and C selected, front has target 4: C gives A B C D C', then A
    // gives A B C D A' C', so the copies keep their order. For the back the target stays 0 and the
    // same walk gives A' C' A B C D.
    void ToEnd(bool front) {
        std::uint32_t layerTarget = front ? childCount(m_drawing.GetLayerRoot()) : 0U;
        // Can stay constant because text nodes are only copied here, and a copy adds a node
        // without shifting those below the target.
        const std::uint32_t textTarget = front ? childCount(m_drawing.GetTextRoot()) : 0U;
        m_access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        for (auto top = m_layerTops.rbegin(); top != m_layerTops.rend(); ++top) {
            if (auto* layerNode = dynamic_cast<GR_LayerNode*>(*top)) {
                CopyLayer(*layerNode, layerTarget);
                continue;
            }
            (void)m_access.MoveLayerNode(topPath(layerTarget), UT_NodePath(*top));
            m_groups.push_back(*top);
            // Moving a group adds no node: its old place closes up and it lands one lower. With A
            // G B and target 3, G ends at index 2, so the next node must go to 2 to lie beneath
            // it.
            if (front && layerTarget > 0) --layerTarget;
        }
        for (auto top = m_textTops.rbegin(); top != m_textTops.rend(); ++top)
            CopyText(*static_cast<GR_TextNode*>(*top), textTarget, {});
        DeleteSources();
        m_access.EndChange();
    }

    // First stage: each copy goes directly above its source for up, or into the source's index for
    // down, which pushes the source up by one. The index is read anew for every node, since
    // earlier copies have shifted the later ones. Groups are only noted, for the final selection.
    void ByOne(bool up) {
        m_access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        for (UT_Node* top : m_layerTops) {
            if (auto* layerNode = dynamic_cast<GR_LayerNode*>(top)) CopyLayer(*layerNode, topIndex(top) + (up ? 1 : 0));
            else m_groups.push_back(top);
        }
        for (UT_Node* top : m_textTops) {
            const UT_NodePath sourcePath(top);
            CopyText(*static_cast<GR_TextNode*>(top), topIndex(top) + (up ? 1 : 0), sourcePath);
        }
        DeleteSources();
        m_access.EndChange();

        // The copies move past one node, run by run.
        m_access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        // Positions and counts are read again here, because the copies and deletions of the first
        // stage have shifted the siblings.
        MoveRuns(LiveIndexes(m_drawing.GetLayerRoot(), m_newLayers), childCount(m_drawing.GetLayerRoot()), up, false);
        MoveRuns(LiveIndexes(m_drawing.GetTextRoot(), m_newTexts), childCount(m_drawing.GetTextRoot()), up, true);
        m_access.EndChange();
    }

    // Drops nodes that are no longer under the root before reading their index, and sorts the
    // rest, as MoveRuns needs ascending input to find its runs.
    static std::vector<std::uint32_t> LiveIndexes(const UT_Node* root, const std::vector<UT_Node*>& nodes) {
        std::vector<std::uint32_t> indexes;
        for (const UT_Node* node : nodes)
            if (isTopNodeOf(root, node)) indexes.push_back(topIndex(node));
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    }

    void MoveOne(std::uint32_t to, std::uint32_t from, bool text) {
        if (!text) {
            (void)m_access.MoveLayerNode(topPath(to), topPath(from));
            return;
        }
        UT_NodePath result;
        // A move that failed or left the node where it was makes no record, so undo has no empty
        // move to replay.
        if (!m_access.MoveTextNode(topPath(to), topPath(from), result) || result == topPath(from)) return;
        Record(DT_TextSwapKind::kMove, m_drawing.GetTextNodeAtPath(result), topPath(from), result, u"Move Text Layer");
    }

    // Ascending indexes; each run of consecutive ones moves past the node above (up) or
    // below (down) it, keeping its order.
    void MoveRuns(const std::vector<std::uint32_t>& indexes, std::uint32_t count, bool up, bool text) {
        if (indexes.empty()) return;
        if (up) {
            // Runs are taken from the lowest up. For A X Y B with indexes 1 and 2, s is 1 and
            // above is 3: moving index 1 to 4 gives A Y B X, and doing it again gives A B X Y.
            // Only positions 1 to 3 change, so the indexes of higher runs still hold.
            std::size_t i = 0;
            while (i < indexes.size()) {
                std::size_t j = i;
                while (j + 1 < indexes.size() && indexes[j + 1] == indexes[j] + 1) ++j;
                const std::uint32_t s = indexes[i];
                const std::uint32_t above = indexes[j] + 1;
                // A run that already ends at the last child has nothing to pass and stays where it
                // is.
                if (above < count)
                    for (std::uint32_t n = 0; n <= indexes[j] - s; ++n) MoveOne(above + 1, s, text);
                i = j + 1;
            }
            return;
        }
        // The mirror case, from the highest run down. For A X Y B with indexes 1 and 2, moving
        // index 2 to 0 gives Y A X B, and again X Y A B; lower runs are not disturbed.
        std::size_t j = indexes.size();
        while (j > 0) {
            std::size_t i = j - 1;
            while (i > 0 && indexes[i - 1] + 1 == indexes[i]) --i;
            const std::uint32_t s = indexes[i];
            const std::uint32_t e = indexes[j - 1];
            // Also keeps s - 1 below from wrapping round, as the indexes are unsigned. No run can
            // remain beneath one that starts at 0.
            if (s == 0) return;  // at the back, with everything below it
            for (std::uint32_t n = 0; n <= e - s; ++n) MoveOne(s - 1, e, text);
            j = i;
        }
    }

    void SelectResult() {
        DT_Selection* live = m_context.GetSelection();
        if (live == nullptr) return;
        live->Clear();
        DT_DrawingSelection& selection = live->GetDrawingSelection();
        // Groups lie under the layer root like the new layers, so both lists pass the same test,
        // which skips a node that has left the tree without dereferencing it.
        for (const std::vector<UT_Node*>* nodes : {&m_newLayers, &m_groups})
            for (UT_Node* node : *nodes)
                if (isTopNodeOf(m_drawing.GetLayerRoot(), node)) (void)selection.SelectSubtree(*node);
        for (UT_Node* node : m_newTexts)
            if (isTopNodeOf(m_drawing.GetTextRoot(), node)) (void)selection.SelectSubtree(*node);
        live->Save(m_context);
        if (GR_CanvasObjList* list = m_context.GetCanvasObjList()) list->UpdateWidget();
    }

    DT_VectorToolContext& m_context;
    GR_VectorDrawingObj& m_drawing;
    // The run's own copy, used both to copy the content and to delete it from the sources;
    // clearing the live selection does not affect it.
    DT_DrawingSelection m_work;
    GR_DrawingAccess& m_access;
    UT_CommandHistory* m_history;
    DT_SelectionManipulator m_manipulator;
    std::vector<UT_Node*> m_layerTops;
    std::vector<UT_Node*> m_textTops;
    std::vector<UT_Node*> m_newLayers;
    std::vector<UT_Node*> m_newTexts;
    std::vector<UT_Node*> m_groups;
    // Filled by CopyLayer and CopyText and read by DeleteSources. None of these lists is ever
    // cleared, so an Arranger serves for one Run only.
    std::vector<GR_Layer*> m_sourceLayers;
    std::vector<GR_TextLayer*> m_sourceTexts;
    std::unique_ptr<DB_MemFile> m_toolState;
};

// The shared entry of the four commands, which differ only in kind and label key. The checks come
// before Run opens a history group, so a refused command leaves no empty undo step.
void arrange(DT_VectorToolContext& context, const DT_DrawingSelection& selection, Kind kind, const char* labelKey) {
    GR_VectorDrawingObj* drawing = context.GetVectorDrawing();
    if (drawing == nullptr || context.IsDrawingLocked() || selection.IsEmpty()) return;
    Arranger(context, *drawing, selection).Run(kind, UT_GetLocalizedString(labelKey, "DT_Strings"));
}

}  // namespace arrange_selection

void DT_SendToFront(DT_VectorToolContext& context, const DT_DrawingSelection& selection) {
    arrange_selection::arrange(context, selection, arrange_selection::Kind::kFront, "IDS_DT_BRING_TO_FRONT");
}

void DT_SendToBack(DT_VectorToolContext& context, const DT_DrawingSelection& selection) {
    arrange_selection::arrange(context, selection, arrange_selection::Kind::kBack, "IDS_DT_SEND_TO_BACK");
}

void DT_SendUpOneLayer(DT_VectorToolContext& context, const DT_DrawingSelection& selection) {
    arrange_selection::arrange(context, selection, arrange_selection::Kind::kUp, "IDS_DT_BRING_FORWARD");
}

void DT_SendDownOneLayer(DT_VectorToolContext& context, const DT_DrawingSelection& selection) {
    arrange_selection::arrange(context, selection, arrange_selection::Kind::kDown, "IDS_DT_SEND_BACKWARD");
}
