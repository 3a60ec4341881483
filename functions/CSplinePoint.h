#pragma once
#include "functions/CFunctionPoint.h"
#include "functions/CUIControlPoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// A key of a spline function with its two Bezier handles, in absolute (frame, value)
// coordinates: the out-handle shapes the segment that starts here, the in-handle the one that
// ends here. A new key has both handles at the origin with id 0.
class CSplinePoint : public CFunctionPoint {
public:
    // Bytes of the stored form: the common record, then the out- and the in-handle.
    static constexpr std::size_t kStoredSize = CFunctionPoint::kStoredSize + 2 * CUIControlPoint::kStoredSize;

    CSplinePoint() = default;
    CSplinePoint(const CSplinePoint&) = default;

    [[nodiscard]] std::unique_ptr<CFunctionPoint> Clone() const override;
    [[nodiscard]] std::int16_t GetOutHandleId() const override { return m_outHandle.GetTag(); }
    [[nodiscard]] std::int16_t GetInHandleId() const override { return m_inHandle.GetTag(); }
    void SetInHandleId(std::int16_t id) override { m_inHandle.SetTag(id); }
    void SetOutHandleId(std::int16_t id) override { m_outHandle.SetTag(id); }
    [[nodiscard]] CUIControlPoint* GetOutHandle() override { return &m_outHandle; }
    [[nodiscard]] CUIControlPoint* GetInHandle() override { return &m_inHandle; }
    [[nodiscard]] const CUIControlPoint* GetOutHandle() const override { return &m_outHandle; }
    [[nodiscard]] const CUIControlPoint* GetInHandle() const override { return &m_inHandle; }
    // The key moves as any key; the handles' frames follow, and their values get valueOffset
    // added when scale is exactly 1, otherwise they are multiplied by scale.
    void Offset(double frameOffset, double valueOffset, double scale) override;
    // The common record, then the out-handle and the in-handle.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) const override;
    // Sets frame and value and lays both handles along the tangent: pointed forward in frame,
    // and scaled to one frame of length in x unless it is nearly vertical (x at most 0.03).
    void Set(double frame, double value, C2DPoint tangent) override;

    // Both handles on the key.
    void FlattenHandles() noexcept;

private:
    CUIControlPoint m_inHandle;
    CUIControlPoint m_outHandle;
};
