#pragma once
#include <cstdint>

class AS_CameraLevelObj;
class AS_DopeSheetLevelObj;

// A tool of the camera, top and side views, as far as picked objects reach it: one pick
// operation and one cursor query per kind of pickable. A pick does nothing and every cursor
// is 1 unless a tool says otherwise.
class SP_CanvasTool {
public:
    SP_CanvasTool() = default;
    SP_CanvasTool(const SP_CanvasTool&) = delete;
    SP_CanvasTool& operator=(const SP_CanvasTool&) = delete;
    virtual ~SP_CanvasTool() = default;

    virtual void OnPickHandle(std::int32_t /*handleId*/) {}
    virtual void OnPickCamera(AS_CameraLevelObj* /*camera*/) {}
    virtual void OnPickPeg(AS_DopeSheetLevelObj* /*peg*/) {}
    virtual void OnPickElement(AS_DopeSheetLevelObj* /*element*/) {}
    virtual void OnPickEffect(AS_DopeSheetLevelObj* /*effect*/) {}
    virtual void OnPickFramePoint(AS_DopeSheetLevelObj* peg, std::int32_t /*frame*/) { OnPickPeg(peg); }
    virtual void OnPickSplinePoint(AS_DopeSheetLevelObj* peg, std::int32_t /*pointIndex*/) { OnPickPeg(peg); }
    virtual void OnPickKeyFramePoint(AS_DopeSheetLevelObj* /*peg*/, std::int32_t /*keyIndex*/) {}

    [[nodiscard]] virtual int GetHandleCursorId(std::int32_t /*handleId*/) { return 1; }
    [[nodiscard]] virtual int GetCameraCursorId() { return 1; }
    [[nodiscard]] virtual int GetPegCursorId(std::int32_t /*part*/) { return 1; }
    [[nodiscard]] virtual int GetElementCursorId(AS_DopeSheetLevelObj* /*element*/) { return 1; }
    [[nodiscard]] virtual int GetFramePointCursorId(std::int32_t /*frame*/) { return 1; }
    [[nodiscard]] virtual int GetSplinePointCursorId(std::int32_t /*pointIndex*/) { return 1; }
    [[nodiscard]] virtual int GetEffectCursorId() { return 1; }
};
