// The select tool's edits of what is selected: recolouring and pen thickness from the pen
// panel, text properties, delete and smooth, with the panels kept in step with the selection.
#include "tools/framework/DT_SelectTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_SwapTextLayerCommand.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_PenStyleChange.h"
#include "drawing/GR_PenStyleManager.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/text/FUI_FontPropObservable.h"
#include "drawing/text/GR_TextLayer.h"
#include "drawing/GR_TextNode.h"

#include "geometry/GR_BezierPath2dFitter.h"
#include "geometry/GR_SmoothAndRefit.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <cmath>

namespace select_tool_edit {

// Pen-panel change kinds and the phases of a slider series.
constexpr std::int32_t kThicknessChange = 0;
// The two colour kinds differ for texts: SetColorHook passes a colour on to the font properties
// for this one and not for the combined kind below.
constexpr std::int32_t kColorChange = 2;
constexpr std::int32_t kColorAndThicknessChange = 3;
// A single edit both opens and closes its undo step. A series opens at phase 1 and closes at phase
// 3; a phase between them, such as 2, does neither.
constexpr std::int32_t kSinglePhase = 0;
constexpr std::int32_t kFirstPhase = 1;
constexpr std::int32_t kLastPhase = 3;
// Pencil lines: a one-pixel line and a line of the pen's thickness.
constexpr std::uint8_t kThinLine = 3;
// RecolorSelection moves a stroke between these two kinds by pen size: a size of 0 gives the thin
// line, another size the thick one.
constexpr std::uint8_t kThickLine = 4;
// Fonts: the property code the select tool does not apply (a re-read).
constexpr std::int32_t kRereadProperty = OB_FontPropUpdateData::kReread;
// The change kind of an ordinary edit of the drawing access.
constexpr std::uint32_t kOrdinaryChange = 1;

UT_String toolString(const char* key) { return UT_GetLocalizedString(key, "DT_Strings"); }

bool isPencilLine(const GR_VectorStroke& stroke) {
    const std::uint8_t kind = stroke.GetLineStyle().GetKind();
    return kind == kThinLine || kind == kThickLine;
}

GR_Point2d roundToGrid(GR_Point2d point, double grid) {
    // With a grid of 1024 the value 0.3 becomes 307.2, is rounded to 307 and comes back as
    // 0.2998046875. A power of two as grid makes the result exact in binary, so equal corners stay
    // equal.
    return {std::round(point.x * grid) / grid, std::round(point.y * grid) / grid};
}

// The polyline points [first, last] of a polyline path.
GR_BezierPath2d polylinePiece(const GR_BezierPath2d& points, int first, int last, double grid) {
    GR_BezierPath2d piece;
    // The last index is included, so two neighbouring pieces both hold the corner between them.
    for (int i = first; i <= last; ++i) {
        GR_Point2d p = points.GetPoint(i);
        // Just the ends are rounded. Both pieces at a corner round the same point in the same way
        // and so still meet; inner points keep their full precision.
        if (i == first || i == last) p = roundToGrid(p, grid);
        (void)piece.AddPoint(p, true);
    }
    return piece;
}

}  // namespace select_tool_edit

void DT_SelectTool::SyncPenStyle() {
    DT_ToolContext* context = GetToolContext();
    DT_DrawingToolManager* manager = context != nullptr ? context->GetManager() : nullptr;
    CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    if (pen == nullptr || m_selection == nullptr) return;
    int thickness = 0;
    // When the selection yields no line thickness the pen keeps its sizes, and just the pressure
    // notice at the end is sent.
    if (m_selection->GetLineThickness(thickness)) {
        // The minimum never exceeds the thickness. For a thickness of 6, a pressure pen with
        // minimum 2 keeps 2, one with minimum 10 is cut to 6, and a pen without pressure gets 6
        // for both sizes.
        const int minimum = std::min(thickness, pen->GetPressureApplies() ? pen->GetMinimumSize() : thickness);
        pen->SetSizes(minimum, thickness);
        OB_PenStyleUpdateData edited;
        edited.code = ToInt(GR_PenStyleChange::kEditedToo);
        GR_PenStyleObservable::Instance().NotifyObservers(manager, edited);
    }
    OB_PenStyleUpdateData pressure;
    pressure.code = ToInt(GR_PenStyleChange::kPressureToggled);
    GR_PenStyleObservable::Instance().NotifyObservers(manager, pressure);
}

void DT_SelectTool::PublishTextProperties() {
    DT_VectorToolContext* context = GetVectorContext();
    if (context == nullptr || m_selection == nullptr || !m_selection->HasTextLayers()) return;
    DT_TextAccess& text = context->GetTextAccess();
    // The text access works on one current text, so it is pointed at the first selected one for
    // the sync and then put back. Without the last step a later text edit would go to the wrong
    // layer.
    GR_TextLayer* previous = text.GetTextLayer();
    text.SetTextLayer(m_selection->GetTextLayers().front());
    text.SyncFontProperties();
    text.SetTextLayer(previous);
}

void DT_SelectTool::SetColorHook(const CPenStyle& penStyle, const OB_PenStyleUpdateData& update) {
    using namespace select_tool_edit;
    DT_VectorToolContext* context = GetVectorContext();
    if (context == nullptr || m_selection == nullptr) return;
    // Comes before the lock test: the shared font colour follows the pen even when the drawing
    // itself may not be edited.
    if (update.code == kColorChange && m_selection->HasTextLayers()) {
        FUI_FontPropObservable& fonts = FUI_FontPropObservable::instance();
        FUI_FontProps shared = fonts.GetProperties();
        const UT_UniqueId& id = penStyle.GetLineColorId();
        // Packs the two words of the colour id into one number, high word first: words 1 and 5
        // give 4294967301. The cast must come before the shift, since shifting a 32-bit value by
        // 32 bits is undefined.
        shared.format.colorId = (static_cast<std::uint64_t>(id.GetHighWord()) << 32) | id.GetLowWord();
        fonts.Change(shared, context->GetManager(), OB_FontPropUpdateData{OB_FontPropUpdateData::kColor, false});
    }
    if (context->IsDrawingLocked() || m_selection->IsEmpty()) return;
    DT_UndoRecorder* recorder = context->GetUndoRecorder();
    // Phases 1, 2, 2, 3 run through here as one Begin, four recolourings and one End, so a whole
    // slider movement is undone in one step.
    const bool opens = update.editPhase == kSinglePhase || update.editPhase == kFirstPhase;
    const bool closes = update.editPhase == kSinglePhase || update.editPhase == kLastPhase;
    if (opens && recorder != nullptr) {
        recorder->Begin(toolString(update.code == kColorChange ? "IDS_DT_SET_COLOR" : "IDS_DT_SET_PENSTYLE"));
        // True for a series and false for a single edit, which ends within this same call. Reset
        // uses the flag to end a series whose last phase did not come.
        m_penSeriesOpen = update.editPhase == kFirstPhase;
    }
    RecolorSelection(penStyle, update.code);
    if (closes && recorder != nullptr) {
        recorder->End();
        m_penSeriesOpen = false;
    }
}

void DT_SelectTool::RecolorSelection(const CPenStyle& penStyle, std::int32_t kind) {
    using namespace select_tool_edit;
    // Kind 3 turns on both parts, kind 2 just the colour and kind 0 just the thickness. Another
    // kind leaves the styles' values as they are.
    const bool color = kind == kColorChange || kind == kColorAndThicknessChange;
    const bool thickness = kind == kThicknessChange || kind == kColorAndThicknessChange;
    // A copy, because the live selection is cleared and restored below; the loops need a list that
    // stays put.
    const DT_DrawingSelection selection = *m_selection;
    // The edit may replace the selected strokes: the selection is found again afterwards
    // from its saved copy, which names strokes by their geometry.
    StoreSnapshot();
    GR_DrawingAccess& access = GetDrawingAccess();
    // The edits between BeginChange and EndChange form one change of the drawing; the selection is
    // restored after it has ended, when the new strokes are in place.
    access.BeginChange(kOrdinaryChange);
    for (const auto& [layer, entry] : selection.GetLayerSelections()) {
        if (color)
            for (GR_Contour* contour : entry.contours) {
                // A texture or gradient mapping stays with the shape.
                const UT_SharePtr<GR_Color> old = contour->GetFillColor();
                const UT_SharePtr<GR_Color> fill =
                    old && old->IsMapped() ? GR_Color::CreateMapped(penStyle.GetLineColorId(), old->GetTextureMatrix())
                                           : GR_Color::CreateFromId(penStyle.GetLineColorId());
                access.SetContourFillColor(contour, fill.Get());
            }
        for (GR_VectorStroke* stroke : entry.strokes) {
            if (!isPencilLine(*stroke)) continue;  // brush outlines keep their edges
            GR_LineStyle style = stroke->GetLineStyle();
            if (color) style.SetColorId(penStyle.GetLineColorId());
            if (thickness) {
                const int size = penStyle.GetMaximumSize();
                // A size of 0 switches to the thin kind and leaves the stored thickness alone. A
                // size of 5 gives the thick kind with thickness 5.
                style.SetKind(size != 0 ? kThickLine : kThinLine);
                if (size != 0) style.SetThickness(static_cast<float>(size));
            }
            (void)access.SetStrokeLineStyle(stroke, style);
        }
    }
    access.EndChange();
    // Restoring fills the shared selection, so it is done just when that is the very object this
    // tool edits. The live one is cleared first, since its pointers may name strokes the edit has
    // replaced.
    if (DT_Selection* shared = GetSharedSelection(); shared != nullptr && &shared->GetDrawingSelection() == m_selection) {
        m_selection->Clear();
        shared->Restore(*GetToolContext());
    }
}

void DT_SelectTool::OnFontPropertiesChanged(const OB_FontPropUpdateData& update) {
    DT_VectorToolContext* context = GetVectorContext();
    if (context == nullptr || m_selection == nullptr || !m_selection->HasTextLayers() ||
        update.property == select_tool_edit::kRereadProperty || context->IsDrawingLocked())
        return;
    UT_CommandHistory* history = context->GetCommandHistory();
    if (history != nullptr) history->BeginGroup();
    DT_TextAccess& text = context->GetTextAccess();
    // A copy of the list, as the loop takes layers out of the selection and puts others in.
    const std::vector<GR_TextLayer*> selected = m_selection->GetTextLayers();
    for (GR_TextLayer* layer : selected) {
        text.SetTextLayer(layer);
        // The property is applied to what is selected within the text, so its whole content is
        // selected first.
        text.SelectAll();
        GR_TextLayer* replaced = text.ApplyFontProperty(update, false);
        // Applying a property may put a new layer in place of the old one. The selection must then
        // follow it, or it would keep pointing at the layer that was replaced. Null or the same
        // layer needs no exchange.
        if (replaced != nullptr && replaced != layer) {
            (void)m_selection->RemoveTextLayer(layer);
            (void)m_selection->SelectTextLayer(*replaced);
        }
        // Leaves the text access without a current text, so nothing stays attached to the last
        // layer of the loop.
        text.SetTextLayer(nullptr);
    }
    if (history != nullptr) history->EndGroup(select_tool_edit::toolString("IDS_DT_TEXT_PROPERTY_CHANGE"));
    if (GR_CanvasObjList* list = context->GetCanvasObjList()) list->UpdateWidget();
}

void DT_SelectTool::DeleteSelection(const UT_String& undoLabel) {
    DT_VectorToolContext* context = GetVectorContext();
    if (context != nullptr && m_selection != nullptr && !m_selection->IsEmpty()) {
        UT_CommandHistory* history = context->GetCommandHistory();
        // The group spans strokes and texts, which are removed by different means, so that
        // together they form one entry in the history.
        if (history != nullptr) history->BeginGroup();
        // The deletion works from a copy and does not depend on the live selection, which is
        // cleared at the end.
        const DT_DrawingSelection selection = *m_selection;
        // A selection of texts alone skips this part and so opens no recorder step and no change
        // of the drawing.
        if (!selection.GetLayerSelections().empty()) {
            GR_DrawingAccess& access = context->GetDrawingAccess();
            if (DT_UndoRecorder* recorder = context->GetUndoRecorder()) recorder->Begin(undoLabel);
            access.BeginChange(select_tool_edit::kOrdinaryChange);
            DT_SelectionManipulator::DeleteSelection(access, selection);
            access.EndChange();
            if (DT_UndoRecorder* recorder = context->GetUndoRecorder()) recorder->End();
        }
        for (GR_TextLayer* text : selection.GetTextLayers()) {
            GR_TextNode* node = text->GetNode();
            // Texts are removed by a command that the history executes, so one without a node is
            // passed over, and without a history none are removed here.
            if (node == nullptr || history == nullptr) continue;
            DT_SwapTextLayerCommand remove(nullptr, UT_NodePath(node), context->GetVectorDrawing(),
                                           DT_TextSwapKind::kRemove, nullptr);
            (void)history->Execute(remove, u"Delete Text");
        }
        if (history != nullptr) history->EndGroup(undoLabel);
        SyncPenStyle();
    }
    // Stands outside the block above, so the selection and its saved copy are emptied even when
    // there was nothing to delete.
    if (m_selection != nullptr) m_selection->Clear();
    StoreSnapshot();
}

void DT_SelectTool::SmoothSelection() {
    DT_VectorToolContext* context = GetVectorContext();
    GR_VectorDrawingObj* drawing = context != nullptr ? context->GetVectorDrawing() : nullptr;
    if (drawing == nullptr || m_selection == nullptr || m_selection->IsEmpty() || context->IsDrawingLocked()) return;
    const DT_DrawingSelection selection = *m_selection;
    DT_UndoRecorder* recorder = context->GetUndoRecorder();
    if (recorder != nullptr) recorder->Begin(select_tool_edit::toolString("IDS_DT_SMOOTH_SELECTION"));
    DT_LayerCopyMap copies;
    // Taken before the change begins: the smoothing reads these copies while the drawing is being
    // altered.
    m_picker.ExtractSelection(selection, copies, false);
    GR_DrawingAccess& access = context->GetDrawingAccess();
    DT_DrawingSelection::ChangeListener listener;
    access.AddListener(&listener);
    access.BeginChange(select_tool_edit::kOrdinaryChange);
    // The smoothed layers go in before the old strokes come out. SmoothPaths looks up the source
    // layer by its path and inserts behind it, so that layer must still be there.
    for (auto& [path, copy] : copies) SmoothPaths(path, copy, *drawing);
    DT_SelectionManipulator::DeleteSelection(access, selection);
    access.EndChange();
    // The listener is local and must be detached before it goes out of scope; it keeps what it
    // gathered for GetAddedLayers below.
    access.RemoveListener(&listener);
    if (recorder != nullptr) recorder->End();
    // The old strokes are gone by now, so the selection is emptied and filled again from the
    // layers the listener saw being added.
    m_selection->Clear();
    std::vector<GR_Layer*> created;
    listener.GetAddedLayers(*drawing, created);
    for (GR_Layer* layer : created)
        if (layer != nullptr) (void)m_selection->SelectNode(*layer);
    StoreSnapshot();
    if (GR_CanvasObjList* list = context->GetCanvasObjList()) list->UpdateWidget();
}

// Each path is split at its corners; every piece between two corners is smoothed and fitted
// again on its own, so corners stay sharp. A path with no piece (fewer than two corners)
// replaces its stroke as it is, so deleting the selection afterwards loses nothing.
void DT_SelectTool::SmoothPaths(const UT_NodePath& layerPath, const DT_LayerCopy& copy, GR_VectorDrawingObj& drawing) {
    GR_BezierPath2dFitter fitter(kSmoothTolerance, 3, 0, 1, 1, 1, 0, 3, 100.0);
    // Two lists of the same paths in the same order: the raw pointers are what CreateStrokes
    // takes, and the owners keep the paths alive until then.
    std::vector<GR_ColoredBezierPath2d*> smoothed;
    std::vector<std::unique_ptr<GR_ColoredBezierPath2d>> owned;
    for (const auto& source : copy.paths) {
        GR_BezierPath2d points;
        std::vector<std::int32_t> corners;
        // The corners come back as indices into the polyline written to points, not into the
        // source path.
        fitter.FindCorners(*source, points, corners);
        if (corners.size() < 2) {
            // Nothing to smooth: the path goes into the new layer unchanged.
            owned.push_back(std::make_unique<GR_ColoredBezierPath2d>(*source));
            smoothed.push_back(owned.back().get());
            continue;
        }
        // Corners 0, 7 and 12 give the pieces 0 to 7 and 7 to 12: one piece fewer than there are
        // corners.
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
            const GR_BezierPath2d piece =
                select_tool_edit::polylinePiece(points, corners[i], corners[i + 1], kSmoothEndGrid);
            auto out = std::make_unique<GR_ColoredBezierPath2d>();
            GR_SmoothAndRefit(*out, piece, kSmoothPasses, kSmoothTolerance);
            // A result with fewer than two points cannot form a line, so that piece is left out.
            if (out->GetPointCount() < 2) continue;
            // Pieces of one path take over its line style and both side colours, so the split does
            // not show in how they are drawn.
            out->SetLineStyle(source->GetLineStyle());
            out->SetSideColor(0, source->GetSideColor(0));
            out->SetSideColor(1, source->GetSideColor(1));
            // The raw pointer is taken before the move, which leaves out empty.
            smoothed.push_back(out.get());
            owned.push_back(std::move(out));
        }
    }
    // Returns before a layer is inserted, so a copy without paths leaves no empty layer behind.
    if (smoothed.empty()) return;
    GR_DrawingAccess& access = GetDrawingAccess();
    UT_Node* sourceNode = layerPath.Resolve(drawing.GetLayerRoot());
    const auto* sourceLayer = dynamic_cast<GR_LayerNode*>(sourceNode);
    // The new layer takes over the source layer's attribute, or 0 when the path does not resolve
    // to a layer node that holds a layer.
    const std::int16_t code = sourceLayer != nullptr && sourceLayer->GetLayer() != nullptr
                                  ? sourceLayer->GetLayer()->GetAttribute()
                                  : std::int16_t{0};
    GR_Layer* layer = access.InsertLayerAfter(code, sourceNode);
    // Ownership has not been given up yet at this point, so the paths are freed with the list when
    // no layer could be made.
    if (layer == nullptr) return;
    for (auto& path : owned) (void)path.release();  // CreateStrokes takes and deletes them
    access.CreateStrokes(smoothed, layer);
}
