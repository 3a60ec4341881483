#pragma once
#include <QtGui/QPixmap>

#include <cstdint>

class PL_DeviceContext;

// The red play cursor of the sound editor's strips: a vertical line with a pentagon head. On a
// partial redraw it first puts back the pixels it covered when drawn last, so that moving it
// needs no full repaint.
class SE_PlayCursorMarker {
public:
    static constexpr std::uint32_t kColor = 0x000000FF;  // red
    static constexpr std::int32_t kHeadHalfWidth = 3;
    static constexpr std::int32_t kHeadHeight = 23;

    explicit SE_PlayCursorMarker(bool withHead = true) noexcept : m_withHead(withHead) {}

    // At x from top to bottom (local coordinates of the context); partial: the strip was not
    // redrawn, so the old place is restored first.
    void Draw(PL_DeviceContext& context, std::int32_t top, std::int32_t bottom, std::int32_t x, bool partial);

    [[nodiscard]] std::int32_t GetLastX() const noexcept { return m_lastX; }
    [[nodiscard]] const QPixmap& GetSavedBackground() const noexcept { return m_saved; }

private:
    [[nodiscard]] std::int32_t HalfWidth() const noexcept { return m_withHead ? kHeadHalfWidth : 1; }

    std::int32_t m_lastX = -1;
    std::int32_t m_lastTop = 0;
    QPixmap m_saved;
    bool m_withHead;
};
