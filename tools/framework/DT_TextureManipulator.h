#pragma once
#include "tools/framework/DT_TransformManipulator.h"

// The handles of a texture mapping: 1 at M(0, 0) moves it, 2 beyond M(1, 0) turns it about
// M(0, 0), 3 and 4 at M(1, 0) and M(0, 1) stretch one axis along itself, 5 at M(1, 1) scales
// (uniformly with Shift), 6 at M(0.5, 1) and 7 at M(1, 0.5) move one axis so that their
// point follows the pointer.
class DT_TextureManipulator : public DT_TransformManipulator {
public:
    static constexpr std::int32_t kXAxisHandle = 3;
    static constexpr std::int32_t kYAxisHandle = 4;
    static constexpr std::int32_t kCornerHandle = 5;
    static constexpr std::int32_t kTopHandle = 6;
    static constexpr std::int32_t kSideHandle = 7;

    explicit DT_TextureManipulator(const GR_Matrix2d& matrix) : DT_TransformManipulator(matrix) {}

    void Draw(GR_GraphicOps& ops) override;
    [[nodiscard]] std::int32_t PickHandle(UT_Point point, const GR_GraphicOps& ops) const override;

protected:
    [[nodiscard]] GR_Matrix2d DragMatrix(std::int32_t handle, GR_Point2d press, GR_Point2d current,
                                         bool shift) const override;
    [[nodiscard]] GR_Point2d GetRotationCentre() const override { return Map(0.0, 0.0); }
    // The outline and the handles of the mapping's unit square.
    void DrawSquare(GR_GraphicOps& ops);
};
