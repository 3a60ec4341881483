#pragma once
#include "tools/framework/DT_SwapTextLayerCommand.h"

#include "drawing/text/FUI_FontPropObservable.h"
#include "geometry/GR_Point2d.h"
#include "platform/PL_KeyCode.h"
#include "platform/UT_NodePath.h"
#include "platform/UT_String.h"

#include <QPointer>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class DT_VectorToolContext;
class GR_BezierPath2d;
class GR_DrawingObj;
class GR_TextLayer;
class GR_TextNode;
class GR_VectorDrawingObj;
class QWidget;

// How the text tool, the select tool and the manager's Edit commands change the text objects
// of the current vector drawing. It tracks one current text object by its node path (undo
// replaces whole nodes, so the pointer is re-found from the path before every edit), applies
// keys, clipboard operations and font properties to it, and records each change as a
// DT_SwapTextLayerCommand in the context's command history. Owned by its vector tool context;
// the drawing, the current text layer and the focus widget are not owned. GUI thread only.
class DT_TextAccess {
public:
    // Undo labels shown as they stand; the others are keys of the table "DT_Strings".
    static constexpr char16_t kNewLabel[] = u"New Text Object";
    static constexpr char16_t kDeleteLabel[] = u"Delete Text Object";
    static constexpr char16_t kMoveLabel[] = u"Move Text Object";
    static constexpr char kTypingKey[] = "IDS_DT_TEXT_TYPING";
    static constexpr char kPropertyKey[] = "IDS_DT_TEXT_PROPERTY_CHANGE";
    static constexpr char kWidthKey[] = "IDS_DT_SET_TEXT_WIDTH";
    static constexpr char kWidthModeKey[] = "IDS_DT_SET_TEXT_WIDTH_MODE";

    explicit DT_TextAccess(DT_VectorToolContext* context) noexcept;
    DT_TextAccess(const DT_TextAccess&) = delete;
    DT_TextAccess& operator=(const DT_TextAccess&) = delete;
    virtual ~DT_TextAccess();

    // ---- The edited object (no undo).
    // Keeps the drawing whose text is edited; a drawing that is not a vector drawing is none.
    void SetDrawing(GR_DrawingObj* drawing) noexcept;
    [[nodiscard]] GR_VectorDrawingObj* GetDrawing() const noexcept { return m_drawing; }
    [[nodiscard]] GR_TextLayer* GetTextLayer() const noexcept { return m_textLayer; }
    // A layer in a node becomes current through its node path; null (or a detached layer)
    // leaves no current object.
    void SetTextLayer(GR_TextLayer* layer);
    void SetNodePath(const UT_NodePath& path);
    [[nodiscard]] const UT_NodePath& GetNodePath() const noexcept { return m_nodePath; }
    // Re-finds the current layer from the node path; a path that leads to no text node
    // leaves no current object. The current layer.
    GR_TextLayer* ResolveTextLayer();
    // The canvas widget that gets the focus back after a property change and takes input
    // method text while an object is edited; not owned, null for none.
    void SetFocusWidget(QWidget* widget);
    // A typing step is open and nothing was recorded, undone or redone since it began.
    [[nodiscard]] bool IsTypingStepOpen() const noexcept;
    // The values last applied to or read from the text.
    [[nodiscard]] const FUI_FontProps& GetPropertyMirror() const noexcept { return m_mirror; }

    // ---- Geometry, in model coordinates.
    // The current object's box corners P0 to P3 (P1 along the width from P0); all zero
    // without one.
    [[nodiscard]] std::array<GR_Point2d, 4> GetCorners() const;
    void Translate(GR_Point2d delta);
    [[nodiscard]] bool IsFixedWidth() const;
    // False without a current object or a caret.
    [[nodiscard]] bool GetCaretLine(GR_Point2d& top, GR_Point2d& bottom) const;
    // Whether the point is in the quadrilateral of the corners (the crossings of a vertical
    // segment from the point with its four edges).
    [[nodiscard]] static bool IsPointInBox(GR_Point2d point, const std::array<GR_Point2d, 4>& corners);
    // The first text object of the drawing, in text order, whose box holds the point; with
    // select it becomes current. Whether one was found.
    bool HitText(GR_Point2d point, bool select);
    // Appends every text layer, in text order, whose box meets the box of the path's points.
    void FindTextObjectsInPath(const GR_BezierPath2d& path, std::vector<GR_TextLayer*>& list) const;

    // ---- Caret and selection (no undo).
    void SelectAll();
    void PlaceCaret(GR_Point2d point);
    void ExtendSelection(GR_Point2d point);
    // Ends a drag selection: the properties at the caret are read and the typing step closed.
    void FinishSelection(GR_Point2d point);
    // Keeps a copy of the current object from before a move, for CommitMove.
    void TakeSnapshot();

    // ---- The system clipboard, as plain text. Cut and Paste are typing steps of their own.
    void Copy();
    void Cut();
    void Paste();

    // ---- Edits, each one undo step.
    // A new text object at the position (a copy of the template moved by the offset, when
    // one is given) becomes current; without a template it takes the shared font
    // properties. The new node; null without a drawing.
    GR_TextNode* NewTextObject(GR_Point2d position, bool recordUndo, const GR_TextLayer* textTemplate = nullptr,
                               GR_Point2d offset = {});
    // Leaves the current object; an object whose text is empty is deleted.
    void EndEditing();
    // Records the move since TakeSnapshot.
    void CommitMove();
    // Fixed width, the wrap width given in model units.
    void SetTextWidth(double width);
    // 0 automatic, 1 fixed.
    void SetTextWidthMode(std::int32_t mode);
    // Applies one property of the shared font properties (kAll: every one) to the current
    // object; kReread only reads them back from the text. The current layer.
    GR_TextLayer* ApplyFontProperty(const OB_FontPropUpdateData& change, bool giveFocus);
    // One key of the keyboard with the text it types; Shift and Control are read from the
    // keyboard through the manager.
    void TypeKey(PL_KeyCode key, const UT_String& text);
    // Text an input method committed: inserted whole, as a typing step of its own.
    void CommitInput(const UT_String& text);
    // The properties at the caret into the mirror, the shared font properties and the pen.
    void SyncFontProperties();

    // What typed or pasted text inserts: NUL and line feeds dropped, carriage return and line
    // feed pairs one break, lone surrogate halves replaced by U+FFFD.
    [[nodiscard]] static UT_String CleanText(const UT_String& text);

private:
    struct KeyOutcome;

    [[nodiscard]] std::unique_ptr<GR_TextLayer> CloneTextLayer() const;
    void RecordChange(std::unique_ptr<GR_TextLayer> copy, const UT_String& label, DT_TextSwapKind kind);
    void ApplyCopy(std::unique_ptr<GR_TextLayer> copy);
    void RecordUndo(std::unique_ptr<UT_Command> undo, const UT_String& label);
    [[nodiscard]] std::unique_ptr<DB_MemFile> WriteToolState() const;
    void RenewVersion();
    void ApplyProperty(std::int32_t id, GR_TextLayer& layer);
    void ReadProperties(const GR_TextLayer& layer);
    void GiveFocus();
    [[nodiscard]] KeyOutcome ControlKey(std::int32_t key, bool shift, GR_TextLayer& copy);
    [[nodiscard]] KeyOutcome PlainKey(std::int32_t key, bool shift, const UT_String& text, GR_TextLayer& copy);
    void FinishKey(const KeyOutcome& outcome, std::unique_ptr<GR_TextLayer> copy);
    void OpenTypingStep(std::unique_ptr<GR_TextLayer> copy);
    void SetInputMethodEnabled(bool on);

    DT_VectorToolContext* m_context = nullptr;  // the owner
    GR_VectorDrawingObj* m_drawing = nullptr;
    FUI_FontProps m_mirror;
    GR_TextLayer* m_textLayer = nullptr;
    std::unique_ptr<GR_TextLayer> m_moveSnapshot;
    bool m_typingOpen = false;
    std::size_t m_typingUndoCount = 0;  // the history's list lengths when the typing step began
    std::size_t m_typingRedoCount = 0;
    UT_NodePath m_nodePath;
    QPointer<QWidget> m_focusWidget;
};
