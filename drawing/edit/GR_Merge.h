#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class GR_ColoredBezierPath2d;
class GR_DrawingAccess;
class GR_Layer;
class GR_VectorStroke;

// Reduces the layers of the access's drawing to as few as keep its look. Each later layer
// that must stay above an earlier one (a translucent fill over a fill, a fill over a line,
// lines of different colours crossing) gets an edge of weight 1 to it, any other overlap
// an edge of weight 0; a layer's level is the heaviest chain of edges below it. One new
// layer per level is added on top of the drawing and every stroke moves into the layer of
// its level, all in one change of the access. The old layers are left to the access's end
// of change, which takes away the layers it leaves empty. Built for one merge; the access
// is not owned. GUI thread only.
class GR_Merge {
public:
    // Replaces each stroke while it moves (the Flash import's conversion of its strokes).
    class StrokeMap {
    public:
        virtual ~StrokeMap() = default;
        // Fills `path` from the stroke and returns the path to build the replacement from
        // (usually `path` itself); null keeps the stroke as it is.
        virtual GR_ColoredBezierPath2d* Map(GR_ColoredBezierPath2d& path, GR_VectorStroke* stroke) = 0;
    };

    // The order constraints between layers: a node per layer; an edge from A to B of weight
    // w asks level(A) >= level(B) + w. Owns its nodes.
    class Graph {
    public:
        struct Node {
            std::set<GR_Layer*> layers;  // the one layer the node stands for
            std::map<Node*, std::int32_t> incoming;
            std::map<Node*, std::int32_t> outgoing;
            std::int32_t done = 0;
        };

        Graph() = default;
        Graph(const Graph&) = delete;
        Graph& operator=(const Graph&) = delete;
        virtual ~Graph() = default;

        void Clear();
        // The layer's node, made when it has none.
        Node* AddNode(GR_Layer* layer);
        // Null when the layer has no node.
        [[nodiscard]] Node* GetNode(const GR_Layer* layer) const;
        // An edge that exists already keeps the larger weight.
        void AddEdge(Node* from, Node* to, std::int32_t weight);
        // In the order the nodes were added.
        [[nodiscard]] const std::vector<std::unique_ptr<Node>>& GetNodes() const noexcept { return m_nodes; }

    private:
        std::vector<std::unique_ptr<Node>> m_nodes;
        std::map<const GR_Layer*, Node*> m_nodeOfLayer;
    };

    explicit GR_Merge(GR_DrawingAccess* access);
    GR_Merge(const GR_Merge&) = delete;
    GR_Merge& operator=(const GR_Merge&) = delete;
    virtual ~GR_Merge();

    // Merges the layers of the access's drawing; `strokeMap` may be null. Not to be called
    // inside a change of the access. Leaves the graph and the levels empty.
    virtual void Merge(StrokeMap* strokeMap);

    // The first steps of Merge on their own: the graph of the drawing's layers and each
    // layer's level. Level k lists its layers in the drawing's layer order.
    void ComputeLevels();
    [[nodiscard]] const std::vector<std::vector<GR_Layer*>>& GetLevels() const noexcept { return m_levels; }
    [[nodiscard]] const Graph& GetGraph() const noexcept { return m_graph; }

private:
    void BuildGraph(const std::vector<GR_Layer*>& layers);
    void MoveStrokes(StrokeMap* strokeMap);

    GR_DrawingAccess* m_access = nullptr;
    Graph m_graph;
    std::vector<std::vector<GR_Layer*>> m_levels;
};
