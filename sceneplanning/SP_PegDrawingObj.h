#pragma once
#include "scene/SP_DrawingObj.h"

#include "canvas/VS_Vec3.h"

#include <cstdint>
#include <vector>

class AS_DopeSheetLevelObj;
class AS_PegLevelBase;
class C3DPoint;
class C3DFunction;
class GR_GraphicOps;
class VS_Canvas;

// The scene-planning drawable of a level with a peg side: its motion path, one strip per
// animation cycle, with frame ticks, control points and the marker of the current position,
// and, for the current peg, its pivot path.
class SP_PegDrawingObj : public SP_DrawingObj {
public:
    explicit SP_PegDrawingObj(AS_DopeSheetLevelObj* level);

    // showControlPoints: the current tool edits motion paths.
    void Draw(GR_GraphicOps& context, bool showPivotPath, bool showPegGhosts, bool showFrames, double frame,
              bool showControlPoints, bool selected);

    // How many times the motion path is drawn: once for a path of at most one frame, else once
    // per pass the animation starts (pathLength frames a pass, animationLength in all).
    [[nodiscard]] static std::int32_t GetCycleCount(std::int32_t pathLength, std::int32_t animationLength);
    // The times the pivot path is sampled at: every 0.05 frame while the peg turns, else every
    // 0.1 frame, from the start frame to exactly the last frame of one pass.
    [[nodiscard]] std::vector<double> GetPivotSampleTimes() const;

private:
    AS_PegLevelBase* m_peg;
    AS_DopeSheetLevelObj* m_level;

    [[nodiscard]] bool IsCurrentPeg() const;
    [[nodiscard]] bool Rotates() const;
    void DrawMotionPath(GR_GraphicOps& context, bool selected);
    // One strip per animation cycle: the first in firstColor (at baseWidth + 1 when selected),
    // the later ones in blue.
    void DrawPathCycles(VS_Canvas& canvas, GR_GraphicOps& context, const C3DFunction& path, bool selected,
                        float baseWidth, CM_ColorRGBA firstColor) const;
    // The current peg's path carried onto each of its child elements (none below another peg).
    void DrawGhostPaths(GR_GraphicOps& context, double frame);
    void DrawPivotPath(GR_GraphicOps& context, bool selected, bool showControlPoints);
    void DrawPivotOffsets(GR_GraphicOps& context, bool showControlPoints, bool rotates);
    // A pivot offset turned about z by the peg's rotation at the frame, when the peg turns.
    [[nodiscard]] C3DPoint TurnedWithPeg(const C3DPoint& offset, double frame, bool rotates) const;
    void DrawPathPoints(GR_GraphicOps& context, double frame, bool showFrames, bool showControlPoints,
                        std::int32_t selectedPoint, std::int32_t selectedMark);
    void DrawFrameTicks(GR_GraphicOps& context, bool showControlPoints, std::int32_t selectedMark);
    void DrawControlPoint(GR_GraphicOps& context, const VS_Vec3& position, std::int32_t shape, bool square,
                          std::int32_t pointIndex);
    void DrawPositionMarker(GR_GraphicOps& context, double frame, double pixels);
};
