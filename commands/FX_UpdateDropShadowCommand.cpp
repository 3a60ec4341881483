/*
 * Changes one value of a drop shadow, or all of them, and hands back a command that restores the
 * earlier state. ReadValues snapshots the effect into the plain record before any setter runs, and
 * that snapshot seeds the inverse. The level id is looked up in the current scene when Execute
 * runs, so the right scene has to be active by then; RestoreContext activates it by number.
 * Executing the inverse yields its own inverse in turn, which gives redo.
 */
#include "commands/FX_UpdateDropShadowCommand.h"

#include "commands/DC_Command.h"

#include "scene/AS_EffectLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_DropShadow.h"

#include "platform/UT_LocalizedString.h"

#include <array>

namespace {

// The opacity as the record holds it: 0 to 255, truncated.
constexpr double kOpacityScale = 255.0;
constexpr std::uint32_t kColorMask = 0xFF;

}  // namespace

FX_DropShadowValues FX_UpdateDropShadowCommand::ReadValues(const FX_DropShadow& shadow) {
    FX_DropShadowValues v;
    v.originX = shadow.GetOrigin().x;
    v.originY = shadow.GetOrigin().y;
    v.xAxisX = shadow.GetXAxis().x;
    v.xAxisY = shadow.GetXAxis().y;
    v.yAxisX = shadow.GetYAxis().x;
    v.yAxisY = shadow.GetYAxis().y;
    // The cast drops the fraction: an opacity of 0.5 gives 127.5 and is held as 127.
    v.alpha = static_cast<std::int32_t>(shadow.GetAlpha() * kOpacityScale);
    const std::array<std::uint8_t, 4>& c = shadow.GetShadowColor();
    // Bytes 16, 32, 48 pack to 0x302010; the fourth byte is not carried.
    v.color = std::uint32_t{c[0]} | (std::uint32_t{c[1]} << 8U) | (std::uint32_t{c[2]} << 16U);
    v.hideElements = shadow.GetHideElements();
    return v;
}

FX_UpdateDropShadowCommand::FX_UpdateDropShadowCommand(CAnimationSetObj* project, std::int32_t levelId,
                                                       std::uint32_t kind, const FX_DropShadowValues& values,
                                                       std::int32_t sceneNumber)
    : m_kind(kind), m_values(values), m_levelId(levelId), m_project(project), m_sceneNumber(sceneNumber) {}

void FX_UpdateDropShadowCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

UT_String FX_UpdateDropShadowCommand::GetLabel() {
    return UT_GetLocalizedString("IDS_FXUI_CHANGE_DROP_SHADOW", "FXUI_Strings");
}

std::unique_ptr<UT_Command> FX_UpdateDropShadowCommand::Execute() {
    if (m_kind >= kKindCount || m_project == nullptr) return nullptr;
    const CDopeSheetObj* scene = m_project->GetCurrentScene();
    auto* level = scene != nullptr ? dynamic_cast<AS_EffectLevel*>(scene->GetLevel(m_levelId)) : nullptr;
    auto* shadow = level != nullptr ? dynamic_cast<FX_DropShadow*>(level->GetEffect()) : nullptr;
    if (shadow == nullptr) return nullptr;
    auto inverse = std::make_unique<FX_UpdateDropShadowCommand>(m_project, m_levelId, m_kind, ReadValues(*shadow),
                                                                m_sceneNumber);
    const FX_DropShadowValues& v = m_values;
    const bool all = m_kind == kAllValues;
    // Points are read, patched and written back whole, so kind 0 changes the x of the x axis and
    // keeps its y.
    C2DPoint xAxis = shadow->GetXAxis();
    C2DPoint yAxis = shadow->GetYAxis();
    C2DPoint origin = shadow->GetOrigin();
    if (all || m_kind == 0) xAxis.x = v.xAxisX;
    if (all || m_kind == 1) xAxis.y = v.xAxisY;
    if (all || m_kind == 2) yAxis.x = v.yAxisX;
    if (all || m_kind == 3) yAxis.y = v.yAxisY;
    if (all || m_kind == 4) origin.x = v.originX;
    if (all || m_kind == 5) origin.y = v.originY;
    shadow->SetXAxis(xAxis);
    shadow->SetYAxis(yAxis);
    shadow->SetOrigin(origin);
    // The record holds the opacity truncated to 0..255: an inverse carries the exact opacity
    // it gives back, and a value that reads back as what the effect holds leaves the effect's
    // finer opacity as it is, so that a change of the other values (a shadow drag) keeps it.
    inverse->SetExactAlpha(shadow->GetAlpha());
    // With 0.5 in the effect and 127 in the record nothing is set; a record of 128 sets 128/255,
    // about 0.502. An inverse takes the first branch and puts 0.5 back.
    if ((all || m_kind == 7) && m_exactAlpha)
        shadow->SetAlpha(*m_exactAlpha);
    else if ((all || m_kind == 7) && v.alpha != ReadValues(*shadow).alpha)
        shadow->SetAlpha(static_cast<float>(v.alpha / kOpacityScale));
    if (all || m_kind == 8) {
        // Starting from the current colour keeps its fourth byte, as the loop replaces only the
        // first three.
        std::array<std::uint8_t, 4> color = shadow->GetShadowColor();
        for (std::size_t i = 0; i < 3; ++i) color[i] = static_cast<std::uint8_t>((v.color >> (8U * i)) & kColorMask);
        shadow->SetShadowColor(color);
    }
    if (all || m_kind == 9) shadow->SetHideElements(v.hideElements);
    // Sent last, so that whoever reacts finds the new values already set.
    DC_BroadcastTransformChange(m_project, 0, nullptr);
    return inverse;
}
