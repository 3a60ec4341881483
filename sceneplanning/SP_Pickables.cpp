/*
 * Turns a hit into a call on the tool by double dispatch: a pickable answers Visit by calling a
 * handler chosen by its own type, with the level, index or id it was built with. QueryCursorId
 * asks the tool for a cursor in the same way. Both accept a null tool: the visit then does nothing
 * and the cursor is kNoToolCursor.
 */
#include "sceneplanning/SP_CanvasSelectTool.h"
#include "sceneplanning/SP_PickableBaseLevelObj.h"
#include "sceneplanning/SP_PickableCameraLevelObj.h"
#include "sceneplanning/SP_PickableEffectLevelObj.h"
#include "sceneplanning/SP_PickableFramePointObj.h"
#include "sceneplanning/SP_PickableGhostSpline.h"
#include "sceneplanning/SP_PickableHandle.h"
#include "sceneplanning/SP_PickablePegLevelObj.h"
#include "sceneplanning/SP_PickableSplinePointObj.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_PegLevelBase.h"

namespace sp_pickables {
// The cursor of a pickable without a tool to ask.
constexpr int kNoToolCursor = 1;
}  // namespace sp_pickables

void SP_PickableHandle::Visit(SP_CanvasTool* tool) {
    if (tool != nullptr) tool->OnPickHandle(m_handleId);
}
int SP_PickableHandle::QueryCursorId(SP_CanvasTool* tool) {
    return tool != nullptr ? tool->GetHandleCursorId(m_handleId) : sp_pickables::kNoToolCursor;
}

void SP_PickableCameraLevelObj::Visit(SP_CanvasTool* tool) {
    if (tool != nullptr) tool->OnPickCamera(m_camera);
}
int SP_PickableCameraLevelObj::QueryCursorId(SP_CanvasTool* tool) {
    return tool != nullptr ? tool->GetCameraCursorId() : sp_pickables::kNoToolCursor;
}
// Defined here because the conversion to the base level needs the full camera type, which the
// header only declares.
AS_DopeSheetLevelObj* SP_PickableCameraLevelObj::GetLevel() const { return m_camera; }

void SP_PickablePegLevelObj::Visit(SP_CanvasTool* tool) {
    if (tool != nullptr) tool->OnPickPeg(m_peg);
}
// The part matters to the cursor alone; Visit passes just the peg, so presses on either path reach
// the tool alike.
int SP_PickablePegLevelObj::QueryCursorId(SP_CanvasTool* tool) {
    return tool != nullptr ? tool->GetPegCursorId(m_part) : sp_pickables::kNoToolCursor;
}

void SP_PickableBaseLevelObj::Visit(SP_CanvasTool* tool) {
    if (tool != nullptr) tool->OnPickElement(m_element);
}
int SP_PickableBaseLevelObj::QueryCursorId(SP_CanvasTool* tool) {
    return tool != nullptr ? tool->GetElementCursorId(m_element) : sp_pickables::kNoToolCursor;
}

void SP_PickableEffectLevelObj::Visit(SP_CanvasTool* tool) {
    if (tool != nullptr) tool->OnPickEffect(m_effect);
}
int SP_PickableEffectLevelObj::QueryCursorId(SP_CanvasTool* tool) {
    return tool != nullptr ? tool->GetEffectCursorId() : sp_pickables::kNoToolCursor;
}

void SP_PickableSplinePointObj::Visit(SP_CanvasTool* tool) {
    if (tool != nullptr) tool->OnPickSplinePoint(m_peg, m_pointIndex);
}
int SP_PickableSplinePointObj::QueryCursorId(SP_CanvasTool* tool) {
    return tool != nullptr ? tool->GetSplinePointCursorId(m_pointIndex) : sp_pickables::kNoToolCursor;
}

SP_PickableFramePointObj::SP_PickableFramePointObj(AS_DopeSheetLevelObj* peg, std::int32_t frame,
                                                   std::int32_t keyIndex)
    : m_peg(peg), m_pegBase(dynamic_cast<AS_PegLevelBase*>(peg)), m_keyIndex(keyIndex), m_frame(frame) {}

void SP_PickableFramePointObj::Visit(SP_CanvasTool* tool) {
    if (tool == nullptr) return;
    // The key index wins over the frame: key index 3 at frame 12 reports key 3, while key index 0
    // at frame 12 reports frame 12.
    if (m_keyIndex != 0) {
        tool->OnPickKeyFramePoint(m_peg, m_keyIndex);
    } else {
        tool->OnPickFramePoint(m_peg, m_frame);
    }
}
int SP_PickableFramePointObj::QueryCursorId(SP_CanvasTool* tool) {
    return tool != nullptr ? tool->GetFramePointCursorId(m_frame) : sp_pickables::kNoToolCursor;
}

// The cast gives null both for a null tool and for a tool of another type, so one test covers the
// two cases.
void SP_PickableGhostSpline::Visit(SP_CanvasTool* tool) {
    if (auto* select = dynamic_cast<SP_CanvasSelectTool*>(tool)) select->OnPickKeyFramePoint(m_peg, m_element);
}
int SP_PickableGhostSpline::QueryCursorId(SP_CanvasTool* tool) {
    return dynamic_cast<SP_CanvasSelectTool*>(tool) != nullptr ? 3 : sp_pickables::kNoToolCursor;
}
