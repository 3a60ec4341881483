#include "commands/DD_RemoveDroppedLevelsCommand.h"

#include "scene/CDopeSheetObj.h"

namespace {

// Brings dropped levels back from the removal's snapshot and, when the removal took their
// ids back, moves the level-id counter on to where the drop left it.
class RestoreDroppedLevels : public DC_Command {
public:
    RestoreDroppedLevels(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber,
                         std::unique_ptr<UT_Command> restore, std::vector<std::int32_t> ids,
                         std::int32_t counterBefore, std::int32_t counterAfter, bool idsTakenBack)
        : DC_Command(project, notify, sceneNumber), m_restore(std::move(restore)), m_ids(std::move(ids)),
          m_counterBefore(counterBefore), m_counterAfter(counterAfter), m_idsTakenBack(idsTakenBack) {}

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override {
        CDopeSheetObj* scene = FindScene();
        if (scene == nullptr || m_restore == nullptr || m_restore->Execute() == nullptr) return nullptr;
        if (m_idsTakenBack) scene->RestoreLevelIdCounter(m_counterAfter);
        return std::make_unique<DD_RemoveDroppedLevelsCommand>(GetProject(), GetNotify(), GetSceneNumber(), m_ids,
                                                               m_counterBefore, m_counterAfter);
    }
    [[nodiscard]] std::uint32_t GetSize() const override { return m_restore != nullptr ? m_restore->GetSize() : 0; }

private:
    std::unique_ptr<UT_Command> m_restore;  // the snapshot of the levels
    std::vector<std::int32_t> m_ids;
    std::int32_t m_counterBefore = 0;
    std::int32_t m_counterAfter = 0;
    bool m_idsTakenBack = false;
};

}  // namespace

DD_RemoveDroppedLevelsCommand::DD_RemoveDroppedLevelsCommand(CAnimationSetObj* project, bool notify,
                                                             std::int32_t sceneNumber, std::vector<std::int32_t> ids,
                                                             std::int32_t counterBefore, std::int32_t counterAfter)
    : DC_RemoveLevelCommand(project, notify, sceneNumber, std::move(ids)), m_counterBefore(counterBefore),
      m_counterAfter(counterAfter) {}

std::unique_ptr<UT_Command> DD_RemoveDroppedLevelsCommand::Execute() {
    CDopeSheetObj* scene = FindScene();
    if (scene == nullptr) return nullptr;
    // Ids handed out since the drop may name removed levels still kept for undo: then the
    // dropped levels' ids stay taken too.
    const bool takeIdsBack = scene->GetLevelIdCounter() == m_counterAfter;
    std::unique_ptr<UT_Command> restore = DC_RemoveLevelCommand::Execute();
    if (restore == nullptr) return nullptr;
    if (takeIdsBack) scene->DiscardAddedLevels(GetIds(), m_counterBefore);
    return std::make_unique<RestoreDroppedLevels>(GetProject(), GetNotify(), GetSceneNumber(), std::move(restore),
                                                  GetIds(), m_counterBefore, m_counterAfter, takeIdsBack);
}
