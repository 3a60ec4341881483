#pragma once
#include "commands/DC_SplineChange.h"

#include "functions/C3DPoint.h"

#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_PegLevelBase;
class C3DFunction;
class CAnimationSetObj;
class CFunctionBase;

// The peg of that level id in the scene of that number; null when there is none.
[[nodiscard]] AS_PegLevelBase* DC_FindPegOfLevel(CAnimationSetObj* project, std::int32_t sceneNumber,
                                                 std::int32_t levelId);

// One key of a peg's rotation function, pivot path or scale functions. An index of -1 names
// the key at `frame` (a scene frame); a remove flag removes that key instead of setting it.
struct SplineKeyData {
    std::int16_t keyIndex = -1;  // rotation key or pivot-path point
    std::int32_t frame = 0;
    bool remove = false;
    double rotation = 0.0;
    C3DPoint pivot;
    std::int16_t scaleNSIndex = -1;
    std::int16_t scaleEWIndex = -1;
    bool removeNS = false;
    bool removeEW = false;
    double scaleNS = 1.0;
    double scaleEW = 1.0;
};

// Sets (creating it when needed) or removes one key of a peg: the kind (DC_SplineKey) says of
// the rotation function, the pivot path, both scale functions or one of them.
class DC_UpdateSplineCommand : public UT_Command {
public:
    DC_UpdateSplineCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind, const SplineKeyData& data,
                           std::int32_t sceneNumber);
    ~DC_UpdateSplineCommand() override;

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override;
    [[nodiscard]] static const char* LabelKey(std::int32_t kind) noexcept;
    [[nodiscard]] static UT_String GetLabel(std::int32_t kind);
    [[nodiscard]] const SplineKeyData& GetData() const noexcept { return m_data; }

private:
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_levelId = -1;
    std::int32_t m_kind = 0;
    SplineKeyData m_data;
    std::int32_t m_sceneNumber = -1;
    // An inverse puts back the functions and path the change touched whole, as they were
    // (a key re-added from its value alone would lose its kind, handles and neighbours'
    // curve); executing it hands the replaced ones to its own inverse.
    bool m_restore = false;
    std::unique_ptr<CFunctionBase> m_rotation;
    std::unique_ptr<CFunctionBase> m_scaleY;
    std::unique_ptr<CFunctionBase> m_scaleX;
    std::unique_ptr<C3DFunction> m_pivotPath;
};

// Inserts a control point into a peg's motion path. Its inverse (restore mode) holds the path
// and velocity function as they were and puts them back.
class DC_AddSplinePointCommand : public UT_Command {
public:
    DC_AddSplinePointCommand(CAnimationSetObj* project, std::int32_t levelId, const C3DPoint& position, double frame,
                             bool constant, std::int32_t sceneNumber, bool keyFrame, bool third, bool restoreMode);
    ~DC_AddSplinePointCommand() override;

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override;
    [[nodiscard]] static UT_String GetLabel();
    // The index the insertion gave the new point; -1 before.
    [[nodiscard]] std::int32_t GetNewPointIndex() const noexcept { return m_newIndex; }

private:
    bool m_executed = false;
    bool m_restoreMode = false;
    std::unique_ptr<C3DFunction> m_pathSnapshot;
    std::unique_ptr<CFunctionBase> m_velocitySnapshot;
    std::int32_t m_newIndex = -1;
    std::unique_ptr<C3DPoint> m_position;
    double m_frame = 0.0;
    bool m_constant = false;
    bool m_keyFrame = false;
    bool m_third = false;
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_levelId = -1;
    std::int32_t m_sceneNumber = -1;
};

// Removes a control point from a peg's motion path; its inverse puts the whole path back.
class DC_DeleteSplinePointCommand : public UT_Command {
public:
    DC_DeleteSplinePointCommand(CAnimationSetObj* project, std::int32_t levelId, std::int16_t pointIndex,
                                std::int32_t sceneNumber, bool restoreMode);
    ~DC_DeleteSplinePointCommand() override;

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override;
    [[nodiscard]] static UT_String GetLabel();

private:
    bool m_executed = false;
    bool m_restoreMode = false;
    std::unique_ptr<C3DFunction> m_pathSnapshot;
    std::int16_t m_pointIndex = 0;
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_levelId = -1;
    std::int32_t m_sceneNumber = -1;
};

struct SplinePointData {
    std::int16_t pointIndex = 0;
    C3DPoint position;
    float value = 0.0F;  // bias, tension or continuity
    std::int32_t frame = 0;
    bool lock = false;
    bool constantInterval = false;
    // Set on the inverses of the locks: the point's exact relative frame to put back.
    double restoreFrame = -1.0;
};

struct SplinePointValue {
    std::int16_t pointIndex = 0;
    float value = 0.0F;
};

// One property of a motion-path point (DC_SplinePointProperty); bias, tension and continuity
// of the point, or with the all-points flag of every point from the list.
class DC_UpdateSplinePointCommand : public UT_Command {
public:
    DC_UpdateSplinePointCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t type,
                                std::int32_t allPoints, const SplinePointData& point,
                                std::vector<SplinePointValue> values, std::int32_t sceneNumber);

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override;
    [[nodiscard]] static const char* LabelKey(std::int32_t type) noexcept;
    [[nodiscard]] static UT_String GetLabel(std::int32_t type);
    [[nodiscard]] static UT_String GetLabel(DC_SplinePointProperty type) { return GetLabel(ToInt(type)); }
    [[nodiscard]] const SplinePointData& GetPoint() const noexcept { return m_point; }

private:
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_levelId = -1;
    std::int32_t m_type = 0;
    std::int32_t m_allPoints = 0;
    SplinePointData m_point;
    std::vector<SplinePointValue> m_values;
    std::int32_t m_sceneNumber = -1;
};

// The bias, tension or continuity (a DC_SplinePointProperty) of every point of the path into
// the list.
void DC_GetCatmullParameters(const C3DFunction& path, std::vector<SplinePointValue>& values, std::int32_t type);
// Applies the list's values to the points, then refills the list with every point and `value`.
void DC_SetCatmullParameterAll(C3DFunction& path, std::vector<SplinePointValue>& values, std::int32_t type,
                               float value);
