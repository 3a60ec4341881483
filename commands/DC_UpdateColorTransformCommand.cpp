/*
 * Swaps one channel function of an effect level's colour transform and hands back the command that
 * undoes it. The constructor clones the function it is given, so the command holds its own copy.
 * Execute clones that copy again, sets the one key on the new clone and passes it to the
 * transform. Observers hear of the change only after the transform has accepted it.
 */
#include "commands/DC_UpdateColorTransformCommand.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_EffectLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_ColorTransform.h"

#include "functions/CFunctionBase.h"

#include "platform/UT_LocalizedString.h"

DC_UpdateColorTransformCommand::DC_UpdateColorTransformCommand(CAnimationSetObj* project, std::int32_t levelId,
                                                               std::uint32_t channel,
                                                               const DC_ColorTransformKeyChange& change,
                                                               std::int32_t sceneNumber)
    : m_channel(channel),
      m_frame(change.frame),
      m_value(change.value),
      m_function(change.function != nullptr ? change.function->Clone(true) : nullptr),
      m_levelId(levelId),
      m_project(project),
      m_sceneNumber(sceneNumber) {}

DC_UpdateColorTransformCommand::~DC_UpdateColorTransformCommand() = default;

void DC_UpdateColorTransformCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

UT_String DC_UpdateColorTransformCommand::GetLabel() {
    return UT_GetLocalizedString("IDS_FXUI_CHANGE_COLORTRANSFORM", "FXUI_Strings");
}

std::unique_ptr<UT_Command> DC_UpdateColorTransformCommand::Execute() {
    if (m_channel >= FX_ColorTransform::kChannelCount || m_function == nullptr || m_project == nullptr) return nullptr;
    const CDopeSheetObj* scene = m_sceneNumber >= 0 ? m_project->GetScene(m_sceneNumber) : m_project->GetCurrentScene();
    auto* level = scene != nullptr ? dynamic_cast<AS_EffectLevel*>(scene->GetLevel(m_levelId)) : nullptr;
    auto* transform = level != nullptr ? dynamic_cast<FX_ColorTransform*>(level->GetEffect()) : nullptr;
    if (transform == nullptr) return nullptr;
    const auto channel = static_cast<FX_ColorTransform::Channel>(m_channel);
    const CFunctionBase* current = transform->GetChannelFunction(channel);
    if (current == nullptr) return nullptr;
    // The inverse is built before SetChannelFunction, while current still points at the function
    // to be replaced; its constructor takes the clone. Its frame stays -1, so running it sets no
    // key.
    DC_ColorTransformKeyChange back;
    back.function = current;
    auto inverse = std::make_unique<DC_UpdateColorTransformCommand>(m_project, m_levelId, m_channel, back, m_sceneNumber);
    std::unique_ptr<CFunctionBase> changed = m_function->Clone(true);
    if (m_frame >= 0) {
        // The carried frame is a scene frame, while keys count from the level's start: frame 12 on
        // a level that starts at 10 looks for a key at 2. With no key there, the clone goes in
        // unaltered.
        const std::int16_t key = changed->GetKeyIndexAt(m_frame - level->GetStartFrame());
        if (key >= 0) (void)changed->SetKeyValue(key, m_value);
    }
    // A refused function ends the run with null before the broadcast, and the inverse just built
    // is dropped.
    if (!transform->SetChannelFunction(channel, std::move(changed))) return nullptr;
    if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy()) {
        AS_DopeSheetUpdateData data;
        data.kind = AS_DopeSheetUpdateData::kEffectChanged;
        data.code = kCodeChannelChanged;
        broadcaster->NotifyObservers(nullptr, data);
    }
    return inverse;
}
