/*
 * Carries a drag of the selected pegs and cameras from press to release, changing their static
 * values live and then replacing the live result by undoable commands. Begin stores one item per
 * target; Step, reached through Apply without a group, decomposes the drag matrix against each
 * item and writes to the model. Commit, reached through Apply with a group, reads what the last
 * Step left, puts the stored values back and queues commands that set the result again. Items and
 * targets are matched by index alone, so the selection must keep its order from Begin to End.
 */
#include "commands/DC_InteractiveStaticTransformCommand.h"

#include "commands/DC_InteractiveCommand.h"
#include "commands/DC_UpdateCameraCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_ToolContext.h"
#include "commands/detail/pegTransforms.h"
#include "commands/detail/transformSelection.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "functions/C3DFunction.h"
#include "functions/CFunctionBase.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <cmath>

namespace {

using commands_detail::kFullTurn;

// The drag's ratio is taken on the whole scale (static times the function's value at the
// frame), which only the static part can follow: the static scale is multiplied by it. Where
// the function's value is 0 the ratio means nothing and the static scale keeps `current`.
[[nodiscard]] double staticScale(double ratio, double functionValue, double current) {
    // With a static scale of 2 and a function value of 0.5 the whole scale is 1; a ratio of 1.5
    // makes the static scale 3, and the whole scale becomes 1.5.
    return functionValue != 0.0 ? ratio * current : current;
}

[[nodiscard]] VS_Matrix4 cameraWorldMatrix(const AS_CameraLevelObj& camera, std::int32_t frame) {
    VS_Matrix4 own;
    camera.GetMatrixAtFrame(own, frame);
    VS_Matrix4 parents;
    AS_ComputeCurrentLevelMatrix(parents, frame, &camera);
    VS_Matrix4 world;
    world.SetProduct(own, parents);
    return world;
}

}  // namespace

DC_InteractiveStaticTransformCommand::DC_InteractiveStaticTransformCommand() = default;

DC_InteractiveStaticTransformCommand::~DC_InteractiveStaticTransformCommand() = default;

// Takes the values at the current frame before the first preview changes them. Every target gets
// an item, pushed in target order, since the later methods find an item by its target's index. The
// command becomes active even when nothing is selected.
void DC_InteractiveStaticTransformCommand::Begin() {
    m_items.clear();
    SetActive(true);
    const std::int32_t frame = DC_InteractiveCommand::CurrentFrame();
    for (const TransformTarget& target : transformTargets(true)) {
        DC_StaticTransformItem item;
        if (const AS_PegLevelBase* peg = target.peg) {
            (void)peg->GetLevelId(item.levelId);
            item.keepProportions = peg->GetProportionalScaling();
            item.levelMatrix = worldMatrixOf(*peg, *target.pegLevel, frame);
            peg->GetMatrix(item.ownMatrix, frame);
            item.offset = {peg->GetOffsetX(), peg->GetOffsetY(), peg->GetOffsetZ()};
            item.rotation = peg->GetRotationOffset();
            item.skew = peg->GetSkewOffset();
            item.scaleEW = peg->GetScaleFactorX();
            item.scaleNS = peg->GetScaleFactorY();
            transformPivots(*peg, frame, item.rotationPivot, item.scalePivot);
        } else {
            const AS_CameraLevelObj& camera = *target.camera;
            item.levelId = camera.GetId();
            item.levelMatrix = cameraWorldMatrix(camera, frame);
            camera.GetMatrixAtFrame(item.ownMatrix, frame);
            item.offset = {camera.GetEastWest(), camera.GetNorthSouth(), camera.GetFrontBack()};
        }
        m_items.push_back(item);
    }
}

// Recomputes a peg's static values from its snapshot, since the matrix holds the whole drag so
// far: adding to the values left by the previous step would count the earlier movement twice.
void DC_InteractiveStaticTransformCommand::Step(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX,
                                                bool flipY, bool moveDepth, bool skewOnly) {
    GR_GraphicOps* ops = context != nullptr ? context->graphicOps : nullptr;
    if (ops == nullptr) return;
    const std::int32_t frame = DC_InteractiveCommand::CurrentFrame();
    const std::vector<TransformTarget> targets = transformTargets(true);
    for (std::size_t i = 0; i < targets.size() && i < m_items.size(); ++i) {
        const DC_StaticTransformItem& item = m_items[i];
        const C3DPoint offset(static_cast<float>(item.offset[0]), static_cast<float>(item.offset[1]),
                              static_cast<float>(item.offset[2]));
        C3DPoint d;
        if (AS_PegLevelBase* peg = targets[i].peg) {
            const double rel = frame - peg->GetStartFrame();
            const double functionEW = valueAt(peg->GetScaleX(), rel, 1.0);
            const double functionNS = valueAt(peg->GetScaleY(), rel, 1.0);
            const double sEW = item.scaleEW * functionEW;
            const double sNS = item.scaleNS * functionNS;
            // Sign the whole scale should have after the drag: a flip reverses it. A scale of -1.5
            // gives true without a flip and false with one; a scale of 0 gives false either way.
            const bool negX = flipX ? sEW > 0.0 : sEW < 0.0;
            const bool negY = flipY ? sNS > 0.0 : sNS < 0.0;
            double angle = item.rotation;
            double skew = item.skew;
            C3DPoint ratio(static_cast<float>(sEW), static_cast<float>(sNS), 1.0F);
            DecomposeTransformChange(*ops, item.levelMatrix, item.ownMatrix, offset, item.scalePivot,
                                     item.rotationPivot, negX, negY, matrix, d, angle, skew, ratio);
            // The two scale factors are written separately below, so the proportional setting is
            // off during the drag; End puts back the value Begin stored.
            peg->SetProportionalScaling(false);
            // The static value is only part of what the peg shows at this frame, so the function's
            // share is taken off. Rotation and offsets follow the same rule: with a stored
            // rotation of 30, a returned angle of 25 and a function value of 15, the static
            // rotation becomes 40.
            peg->SetSkewOffset(item.skew + skew - valueAt(peg->GetSkew(), rel, 0.0));
            if (skewOnly) continue;
            peg->SetScaleFactorX(staticScale(ratio.x, functionEW, item.scaleEW));
            peg->SetScaleFactorY(staticScale(ratio.y, functionNS, item.scaleNS));
            peg->SetRotationOffset(item.rotation + angle - valueAt(peg->GetRotation(), rel, 0.0));
            C3DPoint m;
            if (peg->GetMotionPath() != nullptr) m = peg->GetMotionPath()->Evaluate(rel);
            peg->SetOffsetX(d.x + item.offset[0] - m.x);
            peg->SetOffsetY(d.y + item.offset[1] - m.y);
            // Without moveDepth the stored depth is written back, which also takes away a depth
            // change made by an earlier preview.
            peg->SetOffsetZ(moveDepth ? d.z + item.offset[2] - m.z : item.offset[2]);
        } else if (AS_CameraLevelObj* camera = targets[i].camera) {
            double angle = 0.0;
            double skew = 0.0;
            C3DPoint ratio(1.0F, 1.0F, 1.0F);
            // A camera is given a whole scale of 1 and default pivots, so flipX and flipY serve
            // directly as the signs: 1 is positive, and a flip alone makes it negative.
            DecomposeTransformChange(*ops, item.levelMatrix, item.ownMatrix, offset, C3DPoint(), C3DPoint(), flipX,
                                     flipY, matrix, d, angle, skew, ratio);
            const CDopeSheetObj* scene = context->project != nullptr ? context->project->GetCurrentScene() : nullptr;
            if (scene != nullptr && scene->GetCurrentCamera() == camera && context->viewType == SP_ToolContext::kCameraView) {
                const VS_Vec3 t = matrix.GetTranslation();
                camera->SetOffsets(camera->GetEastWest() + t.x, camera->GetNorthSouth() + t.y,
                                   moveDepth ? camera->GetFrontBack() + t.z : camera->GetFrontBack());
            } else {
                camera->SetOffsets(2.0 * item.offset[0] + d.x, 2.0 * item.offset[1] + d.y,
                                   moveDepth ? 2.0 * item.offset[2] + d.z : item.offset[2]);
            }
        }
    }
}

// Reads each produced value, writes the snapshot back and appends the change that sets the
// produced value again; nothing is executed here.
void DC_InteractiveStaticTransformCommand::Commit(SP_ToolContext* context, UT_ComplexCommand& group) {
    CAnimationSetObj* project = context != nullptr ? context->project : nullptr;
    const std::int32_t scene = DC_InteractiveCommand::CurrentSceneNumber(project);
    const std::vector<TransformTarget> targets = transformTargets(true);
    for (std::size_t i = 0; i < targets.size() && i < m_items.size(); ++i) {
        const DC_StaticTransformItem& item = m_items[i];
        if (AS_PegLevelBase* peg = targets[i].peg) {
            PegUpdateData data;
            // Passes data as it stands at the call, and data.value serves four changes in turn.
            // Each produced value therefore has to be read into data first, then overwritten in
            // the peg by the snapshot, then added; reading it after the overwrite would queue the
            // old value.
            auto add = [&](DC_PegChange kind) {
                group.Add(std::make_unique<DC_UpdatePegCommand>(project, item.levelId, kind, data, scene));
            };
            data.offsetEW = peg->GetOffsetX();
            data.offsetNS = peg->GetOffsetY();
            data.offsetFB = peg->GetOffsetZ();
            peg->SetOffsetX(item.offset[0]);
            peg->SetOffsetY(item.offset[1]);
            peg->SetOffsetZ(item.offset[2]);
            add(DC_PegChange::kOffsets);
            // Whole turns are dropped and the sign stays: one and a quarter turns become a
            // quarter, minus one and a quarter become minus a quarter.
            data.value = std::fmod(peg->GetRotationOffset(), kFullTurn);
            peg->SetRotationOffset(item.rotation);
            add(DC_PegChange::kStaticRotation);
            data.value = peg->GetSkewOffset();
            peg->SetSkewOffset(item.skew);
            add(DC_PegChange::kStaticSkew);
            data.value = peg->GetScaleFactorY();
            peg->SetScaleFactorY(item.scaleNS);
            add(DC_PegChange::kStaticScaleNS);
            data.value = peg->GetScaleFactorX();
            peg->SetScaleFactorX(item.scaleEW);
            add(DC_PegChange::kStaticScaleEW);
        } else if (AS_CameraLevelObj* camera = targets[i].camera) {
            CameraUpdateData data;
            data.eastWest = camera->GetEastWest();
            data.northSouth = camera->GetNorthSouth();
            data.frontBack = camera->GetFrontBack();
            camera->SetOffsets(item.offset[0], item.offset[1], item.offset[2]);
            group.Add(std::make_unique<DC_UpdateCameraCommand>(project, item.levelId, DC_CameraChange::kPosition, data,
                                                               UT_String(), scene));
        }
    }
}

// Keeps what the last preview produced: with a group, Apply goes to Commit, so the matrix and
// flips given here are not applied and the caller has to preview the final matrix first. Without a
// history the levels go back to their values from Begin and the drag is dropped.
void DC_InteractiveStaticTransformCommand::End(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX,
                                               bool flipY, bool moveDepth) {
    const std::vector<TransformTarget> targets = transformTargets(true);
    // Done before the history executes the group, so that the commands run on pegs with their own
    // proportional setting.
    for (std::size_t i = 0; i < targets.size() && i < m_items.size(); ++i)
        if (targets[i].peg != nullptr) targets[i].peg->SetProportionalScaling(m_items[i].keepProportions);
    UT_ComplexCommand group;
    Apply(context, matrix, flipX, flipY, moveDepth, &group, false);
    if (context != nullptr && context->history != nullptr && !group.IsEmpty())
        (void)context->history->Execute(group, UT_GetLocalizedString("IDS_SC_TRANSFORM", "SceneCmd_Strings"));
    m_items.clear();
    SetActive(false);
}
