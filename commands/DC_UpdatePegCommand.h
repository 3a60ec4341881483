#pragma once
#include "commands/DC_PegChange.h"

#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class AS_PegLevelBase;
class C3DFunction;
class CAnimationSetObj;
class CFunctionBase;

// The values of one peg change. Copied by value; it does not own the objects it points to:
// the command that carries it does, until it executes (see DC_UpdatePegCommand).
struct PegUpdateData {
    double value = 0.0;
    double secondValue = 0.0;
    std::int32_t loopType = 2;  // AS_LoopMode: a number of frames
    std::int32_t frame = 0;
    std::int32_t length = 0;
    std::int32_t start = 0;
    CFunctionBase* function = nullptr;
    C3DFunction* path = nullptr;
    // The on/off kinds (kLooped, kPivotAppliesToScaling, kGroupOnExport, kAddCompositeForGroup,
    // kConstantZ): the state the setting takes.
    bool enabled = false;
    // kKeepProportions, kScaleEWFunction and kWholeTransform (each with its variants): whether
    // scaling is proportional, north-south following east-west.
    bool proportional = false;
    // kTiming and kUndoTiming: how the functions are fitted to the new length: their keys
    // spread over it (stretch), or frames put in or taken out before the last key (after the
    // first with atStart).
    bool stretch = false;
    bool atStart = false;
    // kShiftKeys and kUndoShiftKeys: the functions whose keys move with the start.
    bool shiftMotion = false;
    bool shiftRotationAndSkew = false;
    bool shiftScales = false;
    // kUndoReset: the motion-path flag and pivot-applies-to-scaling put back.
    bool pathFlag = false;
    bool pivotAppliesToScaling = false;
    double scaleEW = 1.0;
    double scaleNS = 1.0;
    double offsetEW = 0.0;
    double offsetNS = 0.0;
    double offsetFB = 0.0;
    bool keepEndAsIs = false;
    C3DFunction* motionPath = nullptr;
    C3DFunction* pivotPath = nullptr;
    CFunctionBase* rotationFunction = nullptr;
    CFunctionBase* skewFunction = nullptr;
    CFunctionBase* scaleEWFunction = nullptr;
    CFunctionBase* scaleNSFunction = nullptr;
    CFunctionBase* velocityFunction = nullptr;
    // Set by the command on the inverses of loop and timing changes: after the change the
    // loop flag (loopEnabled), mode (loopType) and value (value) are put back exactly as they
    // were held, the value unclamped, so that undo and redo give back the peg's loop as it was.
    bool exactLoop = false;
    bool loopEnabled = false;
};

// The one undoable change of a peg's (or element's) transformation side. A change kind
// (DC_PegChange, stored as 0 to 39) says what changes; Execute applies it to the level of
// that id in the command's scene, broadcasts a transform change and returns the inverse.
// Which values of PegUpdateData count is the kind's: see DC_PegChange. Objects
// a change installs belong to the peg afterwards; the replaced objects move into the inverse.
class DC_UpdatePegCommand : public UT_Command {
public:
    static constexpr std::int32_t kKindCount = 40;

    DC_UpdatePegCommand(CAnimationSetObj* project, std::int32_t levelId, DC_PegChange kind, PegUpdateData data,
                        std::int32_t sceneNumber);
    // A kind outside 0..39 makes a command that does nothing.
    DC_UpdatePegCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind, PegUpdateData data,
                        std::int32_t sceneNumber);
    DC_UpdatePegCommand(const DC_UpdatePegCommand&) = delete;
    DC_UpdatePegCommand& operator=(const DC_UpdatePegCommand&) = delete;
    // While never executed, deletes the objects the change would have installed.
    ~DC_UpdatePegCommand() override;

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override;
    void RestoreContext() override;

    // The kind the inverse of a change of this kind has; -1 outside 0..39.
    [[nodiscard]] static std::int32_t InverseKind(std::int32_t kind) noexcept;
    // The key of the kind's undo label in "SceneCmd_Strings"; empty for kinds without one.
    [[nodiscard]] static const char* LabelKey(std::int32_t kind) noexcept;
    // The broadcast code of a change of this kind.
    [[nodiscard]] static std::int32_t UpdateCode(std::int32_t kind) noexcept;
    // Whether Execute carries the kind out.
    [[nodiscard]] static bool IsSupportedKind(std::int32_t kind) noexcept;
    // The localised undo label of a kind; empty for kinds without a key.
    [[nodiscard]] static UT_String GetLabel(std::int32_t kind);
    [[nodiscard]] static UT_String GetLabel(DC_PegChange kind) { return GetLabel(ToInt(kind)); }

    [[nodiscard]] std::int32_t GetKind() const noexcept { return ToInt(m_kind); }
    [[nodiscard]] DC_PegChange GetChange() const noexcept { return m_kind; }
    [[nodiscard]] const PegUpdateData& GetData() const noexcept { return m_data; }
    [[nodiscard]] std::int32_t GetLevelId() const noexcept { return m_levelId; }

private:
    [[nodiscard]] AS_PegLevelBase* FindPeg() const;
    [[nodiscard]] std::unique_ptr<DC_UpdatePegCommand> MakeInverse(AS_PegLevelBase& peg);
    void Apply(AS_PegLevelBase& peg);
    void Extend(AS_PegLevelBase& peg);
    void ChangeTiming(AS_PegLevelBase& peg);
    void InsertFrames(AS_PegLevelBase& peg);
    void Reset(AS_PegLevelBase& peg);
    void UndoReset(AS_PegLevelBase& peg);
    void ShiftKeys(AS_PegLevelBase& peg);
    void ReplaceTransform(AS_PegLevelBase& peg, DC_UpdatePegCommand& inverse);
    // Installs the seven snapshot slots, deleting the peg's current objects.
    void RestoreFunctions(AS_PegLevelBase& peg);
    // Installs the north-south scaling of a proportional east-west change (the carried one,
    // else a copy of the new east-west one); the one it replaced, for the inverse.
    [[nodiscard]] CFunctionBase* ProportionalScaleY(AS_PegLevelBase& peg);

    bool m_executed = false;
    DC_PegChange m_kind = DC_PegChange::kOffsets;
    PegUpdateData m_data;
    std::int32_t m_levelId = -1;
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_sceneNumber = -1;
};

// Makes a peg's animation reach a frame given relative to its start, by executing a timing
// change or a start and length change directly; returns its inverse for
// the caller to record, or null when the animation already covers the frame.
[[nodiscard]] std::unique_ptr<UT_Command> DC_ExtendPegToFrame(AS_PegLevelBase& peg, std::int32_t frame,
                                                             CAnimationSetObj* project);
