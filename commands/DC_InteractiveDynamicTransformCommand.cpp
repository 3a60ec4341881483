/*
 * Drags animated pegs by rewriting one key per function at the current frame, working from clones
 * taken at the start. Begin extends the selected pegs to the frame and fills one item per target,
 * and Step computes new keys from those items. Commit swaps the clones back in and replays the
 * dragged functions as undoable changes, whose inverses join the group that Begin opened. Items
 * and targets are matched by index, so the selection has to stay the same from Begin to End.
 */
#include "commands/DC_InteractiveDynamicTransformCommand.h"

#include "commands/DC_InteractiveCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_ToolContext.h"
#include "commands/detail/transformSelection.h"

#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CAnimationSetObj.h"

#include "functions/C3DFunction.h"
#include "functions/C3DPointInsertion.h"
#include "functions/CFunctionBase.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

namespace {


// The function types whose ending hold a transform keeps, in the order they are repaired.
constexpr std::array<std::int32_t, 5> kHeldTypes = {AS_PegLevelBase::kMotionPath, AS_PegLevelBase::kRotation,
                                                    AS_PegLevelBase::kSkew, AS_PegLevelBase::kScaleY,
                                                    AS_PegLevelBase::kScaleX};

template <typename T>
[[nodiscard]] std::unique_ptr<T> cloneOf(const T* object) {
    return object != nullptr ? object->Clone(true) : nullptr;
}

// Frames relative to the peg start at 0: with a pass length of 10 the last own frame is 9.
[[nodiscard]] bool isLastOwnFrame(const AS_PegLevelBase& peg, std::int32_t rel) { return rel == peg.GetPassLength() - 1; }

}  // namespace

// These members are defined here because the header just forward-declares C3DFunction and
// CFunctionBase, and destroying their unique_ptr needs the complete types.
DC_DynamicTransformItem::DC_DynamicTransformItem() = default;
DC_DynamicTransformItem::DC_DynamicTransformItem(DC_DynamicTransformItem&&) noexcept = default;
DC_DynamicTransformItem& DC_DynamicTransformItem::operator=(DC_DynamicTransformItem&&) noexcept = default;
DC_DynamicTransformItem::~DC_DynamicTransformItem() = default;

DC_InteractiveDynamicTransformCommand::DC_InteractiveDynamicTransformCommand() = default;

DC_InteractiveDynamicTransformCommand::~DC_InteractiveDynamicTransformCommand() = default;

void DC_InteractiveDynamicTransformCommand::Begin() {
    m_group = std::make_unique<UT_ComplexCommand>();
    m_items.clear();
    SetActive(true);
    CAnimationSetObj* project = GetCurrentAnimationSet();
    const std::int32_t frame = DC_InteractiveCommand::CurrentFrame();
    for (const TransformTarget& target : transformTargets(false)) {
        AS_PegLevelBase& peg = *target.peg;
        // The extension comes before the clones are taken, so the clones already belong to the
        // extended peg. Its inverse opens the group that End records.
        m_group->Add(DC_ExtendPegToFrame(peg, frame - peg.GetStartFrame(), project));
        const std::int32_t rel = frame - peg.GetStartFrame();
        DC_DynamicTransformItem item;
        (void)peg.GetLevelId(item.levelId);
        item.keepProportions = peg.GetProportionalScaling();
        // On the last own frame the flags stay false, because the drag then writes the ending key
        // itself and Step must not snap it back to a hold.
        if (!isLastOwnFrame(peg, rel))
            for (std::size_t i = 0; i < kHeldTypes.size(); ++i) item.heldEnds[i] = peg.IsLastKeySnapped(kHeldTypes[i]);
        item.levelMatrix = worldMatrixOf(peg, *target.pegLevel, frame);
        peg.GetMatrix(item.pegMatrix, frame);
        item.motionPath = cloneOf(peg.GetMotionPath());
        item.rotation = cloneOf(peg.GetRotation());
        item.skew = cloneOf(peg.GetSkew());
        item.scaleEW = cloneOf(peg.GetScaleX());
        item.scaleNS = cloneOf(peg.GetScaleY());
        if (peg.GetMotionPath() != nullptr) (void)peg.GetPosition(item.position, frame);
        // Without a motion path the position is the offset alone. The offsets count here for the
        // decomposition, while Step adds its change to the bare path value, so they never end up
        // in a key.
        item.position += C3DPoint(static_cast<float>(peg.GetOffsetX()), static_cast<float>(peg.GetOffsetY()),
                                  static_cast<float>(peg.GetOffsetZ()));
        transformPivots(peg, frame, item.rotationPivot, item.scalePivot);
        // Functions and static offsets are combined into what the peg shows: a scale key of 2 with
        // a factor of 1.5 gives 3. The fallbacks, 0 for angles and 1 for scales, are neutral.
        item.angle = valueAt(peg.GetRotation(), rel, 0.0) + peg.GetRotationOffset();
        item.skewAngle = valueAt(peg.GetSkew(), rel, 0.0) + peg.GetSkewOffset();
        item.scale = C3DPoint(static_cast<float>(valueAt(peg.GetScaleX(), rel, 1.0) * peg.GetScaleFactorX()),
                              static_cast<float>(valueAt(peg.GetScaleY(), rel, 1.0) * peg.GetScaleFactorY()), 1.0F);
        m_items.push_back(std::move(item));
    }
}

void DC_InteractiveDynamicTransformCommand::Step(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX,
                                                 bool flipY, bool moveDepth, bool skewOnly) {
    GR_GraphicOps* ops = context != nullptr ? context->graphicOps : nullptr;
    if (ops == nullptr) return;
    const std::int32_t frame = DC_InteractiveCommand::CurrentFrame();
    const std::vector<TransformTarget> targets = transformTargets(false);
    for (std::size_t i = 0; i < targets.size() && i < m_items.size(); ++i) {
        AS_PegLevelBase& peg = *targets[i].peg;
        const DC_DynamicTransformItem& item = m_items[i];
        const double rel = frame - peg.GetStartFrame();
        // The sign the scale should have after the step. With flipX a starting scale of 2 asks for
        // a negative result and -2 for a positive one; without it the starting sign is kept.
        const bool negX = flipX ? item.scale.x > 0.0F : item.scale.x < 0.0F;
        const bool negY = flipY ? item.scale.y > 0.0F : item.scale.y < 0.0F;
        C3DPoint d;
        double angle = item.angle;
        double skew = item.skewAngle;
        C3DPoint ratio = item.scale;
        DecomposeTransformChange(*ops, item.levelMatrix, item.pegMatrix, item.position, item.scalePivot,
                                 item.rotationPivot, negX, negY, matrix, d, angle, skew, ratio);
        peg.SetProportionalScaling(false);
        // The values start from the clone and not from the peg's live function, so repeated steps
        // don't add up. With 30 in the rotation clone, steps returning 5 and then 8 write 35 and
        // then 38, not 43. Scales work the same way but multiply.
        setValueAt(peg.GetSkew(), rel, valueAt(item.skew.get(), rel, 0.0) + skew);
        if (!skewOnly) {
            setValueAt(peg.GetScaleX(), rel, valueAt(item.scaleEW.get(), rel, 1.0) * ratio.x);
            setValueAt(peg.GetScaleY(), rel, valueAt(item.scaleNS.get(), rel, 1.0) * ratio.y);
            setValueAt(peg.GetRotation(), rel, valueAt(item.rotation.get(), rel, 0.0) + angle);
            if (item.motionPath != nullptr && peg.GetMotionPath() != nullptr) {
                const C3DPoint q = item.motionPath->Evaluate(rel);
                C3DPointInsertion record;
                // The path's own depth is kept unless moveDepth is set, even when the
                // decomposition returns a change in z.
                record.position = C3DPoint(q.x + d.x, q.y + d.y, moveDepth ? q.z + d.z : q.z);
                record.frame = rel;
                record.keyFrame = true;
                peg.GetMotionPath()->SetKeyAtFrame(record);
            }
        }
        // Keying can disturb the hold at the end of a function, so the holds noted by Begin are
        // put back after the keys are written.
        for (std::size_t h = 0; h < kHeldTypes.size(); ++h)
            if (item.heldEnds[h]) peg.SnapLastKey(kHeldTypes[h]);
    }
}

// Each peg takes its clones back and a whole-transform change sets the produced objects again.
void DC_InteractiveDynamicTransformCommand::Commit(SP_ToolContext* context, UT_ComplexCommand& group) {
    CAnimationSetObj* project = context != nullptr ? context->project : nullptr;
    const std::int32_t scene = DC_InteractiveCommand::CurrentSceneNumber(project);
    const std::int32_t frame = DC_InteractiveCommand::CurrentFrame();
    const std::vector<TransformTarget> targets = transformTargets(false);
    for (std::size_t i = 0; i < targets.size() && i < m_items.size(); ++i) {
        AS_PegLevelBase& peg = *targets[i].peg;
        DC_DynamicTransformItem& item = m_items[i];
        PegUpdateData data;
        data.keepEndAsIs = isLastOwnFrame(peg, frame - peg.GetStartFrame());
        // The setter returns the function the drag produced, and release() hands it to the change
        // as a raw pointer. The peg is back in its starting state before Execute, so the returned
        // inverse leads there. The clones are moved out, which leaves the items unusable for
        // another Step.
        if (item.skew != nullptr) data.skewFunction = peg.SetSkew(std::move(item.skew)).release();
        if (item.scaleEW != nullptr) data.scaleEWFunction = peg.SetScaleX(std::move(item.scaleEW)).release();
        if (item.scaleNS != nullptr) data.scaleNSFunction = peg.SetScaleY(std::move(item.scaleNS)).release();
        if (item.motionPath != nullptr) data.motionPath = peg.SetMotionPath(std::move(item.motionPath)).release();
        if (item.rotation != nullptr) data.rotationFunction = peg.SetRotation(std::move(item.rotation)).release();
        DC_UpdatePegCommand change(project, item.levelId, DC_PegChange::kWholeTransform, data, scene);
        group.Add(change.Execute());
    }
}

void DC_InteractiveDynamicTransformCommand::End(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX,
                                                bool flipY, bool moveDepth) {
    const std::vector<TransformTarget> targets = transformTargets(false);
    for (std::size_t i = 0; i < targets.size() && i < m_items.size(); ++i)
        targets[i].peg->SetProportionalScaling(m_items[i].keepProportions);
    std::unique_ptr<UT_ComplexCommand> group = std::move(m_group);
    // Without a preceding Begin there is no group and no item, so an empty one stands in and Apply
    // still gets a valid pointer.
    if (group == nullptr) group = std::make_unique<UT_ComplexCommand>();
    Apply(context, matrix, flipX, flipY, moveDepth, group.get(), false);
    UT_CommandHistory* history = context != nullptr ? context->history : nullptr;
    if (history != nullptr && !group->IsEmpty())
        history->Record(std::move(group), UT_GetLocalizedString("IDS_SC_TRANSFORM", "SceneCmd_Strings"));
    else if (!group->IsEmpty())
        (void)group->Execute();  // nowhere to record: the pegs go back to where they were
    m_items.clear();
    SetActive(false);
}
