/*
 * Swaps a level's note, finding the level by id on each run instead of keeping a pointer to it.
 * Execute checks the scene and the id, builds the inverse, writes the note and then broadcasts.
 */
#include "commands/DC_ModifyElementNoteCommand.h"

#include "commands/detail/sceneLevels.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CDopeSheetObj.h"

DC_ModifyElementNoteCommand::DC_ModifyElementNoteCommand(CAnimationSetObj* project, UT_String note,
                                                         std::int32_t levelId, std::int32_t sceneNumber)
    : DC_Command(project, true, sceneNumber), m_note(std::move(note)), m_levelId(levelId) {}

DC_ModifyElementNoteCommand::~DC_ModifyElementNoteCommand() = default;

std::unique_ptr<UT_Command> DC_ModifyElementNoteCommand::Execute() {
    CDopeSheetObj* scene = FindScene();
    // The scene test must stand first, since the second test dereferences it. The level is used
    // below without a null test of its own.
    if (scene == nullptr || !isLiveLevel(*scene, m_levelId)) return nullptr;
    AS_DopeSheetLevelObj* level = scene->GetLevel(m_levelId);
    // Reads the old note, so it has to run before SetNote.
    auto inverse = std::make_unique<DC_ModifyElementNoteCommand>(GetProject(), level->GetNote(), m_levelId, GetSceneNumber());
    level->SetNote(m_note);
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyLevelChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelNoteChanged, scene, level);
    return inverse;
}
