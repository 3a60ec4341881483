/*
 * Keeps zoom as a whole number of steps and derives the factor from it on demand. The zoom methods
 * set the dirty flag, and UpdateZoom clears it after clamping the step and recomputing. The matrix
 * builders read the cached factor, so UpdateZoom has to run before them. Pan and rotation are read
 * straight from the state and need no such refresh.
 */
#include "canvas/VL_View.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {
constexpr double kStepUp = 1.3333333333333333;
constexpr double kStepDown = 0.75;
}  // namespace

void VL_View::ZoomOut() {
    --m_state.zoomStep;
    m_dirty = true;
}

void VL_View::ZoomIn() {
    ++m_state.zoomStep;
    m_dirty = true;
}

void VL_View::UpdateZoom() {
    if (!m_dirty) return;
    m_state.zoomStep = std::clamp(m_state.zoomStep, m_state.minZoomStep, m_state.maxZoomStep);
    // Step 2 gives 0.99 * 1.3333 * 1.3333 = 1.76, step -2 gives 0.99 * 0.75 * 0.75 = about 0.557,
    // and step 0 leaves baseFactor itself.
    double factor = m_state.baseFactor;
    const double step = m_state.zoomStep > 0 ? kStepUp : kStepDown;
    for (std::int32_t i = 0, n = std::abs(m_state.zoomStep); i < n; ++i) factor *= step;
    m_zoomFactor = factor;
    m_dirty = false;
}

double VL_View::GetZoomFactor() {
    UpdateZoom();
    return m_zoomFactor;
}

void VL_View::ZoomBy(double factor) {
    // A factor that is not a positive finite number would never leave the loops below.
    if (!std::isfinite(factor) || factor <= 0.0) return;
    if (factor > 1.0) {
        // Counts whole steps and drops the remainder: 2.0 becomes 1.5, then 1.125, so the step
        // rises by 2.
        while (factor > kStepUp) {
            factor /= kStepUp;
            ++m_state.zoomStep;
        }
    } else if (factor < 1.0) {
        double inverse = 1.0 / factor;
        while (inverse > kStepUp) {
            inverse /= kStepUp;
            --m_state.zoomStep;
        }
    } else {
        m_state.zoomStep = 0;
    }
    m_dirty = true;
    UpdateZoom();
}

void VL_View::ResetZoom() {
    m_state.zoomStep = 0;
    m_state.resetAngle = 30.0;
    m_dirty = true;
}

void VL_View::Reset() {
    ResetZoom();
    ClearPan();
}

void VL_View::Pan(double dx, double dy) {
    UpdateZoom();
    m_state.panX += dx;
    m_state.panY += dy;
}

void VL_View::SetPan(double x, double y) noexcept {
    m_state.panX = x;
    m_state.panY = y;
}

void VL_View::GetPan(double& x, double& y) const noexcept {
    x = m_state.panX;
    y = m_state.panY;
}

void VL_View::SwapState() noexcept {
    std::swap(m_state, m_second);
    // The cached factor was computed from the state just swapped out.
    m_dirty = true;
}

void VL_View::GetRotatedViewMatrix(VS_Matrix4& out) const {
    out.SetIdentity();
    out.Translate3(static_cast<float>(m_state.panX), static_cast<float>(m_state.panY), 0.0f);
    const auto zoom = static_cast<float>(m_zoomFactor);
    out.Scale(zoom, zoom, 1.0f);
    const double angle = std::fmod(m_state.rotation, 360.0);
    out.RotateZ(static_cast<float>(-angle * std::numbers::pi / 180.0));
    out.Scale(1.0f, static_cast<float>(m_aspect), 1.0f);
    // An aspect of 2 against a reference of 1 scales both axes by 0.5; at or below the reference
    // nothing shrinks.
    if (m_aspect > m_referenceAspect) {
        const auto shrink = static_cast<float>(m_referenceAspect / m_aspect);
        out.Scale(shrink, shrink, 1.0f);
    }
}

void VL_View::GetPlainViewMatrix(VS_Matrix4& out) const {
    out.SetIdentity();
    out.Translate3(static_cast<float>(m_state.panX), static_cast<float>(m_state.panY), 0.0f);
    const auto zoom = static_cast<float>(m_zoomFactor);
    out.Scale(zoom, zoom, 1.0f);
}
