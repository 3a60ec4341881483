#pragma once
#include "tools/framework/DT_TransformManipulator.h"

// The handles of a linear gradient: 1 at M(0.5, 0) moves it, 2 beyond M(1, 0) turns it about
// M(0.5, 0), 3 at M(1, 0) sets the axis length and keeps the y axis perpendicular to it and
// of equal length.
class DT_LinearGradientManipulator : public DT_TransformManipulator {
public:
    static constexpr std::int32_t kAxisHandle = 3;

    explicit DT_LinearGradientManipulator(const GR_Matrix2d& matrix) : DT_TransformManipulator(matrix) {}

    void Draw(GR_GraphicOps& ops) override;
    [[nodiscard]] std::int32_t PickHandle(UT_Point point, const GR_GraphicOps& ops) const override;

protected:
    [[nodiscard]] GR_Matrix2d DragMatrix(std::int32_t handle, GR_Point2d press, GR_Point2d current,
                                         bool shift) const override;
    [[nodiscard]] GR_Point2d GetRotationCentre() const override { return Map(0.5, 0.0); }
};
