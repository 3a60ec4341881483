/*
 * Turns an ordered stop list into a balanced search tree once, then finds each pixel's colour by
 * walking it. The constructor builds the nodes; Shade turns its point into a parameter, which
 * ColorAt looks up and then either colour-transforms or premultiplies. A root of kNone marks an
 * empty list, which gives opaque black.
 */
#include "render/software/SR_GradientShaderMultiple.h"

namespace {

[[nodiscard]] SR_Color interpolate(const SR_GradientStop& a, const SR_GradientStop& b, float p) {
    // The positions must differ, which Lookup ensures. Between stops at 0.2 and 0.6, p = 0.3 gives
    // f = 0.25.
    const float f = (p - a.position) / (b.position - a.position);
    const SR_Color& x = a.color;
    const SR_Color& y = b.color;
    return {x.blue + (y.blue - x.blue) * f, x.green + (y.green - x.green) * f, x.red + (y.red - x.red) * f,
            x.alpha + (y.alpha - x.alpha) * f};
}

}  // namespace

SR_GradientShaderMultiple::SR_GradientShaderMultiple(const GR_Matrix2d& drawingToTexture,
                                                     const SR_Matrix4d& deviceToDrawing,
                                                     std::span<const SR_GradientStop> stops, bool radial)
    : SR_GradientShader(drawingToTexture, deviceToDrawing, stops, radial) {
    SetSpanStops(stops);
    if (stops.empty()) return;
    m_nodes.reserve(stops.size());
    std::int32_t leftmost = kNone;
    std::int32_t rightmost = kNone;
    m_root = Build(stops, 0, static_cast<std::int32_t>(stops.size()) - 1, leftmost, rightmost);
}

std::int32_t SR_GradientShaderMultiple::Build(std::span<const SR_GradientStop> stops, std::int32_t lo,
                                              std::int32_t hi, std::int32_t& leftmost, std::int32_t& rightmost) {
    // Takes the upper middle: stops 0..3 give 2, leaving 0..1 on the left and 3 on the right.
    const std::int32_t mid = lo + (hi - lo + 1) / 2;
    const auto index = static_cast<std::int32_t>(m_nodes.size());
    // Appended before the recursion, which adds to the same vector; the links are filled in by
    // index once each half is built.
    m_nodes.push_back({stops[static_cast<std::size_t>(mid)]});
    leftmost = rightmost = index;
    if (lo < mid) {
        std::int32_t subLeftmost = kNone;
        std::int32_t subRightmost = kNone;
        const std::int32_t left = Build(stops, lo, mid - 1, subLeftmost, subRightmost);
        m_nodes[static_cast<std::size_t>(index)].left = left;
        m_nodes[static_cast<std::size_t>(index)].predecessor = subRightmost;
        leftmost = subLeftmost;
    }
    if (mid < hi) {
        std::int32_t subLeftmost = kNone;
        std::int32_t subRightmost = kNone;
        const std::int32_t right = Build(stops, mid + 1, hi, subLeftmost, subRightmost);
        m_nodes[static_cast<std::size_t>(index)].right = right;
        m_nodes[static_cast<std::size_t>(index)].successor = subLeftmost;
        rightmost = subRightmost;
    }
    return index;
}

SR_Color SR_GradientShaderMultiple::Lookup(float p) const {
    if (m_root == kNone) return SR_Color::Opaque(0.0f, 0.0f, 0.0f);
    // With stops at 0, 0.3, 0.6 and 1, p = 0.2 starts at 0.6, steps left to 0.3 and is
    // interpolated there between 0 and 0.3.
    std::int32_t at = m_root;
    // Each step goes one level down, so the walk ends within the tree's depth.
    for (;;) {
        const SR_GradientStopNode& node = m_nodes[static_cast<std::size_t>(at)];
        if (p < node.stop.position) {
            // The walk goes left only below the predecessor and right only above the successor, so
            // a missing neighbour on p's side means p lies beyond the whole list.
            if (node.predecessor == kNone) return node.stop.color;
            const SR_GradientStop& before = m_nodes[static_cast<std::size_t>(node.predecessor)].stop;
            if (p < before.position) {
                at = node.left;
                continue;
            }
            return interpolate(before, node.stop, p);
        }
        if (node.successor == kNone) return node.stop.color;
        const SR_GradientStop& after = m_nodes[static_cast<std::size_t>(node.successor)].stop;
        if (p > after.position) {
            at = node.right;
            continue;
        }
        // Equal positions would divide by zero: either stop's colour will do there.
        if (after.position == node.stop.position) return after.color;
        return interpolate(node.stop, after, p);
    }
}

void SR_GradientShaderMultiple::Shade(double x, double y, SR_Color& out) {
    out = m_root == kNone ? ColorAt(0.0f) : ColorAt(Parameter(x, y));
}

SR_Color SR_GradientShaderMultiple::ColorAt(float p) const {
    if (m_root == kNone) return ApplyColorTransform(SR_Color::Opaque(0.0f, 0.0f, 0.0f));
    const SR_Color color = Lookup(p);
    // The transform is given the unpremultiplied colour, and its result is returned without
    // premultiplying here.
    if (HasColorTransform()) return ApplyColorTransform(color);
    return IsTranslucent() ? color.Premultiplied() : color;
}
