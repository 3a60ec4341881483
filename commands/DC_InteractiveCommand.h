#pragma once
#include "canvas/VS_Matrix4.h"

#include "platform/UT_Command.h"

#include <cstdint>
#include <memory>

class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class CPersistentObjBase;
class GR_GraphicOps;
class SP_ToolContext;
class SPO_SettingsMgr;
class VS_Canvas;

// Base of the drag-time commands that work on one level (or one path point or effect) picked
// at the press. A scene tool builds one at the press, calls SetPickedPart and Begin, one drag
// step per pointer move and End at the release. Begin takes a snapshot of what the drag may
// change; each step writes into the model from that snapshot and broadcasts; End puts the
// snapshot back and makes the drag one undo step through the context's history. The history
// never executes such a command itself (Execute returns null). Not owned by the model: the
// tool deletes it after End.
class DC_InteractiveCommand : public UT_Command {
public:
    // Takes the level matrix of the level current in the application's current cell.
    explicit DC_InteractiveCommand(SPO_SettingsMgr* settings);
    DC_InteractiveCommand(const DC_InteractiveCommand&) = delete;
    DC_InteractiveCommand& operator=(const DC_InteractiveCommand&) = delete;
    ~DC_InteractiveCommand() override;

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override { return nullptr; }

    // Sets the active flag; the families take their snapshots.
    virtual void Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level);
    // Clears the active flag; the families submit the drag.
    virtual void End(SP_ToolContext* context);
    // The handle picked at the press, -1 for the object itself.
    virtual void SetPickedPart(std::int32_t part);

    // Takes the level matrix and its inverse again for the current level at the current frame.
    void RefreshLevelMatrix();
    // The canvas drawing colour for the tools' feedback: opaque black, through the view's
    // colour transform when there is a rendering context.
    static void SetFeedbackColor(VS_Canvas* canvas, GR_GraphicOps* ops);

    [[nodiscard]] bool IsActive() const noexcept { return m_active; }
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    [[nodiscard]] SPO_SettingsMgr* GetSettings() const noexcept { return m_settings; }
    // The transform the current level's parents apply to it (identity without a level).
    [[nodiscard]] const VS_Matrix4& GetLevelMatrix() const noexcept { return m_levelMatrix; }
    [[nodiscard]] const VS_Matrix4& GetInverseLevelMatrix() const noexcept { return m_inverseLevelMatrix; }

    // The number of the project's current scene, -1 without one.
    [[nodiscard]] static std::int32_t CurrentSceneNumber(const CAnimationSetObj* project);
    // The frame of the application's current cell (0 before there is one).
    [[nodiscard]] static std::int32_t CurrentFrame();

protected:
    void SetProject(CAnimationSetObj* project) noexcept { m_project = project; }
    void SetActive(bool active) noexcept { m_active = active; }
    // A transform change (kind 5) with the code and the changed level, to every observer.
    void Broadcast(std::int32_t code, CPersistentObjBase* level) const;

private:
    VS_Matrix4 m_levelMatrix = VS_Matrix4::MakeIdentity();
    VS_Matrix4 m_inverseLevelMatrix = VS_Matrix4::MakeIdentity();
    CAnimationSetObj* m_project = nullptr;  // not owned; set by Begin
    SPO_SettingsMgr* m_settings = nullptr;  // not owned
    bool m_active = false;
};
