#pragma once
#include "render/software/SR_GradientShader.h"

#include <cstdint>
#include <vector>

// Gradient of any number of stops, looked up in a balanced tree of the stops: each node knows
// its in-order predecessor and successor within its own subtree, so a lookup ends at the
// first node whose neighbour brackets the parameter. Below the first stop the first colour,
// above the last stop the last colour.
class SR_GradientShaderMultiple : public SR_GradientShader {
public:
    SR_GradientShaderMultiple(const GR_Matrix2d& drawingToTexture, const SR_Matrix4d& deviceToDrawing,
                              std::span<const SR_GradientStop> stops, bool radial);

    void Shade(double x, double y, SR_Color& out) override;

    // The unpremultiplied colour at parameter p; opaque black without stops.
    [[nodiscard]] SR_Color Lookup(float p) const;

private:
    // The premultiplied colour at parameter p.
    [[nodiscard]] SR_Color ColorAt(float p) const;

    static constexpr std::int32_t kNone = -1;

    // One stop of the tree; links are indices into m_nodes, kNone when absent.
    struct SR_GradientStopNode {
        SR_GradientStop stop;
        std::int32_t successor = kNone;
        std::int32_t predecessor = kNone;
        std::int32_t left = kNone;
        std::int32_t right = kNone;
    };

    // Builds the subtree of stops lo..hi; gives its root and the leftmost and rightmost nodes.
    std::int32_t Build(std::span<const SR_GradientStop> stops, std::int32_t lo, std::int32_t hi,
                       std::int32_t& leftmost, std::int32_t& rightmost);

    std::vector<SR_GradientStopNode> m_nodes;
    std::int32_t m_root = kNone;
};
