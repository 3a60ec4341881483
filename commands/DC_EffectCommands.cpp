/*
 * Changes the timing of effect levels and the keys of colour transforms, through commands that
 * look their level up by scene number and level id at each run. Each Execute builds its inverse
 * from the live state before changing it, with clones of the channel functions where keys could be
 * lost. Functions are installed by moving them into the transform, so a command's carried set is
 * spent by one run. Execute also broadcasts when the level is gone, provided the project has a
 * notification proxy.
 */
#include "commands/DC_EffectCommands.h"

#include "commands/SPO_SettingsMgr.h"

#include "scene/AS_CommonEffect.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_EffectLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_ColorTransform.h"

#include "functions/CFunctionBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A null project, scene or level and a level of another kind all end as null here, so callers need
// one test.
AS_EffectLevel* findEffectLevel(CAnimationSetObj* project, std::int32_t sceneNumber, std::int32_t levelId) {
    CDopeSheetObj* scene = project != nullptr ? project->GetScene(sceneNumber) : nullptr;
    return scene != nullptr ? dynamic_cast<AS_EffectLevel*>(scene->GetLevel(levelId)) : nullptr;
}

FX_ColorTransform* colorTransformOf(AS_EffectLevel* level) {
    return level != nullptr ? dynamic_cast<FX_ColorTransform*>(level->GetEffect()) : nullptr;
}

// Slots stay null for a null transform and for channels without a function; installChannels later
// skips them.
DC_ColorTransformChannels cloneChannels(const FX_ColorTransform* transform) {
    DC_ColorTransformChannels channels;
    if (transform == nullptr) return channels;
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (const CFunctionBase* f = transform->GetChannelFunction(static_cast<FX_ColorTransform::Channel>(i)))
            channels[i] = f->Clone(true);
    return channels;
}

// Installs every carried function; a missing one leaves its channel as it is.
void installChannels(FX_ColorTransform& transform, DC_ColorTransformChannels& channels) {
    // Each installed function is moved out, which leaves its slot null; a second call with the
    // same array installs nothing.
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (channels[i]) (void)transform.SetChannelFunction(static_cast<FX_ColorTransform::Channel>(i), std::move(channels[i]));
}

// The shared effect's frame count as stored, also for an effect without a duration.
std::int32_t contentLengthOf(const AS_EffectLevel& level) {
    const AS_CommonEffect* content = level.GetSharedEffect();
    return content != nullptr ? content->GetFrameCount() : 0;
}

void broadcastEffectChange(CAnimationSetObj* project, std::int32_t code, AS_EffectLevel* level) {
    AS_DopeSheetNotifProxy* broadcaster = project != nullptr ? project->GetNotifProxy() : nullptr;
    if (broadcaster == nullptr) return;
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kEffectChanged;
    data.code = code;
    data.object = level;
    broadcaster->NotifyObservers(nullptr, data);
}

void keysChanged(CAnimationSetObj* project, SPO_SettingsMgr* settings, AS_EffectLevel* level) {
    if (settings != nullptr) settings->Notify(nullptr, SPO_SettingsUpdateData{});
    broadcastEffectChange(project, DC_AddColorTransformPointCommand::kCodeKeysChanged, level);
}

// Resizes every channel to the length; when that dropped keys of any channel, keys the last
// frame.
void resizeChannels(FX_ColorTransform& transform, std::int32_t length) {
    // Resize is given a 16-bit frame count, so the length is limited before the cast: 40000
    // becomes 32767 and -5 becomes 0.
    const auto frames =
        static_cast<std::int16_t>(std::clamp<std::int32_t>(length, 0, std::numeric_limits<std::int16_t>::max()));
    DC_ColorTransformChannels channels = cloneChannels(&transform);
    bool dropped = false;
    for (auto& channel : channels) {
        if (!channel) continue;
        const std::size_t before = channel->GetKeys().size();
        channel->Resize(frames, false, false, false);
        dropped = dropped || channel->GetKeys().size() < before;
    }
    installChannels(transform, channels);
    // With keys at 0 and 30 and a length of 20, a resize that drops the key at 30 leads to keys at
    // frame 19.
    if (dropped && length > 0) transform.SetKeysAt(length - 1);
}

}  // namespace

// ---- DC_GeneralEffectCommand

DC_GeneralEffectCommand::DC_GeneralEffectCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind,
                                                 double start, std::int32_t exposureLength,
                                                 std::int32_t contentLength, DC_ColorTransformChannels functions,
                                                 std::int32_t sceneNumber)
    : m_kind(kind), m_start(start), m_exposureLength(exposureLength), m_contentLength(contentLength),
      m_functions(std::move(functions)), m_levelId(levelId), m_project(project), m_sceneNumber(sceneNumber) {}

// Defined here, where CFunctionBase is complete, because destroying the channel array deletes the
// functions.
DC_GeneralEffectCommand::~DC_GeneralEffectCommand() = default;

void DC_GeneralEffectCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

std::unique_ptr<UT_Command> DC_GeneralEffectCommand::Execute() {
    AS_EffectLevel* level = findEffectLevel(m_project, m_sceneNumber, m_levelId);
    FX_ColorTransform* transform = colorTransformOf(level);
    const bool changes = level != nullptr && (m_kind == kKindTiming || m_kind == kKindTimingAndFunctions);

    std::unique_ptr<DC_GeneralEffectCommand> inverse;
    if (changes) {
        // A resize can drop keys, so undoing kind 1 needs the cloned functions of kind 2; undoing
        // kind 2 resizes again and takes no clones.
        const std::int32_t inverseKind = m_kind == kKindTiming ? kKindTimingAndFunctions : kKindTiming;
        inverse = std::make_unique<DC_GeneralEffectCommand>(
            m_project, m_levelId, inverseKind, static_cast<double>(level->GetStartFrame()), level->GetExposedLength(),
            contentLengthOf(*level), inverseKind == kKindTimingAndFunctions ? cloneChannels(transform) : DC_ColorTransformChannels{},
            m_sceneNumber);
        // Set on inverses only; a command straight from its constructor skips the
        // SetLengthExtension step.
        inverse->m_lengthExtension = level->GetLengthExtension();

        // Limits the value before the cast, since converting a double outside the int32 range is
        // undefined. Truncation goes towards zero: 12.9 gives 12 and -3.7 gives -3.
        const double start = std::clamp(std::trunc(m_start), static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                        static_cast<double>(std::numeric_limits<std::int32_t>::max()));
        level->SetStartFrame(static_cast<std::int32_t>(start));
        if (transform != nullptr) {
            if (m_kind == kKindTiming) resizeChannels(*transform, m_contentLength);
            else installChannels(*transform, m_functions);
        }
        level->SetEffectFrameCount(m_contentLength);
        level->SetLength(m_exposureLength);
        if (m_lengthExtension) level->SetLengthExtension(*m_lengthExtension);
    } else {
        // Kind 0 matches neither timing kind, so running this inverse changes nothing and returns
        // another of kind 0.
        inverse = std::make_unique<DC_GeneralEffectCommand>(m_project, m_levelId, 0, m_start, m_exposureLength,
                                                            m_contentLength, DC_ColorTransformChannels{}, m_sceneNumber);
    }
    broadcastEffectChange(m_project, changes ? kCodeTimingChanged : AS_DopeSheetUpdateData::kCodeDefault, nullptr);
    m_executed = true;
    return inverse;
}

// ---- DC_ColorTransformPointCommand

DC_ColorTransformPointCommand::DC_ColorTransformPointCommand(CAnimationSetObj* project, SPO_SettingsMgr* settings,
                                                             std::int32_t levelId, std::int32_t frame,
                                                             std::int32_t sceneNumber)
    : m_project(project), m_settings(settings), m_levelId(levelId), m_frame(frame), m_sceneNumber(sceneNumber) {}

DC_ColorTransformPointCommand::~DC_ColorTransformPointCommand() = default;

void DC_ColorTransformPointCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

std::unique_ptr<UT_Command> DC_ColorTransformPointCommand::Execute() {
    AS_EffectLevel* level = findEffectLevel(m_project, m_sceneNumber, m_levelId);
    FX_ColorTransform* transform = colorTransformOf(level);
    std::unique_ptr<DC_ColorTransformPointCommand> inverse = MakeInverse();
    if (transform != nullptr) {
        // The clones are taken before either branch touches the transform. Without a transform the
        // inverse carries none and would change keys by its own kind.
        inverse->SetChannelsToRestore(cloneChannels(transform));
        if (m_restore) installChannels(*transform, *m_restore);
        else ChangeKeys(*transform, m_frame);
    }
    // installChannels has moved the functions out by now; dropping the emptied array makes a
    // further run change keys by kind, where it would otherwise install nothing.
    m_restore.reset();
    keysChanged(m_project, m_settings, level);
    return inverse;
}

// ---- DC_AddColorTransformPointCommand

std::unique_ptr<DC_ColorTransformPointCommand> DC_AddColorTransformPointCommand::MakeInverse() const {
    // The body can't stand inside the class, as the delete command is declared after it.
    return MakeAtSamePoint<DC_DeleteColorTransformPointCommand>();
}

void DC_AddColorTransformPointCommand::ChangeKeys(FX_ColorTransform& transform, std::int32_t frame) const {
    transform.SetKeysAt(frame);
}

// ---- DC_DeleteColorTransformPointCommand

std::unique_ptr<DC_ColorTransformPointCommand> DC_DeleteColorTransformPointCommand::MakeInverse() const {
    // When there is a transform, Execute hands this add command the cloned channels, so undoing a
    // delete brings back the removed keys themselves and doesn't key the frame anew.
    return MakeAtSamePoint<DC_AddColorTransformPointCommand>();
}

void DC_DeleteColorTransformPointCommand::ChangeKeys(FX_ColorTransform& transform, std::int32_t frame) const {
    transform.RemoveKeysAt(frame);
}
