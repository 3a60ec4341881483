/*
 * Fills the shared tool switches from the preferences at construction and writes a persistent one
 * back from its setter.
 */
#include "tools/framework/DT_DrawingToolOptions.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"

namespace {

constexpr char16_t kGroup[] = u"DrawingTools";
constexpr char16_t kSnapToContour[] = u"SnapToContour";
constexpr char16_t kDrawOnTop[] = u"DrawOnTop";
constexpr char16_t kGapClosing[] = u"GapClosing";

}  // namespace

DT_DrawingToolOptions::DT_DrawingToolOptions() {
    // Member initialisers have already run, so each member supplies its own default. Switches are
    // stored as integers, and any nonzero value reads as true.
    m_drawOnTop = PR_Preferences::ReadInt(kGroup, kDrawOnTop, m_drawOnTop ? 1 : 0) != 0;
    m_snapToContour = PR_Preferences::ReadInt(kGroup, kSnapToContour, m_snapToContour ? 1 : 0) != 0;
    m_gapClosing = PR_Preferences::ReadInt(kGroup, kGapClosing, m_gapClosing);
    const UT_Config* config = UT_Config::Instance();
    // Comes from the configuration, not the preferences; without a configuration it is false.
    m_showCurrentDrawingOnTop = config != nullptr && config->GetFlag(kShowCurrentDrawingOnTopFlag);
}

void DT_DrawingToolOptions::SetSnapToContour(bool on) {
    // The member is set first and the write's result ignored, so the new value holds for this run
    // even if storing it fails.
    m_snapToContour = on;
    (void)PR_Preferences::WriteInt(kGroup, kSnapToContour, on ? 1 : 0);
}

void DT_DrawingToolOptions::SetDrawOnTop(bool on) {
    m_drawOnTop = on;
    (void)PR_Preferences::WriteInt(kGroup, kDrawOnTop, on ? 1 : 0);
}

void DT_DrawingToolOptions::SetGapClosing(std::int32_t gapClosing) {
    m_gapClosing = gapClosing;
    (void)PR_Preferences::WriteInt(kGroup, kGapClosing, gapClosing);
}
