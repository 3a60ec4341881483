#pragma once
#include "canvas/VS_Matrix4.h"

#include "functions/C3DPoint.h"

#include <cstdint>

class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class AS_PegLevelBase;
class AS_VectorGraphicLevelObj;
class GR_GraphicOps;

// Matrices of levels: the builder of one level's matrix from its values and its inverse,
// the composition of a level's parents at a frame, and the decomposition of a matrix back
// into rotation, skew and scale. Angles in degrees; matrices with row vectors.

// Scale about the scale pivot, then skew and rotation about the rotation pivot, then the
// move by the position. A zero scale counts as 0.001.
void BuildLevelMatrix(VS_Matrix4& out, const C3DPoint& position, double rotation, double skew, double scaleX,
                      double scaleY, const C3DPoint& scalePivot, const C3DPoint& rotationPivot);
// The inverse of BuildLevelMatrix with the same values; it stays finite for every value
// (the skew's cosine counts as at least 0.001 in magnitude).
void BuildInverseLevelMatrix(VS_Matrix4& out, const C3DPoint& position, double rotation, double skew, double scaleX,
                             double scaleY, const C3DPoint& scalePivot, const C3DPoint& rotationPivot);

// Modes of AS_ComputeLevelMatrix: the parents' whole matrices, their placements, their
// translations (then placements), the inverse placement chain, translations only, and a
// translation followed by whole matrices.
enum AS_LevelMatrixMode : std::int32_t {
    kLevelMatrixWhole = 0,
    kLevelMatrixPlacement = 1,
    kLevelMatrixTranslationThenPlacement = 2,
    kLevelMatrixInversePlacement = 3,
    kLevelMatrixTranslation = 4,
    kLevelMatrixTranslationThenWhole = 5,
};

// The transform that the parents of the level apply to it at the frame, from its parent up
// to and including the ancestor stopId (-1: the top). The identity without an order or for
// a level without parent.
void AS_ComputeLevelMatrix(const AS_CompositionOrder* order, std::int32_t frame, std::int32_t levelId,
                           std::int32_t mode, VS_Matrix4& out, std::int32_t stopId);

// The transform that the parents of the level apply to it at the frame, up to the top, in
// the composition order of the application's current cell; a null level stands for the
// current cell's level. The identity without a level.
void AS_ComputeCurrentLevelMatrix(VS_Matrix4& out, std::int32_t frame, const AS_DopeSheetLevelObj* level);

// Rotation, skew (degrees) and scale (x, y, 0) of the upper 2x2 of a matrix; all 0 when the
// first row or the second scale is 0.
void DecomposeMatrix(const VS_Matrix4& matrix, bool flipX, bool flipY, double& rotation, double& skew,
                     C3DPoint& scale);

// Turns a transform edited in a view into peg values. The edit matrix, taken into the model
// frame of `model` by the context, is applied before `base`; the rotation and skew become
// their change from the incoming values (in (-180, 180]), the scale the ratio to the
// incoming scale (z 1), and the translation what the new matrix moves beyond the matrix of
// those values about the pivots, less the reference position. A zero incoming scale counts
// as 0.001.
void DecomposeTransformChange(GR_GraphicOps& context, const VS_Matrix4& model, const VS_Matrix4& base,
                              const C3DPoint& referencePosition, const C3DPoint& scalePivot,
                              const C3DPoint& rotationPivot, bool flipX, bool flipY, const VS_Matrix4& edit,
                              C3DPoint& translation, double& rotation, double& skew, C3DPoint& scale);

// The peg side of an element or peg level, or null.
[[nodiscard]] AS_PegLevelBase* AS_GetPegSide(AS_DopeSheetLevelObj* level);
// The X, Y and Z offsets of a level with a peg side; false for others and null.
bool GetLevelOffset(AS_DopeSheetLevelObj* level, C3DPoint& out);
// The first direct child of the level's entry that is a vector level, or null.
[[nodiscard]] AS_VectorGraphicLevelObj* FindFirstVectorChild(const AS_CompositionOrder* order, std::int32_t levelId);
// For a vector level whose parent has a peg side: the parent's pivot-from-drawing switch,
// and isFirstChild true when the level is that parent's first vector child.
bool IsPivotDrawingOfParent(const AS_CompositionOrder* order, const AS_DopeSheetLevelObj* level, bool& isFirstChild);
// The pivot of the level's first vector child in scene space at the frame: the drawing's
// own pivot when it has one, else the child's rotation pivot, through the child's matrix.
bool GetDrawingPivotInScene(const AS_CompositionOrder* order, std::int32_t levelId, std::int32_t frame, C3DPoint& out);
