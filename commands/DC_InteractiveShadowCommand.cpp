/*
 * Moves a drop shadow by its three points during a drag, writing straight into the effect and
 * broadcasting each step that finds a shadow. Begin stores the six coordinates and makes the
 * command active, which the steps and End require. End reads the released values, writes the
 * stored points back and hands the values to one change run through the history, so that change
 * starts from the shadow as it was before the drag.
 */
#include "commands/DC_InteractiveShadowCommand.h"

#include "commands/FX_UpdateDropShadowCommand.h"
#include "commands/SP_ToolContext.h"

#include "scene/AS_EffectLevel.h"
#include "scene/FX_DropShadow.h"

#include "platform/UT_CommandHistory.h"

namespace {

constexpr std::int32_t kCodeShadowMoved = 38;

// A null level and an effect of another kind both give null, so callers need a single check.
[[nodiscard]] FX_DropShadow* shadowOf(const AS_EffectLevel* level) {
    return level != nullptr ? dynamic_cast<FX_DropShadow*>(level->GetEffect()) : nullptr;
}

// The order of the six numbers is the one in which Begin fills m_snapshot.
void setPoints(FX_DropShadow& shadow, const std::array<double, 6>& p) {
    shadow.SetXAxis(C2DPoint(p[0], p[1]));
    shadow.SetYAxis(C2DPoint(p[2], p[3]));
    shadow.SetOrigin(C2DPoint(p[4], p[5]));
}

}  // namespace

DC_InteractiveShadowCommand::DC_InteractiveShadowCommand(SPO_SettingsMgr* settings, AS_EffectLevel* level)
    : DC_InteractiveCommand(settings), m_level(level) {}

DC_InteractiveShadowCommand::~DC_InteractiveShadowCommand() = default;

void DC_InteractiveShadowCommand::Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) {
    auto* effectLevel = dynamic_cast<AS_EffectLevel*>(level);
    const FX_DropShadow* shadow = shadowOf(effectLevel);
    // The level from the constructor stays in m_level here, but the IsActive checks keep the other
    // methods from using it.
    if (shadow == nullptr) return;
    SetProject(project);
    m_level = effectLevel;
    m_snapshot = {shadow->GetXAxis().x, shadow->GetXAxis().y, shadow->GetYAxis().x,
                  shadow->GetYAxis().y, shadow->GetOrigin().x, shadow->GetOrigin().y};
    SetActive(true);
}

void DC_InteractiveShadowCommand::SetShadowPoints(const Point& first, const Point& second, const Point& third) {
    FX_DropShadow* shadow = IsActive() ? shadowOf(m_level) : nullptr;
    if (shadow == nullptr) return;
    setPoints(*shadow, {first.first, first.second, second.first, second.second, third.first, third.second});
    Broadcast(kCodeShadowMoved, m_level);
}

void DC_InteractiveShadowCommand::End(SP_ToolContext* context) {
    FX_DropShadow* shadow = IsActive() ? shadowOf(m_level) : nullptr;
    if (shadow != nullptr) {
        // Must come before the points are put back, or the change would carry the old ones.
        const FX_DropShadowValues values = FX_UpdateDropShadowCommand::ReadValues(*shadow);
        setPoints(*shadow, m_snapshot);
        if (context != nullptr && context->history != nullptr) {
            FX_UpdateDropShadowCommand change(GetProject(), m_level->GetId(), FX_UpdateDropShadowCommand::kAllValues,
                                              values, CurrentSceneNumber(GetProject()));
            (void)context->history->Execute(change, FX_UpdateDropShadowCommand::GetLabel());
        }
    }
    // The level is dropped even when nothing was submitted; another drag has to go through Begin
    // to set it again.
    m_level = nullptr;
    SetActive(false);
}
