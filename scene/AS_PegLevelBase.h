#pragma once
#include "canvas/VS_Matrix4.h"

#include "functions/C3DPoint.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class AS_CommonPegLevel;
class C3DBoundingBox;
class AS_CompositionOrder;
class C3DFunction;
class CFunctionBase;
class DB_Archive;
struct DS_PasteOptions;

// The per-level settings of a peg side. Plain value.
struct AS_PegSettings {
    std::int32_t startFrame = 0;         // scene frame of local frame 0
    std::int32_t droppedStartFrame = 0;  // the start frame read from drag data
    double offsetY = 0.0;
    double offsetX = 0.0;
    double offsetZ = 0.0;
    double auxValue1 = 0.0;
    double auxValue2 = 0.0;
    double auxValue3 = 0.0;
    std::int32_t loopMode = 0;  // 0 repeat a number of times, 1 until a scene frame, 2 for a number of frames
    std::int32_t loopValue = 1;
    std::int32_t reserved = 0;
    bool groupOnExport = false;
    bool addCompositeForGroup = true;
    bool pivotFromDrawing = false;
    bool loopEnabled = false;

    bool operator==(const AS_PegSettings&) const = default;
};

// The transformation side that element and peg levels carry beside their level base: where
// the level stands, how it turns, scales and skews at a scene frame, and the loop that
// repeats its animation. The animation itself lives in the level's shared peg (reached
// through GetSharedPeg); this side keeps the start frame, fixed offsets, loop settings and
// switches. Component codes: 1 scale Y, 2 scale X, 3 rotation, 4 skew, 5 velocity,
// 7 motion path, 8 pivot path. Operations that read the animation need a shared peg.
class AS_PegLevelBase {
public:
    enum Component : std::int32_t {
        kScaleY = 1,
        kScaleX = 2,
        kRotation = 3,
        kSkew = 4,
        kVelocity = 5,
        kMotionPath = 7,
        kPivotPath = 8,
    };
    // Archive versions: 30 and 31 store the loop value as a double.
    static constexpr std::int32_t kLastDoubleLoopValueVersion = 31;

    AS_PegLevelBase() = default;
    AS_PegLevelBase(const AS_PegLevelBase&) = default;
    AS_PegLevelBase& operator=(const AS_PegLevelBase&) = default;
    virtual ~AS_PegLevelBase();

    // ---- Snapping of the last key (preference "ShouldSnapLastFrame").
    [[nodiscard]] virtual bool IsLastKeySnapped(std::int32_t component) const;
    virtual void SnapLastKey(std::int32_t component);

    // The shared peg's bounds of its sampled motion path under the matrix, widened by the
    // repeats of an enabled loop (each moves by the path's last less its first point).
    virtual void GetPathBounds(C3DBoundingBox& box, const VS_Matrix4& matrix) const;
    virtual void UpdatePathBounds(const VS_Matrix4& matrix);

    virtual void ResetPegSettings();
    virtual void CopyPose(std::int32_t sourceFrame, std::int32_t targetFrame, bool createSourceKey,
                          bool includeMotionPath);
    // The frames the animation lasts with its loop.
    [[nodiscard]] virtual std::int32_t GetAnimationLength() const;

    // ---- Forwarded to the shared peg.
    virtual void SetPivotPosition(const C3DPoint& position);
    [[nodiscard]] virtual bool GetPathFlag() const;
    virtual void SetPathFlag(bool on);
    [[nodiscard]] virtual CFunctionBase* GetVelocity() const;
    [[nodiscard]] virtual CFunctionBase* GetRotation() const;
    [[nodiscard]] virtual CFunctionBase* GetScaleY() const;
    [[nodiscard]] virtual CFunctionBase* GetScaleX() const;
    [[nodiscard]] virtual CFunctionBase* GetSkew() const;
    [[nodiscard]] virtual C3DFunction* GetPivotPath() const;
    [[nodiscard]] virtual C3DFunction* GetMotionPath() const;
    // Each hands the replaced component back.
    virtual std::unique_ptr<CFunctionBase> SetVelocity(std::unique_ptr<CFunctionBase> function);
    virtual std::unique_ptr<CFunctionBase> SetRotation(std::unique_ptr<CFunctionBase> function);
    virtual std::unique_ptr<CFunctionBase> SetScaleY(std::unique_ptr<CFunctionBase> function);
    virtual std::unique_ptr<CFunctionBase> SetScaleX(std::unique_ptr<CFunctionBase> function);
    virtual std::unique_ptr<CFunctionBase> SetSkew(std::unique_ptr<CFunctionBase> function);
    virtual std::unique_ptr<C3DFunction> SetPivotPath(std::unique_ptr<C3DFunction> path);
    virtual std::unique_ptr<C3DFunction> SetMotionPath(std::unique_ptr<C3DFunction> path);
    [[nodiscard]] virtual std::int32_t GetPassLength() const;
    [[nodiscard]] virtual bool GetProportionalScaling() const;
    [[nodiscard]] virtual double GetRotationOffset() const;
    [[nodiscard]] virtual double GetScaleFactorY() const;
    [[nodiscard]] virtual double GetScaleFactorX() const;
    [[nodiscard]] virtual double GetSkewOffset() const;
    // Sets L and the no-frames flag (n <= 0); n = 0 also puts the start frame at 0.
    virtual void SetPassLength(std::int32_t length);
    virtual void SetProportionalScaling(bool on);
    virtual void SetRotationOffset(double degrees);
    virtual void SetScaleFactorY(double factor);
    virtual void SetScaleFactorX(double factor);
    virtual void SetSkewOffset(double degrees);
    [[nodiscard]] virtual bool GetPivotAppliesToScaling() const;
    virtual void SetPivotAppliesToScaling(bool on);
    // The drag lock: the peg's vector drawings cannot be dragged in the scene views. A setting of
    // the working session, not stored.
    [[nodiscard]] bool IsDragLocked() const noexcept { return m_dragLocked; }
    void SetDragLocked(bool on) noexcept { m_dragLocked = on; }
    // The group lock: the peg holds its vector drawings as one group, whose own transformations
    // are not edited in the element tab. A setting of the working session, not stored.
    [[nodiscard]] bool IsGroupLocked() const noexcept { return m_groupLocked; }
    void SetGroupLocked(bool on) noexcept { m_groupLocked = on; }

    // ---- Values at a scene frame, the loop applied.
    virtual C3DPoint& GetPosition(C3DPoint& out, double frame) const;
    virtual void GetSampledPosition(std::int32_t frame, C3DPoint& out, C3DPoint& previous, C3DPoint& next) const;
    [[nodiscard]] virtual double GetScaleYAt(double frame) const;
    [[nodiscard]] virtual double GetScaleXAt(double frame) const;
    // The pivot path's position; unless pathOnly, plus the pivot of the first vector child
    // in scene space when the pivot follows the drawing.
    virtual C3DPoint& GetPivotPosition(C3DPoint& out, double frame, bool pathOnly) const;
    [[nodiscard]] virtual double GetVelocityAt(double frame) const;
    [[nodiscard]] virtual double GetRotationAt(double frame) const;
    [[nodiscard]] virtual double GetSkewAt(double frame) const;

    // ---- Settings.
    [[nodiscard]] virtual double GetAuxValue1() const { return m_live.auxValue1; }
    [[nodiscard]] virtual double GetAuxValue2() const { return m_live.auxValue2; }
    [[nodiscard]] virtual double GetAuxValue3() const { return m_live.auxValue3; }
    [[nodiscard]] virtual double GetOffsetY() const { return m_live.offsetY; }
    [[nodiscard]] virtual double GetOffsetX() const { return m_live.offsetX; }
    [[nodiscard]] virtual double GetOffsetZ() const { return m_live.offsetZ; }
    [[nodiscard]] virtual std::int32_t GetStartFrame() const { return m_live.startFrame; }
    // Clears the flag for good when the animation has fewer than two frames.
    [[nodiscard]] virtual bool IsLoopEnabled() const;
    // Mode 1: never below the single pass's last frame.
    [[nodiscard]] virtual std::int32_t GetLoopValue() const;
    [[nodiscard]] virtual std::int32_t GetLoopMode() const { return m_live.loopMode; }
    virtual void SetAuxValue1(double value) { m_live.auxValue1 = value; }
    virtual void SetAuxValue2(double value) { m_live.auxValue2 = value; }
    virtual void SetAuxValue3(double value) { m_live.auxValue3 = value; }
    virtual void SetOffsetY(double value) { m_live.offsetY = value; }
    virtual void SetOffsetX(double value) { m_live.offsetX = value; }
    virtual void SetOffsetZ(double value) { m_live.offsetZ = value; }
    virtual void SetStartFrame(std::int32_t frame) { m_live.startFrame = frame; }
    virtual void SetLoopEnabled(bool on) { m_live.loopEnabled = on; }
    virtual void SetLoopMode(std::int32_t mode) { m_live.loopMode = mode; }
    virtual void SetLoopValue(std::int32_t value);

    // ---- Matrices (row vectors, translation in the last row).
    virtual void GetTranslationMatrix(VS_Matrix4& out, double frame) const;
    virtual void GetPlacementMatrix(VS_Matrix4& out, double frame) const = 0;
    virtual void GetOffsetMatrix(VS_Matrix4& out) const;
    virtual void GetInversePlacementMatrix(VS_Matrix4& out, double frame) const = 0;

    [[nodiscard]] virtual bool GetGroupOnExport() const { return m_live.groupOnExport; }
    virtual void SetGroupOnExport(bool on) { m_live.groupOnExport = on; }
    [[nodiscard]] virtual bool GetAddCompositeForGroup() const { return m_live.addCompositeForGroup; }
    virtual void SetAddCompositeForGroup(bool on) { m_live.addCompositeForGroup = on; }
    [[nodiscard]] virtual bool GetPivotFromDrawing() const { return m_live.pivotFromDrawing; }
    virtual void SetPivotFromDrawing(bool on) { m_live.pivotFromDrawing = on; }
    // A loop in mode 0 or 1 becomes mode 2 for the same number of frames.
    virtual void MakeLoopAbsolute();

    virtual void GetMatrix(VS_Matrix4& out, double frame) const = 0;
    virtual std::int32_t& GetLevelId(std::int32_t& out) const = 0;
    virtual UT_String& GetName(UT_String& out) const = 0;
    [[nodiscard]] virtual AS_CommonPegLevel* GetSharedPeg() const = 0;

    // ---- Loop evaluation.
    [[nodiscard]] virtual double ToLocalFrame(double frame, bool clamp, std::int32_t loopMode) const;
    [[nodiscard]] virtual double EvaluateLooped(const CFunctionBase& function, double frame) const;
    virtual C3DPoint& EvaluatePathLooped(C3DPoint& out, C3DFunction& path, double frame, bool withNeighbours,
                                         C3DPoint* previous, C3DPoint* next) const;
    virtual void AddCycleOffset(C3DFunction& path, C3DPoint& position, double localFrame, bool withNeighbours,
                                C3DPoint* previous, C3DPoint* next) const;

    // ---- Not virtual.
    [[nodiscard]] std::int32_t GetSinglePassLastFrame() const;
    [[nodiscard]] std::int32_t GetLastFrameOfAnimation() const;
    void SetCompositionOrder(AS_CompositionOrder* order) noexcept { m_order = order; }
    [[nodiscard]] AS_CompositionOrder* GetCompositionOrder() const noexcept { return m_order; }
    // The live record of another peg side, as it is.
    void AssignSettings(const AS_PegLevelBase& other) { m_live = other.m_live; }
    // A whole peg was dropped: the spare record, at its dropped start frame, becomes live.
    void ApplySpareSettings() {
        m_spare.startFrame = m_spare.droppedStartFrame;
        m_live = m_spare;
    }
    // Loop, start frame, offsets, auxiliary values and the three switches, through the
    // other side's operations.
    void CopySettingsFrom(const AS_PegLevelBase& other);
    // Start frame, six doubles, loop enabled (byte), loop mode, loop value, reserved (int32s).
    // The loop is written in mode 2, the form loading gives it.
    void StoreSettings(DB_Archive& archive) const;
    // fromDragData puts the start frame aside; without apply the other values go aside
    // (drag data) or are dropped.
    void LoadSettings(DB_Archive& archive, bool fromDragData, bool apply);
    // Keeps the animation in step when count cells from the scene frame are removed.
    void FollowCellRemoval(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options);

    [[nodiscard]] const AS_PegSettings& GetLiveSettings() const noexcept { return m_live; }
    // Puts back settings taken with GetLiveSettings: loading does not give back the in-memory
    // form exactly (it reads every loop in mode 2 and resets the unstored switches).
    void SetLiveSettings(const AS_PegSettings& settings) { m_live = settings; }
    [[nodiscard]] const AS_PegSettings& GetSpareSettings() const noexcept { return m_spare; }

private:
    [[nodiscard]] double LoopedLocalFrame(double frame) const;

    AS_CompositionOrder* m_order = nullptr;
    // IsLoopEnabled switches a loop that cannot run off, also from const callers.
    mutable AS_PegSettings m_live;
    AS_PegSettings m_spare;
    bool m_dragLocked = false;
    bool m_groupLocked = false;
};
