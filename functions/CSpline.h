#pragma once
#include "functions/CFunctionBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

class CSplinePoint;

// An animated scalar whose segments are cubic Bezier curves in the (frame, value) plane:
// the segment from key A to key B runs through A, A's out-handle, B's in-handle and B.
// A frame becomes the curve parameter by seven halvings of [0, 1] on the frame coordinate.
// Every key is a CSplinePoint; handles are absolute positions. Stored as type 300.
class CSpline : public CFunctionBase {
public:
    static constexpr std::uint16_t kTypeId = 300;
    // Halvings of the parameter interval when a frame is looked up on a segment.
    static constexpr int kBracketSteps = 7;

    explicit CSpline(float defaultValue = 0.0f) : CFunctionBase(defaultValue) {}
    // One key with both handles on it.
    CSpline(float defaultValue, std::int16_t frame, double value);
    // Two keys with flat handles a third of the span (in whole frames) away, or on the keys
    // when linear.
    CSpline(float defaultValue, int frame1, double value1, int frame2, double value2, bool linear);

    [[nodiscard]] bool HasHandles() const override { return true; }
    void SetAllSegmentShapes(int shape) override;
    void SetSegmentShape(std::int16_t keyIndex, int shape) override;
    void SetAllValues(double value) override;
    void SetSegmentValue(std::int16_t keyIndex, double value) override;
    [[nodiscard]] const CUIControlPoint* GetHandle(std::int16_t id) const override;
    // The moved handle's position after its limits; (-1, -1) when no handle has the id.
    C2DPoint MoveHandle(const CHandleMoveRequest& request) override;
    [[nodiscard]] std::int16_t FindHandleAt(double frame, double value) const override;
    void AddKey(bool linear, bool hold, double frame, double value, bool keepShape) override;
    void RemoveKey(std::int16_t index) override;
    [[nodiscard]] const CFunctionPoint* FindKey(std::int16_t index) const override { return GetKey(index); }
    [[nodiscard]] std::unique_ptr<CFunctionBase> Clone(bool copyKeys) const override;
    void CopyFrom(const CFunctionBase& source, bool copyKeys) override;
    // CFunctionBase::Evaluate's value, bit for bit, read from a compact copy of the segments
    // that the first evaluation after an edit builds.
    [[nodiscard]] double Evaluate(double frame) const override;
    [[nodiscard]] C2DPoint GetTangent(int a, int b, double frame) const override;
    void Sample(CDiscretizedCurve& curve, int samplesPerSegment) const override;
    [[nodiscard]] double InterpolateSegment(int a, int b, double frame) const override;
    std::optional<double> SetKeyValue(std::int16_t index, double value) override;
    [[nodiscard]] std::unique_ptr<CFunctionPoint> CreateKey() const override;
    std::int16_t CopyValueToFrame(double from, double to, bool createSourceKey) override;
    // One key per value on consecutive frames; the end keys' outer handles lie on them, their
    // inner handles a third of the run away (on the keys when linear), and the inner keys'
    // handles on their keys.
    void BuildFromValues(std::span<const double> values, int start, bool linear) override;
    // Rebuilds this spline from the keys of a function of any kind, estimating the handles
    // from the other function's slope over half a frame at both ends of each segment.
    virtual void CopyKeysFrom(const CFunctionBase& other);

    // Shape presets 0 to 6 of the segment from a to b (other shapes change nothing).
    static void ApplySegmentShape(int shape, CFunctionPoint& a, CFunctionPoint& b);
    // The parameter t in [0, 1] at which the segment's frame coordinate equals x.
    [[nodiscard]] static double SolveSegmentParameter(const CFunctionPoint& a, const CFunctionPoint& b, double x);
    // De Casteljau split at t: k's handles, and with keepShape a's out- and b's in-handle.
    static void SplitSegment(double t, CFunctionPoint& a, CFunctionPoint& k, CFunctionPoint& b, bool keepShape);
    // Roots of a t^2 + b t + c (two, in the order of the stable formula).
    [[nodiscard]] static std::array<double, 2> SolveQuadratic(double a, double b, double c);
    // Real roots of a t^3 + b t^2 + c t + d, a not 0; returns how many were written.
    static int SolveCubic(double a, double b, double c, double d, std::array<double, 3>& roots);

    // Two curve points around frame x on segment (a, b), 1/128 of the parameter apart.
    [[nodiscard]] std::pair<C2DPoint, C2DPoint> BracketSegment(int a, int b, double x) const;

private:
    class SegmentTable;
    [[nodiscard]] const SegmentTable& GetSegmentTable() const;

    // The moves of one handle for MoveHandle.
    struct HandleMove;
    static void MoveHandleFree(HandleMove& move);
    static void MoveHandleAligned(HandleMove& move);
    static void MoveHandleMirrored(HandleMove& move);
    static void AlignOpposite(HandleMove& move);
};
