// The cutter: cutting a scratch copy along the outline, dragging the piece, and putting the
// scratch copy in place of the drawing when the piece is moved or deleted.
#include "tools/drawing/DT_CutterTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_LassoRecorder.h"
#include "tools/framework/DT_OverlayWindow.h"
#include "tools/framework/DT_PastePlacement.h"
#include "tools/framework/DT_RectRecorder.h"
#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_SelectionManipulator.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"
#include "tools/framework/DT_Util.h"
#include "tools/framework/DT_VectorPayload.h"

#include "render/views/CCanvasView.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_DrawingRenderBridge.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/DT_DrawingChangeListener.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "drawing/render/GR_LayerRenderer.h"
#include "drawing/text/GR_TextLayer.h"

#include "color/CM_PaletteList.h"
#include "geometry/GR_BezierPath2dArchive.h"
#include "geometry/GR_BezierPathIntersection.h"
#include "geometry/GR_Matrix2d.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <map>

namespace {

// Marks the copies of the cut line that InsertCutLine puts into the layers. cutterFindEqualStroke
// relies on this kind to tell a shortened copy from an ordinary stroke that merely runs along the
// line.
constexpr std::uint8_t kCutLineKind = 1;
// The stored selection holds no more piece layers or outline copies than this, and no deeper
// layer path.
constexpr std::int32_t kCutterMaxStoredEntries = 1 << 20;
constexpr std::int32_t kCutterMaxPathDepth = 64;
// A stroke of a layer counts as lying on the cut line when its middle is this close to it.
constexpr double kCutterOnLineSquared = 1.0 / (1024.0 * 1024.0);

// Returns a snapshot, so callers can insert layers while looping without meeting the new ones.
// Nodes that carry no layer are passed over.
std::vector<GR_Layer*> cutterAllLayers(const GR_VectorDrawingObj& drawing) {
    std::vector<GR_Layer*> layers;
    for (GR_LayerNode* node = drawing.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
        if (node->GetLayer() != nullptr) layers.push_back(node->GetLayer());
    return layers;
}

// Copies the stroke pointers out first, since callers move, remove or recolour strokes while
// looping and an index into the layer would then skip some.
std::vector<GR_VectorStroke*> cutterStrokesOf(const GR_Layer& layer) {
    std::vector<GR_VectorStroke*> strokes;
    strokes.reserve(static_cast<std::size_t>(layer.GetStrokeCount()));
    for (int i = 0; i < layer.GetStrokeCount(); ++i) strokes.push_back(layer.GetStroke(i));
    return strokes;
}

// The stroke of the cut layer that the stroke copies: one of the ring at its first point with
// an equal path; failing that (the copy was cut where strokes cross it), a cut-line stroke of
// the layer on which the copy's middle lies.
GR_VectorStroke* cutterFindEqualStroke(const GR_Layer& cutLayer, const GR_VectorStroke& stroke) {
    const GR_BezierPath2d& path = stroke.GetPath();
    if (path.GetPointCount() == 0) return nullptr;
    const GR_StrokeSide head = cutLayer.GetVertex(path.GetFirstPoint());
    GR_StrokeSide side = head;
    // The guard ends the walk even if the ring never returns to its head. With 3 strokes in the
    // cut layer it allows guard values 0 to 8, so 9 steps at most.
    for (int guard = 0; !side.IsClear() && guard <= 2 * cutLayer.GetStrokeCount() + 2; ++guard) {
        if (side.GetStroke()->GetPath() == path) return side.GetStroke();
        side = side.GetNext();
        if (side == head) break;
    }
    // An equal path is accepted for a stroke of any line kind, but lying close to the line is not
    // enough for an ordinary stroke: it would be treated as part of the cut and have its fills
    // cleared.
    if (stroke.GetLineStyle().GetKind() != kCutLineKind) return nullptr;
    const GR_Point2d middle = path.GetPointAt(0.5);
    for (int i = 0; i < cutLayer.GetStrokeCount(); ++i) {
        GR_VectorStroke* candidate = cutLayer.GetStroke(i);
        // Set anew for each candidate, so that each is measured against the full tolerance of
        // 1/1024 unit, held here as a square.
        double limit = kCutterOnLineSquared;
        double parameter = 0.0;
        if (GR_FindNearestPoint(candidate->GetPath(), middle, limit, parameter)) return candidate;
    }
    return nullptr;
}

// Tells whether the mark on the cut line encloses anything. The mark is a colour object with the
// no-colour id, so a non-null fill is enough here even though nothing visible is painted. The
// topology is updated first because the contours are read from it.
bool cutterHasFilledRegion(GR_Layer& layer) {
    layer.UpdateTopology();
    for (const GR_Contour* contour : layer.GetContours())
        if (!contour->IsOuterContour() && contour->GetFillColor() != nullptr) return true;
    return false;
}

void cutterWriteKey(DB_Archive& archive, const DT_DrawingKey& key) {
    archive.WriteInt32(key.scene);
    archive.WriteInt32(key.level);
    archive.WriteInt32(key.drawing);
}

// Reads the fields in the order in which cutterWriteKey stores them; the two must change together.
DT_DrawingKey cutterReadKey(DB_Archive& archive) {
    DT_DrawingKey key;
    key.scene = archive.ReadInt32();
    key.level = archive.ReadInt32();
    key.drawing = archive.ReadInt32();
    return key;
}

// Checks a stored count before it is used as a loop bound or a vector size, so that a damaged
// archive cannot ask for a huge allocation. Zero and the limit itself are accepted.
std::int32_t cutterReadCount(DB_Archive& archive, std::int32_t limit) {
    const std::int32_t count = archive.ReadInt32();
    if (count < 0 || count > limit) archive.ThrowUnexpectedData();
    return count;
}

}  // namespace

// Makes a deep copy by storing the drawing into memory and loading it again, so the copy has the
// same layer paths but shares no layers with the source. Both archives get the same palette list
// and context value, so that colours are resolved on loading as they were on storing.
std::unique_ptr<GR_VectorDrawingObj> DT_CopyVectorDrawing(GR_VectorDrawingObj& drawing, CM_PaletteList* paletteList,
                                                          std::int32_t contextValue) {
    DB_MemFile file;
    {
        // The writer lives in its own block so that it is finished with the file before the file
        // is rewound and read.
        DB_Archive writer(&file, true);
        (void)writer.SetContext(paletteList, contextValue);
        drawing.Store(writer);
    }
    file.Rewind();
    auto copy = std::make_unique<GR_VectorDrawingObj>();
    DB_Archive reader(&file, true);
    (void)reader.SetContext(paletteList, contextValue);
    copy->Load(reader);
    return copy;
}

DT_CutterTool::DT_CutterTool(DT_ToolContext* context) : CDrawTool(context) {}

// The qualified call names this class's Reset explicitly; virtual dispatch would not reach a
// derived class from a destructor anyway.
DT_CutterTool::~DT_CutterTool() { DT_CutterTool::Reset(); }

// Gives null when the tool runs in a context that is not a vector one; the callers test for that
// before they touch a drawing.
DT_VectorToolContext* DT_CutterTool::GetVectorContext() const {
    return dynamic_cast<DT_VectorToolContext*>(GetToolContext());
}

// Forgets the piece and the outline without touching the drawing: a cut that was not committed
// simply vanishes, while a committed move stays.
void DT_CutterTool::Reset() {
    m_recorder.reset();
    m_scratch.reset();
    m_pieces.clear();
    m_outlineCopies.clear();
    m_outline.Clear();
    m_offset = {0.0, 0.0};
    m_state = kNoPiece;
}

// Converts both points and subtracts, so the scroll position of the view cancels out and only its
// scale and rotation count. If one unit shows as 2 pixels, going from x 100 to x 140 gives 20
// units.
GR_Point2d DT_CutterTool::ScreenDelta(UT_Point from, UT_Point to) const {
    const GR_GraphicOps& ops = GetCanvasContext();
    const GR_Point2d a = ops.ScreenToModel(GR_Point2d{static_cast<double>(from.x), static_cast<double>(from.y)});
    const GR_Point2d b = ops.ScreenToModel(GR_Point2d{static_cast<double>(to.x), static_cast<double>(to.y)});
    return b - a;
}

// ---- gestures ------------------------------------------------------------------------------

void DT_CutterTool::OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) {
    m_recorder.reset();
    // This stays the reference point for the whole gesture. The drag and release handlers measure
    // from it and do not move it on.
    SetLastPoint(point);
    const bool picked = (m_state == kPieceCut || m_state == kMoved) && IsOnPiece(point);
    if (picked) {
        // A piece that was already moved keeps kMoved, which records that the drawing has been
        // replaced; WriteSelection depends on that to store the piece itself.
        if (m_state == kPieceCut) m_state = kPressed;
    } else {
        // A new outline: the earlier piece is abandoned (a move already committed stays).
        m_scratch.reset();
        m_pieces.clear();
        m_outlineCopies.clear();
        m_offset = {0.0, 0.0};
        // The Alt key is read once, at the press. Letting go of it during the gesture changes
        // neither the recorder nor the cursor.
        m_lasso = ReadModifiers().IsAlt();
        if (m_lasso)
            m_recorder = std::make_unique<DT_LassoRecorder>();
        else
            m_recorder = std::make_unique<DT_RectRecorder>();
        m_recorder->Begin(point);
        m_state = kNoPiece;
    }
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) (void)list->SaveBackBuffer();
}

void DT_CutterTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points, const float* /*pressures*/,
                                  std::int32_t count) {
    if (points == nullptr || count <= 0) return;
    const UT_Point last = points[count - 1];
    if ((m_state == kPressed || m_state == kMoving || m_state == kMoved) && HasMovedFromLastPoint(last)) {
        // Overwrites the offset instead of adding to it, as it is measured from the press each
        // time. Pressing at x 10 and dragging to 15 and then 30 gives the distance from 10 to 30.
        // Nothing is written to the scratch copy yet; DrawCutPiece applies the offset while
        // drawing.
        m_offset = ScreenDelta(GetLastPoint(), last);
        if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) list->Redraw(GetCanvasContext());
        if (m_state == kPressed) m_state = kMoving;
        return;
    }
    if (m_recorder == nullptr) return;
    m_recorder->Add(points, count);
    if (DT_OverlayWindow* overlay = GetFeedbackOverlay()) m_recorder->DrawFeedback(GetCanvasContext(), overlay);
}

void DT_CutterTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point point) {
    GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList();
    if (list == nullptr) return;
    (void)list->InvalidateBackBuffer();
    // Ends an outline gesture. The recorded screen points become a path in drawing coordinates,
    // which later zooming or scrolling does not affect, and the scratch copy is cut along it. An
    // outline that catches nothing leaves the tool as if no gesture had happened.
    if (m_recorder != nullptr) {
        m_recorder->End(point);
        m_outline.Clear();
        DT_LassoRecorder::ToModelPath(GetCanvasContext(), m_recorder->GetPoints(), m_outline);
        m_recorder.reset();
        if (m_outline.GetPointCount() > 0) CutDrawing();
        if (m_pieces.empty()) {
            Reset();
            list->UpdateWidget();
            return;
        }
        m_state = kPieceCut;
    } else if (m_state == kMoving || m_state == kMoved) {
        if (!HasMovedFromLastPoint(point)) {
            // Released where it was pressed: a click, which moves nothing.
            m_offset = {0.0, 0.0};
            if (m_state == kMoving) m_state = kPieceCut;
        } else {
            DT_DrawingToolManager* manager = GetToolContext()->GetManager();
            // The shared selection is cleared before the commit, because CommitMove removes the
            // drawing's strokes that it may refer to.
            if (manager != nullptr && !manager->GetSelection().IsEmpty()) manager->ClearSelection(false);
            m_offset = ScreenDelta(GetLastPoint(), point);
            CommitMove(m_offset);
            m_state = kMoved;
        }
    }
    if (m_pieces.empty()) Reset();
    list->UpdateWidget();
}

// During an outline gesture the cursor shows the recorder in use; otherwise it shows which one the
// next press would start.
std::int32_t DT_CutterTool::GetCursorId(UT_Point /*point*/) {
    if (m_recorder != nullptr) return m_lasso ? kLassoCursor : kRectangleCursor;
    return ReadModifiers().IsAlt() ? kLassoCursor : kRectangleCursor;
}

// Hit test for a press. The offset is subtracted because the layers still lie where they were cut
// while the piece is shown shifted: with an offset of 10 in x, a press at 25 is tested at 15.
bool DT_CutterTool::IsOnPiece(UT_Point point) {
    if (m_scratch == nullptr || m_pieces.empty()) return false;
    // The piece where it is shown: a region of a piece layer under the point, or, for a piece
    // of lines only, the box of its layer.
    const GR_Point2d p =
        GetCanvasContext().ScreenToModel(GR_Point2d{static_cast<double>(point.x), static_cast<double>(point.y)}) -
        m_offset;
    for (const UT_NodePath& path : m_pieces) {
        GR_Layer* layer = m_scratch->GetLayerAtPath(path);
        if (layer == nullptr) continue;
        // The contour search below reads the layer's regions, so they must be current first.
        layer->UpdateTopology();
        if (layer->FindContourAt(p) != nullptr) return true;
        if (layer->GetFilledBoundingBox().IsEmpty() && layer->GetBoundingBox().Contains(p)) return true;
    }
    return false;
}

// ---- the cut -------------------------------------------------------------------------------

void DT_CutterTool::CutDrawing() { CutInto(m_scratch, m_pieces); }

// Cuts a fresh copy of the current drawing along m_outline and returns the copy with the paths of
// its piece layers. CutDrawing passes the tool's own members, CopySelection its locals, so copying
// leaves the shown piece alone. Both refill m_outlineCopies through CutScratch. Without a drawing
// both results are empty; when the outline catches nothing, the copy is returned with no pieces.
void DT_CutterTool::CutInto(std::unique_ptr<GR_VectorDrawingObj>& scratch, std::set<UT_NodePath>& pieces) {
    scratch.reset();
    pieces.clear();
    DT_VectorToolContext* context = GetVectorContext();
    GR_VectorDrawingObj* drawing = context != nullptr ? context->GetCurrentVectorDrawing() : nullptr;
    if (drawing == nullptr) return;
    scratch = DT_CopyVectorDrawing(*drawing, nullptr, -1);
    // A separate access bound to the scratch copy keeps the cut away from the current drawing and
    // from the tool's own access. Only the colour lookup is borrowed from the latter.
    GR_DrawingAccess access(&GetCanvasContext());
    access.SetColorLookup(GetDrawingAccess().GetColorLookup());
    access.SetDrawing(scratch.get());
    GR_DrawingAccess::GR_ChangeListener listener;
    access.AddListener(&listener);
    CutScratch(access);
    std::set<UT_NodePath> added;
    // Asked for after the cut is complete, so that the paths describe the final layer tree. Added
    // nodes that hold no layer any more are filtered out below.
    listener.GetAddedNodePaths(added);
    for (const UT_NodePath& path : added)
        if (scratch->GetLayerAtPath(path) != nullptr) pieces.insert(path);
    access.RemoveListener(&listener);
    // The scratch copy outlives this local access, so the two are separated before the access is
    // destroyed.
    access.SetDrawing(nullptr);
}

// Runs the cut in its fixed order: the line is inserted and marked, the layers are split by it,
// its paths are kept for DrawOutline, and its strokes are removed. The paths have to be copied
// before the removal, and the split needs the marked line in place.
void DT_CutterTool::CutScratch(GR_DrawingAccess& access) {
    m_outlineCopies.clear();
    GR_Layer* cutLayer = InsertCutLine(access);
    if (cutLayer == nullptr) return;
    SplitLayersByCutLine(access, cutLayer);
    for (int i = 0; i < cutLayer->GetStrokeCount(); ++i) m_outlineCopies.push_back(cutLayer->GetStroke(i)->GetPath());
    access.RemoveLayerStrokes(cutLayer);
}

GR_Layer* DT_CutterTool::InsertCutLine(GR_DrawingAccess& access) {
    GR_VectorDrawingObj* drawing = access.GetDrawing();
    if (drawing == nullptr || m_outline.GetPointCount() < 2) return nullptr;
    GR_ColoredBezierPath2d line;
    static_cast<GR_BezierPath2d&>(line) = m_outline;
    line.SetLineStyle(GR_LineStyle(kCutLineKind, UT_UniqueId(0), 1.0F));
    // This colour object is only a marker: a side that holds it counts as inside the cut, a side
    // with a null colour as outside.
    const UT_SharePtr<GR_Color> noColor = GR_Color::CreateFromId(GR_Color::NoColorId());
    const GR_LineStyle hidden(0, UT_UniqueId(0), 1.0F);

    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* cutLayer = access.InsertLayerAfter(0, nullptr);
    GR_DrawingAccess::GR_LayerListener listener(cutLayer);
    access.AddListener(&listener);
    GR_VectorStroke* stroke = cutLayer != nullptr ? access.CreateStroke(&line, cutLayer) : nullptr;
    if (stroke != nullptr) {
        // The box is widened by one unit so that a layer which just touches the outline still
        // receives a copy of the line.
        GR_BoundingBox box = stroke->GetPath().GetBoundingBox();
        if (!box.IsEmpty()) box.Inflate(1.0);
        for (GR_Layer* layer : cutterAllLayers(*drawing)) {
            if (layer == cutLayer) continue;
            layer->UpdateTopology();
            // The copy crosses the layer's strokes, which are cut at the crossings. Afterwards
            // each stroke lies on one side of the line, and SplitLayersByCutLine can sort whole
            // strokes.
            if (layer->GetBoundingBox().Intersects(box)) (void)access.CopyStroke(stroke, layer);
        }
        // The mark and the hidden style are set after the copies are made, so the copies carry no
        // mark and keep the cut-line kind by which they are recognised later.
        access.SetStrokeFillColor(stroke, noColor.Get(), 0);
        (void)access.SetStrokeLineStyle(stroke, hidden);
    }
    access.EndChange();
    access.RemoveListener(&listener);
    // The listener stays attached until the change has ended, so it also sees the cut layer being
    // removed then. In that case the pointer must not be used again.
    if (cutLayer == nullptr || listener.GetLastChange().kind == GR_NodeChange::kRemoved) return nullptr;

    // The marked side is the inside of the outline only for one direction of drawing it: for
    // the other the mark lands on the outside, which is never a region, and is moved across.
    if (!cutterHasFilledRegion(*cutLayer) && cutLayer->GetStrokeCount() > 0) {
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        // Moves the mark from side 0 to side 1 on each stroke, because a line that crosses itself
        // may consist of several by now.
        for (GR_VectorStroke* each : cutterStrokesOf(*cutLayer)) {
            access.SetStrokeFillColor(each, nullptr, 0);
            access.SetStrokeFillColor(each, noColor.Get(), 1);
        }
        access.EndChange();
    }
    return cutLayer;
}

// Gives each touched layer a piece layer and sorts its strokes into three groups: copies of the
// cut line go into both layers, strokes inside the marked region move to the piece, and the rest
// stay. The caller must have put the copies into the layers with InsertCutLine.
void DT_CutterTool::SplitLayersByCutLine(GR_DrawingAccess& access, GR_Layer* cutLayer) {
    GR_VectorDrawingObj* drawing = access.GetDrawing();
    if (drawing == nullptr || cutLayer == nullptr) return;
    cutLayer->UpdateTopology();
    const GR_BoundingBox cutBox = cutLayer->GetBoundingBox();
    // Collected before anything is inserted, so the piece layers created below are not split in
    // their turn.
    std::vector<GR_Layer*> listed;
    for (GR_Layer* layer : cutterAllLayers(*drawing)) {
        if (layer == cutLayer) continue;
        layer->UpdateTopology();
        if (layer->GetBoundingBox().Intersects(cutBox)) listed.push_back(layer);
    }
    if (listed.empty()) return;
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    for (GR_Layer* layer : listed) {
        // The piece gets the attribute of its source layer and the place directly after it, so the
        // cut barely disturbs the stacking of the drawing.
        GR_Layer* piece = access.InsertLayerAfter(layer->GetAttribute(), layer->GetNode());
        if (piece == nullptr) continue;
        for (GR_VectorStroke* stroke : cutterStrokesOf(*layer)) {
            if (const GR_VectorStroke* line = cutterFindEqualStroke(*cutLayer, *stroke)) {
                // A copy of the cut line: the layer keeps the fill on the unmarked side, the
                // piece on the marked one.
                GR_VectorStroke* copy = access.CopyStroke(stroke, piece);
                // With the mark on side 0 and red on both sides of the stroke, the layer's stroke
                // ends up with red on side 1 alone and the piece's copy with red on side 0 alone.
                // Each half therefore keeps its fill up to the cut and no fill leaks past it.
                for (const int side : {0, 1}) {
                    if (line->GetSideColor(side) != nullptr)
                        access.SetStrokeFillColor(stroke, nullptr, side);
                    else if (copy != nullptr)
                        access.SetStrokeFillColor(copy, nullptr, side);
                }
                continue;
            }
            // The strokes no longer cross the line, so the middle of a stroke decides for its
            // whole length. Being within some region is not enough: an unmarked one lies outside
            // the cut and its strokes stay.
            const GR_Contour* region = cutLayer->FindContourAt(stroke->GetPath().GetPointAt(0.5));
            if (region != nullptr && region->GetFillColor() != nullptr) access.MoveStrokeToLayer(stroke, piece);
        }
    }
    access.EndChange();
}

// ---- moving and deleting -----------------------------------------------------------------

DT_UndoRecorder* DT_CutterTool::BeginCutterStep() {
    DT_VectorToolContext* context = GetVectorContext();
    if (context == nullptr || context->GetCurrentVectorDrawing() == nullptr) return nullptr;
    DT_UndoRecorder* recorder = context->GetUndoRecorder();
    if (recorder != nullptr) recorder->Begin(UT_GetLocalizedString("IDS_DT_CUTTER_TOOL", "DT_Strings"));
    return recorder;
}

// Puts the layers of the scratch copy in place of those of the current drawing. It works through
// the tool's own access rather than one bound to the scratch copy, and callers place it between
// BeginCutterStep and End so that the removal and the refill are undone together.
void DT_CutterTool::ReplaceDrawingByScratch() {
    DT_VectorToolContext* context = GetVectorContext();
    if (context == nullptr || m_scratch == nullptr || context->GetCurrentVectorDrawing() == nullptr) return;
    GR_DrawingAccess& access = GetDrawingAccess();
    // Only the layers are replaced: the text objects are left as they are.
    access.RemoveAllStrokes();
    access.AppendDrawing(m_scratch.get());
}

// Makes a finished drag permanent: the piece is shifted inside the scratch copy, which then
// replaces the drawing within one undo step. The scratch copy and the piece paths are kept, so the
// same piece can be dragged again without a new cut.
void DT_CutterTool::CommitMove(GR_Point2d offset) {
    if (m_scratch == nullptr) return;
    GR_DrawingAccess access(&GetCanvasContext());
    access.SetColorLookup(GetDrawingAccess().GetColorLookup());
    access.SetDrawing(m_scratch.get());
    // The paths are resolved to layers before any stroke is removed, since a path depends on the
    // shape of the layer tree.
    std::vector<GR_Layer*> layers;
    for (const UT_NodePath& path : m_pieces)
        if (GR_Layer* layer = m_scratch->GetLayerAtPath(path)) layers.push_back(layer);
    // Fills with a gradient or texture mapping move with the piece; shapes that shared a
    // colour object still share one.
    std::map<const GR_Color*, UT_SharePtr<GR_Color>> colors;
    DT_UndoRecorder* recorder = BeginCutterStep();
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    for (GR_Layer* layer : layers) {
        std::vector<std::unique_ptr<GR_ColoredBezierPath2d>> moved;
        const std::vector<GR_VectorStroke*> strokes = cutterStrokesOf(*layer);
        // The paths are copied out with their colours and styles first, because the strokes they
        // come from are removed next.
        for (const GR_VectorStroke* stroke : strokes)
            moved.push_back(std::make_unique<GR_ColoredBezierPath2d>(stroke->MakeColoredPath()));
        DT_TranslatePathsRemapColors(offset, moved, colors);
        // The old strokes all go before the first moved one is created, so that the new ones
        // cannot be cut where they would cross their own old positions.
        for (GR_VectorStroke* stroke : strokes) access.RemoveStroke(stroke);
        for (const auto& path : moved) (void)access.CreateStroke(path.get(), layer);
    }
    access.EndChange();
    access.SetDrawing(nullptr);
    // The view keeps each layer's display until told: the pieces would stay drawn where
    // they were cut out.
    if (GetToolContext()->GetCanvasObjList() != nullptr)
        for (GR_Layer* layer : layers) DT_DrawingChangeListener::ForgetLayer(layer);
    TranslateOutline(offset);
    // The shift is now part of the geometry and must not be applied again: a stroke at x 10 moved
    // by 30 lies at 40, and a remaining offset would show it at 70.
    m_offset = {0.0, 0.0};
    ReplaceDrawingByScratch();
    if (recorder != nullptr) recorder->End();
}

// Keeps the outline on the moved piece. CopySelection cuts along m_outline again, and DrawOutline
// draws the copies, so both have to follow.
void DT_CutterTool::TranslateOutline(GR_Point2d offset) {
    const GR_Matrix2d move = GR_Matrix2d::Translation(offset);
    m_outline.Transform(move);
    for (GR_BezierPath2d& copy : m_outlineCopies) copy.Transform(move);
}

// Empties the piece layers in the scratch copy and puts the remainder in place of the drawing. The
// undo step covers just the replacement, as the scratch copy is not part of the drawing. The label
// passed in is ignored in favour of the tool's own name.
void DT_CutterTool::DeleteSelection(const UT_String& /*undoLabel*/) {
    if (m_pieces.empty() || m_scratch == nullptr) return;
    GR_DrawingAccess access(&GetCanvasContext());
    access.SetColorLookup(GetDrawingAccess().GetColorLookup());
    access.SetDrawing(m_scratch.get());
    std::vector<GR_Layer*> layers;
    for (const UT_NodePath& path : m_pieces)
        if (GR_Layer* layer = m_scratch->GetLayerAtPath(path)) layers.push_back(layer);
    for (GR_Layer* layer : layers) access.RemoveLayerStrokes(layer);
    access.SetDrawing(nullptr);
    DT_UndoRecorder* recorder = BeginCutterStep();
    ReplaceDrawingByScratch();
    if (recorder != nullptr) recorder->End();
    Reset();
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) list->UpdateWidget();
}

// Drops the piece and redraws. No undo step is needed, since the drawing already holds whatever
// was committed.
void DT_CutterTool::Deselect() {
    Reset();
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) list->UpdateWidget();
}

// Cuts along the bounding box of the drawing as if the user had drawn it. The result reports
// whether there was a drawing to work on, not whether a piece came out: an empty drawing also
// gives true.
bool DT_CutterTool::SelectAll() {
    DT_VectorToolContext* context = GetVectorContext();
    GR_VectorDrawingObj* drawing = context != nullptr ? context->GetCurrentVectorDrawing() : nullptr;
    if (drawing == nullptr) return false;
    Reset();
    const GR_BoundingBox box = drawing->GetBoundingBox();
    if (!box.IsEmpty()) {
        // The four corners with the first one repeated to close the outline. A box from (0, 0) to
        // (100, 50) gives (0, 0), (0, 50), (100, 50), (100, 0), (0, 0).
        for (const GR_Point2d p : {GR_Point2d{box.GetXMin(), box.GetYMin()}, GR_Point2d{box.GetXMin(), box.GetYMax()},
                                   GR_Point2d{box.GetXMax(), box.GetYMax()}, GR_Point2d{box.GetXMax(), box.GetYMin()},
                                   GR_Point2d{box.GetXMin(), box.GetYMin()}})
            (void)m_outline.AddPoint(p, true);
        CutDrawing();
    }
    if (!m_pieces.empty()) m_state = kPieceCut;
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) list->UpdateWidget();
    return true;
}

// ---- drawing ---------------------------------------------------------------------------------

bool DT_CutterTool::DrawCutPiece(GR_GraphicOps& ops) {
    if (m_scratch == nullptr || m_pieces.empty()) return false;
    const GR_DrawingRenderBridge* bridge = GR_DrawingRenderBridge::Get();
    if (bridge == nullptr) return false;
    const bool picking = ops.GetPickingMode() != 0;
    const VS_Matrix4 model = ops.GetModelMatrix();
    GR_GraphicOpsWashColorTransform wash(kWashStrength);
    GR_GraphicOpsColorTransform* own = ops.GetColorTransform();
    std::set<const GR_Layer*> pieces;
    for (const UT_NodePath& path : m_pieces)
        if (const GR_Layer* layer = m_scratch->GetLayerAtPath(path)) pieces.insert(layer);
    for (GR_Layer* layer : cutterAllLayers(*m_scratch)) {
        // Set back for each layer, because the translation is multiplied onto the current matrix
        // and would otherwise add up from one piece layer to the next and shift the other layers
        // too.
        ops.SetModelMatrix(model);
        if (pieces.contains(layer)) {
            ops.ConcatModelTransform(GR_Matrix2d::Translation(m_offset));
            (void)ops.SetColorTransform(own);
        } else {
            if (picking) continue;
            (void)ops.SetColorTransform(&wash);
        }
        bridge->RenderLayer(ops, layer);
    }
    // Both settings are handed back as they were found. The wash is a local object, so the
    // graphics context must not keep pointing to it after the return.
    ops.SetModelMatrix(model);
    (void)ops.SetColorTransform(own);
    if (!picking)
        for (GR_TextNode* node = m_scratch->GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode())
            if (node->GetTextLayer() != nullptr) bridge->RenderTextLayer(ops, node->GetTextLayer());
    return true;
}

// Draws the pieces of the cut line saved by CutScratch over the picture, shifted like the piece
// itself during a drag.
void DT_CutterTool::DrawOutline(GR_GraphicOps& ops) {
    if (m_outlineCopies.empty()) return;
    const VS_Matrix4 model = ops.GetModelMatrix();
    ops.ConcatModelTransform(GR_Matrix2d::Translation(m_offset));
    GR_LayerRenderer renderer;
    for (const GR_BezierPath2d& copy : m_outlineCopies) renderer.DrawPath(ops, copy, DT_Util::kHandleBlue, false, 0.0, 1.0);
    ops.SetModelMatrix(model);
}

// ---- clipboard -------------------------------------------------------------------------------

void DT_CutterTool::CopySelection(DB_Archive& archive) {
    DT_VectorToolContext* context = GetVectorContext();
    if (context == nullptr || context->GetCurrentVectorDrawing() == nullptr) return;
    std::unique_ptr<GR_VectorDrawingObj> reduced;
    std::set<UT_NodePath> pieces;
    CutInto(reduced, pieces);
    if (reduced == nullptr) return;
    {
        // Only the top-level piece layers stay; removing from the last keeps earlier paths.
        GR_DrawingAccess access(&GetCanvasContext());
        access.SetDrawing(reduced.get());
        const UT_Node* root = reduced->GetLayerRoot();
        const auto count = static_cast<std::uint32_t>(root != nullptr ? root->GetChildCount() : 0);
        // The test comes before the decrement, so the unsigned index never wraps: a count of 3
        // visits 2, 1 and 0, and a count of 0 visits nothing. The leading 0 of the path stands for
        // the layer root.
        for (std::uint32_t i = count; i-- > 0;)
            if (!pieces.contains(UT_NodePath{0, i})) (void)access.RemoveNodeAt(UT_NodePath{0, i});
        access.SetDrawing(nullptr);
    }

    const UT_UniqueId copyId = UT_UniqueId::New();
    archive.WriteUniqueId(copyId);
    archive.WriteString(UT_String(kDT_VectorPayloadTag));
    const DT_DrawingKey cell = context->GetCurrentCellKey();
    cutterWriteKey(archive, cell);
    // Collected from the reduced copy, so colours used solely by the removed layers do not travel
    // with the piece.
    DT_ColorTable table;
    DT_CollectDrawingColors(*reduced, table, archive.GetPaletteList(), archive.GetContextValue());
    DT_WriteColorTable(archive, table);

    DT_DrawingSelection selection;
    if (UT_Node* root = reduced->GetLayerRoot())
        for (UT_Node* child = root->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            (void)selection.SelectSubtree(*child);
    DT_LayerCopyMap copies;
    DT_SelectionManipulator manipulator;
    manipulator.ExtractSelection(selection, copies, false);
    // The layer attributes are recorded by layer path beside the copied paths, so that the pasted
    // layers can get their codes back.
    DT_LayerCodeMap codes;
    for (const auto& [layer, entry] : selection.GetLayerSelections())
        codes[DT_DrawingSelection::GetLayerPath(*layer)] = layer->GetAttribute();
    DT_WriteVectorLayers(archive, copies, codes);
    DT_WriteTextObjects(archive, {});
    selection.Clear();

    // Offsets remembered for an earlier copy no longer apply. The new id is the one written into
    // the payload, so a paste can tell that it comes from this copy, and the source cell starts
    // with a default offset.
    context->ClearPasteOffsets();
    context->SetCopySource(copyId);
    context->SetPasteOffset(cell, DT_PasteOffset{});
}

bool DT_CutterTool::PasteSelection(DB_Archive& archive) {
    DT_VectorToolContext* context = GetVectorContext();
    if (context == nullptr) return false;
    // The payload is read and checked whole, and refused without layers (the cutter pastes no
    // text objects), before the colour recovery touches the palettes.
    DT_VectorPayload payload;
    if (!DT_ReadVectorPayload(archive, payload) || payload.layers.empty()) return false;
    if (CM_PaletteList* palettes = archive.GetPaletteList()) payload.RecoverColors(*palettes, archive.GetContextValue());

    // Reached only with an accepted payload, so a refused paste leaves the current piece and
    // outline as they were.
    Reset();
    if (DT_Selection* shared = context->GetSelection()) shared->DropSaved();
    bool existed = false;
    (void)context->GetOrCreateDrawing(existed);
    GR_VectorDrawingObj* drawing = context->GetCurrentVectorDrawing();
    if (drawing == nullptr) return false;
    // An undo recording is opened here just for a drawing that was there before the paste; the
    // matching end below tests the same flag.
    if (existed) context->BeginUndoRecording(UT_GetLocalizedString("IDS_DT_PASTE_OBJECT", "DT_Strings"));

    const GR_Point2d offset =
        DT_ComputePasteOffsetInViewport(*context, GetCanvasContext(), payload.layers, payload.copyId);
    InsertPastedLayers(payload, offset);

    // Copied after the insertion, so the scratch copy contains the pasted layers and the paths
    // gathered in m_pieces name the same layers in it. A copy made earlier would lack them, and
    // the piece could be neither drawn nor dragged.
    m_scratch = DT_CopyVectorDrawing(*drawing, archive.GetPaletteList(), archive.GetContextValue());
    m_state = kPieceCut;
    if (existed) context->EndUndoRecording();
    if (m_pieces.empty()) Reset();
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) list->UpdateWidget();
    return true;
}

// Inserts the payload into the current drawing itself, unlike a cut, and makes the added layers
// the piece. The caller takes the scratch copy afterwards.
void DT_CutterTool::InsertPastedLayers(DT_VectorPayload& payload, GR_Point2d offset) {
    GR_DrawingAccess& access = GetDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetDrawing();
    if (drawing == nullptr || payload.layers.empty()) return;
    GR_DrawingAccess::GR_ChangeListener listener;
    access.AddListener(&listener);
    DT_InsertPayloadLayers(access, payload, offset);
    access.RemoveListener(&listener);
    std::set<UT_NodePath> added;
    listener.GetAddedNodePaths(added);
    m_pieces.clear();
    for (const UT_NodePath& path : added)
        if (drawing->GetLayerAtPath(path) != nullptr) m_pieces.insert(path);
}

// ---- tool state ------------------------------------------------------------------------------

bool DT_CutterTool::WriteSelection(DB_Archive& archive) {
    cutterWriteKey(archive, GetToolContext()->GetCurrentCellKey());
    m_outline.WritePoints(archive);
    const bool moved = m_state == kMoved;
    archive.WriteBool(moved);
    if (moved) {
        archive.WriteInt32(static_cast<std::int32_t>(m_pieces.size()));
        for (const UT_NodePath& path : m_pieces) {
            // Each path is written as its length followed by its indexes, so the path {0, 2}
            // becomes 2, 0, 2.
            archive.WriteInt32(static_cast<std::int32_t>(path.GetLength()));
            for (const std::uint32_t index : path.GetIndexes()) archive.WriteInt32(static_cast<std::int32_t>(index));
        }
        archive.WriteInt32(static_cast<std::int32_t>(m_outlineCopies.size()));
        for (const GR_BezierPath2d& copy : m_outlineCopies) copy.WritePoints(archive);
    }
    return true;
}

// Restores what WriteSelection stored, provided that the tool is on the same cell again. The data
// is read in full before the cell matters, so the archive ends up at the right position even when
// the content is dropped.
bool DT_CutterTool::ReadSelection(DB_Archive& archive) {
    const DT_DrawingKey key = cutterReadKey(archive);
    const bool sameCell = key == GetToolContext()->GetCurrentCellKey();
    GR_BezierPath2d outline;
    outline.ReadPoints(archive);
    const bool moved = archive.ReadBool();
    m_recorder.reset();
    if (moved) {
        std::set<UT_NodePath> pieces;
        const std::int32_t count = cutterReadCount(archive, kCutterMaxStoredEntries);
        for (std::int32_t i = 0; i < count; ++i) {
            UT_NodePath path;
            const std::int32_t length = cutterReadCount(archive, kCutterMaxPathDepth);
            for (std::int32_t k = 0; k < length; ++k) {
                const std::int32_t index = archive.ReadInt32();
                // A negative index would turn into a huge unsigned one: -1 would become
                // 4294967295.
                if (index < 0) archive.ThrowUnexpectedData();
                path.Append(static_cast<std::uint32_t>(index));
            }
            pieces.insert(path);
        }
        std::vector<GR_BezierPath2d> copies(static_cast<std::size_t>(cutterReadCount(archive, kCutterMaxStoredEntries)));
        for (GR_BezierPath2d& copy : copies) copy.ReadPoints(archive);
        GR_VectorDrawingObj* drawing = GetToolContext()->GetCurrentVectorDrawing();
        if (sameCell && drawing != nullptr) {
            // The committed move is already part of the drawing, so a plain copy serves as the
            // scratch copy and no cut is made. The stored paths are then valid in it.
            m_scratch = DT_CopyVectorDrawing(*drawing, archive.GetPaletteList(), archive.GetContextValue());
            m_pieces = std::move(pieces);
            m_outlineCopies = std::move(copies);
            m_outline = outline;
            m_state = kMoved;
        } else {
            Reset();
        }
    } else if (sameCell) {
        // Comes before the assignment, because Reset also clears m_outline.
        Reset();
        m_outline = outline;
        if (m_outline.GetPointCount() > 0) CutDrawing();
        // The drawing may have changed since the selection was stored, so the outline may now
        // catch nothing; the tool then returns to having no piece.
        if (!m_outlineCopies.empty() && !m_pieces.empty())
            m_state = kPieceCut;
        else
            Reset();
    } else {
        Reset();
    }
    // The branch for a moved piece does not pass through Reset, so an offset left from a drag is
    // cleared here for it.
    m_offset = {0.0, 0.0};
    return true;
}
