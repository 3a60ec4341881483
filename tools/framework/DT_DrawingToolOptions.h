#pragma once
#include "tools/framework/DT_ToolId.h"

#include <cstdint>

// The switches every drawing tool shares. Snap to contour, draw on top and gap closing
// persist in the preferences group "DrawingTools", written the moment they change; the
// others last until the program ends. Owned by the drawing tool manager, which hands it to
// its tool contexts.
class DT_DrawingToolOptions {
public:
    // Gap-closing sizes of the paint tools.
    static constexpr std::int32_t kGapDisabled = 0;
    static constexpr std::int32_t kGapSmall = 1;
    static constexpr std::int32_t kGapMedium = 2;
    static constexpr std::int32_t kGapLarge = 3;
    // The tool selected at start.
    static constexpr std::int32_t kInitialToolId = ToInt(DT_ToolId::kBrush);
    // Configuration flag: whether the scene views show the current drawing on top.
    static constexpr std::int32_t kShowCurrentDrawingOnTopFlag = 40;

    // Reads the stored switches, the current values serving as defaults.
    DT_DrawingToolOptions();

    [[nodiscard]] bool GetSnapToContour() const noexcept { return m_snapToContour; }
    void SetSnapToContour(bool on);
    [[nodiscard]] bool GetDrawOnTop() const noexcept { return m_drawOnTop; }
    void SetDrawOnTop(bool on);
    [[nodiscard]] bool GetDrawBehind() const noexcept { return m_drawBehind; }
    void SetDrawBehind(bool on) noexcept { m_drawBehind = on; }
    [[nodiscard]] bool GetShowStrokes() const noexcept { return m_showStrokes; }
    void SetShowStrokes(bool on) noexcept { m_showStrokes = on; }
    [[nodiscard]] std::int32_t GetGapClosing() const noexcept { return m_gapClosing; }
    void SetGapClosing(std::int32_t gapClosing);
    [[nodiscard]] std::int32_t GetInitialToolId() const noexcept { return m_initialToolId; }
    [[nodiscard]] bool GetShowCurrentDrawingOnTop() const noexcept { return m_showCurrentDrawingOnTop; }
    void SetShowCurrentDrawingOnTop(bool on) noexcept { m_showCurrentDrawingOnTop = on; }

private:
    bool m_snapToContour = false;
    bool m_drawOnTop = false;
    bool m_drawBehind = false;
    bool m_showStrokes = false;
    std::int32_t m_gapClosing = kGapDisabled;
    std::int32_t m_initialToolId = kInitialToolId;
    bool m_showCurrentDrawingOnTop = false;
};
