#pragma once
#include "tools/framework/CDrawTool.h"

#include "geometry/GR_Point2d.h"
#include "platform/CM_ColorRGBA.h"

#include <QObject>

#include <array>
#include <cstdint>

class DT_DrawingToolManager;
class DT_TextAccess;
class QTimer;
class QWidget;

// Creates text objects on the drawing and edits them in place: a click on empty canvas opens
// a box, a click into text places the caret, a drag selects characters, a drag on the box
// border moves the object, a drag on the corner handle sets a fixed wrap width, a double click
// selects the whole text, and Escape or a click outside ends the editing. Every read and
// change of text goes through the vector context's text access, which records the undo steps.
// The caret blinks by a timer on the canvas's overlay window; it runs only while editing.
// Points arrive in widget pixels and are handled in model units.
class DT_TextTool : public QObject, public CDrawTool {
    Q_OBJECT

public:
    enum class State : std::int32_t { kIdle = 0, kEditing, kWidthDrag, kNewBox, kSelecting, kMoving };
    // Reach of the width handle and of the box border, and the narrowest fixed width.
    static constexpr double kHandleReach = 40.0;
    static constexpr double kBorderReach = 20.0;
    static constexpr double kMinimumWidth = 100.0;
    // Cursor ids: the width handle, the move arrows, text under the pointer, empty canvas.
    static constexpr std::int32_t kWidthCursor = 63;
    static constexpr std::int32_t kMoveCursor = 3;
    static constexpr std::int32_t kTextCursor = 67;
    static constexpr std::int32_t kAddTextCursor = 66;

    explicit DT_TextTool(DT_ToolContext* context);
    ~DT_TextTool() override;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void OnPointerDoubleClick(PL_KeyModifiers modifiers, const UT_Point* points) override;
    void Reset() override;
    bool OnKeyDown(PL_KeyCode key, bool autoRepeat) override;
    void DrawFeedback(GR_GraphicOps& ops) override;
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;
    void SetColorHook(const CPenStyle& penStyle, const OB_PenStyleUpdateData& update) override;
    void OnFontPropertiesChanged(const OB_FontPropUpdateData& update) override;
    [[nodiscard]] bool HasSelection() override;
    void Deselect() override {}
    bool SelectAll() override;
    [[nodiscard]] bool Supports(std::uint32_t mask) const override {
        return HasCapabilities(kEditsSelection, mask);
    }
    bool WriteSelection(DB_Archive& archive) override;
    bool ReadSelection(DB_Archive& archive) override;

    // Whether a text is being typed; the manager then gives it the keyboard.
    [[nodiscard]] bool IsEditingText() const noexcept { return m_state == State::kEditing; }
    // A key with the text it types. Always false: the key still goes its usual way.
    bool OnTextKey(PL_KeyCode key, bool autoRepeat, const UT_String& text);

    [[nodiscard]] State GetState() const noexcept { return m_state; }
    [[nodiscard]] const QTimer* GetCaretTimer() const noexcept { return m_caretTimer; }
    // The blink period for a flash time: half of it; 0 (a steady caret) when blinking is off.
    [[nodiscard]] static int CaretPeriod(int flashTime) noexcept { return flashTime > 1 ? flashTime / 2 : 0; }

    void StartCaret();
    void StopCaret();

public slots:
    void OnBlinkTimeout();

private:
    [[nodiscard]] DT_DrawingToolManager* Manager() const;
    [[nodiscard]] DT_TextAccess& BindAccess() const;
    // The text access, taken from a vector context on first need; null in any other context.
    DT_TextAccess* EnsureAccess();
    [[nodiscard]] GR_Point2d ToModel(UT_Point point) const;
    [[nodiscard]] QWidget* ViewWidget() const;
    // A paint of the view that draws the text's edit again.
    void RequestViewRender() const;
    void ReadCorners();
    [[nodiscard]] bool NearHandle(GR_Point2d p) const;
    [[nodiscard]] bool NearBorder(GR_Point2d p) const;
    void PressWhileEditing(GR_Point2d p);
    void PressWhileIdle(GR_Point2d p);
    void StartNewBox(GR_Point2d p);
    void DragWidth(GR_Point2d p);
    void RedrawCanvasObjects();
    // Redraws and shows the caret at once, the blink starting over.
    void ShowChange();
    void DrawOutline(GR_GraphicOps& ops, CM_ColorRGBA color) const;
    // The boxes of the selected characters of the edited object, filled translucent.
    void DrawTextSelection(GR_GraphicOps& ops) const;

    State m_state = State::kIdle;
    DT_TextAccess* m_access = nullptr;  // the vector context's, not owned
    QTimer* m_caretTimer = nullptr;     // a child of this object
    bool m_caretPhase = true;
    std::array<GR_Point2d, 4> m_corners{};
    GR_Point2d m_anchor;
    GR_Point2d m_dragPoint;
    GR_Point2d m_lastModelPoint;
};
