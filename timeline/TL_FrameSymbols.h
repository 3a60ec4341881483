#pragma once
#include "timeline/TL_PictureId.h"
#include "timeline/TL_VisualControl.h"

#include <array>
#include <cstdint>

// The marks a row draws in its frame cells. They only paint, and they are shared: one instance
// per kind and state lives for the whole process, and rows keep pointers to them. Before a
// symbol paints a cell its row gives it the window, the parent, the cell's position and size
// and its flags; the cell's width and height come as the last two paint arguments.

// The outline of an exposure in one cell, drawn in white while shown.
class TL_ExposureSymbol : public TL_GenericVisualControl {
public:
    enum Kind : std::int32_t { kNone = 0, kContinuing = 1, kFirst = 2, kLast = 3, kSingle = 4 };

    explicit TL_ExposureSymbol(std::int32_t kind = kNone) : m_kind(kind) {}

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;

    void SetShown(bool shown) noexcept { m_shown = shown; }
    [[nodiscard]] bool IsShown() const noexcept { return m_shown; }
    void SetKind(std::int32_t kind) noexcept { m_kind = kind; }
    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }

private:
    bool m_shown = false;
    std::int32_t m_kind;
};

// A mark of a frame: highlighted while its frame is selected; the second flag is set while
// its row is selected.
class TL_FrameSymbol : public TL_GenericVisualControl {
public:
    using TL_GenericVisualControl::TL_GenericVisualControl;

    void SetHighlighted(bool highlighted) noexcept { m_highlighted = highlighted; }
    [[nodiscard]] bool IsHighlighted() const noexcept { return m_highlighted; }
    void SetSecondFlag(bool flag) noexcept { m_secondFlag = flag; }
    [[nodiscard]] bool GetSecondFlag() const noexcept { return m_secondFlag; }

private:
    bool m_highlighted = false;
    bool m_secondFlag = true;
};

// A keyframe: a block, white when highlighted, else black.
class TL_KeyFrameSymbol : public TL_FrameSymbol {
public:
    using TL_FrameSymbol::TL_FrameSymbol;

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
};

// The mark of a drawing in a cell: a new drawing starts there (kind 1) or the same drawing
// goes on (kind 2).
class TL_DrawingSymbol : public TL_FrameSymbol {
public:
    enum Kind : std::int32_t { kNewDrawing = 1, kSameDrawing = 2 };

    explicit TL_DrawingSymbol(std::int32_t kind = kNewDrawing) : m_kind(kind) {}

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;

    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }

private:
    std::int32_t m_kind;
};

// A peg's key picture, from four key states (TL_KeyWalker's kNoMark, kBetweenKeys, kOnKey); it
// shows only when one of the first three is kOnKey. The picture is the window's, in the tint of
// the flags.
class TL_PegSymbol : public TL_FrameSymbol {
public:
    static constexpr std::int32_t kStateCount = 3;
    static constexpr std::int32_t kTableSize = 81;  // every combination of four states

    TL_PegSymbol(std::int32_t first, std::int32_t second, std::int32_t third, std::int32_t fourth)
        : m_states{first, second, third, fourth} {}

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;

    // Index 0 .. 3.
    [[nodiscard]] std::int32_t GetState(std::int32_t index) const noexcept {
        return m_states[static_cast<std::size_t>(index)];
    }
    // The picture id the symbol shows with its present flags.
    [[nodiscard]] TL_PictureId GetPictureId() const noexcept;
    // The table index of the states: first + 3 second + 9 third + 27 fourth.
    [[nodiscard]] static constexpr std::int32_t IndexOf(std::int32_t first, std::int32_t second, std::int32_t third,
                                                        std::int32_t fourth) noexcept {
        return first + kStateCount * second + kStateCount * kStateCount * third +
               kStateCount * kStateCount * kStateCount * fourth;
    }

private:
    std::array<std::int32_t, 4> m_states;
};

// The shared symbols. A kind or index outside the table is the caller's error.
[[nodiscard]] TL_DrawingSymbol* GetDrawingSymbol(std::int32_t kind);
[[nodiscard]] TL_KeyFrameSymbol* GetKeyFrameSymbol();
[[nodiscard]] TL_PegSymbol* GetPegSymbol(std::int32_t first, std::int32_t second, std::int32_t third,
                                         std::int32_t fourth);
[[nodiscard]] TL_PegSymbol* GetPegSymbolAt(std::int32_t index);
