#pragma once
#include "commands/DC_CameraChange.h"

#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <utility>

class CAnimationSetObj;
class CFunctionBase;

// The values of one camera change; which of them count depends on the kind (DC_CameraChange).
struct CameraUpdateData {
    double eastWest = 0.0;  // kPosition
    double northSouth = 0.0;
    double frontBack = 0.0;
    double value = 0.0;         // a height, width or field of view
    std::int32_t duration = 0;  // the duration kinds; kStartFrame: the start frame
    std::int32_t start = 0;     // kStartAndDuration and its undo
    bool staticFieldOfView = false;  // kFieldOfView
    // The duration kinds: how the field-of-view function is fitted to the new duration: its
    // keys spread over it (stretch), or frames put in or taken out before the last key (after
    // the first with atStart).
    bool stretch = false;
    bool atStart = false;
    // kFieldOfView and the undo of the duration kinds: the field-of-view function whose
    // contents are copied in. Owned by the command that carries it, executed or not.
    CFunctionBase* function = nullptr;
};

// Changes one property of a camera level of the command's scene, the one its kind
// (DC_CameraChange, stored as 0 to 9) names. Execute broadcasts a transform change (code 30)
// and returns the inverse.
class DC_UpdateCameraCommand : public UT_Command {
public:
    static constexpr std::int32_t kKindCount = 10;

    // For a rename only the name is taken; for the other kinds only the values.
    DC_UpdateCameraCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind, CameraUpdateData data,
                           UT_String name, std::int32_t sceneNumber);
    DC_UpdateCameraCommand(CAnimationSetObj* project, std::int32_t levelId, DC_CameraChange kind,
                           CameraUpdateData data, UT_String name, std::int32_t sceneNumber)
        : DC_UpdateCameraCommand(project, levelId, ToInt(kind), data, std::move(name), sceneNumber) {}
    DC_UpdateCameraCommand(const DC_UpdateCameraCommand&) = delete;
    DC_UpdateCameraCommand& operator=(const DC_UpdateCameraCommand&) = delete;
    ~DC_UpdateCameraCommand() override;

    // Null for a kind outside 0..9, a camera not found, or a rename to a name in use.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override;

    // Whether another level of the scene bears the name, capitals aside (the level itself
    // does not count, so a change of capitals only is allowed). Callers check a rename with
    // it before they submit one: a refused rename would empty the history.
    [[nodiscard]] static bool IsNameInUse(const CAnimationSetObj* project, std::int32_t sceneNumber,
                                          std::int32_t levelId, const UT_String& name);
    // The kind's undo label key in "SceneCmd_Strings"; empty for kStartFrame and unknown kinds.
    [[nodiscard]] static const char* LabelKey(std::int32_t kind) noexcept;
    [[nodiscard]] static UT_String GetLabel(std::int32_t kind);
    [[nodiscard]] static UT_String GetLabel(DC_CameraChange kind) { return GetLabel(ToInt(kind)); }
    // The kind of a change's inverse; -1 outside 0..9.
    [[nodiscard]] static std::int32_t InverseKind(std::int32_t kind) noexcept;

    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] const CameraUpdateData& GetData() const noexcept { return m_data; }
    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }

private:
    bool m_executed = false;
    CameraUpdateData m_data;
    std::int32_t m_kind = 0;
    CAnimationSetObj* m_project = nullptr;  // not owned
    UT_String m_name;
    std::int32_t m_levelId = -1;
    std::int32_t m_sceneNumber = -1;
    // Off in the inverse of a rename: the old name comes back even where another level
    // bears it too.
    bool m_checkName = true;
};

// Chooses the camera level that renders a scene. A missing scene or camera changes nothing.
class DC_SetCurrentCameraCommand : public UT_Command {
public:
    DC_SetCurrentCameraCommand(CAnimationSetObj* project, std::int32_t sceneNumber, std::int32_t previousCameraId,
                               std::int32_t newCameraId);

    // Broadcasts kind 5, code 35 with the camera only when the scene is the current one.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return 32; }
    void RestoreContext() override;

private:
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_sceneNumber = -1;
    std::int32_t m_contextSceneNumber = -1;
    std::int32_t m_previousCameraId = -1;
    std::int32_t m_newCameraId = -1;
};

// The undo label of a current-camera change.
[[nodiscard]] UT_String DC_GetCameraChangeLabel();
