#pragma once
#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_BezierPathRecorder.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Point2d.h"
#include "platform/UT_NodePath.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class CM_PaletteList;
class DT_UndoRecorder;
class DT_VectorToolContext;
class GR_DrawingAccess;
class GR_Layer;
class GR_VectorDrawingObj;
class DT_VectorPayload;

// A deep copy of the drawing through a memory stream, stored and loaded with the palette
// list (none allowed) and context value given.
[[nodiscard]] std::unique_ptr<GR_VectorDrawingObj> DT_CopyVectorDrawing(GR_VectorDrawingObj& drawing,
                                                                        CM_PaletteList* paletteList,
                                                                        std::int32_t contextValue);

// The cutter: a rubber rectangle (or, with Alt held at the press, a lasso) cuts a piece out of
// the current drawing, which can then be dragged elsewhere, deleted, copied or pasted. The cut
// is made on a scratch copy: every layer the outline touches is split in two, what lies inside
// going to a piece layer placed right after it. Until the piece is moved or deleted the real
// drawing is untouched; a move or a delete replaces the drawing's layers by the scratch copy's
// as one undo step. The view shows the scratch copy washed out with the piece at the move
// offset, and the outline in blue. Screen points are canvas-widget pixels; the outline, the
// offset and the copies are in drawing units.
class DT_CutterTool : public CDrawTool {
public:
    enum State : std::int32_t {
        kNoPiece = 0,     // no piece, or an outline being recorded
        kPieceCut = 1,    // piece cut or pasted; the drawing is unchanged
        kPressed = 2,     // pressed on the piece
        kMoving = 3,      // dragging the piece
        kMoved = 4,       // the piece was moved at least once
    };
    static constexpr std::int32_t kLassoCursor = 48;
    static constexpr std::int32_t kRectangleCursor = 27;
    static constexpr float kWashStrength = 0.65F;

    explicit DT_CutterTool(DT_ToolContext* context);
    ~DT_CutterTool() override;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void Reset() override;
    void DrawFeedback(GR_GraphicOps& ops) override { DrawOutline(ops); }
    bool DrawOverlay(GR_GraphicOps& ops) override { return DrawCutPiece(ops); }
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;
    void CopySelection(DB_Archive& archive) override;
    bool PasteSelection(DB_Archive& archive) override;
    [[nodiscard]] bool HasSelection() override { return !m_pieces.empty(); }
    void Deselect() override;
    bool SelectAll() override;
    void DeleteSelection(const UT_String& undoLabel) override;
    [[nodiscard]] bool Supports(std::uint32_t mask) const override {
        return HasCapabilities(kDeletes | kClipboard | kEditsSelection, mask);
    }
    bool WriteSelection(DB_Archive& archive) override;
    bool ReadSelection(DB_Archive& archive) override;

    // Cuts the current drawing along the outline into a new scratch copy; the piece layers
    // become those the cut inserted.
    void CutDrawing();
    // Lays the outline into the scratch access's drawing and splits the layers it touches.
    void CutScratch(GR_DrawingAccess& access);
    // The outline as a new top layer whose stroke marks the inside of the outline, with copies
    // of that stroke in every layer whose box meets the outline's grown by 1; null when the
    // layer did not survive the change.
    GR_Layer* InsertCutLine(GR_DrawingAccess& access);
    void SplitLayersByCutLine(GR_DrawingAccess& access, GR_Layer* cutLayer);
    // Moves the piece layers of the scratch copy by the offset and puts the scratch copy in
    // place of the drawing's content, as one undo step.
    void CommitMove(GR_Point2d offset);
    void TranslateOutline(GR_Point2d offset);
    // The scratch copy washed out with the piece at the offset; false when there is none.
    bool DrawCutPiece(GR_GraphicOps& ops);
    void DrawOutline(GR_GraphicOps& ops);

    [[nodiscard]] State GetState() const noexcept { return m_state; }
    [[nodiscard]] const std::set<UT_NodePath>& GetPieceLayers() const noexcept { return m_pieces; }
    [[nodiscard]] const GR_BezierPath2d& GetOutline() const noexcept { return m_outline; }
    void SetOutline(const GR_BezierPath2d& outline) { m_outline = outline; }
    [[nodiscard]] const std::vector<GR_BezierPath2d>& GetOutlineCopies() const noexcept { return m_outlineCopies; }
    [[nodiscard]] GR_VectorDrawingObj* GetScratchDrawing() const noexcept { return m_scratch.get(); }
    [[nodiscard]] GR_Point2d GetOffset() const noexcept { return m_offset; }
    [[nodiscard]] bool IsRecording() const noexcept { return m_recorder != nullptr; }

private:
    [[nodiscard]] DT_VectorToolContext* GetVectorContext() const;
    // Cuts into the given scratch holder and piece set, leaving the tool's own alone.
    void CutInto(std::unique_ptr<GR_VectorDrawingObj>& scratch, std::set<UT_NodePath>& pieces);
    // Whether the screen point lies on the piece, by a picking pass over the piece layers.
    bool IsOnPiece(UT_Point point);
    // Opens the undo step of a move or delete; null when none is recorded.
    DT_UndoRecorder* BeginCutterStep();
    // Replaces the real drawing's strokes by the scratch copy's layers (their texts stay).
    void ReplaceDrawingByScratch();
    void InsertPastedLayers(DT_VectorPayload& payload, GR_Point2d offset);
    [[nodiscard]] GR_Point2d ScreenDelta(UT_Point from, UT_Point to) const;

    GR_BezierPath2d m_outline;
    std::unique_ptr<GR_VectorDrawingObj> m_scratch;
    std::set<UT_NodePath> m_pieces;
    std::vector<GR_BezierPath2d> m_outlineCopies;
    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
    bool m_lasso = false;
    GR_Point2d m_offset{0.0, 0.0};
    State m_state = kNoPiece;
};
