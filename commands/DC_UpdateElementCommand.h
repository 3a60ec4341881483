#pragma once
#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class CAnimationSetObj;

// The values of one element change; which of them count depends on the kind.
struct ElementUpdateData {
    double eastWest = 0.0;  // the point of kinds 0, 5, 9 and 10
    double northSouth = 0.0;
    double frontBack = 0.0;
    double value = 0.0;  // kinds 1 to 4, 6 to 8, 13, 14, 16 and 18
    bool keepProportions = false;  // kind 16
    std::int32_t elementType = 0;  // kind 15
    // Undo and redo of kinds 13, 14 and 16: both scales (and for 16 the flag) are put back as
    // they were, since keeping proportions changes the other scale too.
    bool exactScales = false;
    double scaleEastWest = 1.0;
    double scaleNorthSouth = 1.0;
};

// Changes one static property of an element level of the command's scene: 0 offsets,
// 1 rotation, 2 to 5 rotation pivot (north-south, east-west, front-back, all), 6 to 9 scaling
// pivot likewise, 10 peg-ghost point, 11 vertical flip, 12 horizontal flip, 13 north-south
// scale, 14 east-west scale, 15 element type (the element's compositing mode), 16 keep
// proportions, 17 name, 18 skew. Execute broadcasts a transform change (code 28) and returns
// the inverse, a change of the same kind.
class DC_UpdateElementCommand : public UT_Command {
public:
    static constexpr std::int32_t kKindCount = 19;

    // For kind 17 only the name is taken; for the other kinds only the values.
    DC_UpdateElementCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind,
                            const ElementUpdateData& data, UT_String name, std::int32_t sceneNumber);

    // Null for a kind outside 0..18, an element not found, or a rename to a name in use.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override;

    // Whether another level of the scene bears the name, capitals aside (the level itself
    // does not count). Callers check a rename with it before they submit one.
    [[nodiscard]] static bool IsNameInUse(const CAnimationSetObj* project, std::int32_t sceneNumber,
                                          std::int32_t levelId, const UT_String& name);
    // The kind's undo label key in "SceneCmd_Strings"; empty for kind 17 and unknown kinds.
    [[nodiscard]] static const char* LabelKey(std::int32_t kind) noexcept;
    [[nodiscard]] static UT_String GetLabel(std::int32_t kind);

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
