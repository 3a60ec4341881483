#pragma once
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include <cstdint>
#include <memory>
#include <vector>

// Test content for vector drawings that the scene tests can tell apart: a list of bytes
// becomes one layer with a vertical stroke per byte, of height byte + 1, in order; reading
// walks every layer in layer order. Replacing the content renews the version id.
inline void SetDrawingBytes(GR_VectorDrawingObj& drawing, const std::vector<std::uint8_t>& bytes) {
    if (drawing.GetLayerRoot() != nullptr) (void)drawing.RemoveNode(drawing.GetLayerRoot());
    auto layer = std::make_unique<GR_Layer>(&drawing);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        GR_ColoredBezierPath2d path;
        const double x = static_cast<double>(i);
        path.AppendLine({x, 0.0}, {x, bytes[i] + 1.0});
        (void)layer->CreateStroke(path);
    }
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    (void)drawing.InsertLayerNode(UT_NodePath{0, 0}, node);
}

inline std::vector<std::uint8_t> DrawingBytes(const GR_VectorDrawingObj& drawing) {
    std::vector<std::uint8_t> bytes;
    for (GR_LayerNode* node = drawing.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        for (int i = 0; layer != nullptr && i < layer->GetStrokeCount(); ++i)
            bytes.push_back(static_cast<std::uint8_t>(layer->GetStroke(i)->GetPath().GetLastPoint().y - 1.0));
    }
    return bytes;
}
