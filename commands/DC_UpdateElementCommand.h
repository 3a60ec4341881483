#pragma once
#include "commands/DC_ElementChange.h"

#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <utility>

class CAnimationSetObj;

// The values of one element change; which of them count depends on the kind (DC_ElementChange).
struct ElementUpdateData {
    double eastWest = 0.0;  // the point of the offsets, a whole pivot and the peg ghost
    double northSouth = 0.0;
    double frontBack = 0.0;
    double value = 0.0;  // an angle, one pivot coordinate, a scale or a skew
    bool keepProportions = false;  // kKeepProportions
    std::int32_t elementType = 0;  // kElementType
    // Undo and redo of the scales and of keep proportions: both scales (and the flag) are put
    // back as they were, since keeping proportions changes the other scale too.
    bool exactScales = false;
    double scaleEastWest = 1.0;
    double scaleNorthSouth = 1.0;
};

// Changes one static property of an element level of the command's scene, the one its kind
// (DC_ElementChange, stored as 0 to 18) names. Execute broadcasts a transform change (code 28)
// and returns the inverse, a change of the same kind.
class DC_UpdateElementCommand : public UT_Command {
public:
    static constexpr std::int32_t kKindCount = 19;

    // For a rename only the name is taken; for the other kinds only the values.
    DC_UpdateElementCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind,
                            const ElementUpdateData& data, UT_String name, std::int32_t sceneNumber);
    DC_UpdateElementCommand(CAnimationSetObj* project, std::int32_t levelId, DC_ElementChange kind,
                            const ElementUpdateData& data, UT_String name, std::int32_t sceneNumber)
        : DC_UpdateElementCommand(project, levelId, ToInt(kind), data, std::move(name), sceneNumber) {}

    // Null for a kind outside 0..18, an element not found, or a rename to a name in use.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override;

    // Whether another level of the scene bears the name, capitals aside (the level itself
    // does not count). Callers check a rename with it before they submit one.
    [[nodiscard]] static bool IsNameInUse(const CAnimationSetObj* project, std::int32_t sceneNumber,
                                          std::int32_t levelId, const UT_String& name);
    // The kind's undo label key in "SceneCmd_Strings"; empty for a rename and unknown kinds.
    [[nodiscard]] static const char* LabelKey(std::int32_t kind) noexcept;
    [[nodiscard]] static UT_String GetLabel(std::int32_t kind);
    [[nodiscard]] static UT_String GetLabel(DC_ElementChange kind) { return GetLabel(ToInt(kind)); }

    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] const ElementUpdateData& GetData() const noexcept { return m_data; }

private:
    std::int32_t m_kind = 0;
    ElementUpdateData m_data;
    std::int32_t m_levelId = -1;
    CAnimationSetObj* m_project = nullptr;  // not owned
    UT_String m_name;
    std::int32_t m_sceneNumber = -1;
    // Off in the inverse of a rename: the old name comes back even where another level
    // bears it too.
    bool m_checkName = true;
};

// Sets both static scales of an element.
class DC_UpdateElementProportionalScaling : public UT_Command {
public:
    DC_UpdateElementProportionalScaling(CAnimationSetObj* project, std::int32_t levelId, double scaleEW,
                                        double scaleNS, std::int32_t sceneNumber);

    // Broadcasts kind 5, code 30 with the element; null when the element is not found.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override;

private:
    double m_scaleEW = 1.0;
    double m_scaleNS = 1.0;
    std::int32_t m_levelId = -1;
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_sceneNumber = -1;
};

// The undo label of a proportional scaling.
[[nodiscard]] UT_String DC_GetScaleDrawingLabel();
