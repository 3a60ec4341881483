#pragma once
#include "swf/flaGeometry.h"

#include "platform/UT_SharePtr.h"

#include <cstdint>

class GR_Color;
class GR_ColoredBezierPath2d;
class GR_LineStyle;
class GR_VectorDrawingObj;
class VS_Matrix4;

// What the Flash import gives the shape conversion: the colour of a fill or line style of the
// shape under the placement matrix (none for an absent style), and word of where a shape
// begins and ends (the import prepares the palette that takes the shape's colours).
class FL_ImportConverter {
public:
    virtual ~FL_ImportConverter() = default;
    [[nodiscard]] virtual UT_SharePtr<GR_Color> GetStyleColor(const flaStyle* style, const VS_Matrix4& matrix) = 0;
    virtual void BeginShape() = 0;
    virtual void EndShape() = 0;
};

// A decoded shape as a new vector drawing marked as imported: one layer per style group, as
// the last child of the layer root, one stroke per path, points through the matrix.
[[nodiscard]] GR_VectorDrawingObj* FL_ConvertShape(const flaGeometry& shape, FL_ImportConverter& converter,
                                                   const VS_Matrix4& matrix);
// evenOdd: the group's fills follow the even-odd rule (every shape but a DefineShape4 that
// asks for non-zero); one-sided fills of nested subpaths then keep their holes.
void FL_ConvertShapeGroup(GR_VectorDrawingObj& drawing, const flaShapeGroup& group, FL_ImportConverter& converter,
                          const VS_Matrix4& matrix, bool evenOdd = true);
// A curved path takes its points three at a time as quadratic segments (an incomplete last
// triple is dropped); a straight one is a polyline of anchors. The right side takes fill
// style 1, the left fill style 0.
void FL_ConvertPath(const flaPointList& points, const flaPathStyles& styles, const VS_Matrix4& matrix,
                    FL_ImportConverter& converter, GR_ColoredBezierPath2d& out);
// No line: kind 0 at 1; a width of 0: kind 3 at 1; otherwise kind 4 at x scale × width × 0.5.
void FL_ConvertLineStyle(const flaStyle* line, const VS_Matrix4& matrix, FL_ImportConverter& converter,
                         GR_ColoredBezierPath2d& out);
