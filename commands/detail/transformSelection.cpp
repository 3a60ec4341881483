/*
 * Turns the columns selected in the application's current cell into the peg sides or cameras a
 * transform drag edits, and gives the matrices, pivots and function values the drag reads and
 * writes. The walk moves its own copy of the global cell iterator, so the application's current
 * cell stays where it is. The function helpers expect frames relative to the peg's start, so a
 * caller makes that shift before using them.
 */
#include "commands/detail/transformSelection.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "functions/CFunctionBase.h"

#include "platform/PR_Preferences.h"

std::vector<TransformTarget> transformTargets(bool cameras) {
    std::vector<TransformTarget> targets;
    const AS_CellIteratorObservable* global = AS_CellIteratorObservable::FindGlobal();
    if (global == nullptr) return targets;
    AS_CellIterator cells(*global);
    const AS_CompositionOrder* order = cells.GetCompositionOrder();
    for (bool more = cells.FirstSelectedColumn(); more; more = cells.NextSelectedColumn()) {
        AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
        if (level == nullptr) continue;
        TransformTarget target;
        if (AS_PegLevelBase* peg = AS_GetPegSide(level)) {
            target.peg = peg;
            target.pegLevel = level;
        } else if (cameras) {
            // A level that is neither peg nor camera leaves both pointers null here and is dropped
            // by the test below.
            target.camera = dynamic_cast<AS_CameraLevelObj*>(level);
        } else if (order != nullptr) {
            target.pegLevel = order->GetParentLevel(*level);
            target.peg = AS_GetPegSide(target.pegLevel);
        }
        // Targets are not merged: two selected drawings under one peg give two entries with the
        // same peg.
        if (target.peg != nullptr || target.camera != nullptr) targets.push_back(target);
    }
    return targets;
}

VS_Matrix4 worldMatrixOf(const AS_PegLevelBase& peg, const AS_DopeSheetLevelObj& level, std::int32_t frame) {
    VS_Matrix4 own;
    peg.GetMatrix(own, frame);
    VS_Matrix4 parents;
    AS_ComputeCurrentLevelMatrix(parents, frame, &level);
    VS_Matrix4 world;
    // The order of the operands matters: the peg's own matrix comes first, its parents' second.
    world.SetProduct(own, parents);
    return world;
}

void transformPivots(const AS_PegLevelBase& peg, std::int32_t frame, C3DPoint& rotationPivot, C3DPoint& scalePivot) {
    rotationPivot = C3DPoint();
    scalePivot = C3DPoint();
    if (const auto* element = dynamic_cast<const AS_BaseLevelElement*>(&peg)) {
        const AS_BaseLevelElement::Point3& r = element->GetRotationPivot();
        const AS_BaseLevelElement::Point3& s = element->GetScalePivot();
        rotationPivot = C3DPoint(r[0], r[1], r[2]);
        scalePivot = C3DPoint(s[0], s[1], s[2]);
        return;
    }
    // Without a pivot path both pivots keep the default point set above.
    if (peg.GetPivotPath() == nullptr) return;
    C3DPoint pivot;
    (void)peg.GetPivotPosition(pivot, frame, true);
    (peg.GetPivotAppliesToScaling() ? scalePivot : rotationPivot) = pivot;
}

double valueAt(const CFunctionBase* function, double frame, double fallback) {
    return function != nullptr ? function->Evaluate(frame) : fallback;
}

void setValueAt(CFunctionBase* function, double frame, double value) {
    if (function == nullptr) return;
    // A key already at the frame changes its value in place, so the preferences shape new keys
    // alone.
    if (function->IsKeyFrame(frame)) {
        (void)function->SetKeyValue(function->GetKeyIndexAt(frame), value);
        return;
    }
    const PR_Preferences& preferences = PR_Preferences::Instance();
    function->AddKey(preferences.GetUseLinearSpline(), preferences.GetCreateConstantKeyFrame(), frame, value, false);
}
