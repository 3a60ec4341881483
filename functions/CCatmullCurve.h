#pragma once
#include "functions/C3DFunction.h"
#include "functions/CFunctionBase.h"

#include <cstdint>
#include <memory>
#include <vector>

// The motion path of a peg: control points joined by Kochanek-Bartels (tension, continuity,
// bias) Hermite segments with chord-length weighting, timed by the peg's velocity function
// (percent of the path travelled at each frame). Key-frame points are locked to their
// frames; the other points and the samples are timed from arc length and the velocity. The
// sampled form holds the samples and one table entry per frame from 0 to the last point.
// The velocity function is read through the place its owner keeps it in (not owned, not
// stored; the owner links it again after loading); without one the path is timed as if the
// velocity rose evenly. Stored as type 301.
class CCatmullCurve : public C3DFunction {
public:
    static constexpr std::uint16_t kTypeId = 301;
    using VelocityLink = const std::unique_ptr<CFunctionBase>*;
    // The first file-format version that stores the constant-Z flag.
    static constexpr std::int32_t kConstantZVersion = 52;

    explicit CCatmullCurve(const C3DPoint& defaultPosition = {}, VelocityLink velocity = nullptr);
    CCatmullCurve(const C3DPoint& defaultPosition, std::int16_t frame, const C3DPoint& position, VelocityLink velocity);
    CCatmullCurve(const C3DPoint& defaultPosition, std::int16_t frame0, const C3DPoint& position0, std::int16_t frame1,
                  const C3DPoint& position1, VelocityLink velocity, bool spare = false);

    [[nodiscard]] std::unique_ptr<C3DFunction> Clone(bool withPoints) const override;
    void CopyFrom(const C3DFunction& other) override;
    // Before the first point its position, at or after the last point the last position
    // (both also written to the neighbour outputs); in between from the sampled form.
    C3DPoint Evaluate(double frame, C3DPoint* first = nullptr, C3DPoint* second = nullptr) override;
    void Rebuild(bool force) override;
    void InsertPoint(C3DPointInsertion& record) override;
    // `index` is a list position here.
    double SetPointPosition(std::int16_t index, const C3DPoint& position) override;
    [[nodiscard]] std::unique_ptr<C3DFunctionPoint> NewPoint() const override;
    // Replaces the points by key points on consecutive frames from firstFrame; the inner
    // points get tension, continuity and bias 0, the end points the preferences' values.
    void SetFromPositions(const std::vector<C3DPoint>& positions, int firstFrame, VelocityLink velocity);

    void SetPointConstant(std::int16_t index, bool constant);
    void SetVelocityLink(VelocityLink velocity) noexcept { m_velocity = velocity; }
    [[nodiscard]] VelocityLink GetVelocityLink() const noexcept { return m_velocity; }
    [[nodiscard]] const CFunctionBase* GetVelocityFunction() const;
    void SetConstantZ(bool on);
    [[nodiscard]] bool GetOptionFlag() const noexcept { return m_constantZ; }

    // The position at parameter s of the segment from point i to point i + 1.
    [[nodiscard]] C3DPoint SegmentPosition(std::size_t i, double s) const;

private:
    void LoadOwnFields(DB_Archive& archive) override;
    void StoreOwnFields(DB_Archive& archive) const override;
    // Fills the samples; returns the sample index of every control point (with a leading
    // entry for the start sample when there is one).
    std::vector<int> Sample();
    class EvenVelocity;

    // Gives every sample its frame and fills the per-frame table.
    void Time(const std::vector<int>& pointSamples);
    // The table entry of the next frame; frame counts the entries.
    void AppendTimedEntry(const C3DPoint& position, int first, int second, int& frame);
    // The entries before the first point; answers the first point's place in the samples.
    std::size_t TimeLeadIn(const std::vector<int>& pointSamples, int& frame);
    // The stretch from the constant key p to point q: held at the key's position.
    void TimeHeldStretch(std::size_t p, std::size_t q, int k, int& frame);
    // The stretch from point p to point q (u: p's place in pointSamples), timed by arc length
    // through the velocity; steps is a work vector.
    void TimeStretch(const EvenVelocity& velocity, std::size_t p, std::size_t q, std::size_t u,
                     const std::vector<int>& pointSamples, std::vector<double>& steps, int& frame);
    void RetimeFreePoints(std::size_t key);

    VelocityLink m_velocity = nullptr;
    bool m_constantZ = false;
};
