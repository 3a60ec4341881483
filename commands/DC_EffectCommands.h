#pragma once
#include "platform/UT_Command.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class CAnimationSetObj;
class CFunctionBase;
class SPO_SettingsMgr;

// The eight channel functions of a colour transform, in its channel order.
using DC_ColorTransformChannels = std::array<std::unique_ptr<CFunctionBase>, 8>;

// Sets an effect level's start frame, exposure length and content length. Kind 1 sets the
// timing (a colour transform's channels are resized to the content length, keeping a key at
// its last frame); kind 2 also installs the eight carried channel functions; other kinds
// change nothing. The inverse of kind 1 is kind 2 with the old values and clones of the old
// functions, and the other way round. Broadcasts kind 8, code 38 (39 when nothing changed).
class DC_GeneralEffectCommand : public UT_Command {
public:
    static constexpr std::int32_t kKindTiming = 1;
    static constexpr std::int32_t kKindTimingAndFunctions = 2;
    static constexpr std::int32_t kCodeTimingChanged = 38;

    DC_GeneralEffectCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind, double start,
                            std::int32_t exposureLength, std::int32_t contentLength,
                            DC_ColorTransformChannels functions, std::int32_t sceneNumber);
    ~DC_GeneralEffectCommand() override;

    void RestoreContext() override;
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    // Once executed, the carried functions belong to the colour transform.
    [[nodiscard]] bool IsExecuted() const noexcept { return m_executed; }

private:
    bool m_executed = false;
    std::int32_t m_kind;
    double m_start;
    std::int32_t m_exposureLength;
    std::int32_t m_contentLength;
    DC_ColorTransformChannels m_functions;  // kind 2; the colour transform's once executed
    // An inverse's override as the level held it, put back after the exposure length (which
    // cannot give an override shorter than the shared effect).
    std::optional<std::int32_t> m_lengthExtension;
    std::int32_t m_levelId;
    CAnimationSetObj* m_project;
    std::int32_t m_sceneNumber;
};

class FX_ColorTransform;

// A key change at a frame (relative to the level's start) of the eight channels of a colour
// transform: executing changes the keys as the kind says (or, in an inverse, installs the
// channels carried to restore), notifies the settings observable and broadcasts kind 8,
// code 37 with the level. The inverse, of the other kind, gives back the channels exactly as
// they were.
class DC_ColorTransformPointCommand : public UT_Command {
public:
    static constexpr std::int32_t kCodeKeysChanged = 37;

    DC_ColorTransformPointCommand(CAnimationSetObj* project, SPO_SettingsMgr* settings, std::int32_t levelId,
                                  std::int32_t frame, std::int32_t sceneNumber);
    ~DC_ColorTransformPointCommand() override;

    void RestoreContext() override;
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() final;

    // Executing installs these channels in place of changing keys (inverses only).
    void SetChannelsToRestore(DC_ColorTransformChannels channels) { m_restore = std::move(channels); }

protected:
    // The command of the other kind at the same level, frame and scene.
    [[nodiscard]] virtual std::unique_ptr<DC_ColorTransformPointCommand> MakeInverse() const = 0;
    virtual void ChangeKeys(FX_ColorTransform& transform, std::int32_t frame) const = 0;

    template <class Command>
    [[nodiscard]] std::unique_ptr<DC_ColorTransformPointCommand> MakeAtSamePoint() const {
        return std::make_unique<Command>(m_project, m_settings, m_levelId, m_frame, m_sceneNumber);
    }

private:
    CAnimationSetObj* m_project;
    SPO_SettingsMgr* m_settings;
    std::int32_t m_levelId;
    std::int32_t m_frame;
    std::int32_t m_sceneNumber;
    std::optional<DC_ColorTransformChannels> m_restore;
};

// Adds a key at the frame to the eight channels; its inverse is a
// DC_DeleteColorTransformPointCommand.
class DC_AddColorTransformPointCommand : public DC_ColorTransformPointCommand {
public:
    using DC_ColorTransformPointCommand::DC_ColorTransformPointCommand;

protected:
    [[nodiscard]] std::unique_ptr<DC_ColorTransformPointCommand> MakeInverse() const override;
    void ChangeKeys(FX_ColorTransform& transform, std::int32_t frame) const override;
};

// Removes the keys at the frame from those of the eight channels that have one; its inverse
// is a DC_AddColorTransformPointCommand.
class DC_DeleteColorTransformPointCommand : public DC_ColorTransformPointCommand {
public:
    using DC_ColorTransformPointCommand::DC_ColorTransformPointCommand;

protected:
    [[nodiscard]] std::unique_ptr<DC_ColorTransformPointCommand> MakeInverse() const override;
    void ChangeKeys(FX_ColorTransform& transform, std::int32_t frame) const override;
};
