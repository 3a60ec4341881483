#pragma once
#include "tools/framework/DT_TextureManipulator.h"

// The handles of a radial gradient: those of a texture, with the gradient's unit circle
// drawn under them.
class DT_RadialGradientManipulator : public DT_TextureManipulator {
public:
    // The distance of a quarter arc's control points from its ends, for the unit circle.
    static constexpr double kCircleConstant = 0.5522847498308;

    explicit DT_RadialGradientManipulator(const GR_Matrix2d& matrix) : DT_TextureManipulator(matrix) {}

    void Draw(GR_GraphicOps& ops) override;
};
