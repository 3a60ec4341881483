#pragma once
#include "functions/C3DFunction.h"

#include <cstdint>
#include <memory>

// The pivot path of a peg: every point is a key frame, positions between two points are a
// straight blend (or held, after a constant point), with no velocity function and no
// re-timing. Its sampled form is the list of its points. Stored as type 302.
class C3DInterpolation : public C3DFunction {
public:
    static constexpr std::uint16_t kTypeId = 302;

    explicit C3DInterpolation(const C3DPoint& defaultPosition = {}) : C3DFunction(defaultPosition) {}
    C3DInterpolation(const C3DPoint& defaultPosition, std::int16_t frame, const C3DPoint& position);
    C3DInterpolation(const C3DPoint& defaultPosition, std::int16_t frame0, const C3DPoint& position0,
                     std::int16_t frame1, const C3DPoint& position1, bool spare = false);

    [[nodiscard]] std::unique_ptr<C3DFunction> Clone(bool withPoints) const override;
    void CopyFrom(const C3DFunction& other) override;
    C3DPoint Evaluate(double frame, C3DPoint* first = nullptr, C3DPoint* second = nullptr) override;
    // Rebuilds every time it is called.
    void Rebuild(bool force) override;
    // Nothing at a negative frame or at a frame a point has.
    void InsertPoint(C3DPointInsertion& record) override;
    // `index` is the point's index field; -1 (and no change) when no point has it.
    double SetPointPosition(std::int16_t index, const C3DPoint& position) override;
    [[nodiscard]] std::unique_ptr<C3DFunctionPoint> NewPoint() const override;
    // Spreads the points over `length` frames on whole frames; of points landing on one
    // frame the first stays.
    virtual void RescaleFrames(int length);
};
