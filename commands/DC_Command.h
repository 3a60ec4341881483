#pragma once
#include "platform/UT_Command.h"

#include <cstdint>

class AS_CellIterator;
class AS_DopeSheetNotifProxy;
class CAnimationSetObj;
class CDopeSheetObj;
class CPersistentObjBase;

// Base of the undoable commands that change one scene of a project. It keeps the project,
// the number of the scene (never a pointer to it: the scene is looked up by number each time
// the command runs, so a recorded command survives the scene object being replaced) and the
// notify flag, which every inverse the command builds inherits. Before undo and redo it
// makes its scene current again; commands that keep cell iterators point them at that scene.
// A command whose scene or level is gone when it runs fails (null inverse) and changes nothing.
class DC_Command : public UT_Command {
public:
    DC_Command(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber) noexcept;
    ~DC_Command() override;

    // Makes the command's scene current (UT_Command::ActivateCommandScene).
    void RestoreContext() override;

    // Points the iterator at the scene of the command's number and that scene's composition
    // order; frames, columns and selection stay. Without such a scene the iterator is left
    // pointing at nothing, so that it never reaches a scene object that died. False then.
    bool BindCellIterator(AS_CellIterator& iterator) const;

    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    [[nodiscard]] bool GetNotify() const noexcept { return m_notify; }
    [[nodiscard]] std::int32_t GetSceneNumber() const noexcept { return m_sceneNumber; }

protected:
    DC_Command(const DC_Command&) = default;
    DC_Command& operator=(const DC_Command&) = default;

    // The live scene of the command's number; null without a project or such a scene.
    [[nodiscard]] CDopeSheetObj* FindScene() const;
    // The project's broadcaster; null without a project.
    [[nodiscard]] AS_DopeSheetNotifProxy* GetNotifProxy() const;
    // The broadcaster when the command announces its change; null otherwise.
    [[nodiscard]] AS_DopeSheetNotifProxy* GetNotifyTarget() const { return m_notify ? GetNotifProxy() : nullptr; }

private:
    CAnimationSetObj* m_project = nullptr;  // not owned
    bool m_notify = true;
    std::int32_t m_sceneNumber = -1;
};

// Tells the project's scene-change broadcaster that a transform changed (kind 5) with the
// code and the changed level; nothing without a project or broadcaster.
void DC_BroadcastTransformChange(CAnimationSetObj* project, std::int32_t code, CPersistentObjBase* level);
