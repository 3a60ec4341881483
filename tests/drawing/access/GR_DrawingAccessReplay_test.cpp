// Undo is built on the reports of the drawing access: a listener that keeps what each report
// shows must be able to give back the drawing as it was. Random changes of every kind are run,
// then the kept records are replayed backwards and the drawing's stream compared.
#include "../DrawingTestSupport.h"

#include "drawing/access/GR_DrawingAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// A line drawn in a visible style: the clean-up at the end of a change keeps it whatever
// the fills beside it.
GR_ColoredBezierPath2d ReplayDrawnLine(GR_Point2d a, GR_Point2d b) {
    GR_ColoredBezierPath2d path = LinePath(a, b);
    path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
    return path;
}

// What a layer-tree node holds, enough to build it again: group or layer, the layer's kind
// and strokes (as coloured paths sharing the strokes' colour objects), and the children.
struct NodeImage {
    bool isLayer = false;
    std::int16_t kind = 0;
    std::vector<GR_ColoredBezierPath2d> strokes;
    std::vector<NodeImage> children;
};

void takeStrokes(const GR_Layer& layer, std::vector<GR_ColoredBezierPath2d>& strokes) {
    for (int i = 0; i < layer.GetStrokeCount(); ++i) strokes.push_back(layer.GetStroke(i)->MakeColoredPath());
}

NodeImage takeImage(const UT_Node* node) {
    NodeImage image;
    if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(node)) {
        image.isLayer = true;
        image.kind = layerNode->GetLayer()->GetAttribute();
        takeStrokes(*layerNode->GetLayer(), image.strokes);
    }
    for (const UT_Node* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        image.children.push_back(takeImage(child));
    return image;
}

void fillLayer(GR_Layer& layer, const std::vector<GR_ColoredBezierPath2d>& strokes) {
    for (const GR_ColoredBezierPath2d& path : strokes) ASSERT_NE(layer.CreateStroke(path), nullptr);
}

std::unique_ptr<UT_Node> buildNode(GR_VectorDrawingObj& drawing, const NodeImage& image) {
    std::unique_ptr<UT_Node> node;
    if (image.isLayer) {
        auto layer = std::make_unique<GR_Layer>(&drawing, image.kind);
        fillLayer(*layer, image.strokes);
        node = std::make_unique<GR_LayerNode>(std::move(layer));
    } else {
        node = std::make_unique<UT_Node>();
    }
    for (const NodeImage& child : image.children) node->AppendChild(buildNode(drawing, child).release());
    return node;
}

// Keeps, for each report, what undoing it needs.
class UndoRecorder : public GR_DrawingAccess::GR_Listener {
public:
    struct Record {
        GR_NodeChange change;
        NodeImage image;  // a removed node's subtree, or a layer's content before it changed
    };
    void OnChange(GR_VectorDrawingObj* /*drawing*/, UT_Node* node, const GR_NodeChange& change) override {
        Record record{change, {}};
        if (change.kind == GR_NodeChange::kRemoved || change.kind == GR_NodeChange::kContentChanged)
            record.image = takeImage(node);
        records.push_back(std::move(record));
    }

    // Undoes the kept records [begin, end), last first.
    void Replay(GR_VectorDrawingObj& drawing, std::size_t begin, std::size_t end) const {
        for (std::size_t k = end; k-- > begin;) {
            const Record* record = &records[k];
            const GR_NodeChange& change = record->change;
            switch (change.kind) {
            case GR_NodeChange::kInserted:
                ASSERT_TRUE(drawing.RemoveNode(drawing.GetLayerNodeAtPath(change.firstPath)));
                break;
            case GR_NodeChange::kRemoved: {
                std::unique_ptr<UT_Node> node = buildNode(drawing, record->image);
                ASSERT_TRUE(drawing.InsertLayerNode(change.firstPath, node));
                break;
            }
            case GR_NodeChange::kContentChanged: {
                GR_Layer* layer = drawing.GetLayerAtPath(change.firstPath);
                ASSERT_NE(layer, nullptr);
                layer->DeleteAllStrokes();
                fillLayer(*layer, record->image.strokes);
                break;
            }
            case GR_NodeChange::kMoved: {
                UT_Node* node = drawing.GetLayerNodeAtPath(change.secondPath);
                ASSERT_NE(node, nullptr);
                node->Detach();
                std::unique_ptr<UT_Node> held(node);
                ASSERT_TRUE(drawing.InsertLayerNode(change.firstPath, held));
                break;
            }
            default:
                FAIL() << "unknown report kind " << change.kind;
            }
        }
    }

    std::vector<Record> records;
};

class RandomEditor {
public:
    RandomEditor(GR_VectorDrawingObj& drawing, GR_DrawingAccess& access, std::uint32_t seed)
        : m_drawing(drawing), m_access(access), m_random(seed) {
        for (int i = 0; i < 4; ++i) m_colors.push_back(GR_Color::CreateFromId(UT_UniqueId(10 + i)));
    }

    void Change() {
        m_access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        const int steps = Pick(1, 4);
        for (int i = 0; i < steps; ++i) Step();
        m_access.EndChange();
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    template <class T>
    T* PickOf(const std::vector<T*>& items) {
        return items.empty() ? nullptr : items[static_cast<std::size_t>(Pick(0, static_cast<int>(items.size()) - 1))];
    }

    std::vector<GR_Layer*> Layers() const {
        std::vector<GR_Layer*> layers;
        for (GR_LayerNode* node = m_drawing.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
            layers.push_back(node->GetLayer());
        return layers;
    }
    // Strokes in layers, and those created in this change that still wait for theirs.
    std::vector<GR_VectorStroke*> Strokes() const {
        std::vector<GR_VectorStroke*> strokes;
        for (GR_Layer* layer : Layers())
            for (int i = 0; i < layer->GetStrokeCount(); ++i) strokes.push_back(layer->GetStroke(i));
        for (const auto& [stroke, status] : m_access.GetStrokeStatuses())
            if (status == GR_StrokeStatus::Added || status == GR_StrokeStatus::AddedRemoved) strokes.push_back(stroke);
        return strokes;
    }
    static void CollectNodes(UT_Node* node, std::vector<UT_Node*>& nodes) {
        nodes.push_back(node);
        for (UT_Node* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            CollectNodes(child, nodes);
    }
    std::vector<UT_Node*> Nodes() const {
        std::vector<UT_Node*> nodes;
        if (m_drawing.GetLayerRoot() != nullptr) CollectNodes(m_drawing.GetLayerRoot(), nodes);
        return nodes;
    }
    // A place for a new node: under the root or a group, at any position among its children.
    UT_NodePath Place() {
        std::vector<UT_Node*> parents;
        for (UT_Node* node : Nodes())
            if (dynamic_cast<GR_LayerNode*>(node) == nullptr) parents.push_back(node);
        UT_Node* parent = PickOf(parents);
        if (parent == nullptr) return {0, 0};
        UT_NodePath path(parent);
        path.Append(static_cast<std::uint32_t>(Pick(0, parent->GetChildCount())));
        return path;
    }
    GR_ColoredBezierPath2d RandomPath() {
        GR_ColoredBezierPath2d path;
        const int points = Pick(0, 9) == 0 ? 1 : Pick(2, 4);  // now and then a single knot
        for (int i = 0; i < points; ++i) (void)path.AddPoint({Pick(-50, 50) * 1.0, Pick(-50, 50) * 1.0}, true);
        if (Pick(0, 2) == 0) path.SetSideColor(Pick(0, 1), m_colors[static_cast<std::size_t>(Pick(0, 3))].Get());
        // Mostly drawn lines: invisible ones the clean-up at the end of a change drops.
        if (Pick(0, 3) != 0) path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
        return path;
    }

    void Step() {
        const std::vector<GR_Layer*> layers = Layers();
        const std::vector<GR_VectorStroke*> strokes = Strokes();
        // Keep the drawing small: past 40 strokes removals win.
        const int choice = strokes.size() > 40 ? 5 : Pick(0, 10);
        GR_Layer* layer = PickOf(layers);
        GR_VectorStroke* stroke = PickOf(strokes);
        switch (choice) {
        case 0:
        case 1:
            if (layer != nullptr) {
                const GR_ColoredBezierPath2d path = RandomPath();
                (void)m_access.CreateStroke(&path, layer);
            }
            break;
        case 2:
            if (stroke != nullptr && layer != nullptr) (void)m_access.CopyStroke(stroke, layer);
            break;
        case 3:
            if (stroke != nullptr && layer != nullptr) m_access.MoveStrokeToLayer(stroke, layer);
            break;
        case 4:
            if (stroke != nullptr) {
                GR_LineStyle style = stroke->GetLineStyle();
                style.SetThickness(static_cast<float>(Pick(1, 8)));
                (void)m_access.SetStrokeLineStyle(stroke, style);
            }
            break;
        case 5:
            if (stroke != nullptr) m_access.RemoveStroke(stroke);
            break;
        case 6:
            if (stroke != nullptr) {
                GR_Color* color = Pick(0, 4) == 0 ? nullptr : m_colors[static_cast<std::size_t>(Pick(0, 3))].Get();
                m_access.SetStrokeFillColor(stroke, color, Pick(0, 1));
            }
            break;
        case 7:
            (void)m_access.InsertLayer(static_cast<std::int16_t>(Pick(0, 3)), Place());
            break;
        case 8:
            (void)m_access.InsertGroup(Place());
            break;
        case 9: {
            const std::vector<UT_Node*> nodes = Nodes();
            if (nodes.size() > 1) {
                UT_Node* node = nodes[static_cast<std::size_t>(Pick(1, static_cast<int>(nodes.size()) - 1))];
                (void)m_access.MoveLayerNode(Place(), UT_NodePath(node));
            }
            break;
        }
        case 10: {
            const std::vector<UT_Node*> nodes = Nodes();
            if (nodes.size() > 1 && Pick(0, 2) == 0)
                (void)m_access.RemoveNode(nodes[static_cast<std::size_t>(Pick(1, static_cast<int>(nodes.size()) - 1))]);
            break;
        }
        default:
            break;
        }
    }

    GR_VectorDrawingObj& m_drawing;
    GR_DrawingAccess& m_access;
    std::mt19937 m_random;
    std::vector<UT_SharePtr<GR_Color>> m_colors;
};

}  // namespace

TEST(DrawingAccessReplayTest, ReplayingTheKeptReportsBackwardsGivesTheFirstDrawingBack) {
    RegisterDrawingTestTypes();
    GR_VectorDrawingObj drawing;
    GR_Layer& first = AddLayer(drawing);
    (void)first.CreateStroke(ReplayDrawnLine({0, 0}, {10, 0}));
    (void)first.CreateStroke(ReplayDrawnLine({0, 0}, {0, 10}));
    (void)AddLayer(drawing, 2).CreateStroke(ReplayDrawnLine({5, 5}, {20, 7}));
    const Bytes original = StoreBytes(drawing);

    GR_DrawingAccess access(nullptr);
    access.SetDrawing(&drawing);
    UndoRecorder recorder;
    access.AddListener(&recorder);
    RandomEditor editor(drawing, access, 34);
    // The stream before each change and where its records begin: undoing one change at a time
    // must give back each earlier drawing, not only the first.
    constexpr int kChanges = 10000;
    std::vector<Bytes> streams;
    std::vector<std::size_t> firstRecord;
    for (int i = 0; i < kChanges; ++i) {
        streams.push_back(StoreBytes(drawing));
        firstRecord.push_back(recorder.records.size());
        editor.Change();
    }
    firstRecord.push_back(recorder.records.size());
    access.RemoveListener(&recorder);
    std::size_t kinds[4] = {};
    for (const UndoRecorder::Record& record : recorder.records) ++kinds[record.change.kind];
    for (std::size_t count : kinds) EXPECT_GT(count, 100U) << kinds[0] << " " << kinds[1] << " " << kinds[2] << " " << kinds[3];  // every kind of report took part
    EXPECT_NE(StoreBytes(drawing), original);

    for (int i = kChanges; i-- > 0;) {
        recorder.Replay(drawing, firstRecord[static_cast<std::size_t>(i)], firstRecord[static_cast<std::size_t>(i) + 1]);
        ASSERT_TRUE(StoreBytes(drawing) == streams[static_cast<std::size_t>(i)]) << "undoing change " << i;
    }
    EXPECT_EQ(StoreBytes(drawing), original);
}
