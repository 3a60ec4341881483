/*
 * Lets a test write a layer tree as a short string, build it in the drawing, and read it back in
 * the same notation after an edit. Build() splits the text and inserts the nodes by path, giving
 * each stroke a height of its own and noting it in two maps. Stroke() goes from name to height to
 * find a stroke, and Describe() goes from height back to name. Both depend on the first point of a
 * stroke keeping its height, so an edit that moves strokes vertically breaks the link.
 */
#pragma once
#include "tests/render/views/ViewTestSupport.h"
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/drawing/DT_DrawingTools.h"
#include "tools/framework/DT_Selection.h"

#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/text/GR_TextLayer.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// A manager with the drawing tools installed and the select tool current, and a layer tree
// written as text: top-level nodes separated by " | ", a layer as the names of its visible
// strokes separated by spaces, a group as its children in parentheses separated by ",".
// Every stroke is a short horizontal line of its own height, so its name is read back from
// its geometry; "A0 A1 | (G0,(G1)) | B0" is a layer, a group holding a layer and a group,
// and a layer.
class LayerTreeTest : public ManagerTest {
protected:
    // The tools are installed before Make(), and the history is cleared last so that a test starts
    // without undo steps.
    LayerTreeTest() {
        DT_InstallDrawingTools();
        Make();
        manager->SetActive(true);
        manager->SetCurrentTool(DT_DrawingToolManager::kSelectTool);
        services.toolManager = manager.get();
        History().Clear();
    }
    ~LayerTreeTest() override {
        // The manager belongs to the base class and would outlive this destructor and the
        // services, so it is released first, while the tools are still installed.
        manager.reset();
        DT_UninstallDrawingTools();
    }

    [[nodiscard]] DT_VectorToolContext& Context() const {
        return *dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
    }
    [[nodiscard]] DT_DrawingSelection& Selection() const { return manager->GetSelection().GetDrawingSelection(); }
    [[nodiscard]] GR_VectorDrawingObj& Drawing() const { return *DrawingAt(0); }

    // Builds the tree in one unrecorded change; codes give the layer code of the layer whose
    // first stroke is named.
    void Build(const std::string& tree, const std::map<std::string, std::int16_t>& codes = {}) {
        // Nodes are inserted from index 0 on, so anything already in the tree ends up behind them;
        // call ClearTree() first to start afresh.
        GR_DrawingAccess& access = Context().GetDrawingAccess();
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        std::uint32_t index = 0;
        for (const std::string& item : Split(tree, " | ")) BuildNode(access, item, UT_NodePath{0, index++}, codes);
        access.EndChange();
        History().Clear();
    }

    // Removes every node of both trees (no undo step) and clears the selection.
    void ClearTree() {
        // The selection goes first, so that it does not refer to layers being removed.
        Selection().Clear();
        for (UT_Node* root : {Drawing().GetLayerRoot(), Drawing().GetTextRoot()})
            while (root != nullptr && root->GetFirstChild() != nullptr) {
                // Read before the removal, because afterwards the root may no longer exist and
                // must not be asked again.
                const bool last = root->GetChildCount() == 1;
                (void)Drawing().RemoveNode(root->GetFirstChild());
                if (last) break;  // the root went with its last child
            }
        History().Clear();
    }

    // A drawing without a layer root gives an empty string.
    [[nodiscard]] std::string Describe() const {
        std::string text;
        const UT_Node* root = Drawing().GetLayerRoot();
        for (const UT_Node* node = root != nullptr ? root->GetFirstChild() : nullptr; node != nullptr;
             node = node->GetNextSibling())
            text += (text.empty() ? "" : " | ") + DescribeNode(node);
        return text;
    }

    // The stroke drawing the named line.
    [[nodiscard]] GR_VectorStroke* Stroke(const std::string& name) const {
        // A name that was never built makes at() throw. The exact comparison of doubles works
        // because heights are whole multiples of ten. Invisible strokes are found too, although
        // Describe() leaves them out.
        const double y = m_heights.at(name);
        for (int i = 0; i < Drawing().GetLayerCount(); ++i) {
            const GR_Layer* layer = Drawing().GetLayerAt(i);
            for (int s = 0; s < layer->GetStrokeCount(); ++s)
                if (layer->GetStroke(s)->GetPath().GetPoint(0).y == y) return layer->GetStroke(s);
        }
        ADD_FAILURE() << "no stroke " << name;
        return nullptr;
    }
    // The name must belong to a stroke still in the tree, since the result of Stroke() is used
    // unchecked.
    [[nodiscard]] GR_Layer* LayerOf(const std::string& name) const { return Stroke(name)->GetLayer(); }
    void Select(const std::vector<std::string>& names) {
        std::set<GR_VectorStroke*> strokes;
        for (const std::string& name : names) strokes.insert(Stroke(name));
        Selection().SelectStrokes(strokes);
    }
    // The selected layers, each as Describe writes a layer, sorted.
    [[nodiscard]] std::set<std::string> SelectedLayers() const {
        // Being a set, it merges layers that read the same: two selected layers without visible
        // strokes give a single "-". Entries whose layer has no node are skipped.
        std::set<std::string> layers;
        for (const auto& [layer, entry] : Selection().GetLayerSelections())
            if (layer->GetNode() != nullptr) layers.insert(DescribeNode(layer->GetNode()));
        return layers;
    }
    // The text is one letter chosen by the index, 'a' for 0 and 'c' for 2, which Texts() reads
    // back. The returned pointer is not owning; the layer belongs to the node that is inserted.
    GR_TextLayer* AddText(std::uint32_t index) {
        auto textLayer = std::make_unique<GR_TextLayer>();
        GR_TextLayer* text = textLayer.get();
        (void)text->InsertText(UT_String(1, static_cast<char16_t>(u'a' + index)));
        std::unique_ptr<UT_Node> node = std::make_unique<GR_TextNode>(std::move(textLayer));
        EXPECT_TRUE(Drawing().InsertTextNode(UT_NodePath{0, index}, node));
        return text;
    }
    // The first character of each text layer, in tree order.
    [[nodiscard]] std::string Texts() const {
        // An empty text layer shows as '?', so it still takes its place in the result.
        std::string text;
        for (const GR_TextNode* node = Drawing().GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode())
            text += static_cast<char>(node->GetTextLayer()->GetText().empty() ? '?' : node->GetTextLayer()->GetText()[0]);
        return text;
    }
    static UT_String ToolText(const char* key) { return UT_GetLocalizedString(key, "DT_Strings"); }

    FakeCommandServices services;
    ServicesScope scope{&services};

private:
    // Cuts at separators outside parentheses only, so "G0,(G1,G2)" gives "G0" and "(G1,G2)". Text
    // without a separator comes back as one part, even when empty.
    static std::vector<std::string> Split(const std::string& text, const std::string& separator) {
        std::vector<std::string> parts;
        int depth = 0;
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '(') ++depth;
            if (text[i] == ')') --depth;
            if (depth == 0 && text.compare(i, separator.size(), separator) == 0) {
                parts.push_back(text.substr(start, i - start));
                start = i + separator.size();
                // The loop's own increment then lands on start, the first character after the
                // separator.
                i = start - 1;
            }
        }
        parts.push_back(text.substr(start));
        return parts;
    }

    void BuildNode(GR_DrawingAccess& access, const std::string& item, const UT_NodePath& path,
                   const std::map<std::string, std::int16_t>& codes) {
        // The item must not be empty, so a group needs at least one child in the text.
        if (item.front() == '(') {
            // The group has to exist before its children, whose paths lead through it.
            ASSERT_NE(access.InsertGroup(path), nullptr);
            std::uint32_t index = 0;
            for (const std::string& child : Split(item.substr(1, item.size() - 2), ",")) {
                UT_NodePath childPath = path;
                childPath.Append(index++);
                BuildNode(access, child, childPath, codes);
            }
            return;
        }
        const std::vector<std::string> names = Split(item, " ");
        // The code is looked up by the layer's first stroke name; a layer not listed gets 0.
        const auto code = codes.find(names.front());
        GR_LayerNode* node = access.InsertLayer(code != codes.end() ? code->second : 0, path);
        ASSERT_NE(node, nullptr);
        for (const std::string& name : names) {
            // Heights run 10, 20, 30 and so on across all builds, so strokes of a later tree never
            // share a height with earlier ones.
            const double y = 10.0 * ++m_lastHeight;
            m_heights[name] = y;
            m_names[y] = name;
            GR_ColoredBezierPath2d line;
            line.AppendLine({0, y}, {5, y});
            line.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
            (void)access.CreateStroke(&line, node->GetLayer());
        }
    }

    [[nodiscard]] std::string DescribeNode(const UT_Node* node) const {
        if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(node)) {
            std::string text;
            const GR_Layer* layer = layerNode->GetLayer();
            for (int s = 0; s < layer->GetStrokeCount(); ++s) {
                const GR_VectorStroke* stroke = layer->GetStroke(s);
                // Strokes of line style kind 0 count as invisible. A layer with no others reads
                // "-", and a visible stroke at an unknown height reads "?".
                if (stroke->GetLineStyle().GetKind() == 0) continue;
                const auto name = m_names.find(stroke->GetPath().GetPoint(0).y);
                text += (text.empty() ? "" : " ") + (name != m_names.end() ? name->second : std::string("?"));
            }
            return text.empty() ? "-" : text;
        }
        std::string text = "(";
        for (const UT_Node* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            text += (text.size() > 1 ? "," : "") + DescribeNode(child);
        return text + ")";
    }

    // Not reset by ClearTree(), which keeps the heights unique for the life of the fixture.
    int m_lastHeight = 0;
    std::map<std::string, double> m_heights;
    std::map<double, std::string> m_names;
};
