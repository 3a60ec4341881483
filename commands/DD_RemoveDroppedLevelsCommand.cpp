#include "commands/DD_RemoveDroppedLevelsCommand.h"

#include "scene/CDopeSheetObj.h"

namespace {

// Brings dropped levels back from the removal's snapshot and moves the level-id counter on
// to where the drop left it.
class RestoreDroppedLevels : public DC_Command {
public:
    RestoreDroppedLevels(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber,
                         std::unique_ptr<UT_Command> restore, std::vector<std::int32_t> ids,
                         std::int32_t counterBefore, std::int32_t counterAfter)
        : DC_Command(project, notify, sceneNumber), m_restore(std::move(restore)), m_ids(std::move(ids)),
          m_counterBefore(counterBefore), m_counterAfter(counterAfter) {}

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override {
        CDopeSheetObj* scene = FindScene();
        if (scene == nullptr || m_restore == nullptr || m_restore->Execute() == nullptr) return nullptr;
        scene->RestoreLevelIdCounter(m_counterAfter);
        return std::make_unique<DD_RemoveDroppedLevelsCommand>(GetProject(), GetNotify(), GetSceneNumber(), m_ids,
                                                               m_counterBefore);
    }
    [[nodiscard]] std::uint32_t GetSize() const override { return m_restore != nullptr ? m_restore->GetSize() : 0; }

private:
    std::unique_ptr<UT_Command> m_restore;  // the snapshot of the levels
    std::vector<std::int32_t> m_ids;
    std::int32_t m_counterBefore = 0;
    std::int32_t m_counterAfter = 0;
};

}  // namespace

DD_RemoveDroppedLevelsCommand::DD_RemoveDroppedLevelsCommand(CAnimationSetObj* project, bool notify,
                                                             std::int32_t sceneNumber, std::vector<std::int32_t> ids,
                                                             std::int32_t counterBefore)
    : DC_RemoveLevelCommand(project, notify, sceneNumber, std::move(ids)), m_counterBefore(counterBefore) {}

std::unique_ptr<UT_Command> DD_RemoveDroppedLevelsCommand::Execute() {
    CDopeSheetObj* scene = FindScene();
    if (scene == nullptr) return nullptr;
    const std::int32_t counterAfter = scene->GetLevelIdCounter();
    std::unique_ptr<UT_Command> restore = DC_RemoveLevelCommand::Execute();
    if (restore == nullptr) return nullptr;
    scene->DiscardAddedLevels(GetIds(), m_counterBefore);
    return std::make_unique<RestoreDroppedLevels>(GetProject(), GetNotify(), GetSceneNumber(), std::move(restore),
                                                  GetIds(), m_counterBefore, counterAfter);
}
