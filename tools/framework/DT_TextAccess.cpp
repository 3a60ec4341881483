/*
 * Keeps hold of the one text object being edited in a vector drawing, and handles hit testing,
 * caret, undo recording, creation and deletion for it. The object is identified by m_nodePath,
 * while m_textLayer is a pointer found through that path; methods such as Translate and
 * SetTextWidth call ResolveTextLayer first, because an undo may have replaced the node. Width
 * changes are made on a clone, which RecordChange writes into the layer after building the undo
 * command from the old state.
 */
#include "tools/framework/DT_TextAccess.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/CPenStyle.h"
#include "drawing/GR_PenStyleManager.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/text/GR_TextLayer.h"
#include "drawing/text/GR_TextLine.h"
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BoundingBox.h"

#include "persistence/DB_Archive.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_UniqueId.h"

#include <QWidget>

#include <algorithm>

namespace text_access {

constexpr char kStringTable[] = "DT_Strings";

UT_String localized(const char* key) { return UT_GetLocalizedString(key, kStringTable); }

GR_BoundingBox boxOfCorners(const std::array<GR_Point2d, 4>& corners) {
    GR_BoundingBox box;
    for (const GR_Point2d& corner : corners) box.AddPoint(corner);
    return box;
}

// Which side of the line through a and b the point lies on: positive left, 0 on it.
double sideOf(GR_Point2d a, GR_Point2d b, GR_Point2d p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Two segments cross when each has its ends on opposite sides of the other's line. A zero counts
// for both sides, so an end that just touches the other segment is a crossing too.
bool segmentsCross(GR_Point2d p, GR_Point2d q, GR_Point2d a, GR_Point2d b) {
    const double d1 = sideOf(a, b, p);
    const double d2 = sideOf(a, b, q);
    const double d3 = sideOf(p, q, a);
    const double d4 = sideOf(p, q, b);
    return ((d1 <= 0 && d2 >= 0) || (d1 >= 0 && d2 <= 0)) && ((d3 <= 0 && d4 >= 0) || (d3 >= 0 && d4 <= 0));
}


}  // namespace text_access

DT_TextAccess::DT_TextAccess(DT_VectorToolContext* context) noexcept : m_context(context) {}

DT_TextAccess::~DT_TextAccess() = default;

// ---- The edited object -----------------------------------------------------------------------

void DT_TextAccess::SetDrawing(GR_DrawingObj* drawing) noexcept {
    auto* vector = dynamic_cast<GR_VectorDrawingObj*>(drawing);
    // Naming the same drawing again keeps the edited object and the typing state. A drawing of
    // another type counts as null.
    if (vector == m_drawing) return;
    m_drawing = vector;
    m_textLayer = nullptr;  // it belonged to the other drawing
    m_typingOpen = false;
}

void DT_TextAccess::SetTextLayer(GR_TextLayer* layer) {
    if (layer == nullptr || layer->GetNode() == nullptr) {
        m_textLayer = nullptr;
        m_nodePath = {};
        SetInputMethodEnabled(false);
        return;
    }
    // The layer pointer itself is not stored: its path is looked up in m_drawing, so SetDrawing
    // must already have named the drawing that holds the layer.
    SetNodePath(UT_NodePath(layer->GetNode()));
}

void DT_TextAccess::SetNodePath(const UT_NodePath& path) {
    m_nodePath = path;
    auto* node = m_drawing != nullptr ? dynamic_cast<GR_TextNode*>(m_drawing->GetTextNodeAtPath(path)) : nullptr;
    m_textLayer = node != nullptr ? node->GetTextLayer() : nullptr;
    SetInputMethodEnabled(m_textLayer != nullptr);
}

GR_TextLayer* DT_TextAccess::ResolveTextLayer() {
    if (m_textLayer == nullptr) return nullptr;
    // Undo and redo replace whole nodes: the pointer is trusted only once the path still
    // leads to a text layer, and dropped otherwise (it may point at a deleted layer).
    auto* node = m_drawing != nullptr && !m_nodePath.IsEmpty()
                     ? dynamic_cast<GR_TextNode*>(m_drawing->GetTextNodeAtPath(m_nodePath))
                     : nullptr;
    // After an undo this can be a different layer object at the same path, so pointers obtained
    // before the call must not be used any more.
    m_textLayer = node != nullptr ? node->GetTextLayer() : nullptr;
    if (m_textLayer == nullptr) {
        m_typingOpen = false;
        SetInputMethodEnabled(false);
    }
    return m_textLayer;
}

void DT_TextAccess::SetFocusWidget(QWidget* widget) {
    // The old widget is switched off before m_focusWidget is overwritten, since it cannot be
    // reached afterwards.
    SetInputMethodEnabled(false);
    m_focusWidget = widget;
    SetInputMethodEnabled(m_textLayer != nullptr);
}

void DT_TextAccess::SetInputMethodEnabled(bool on) {
    if (m_focusWidget != nullptr) m_focusWidget->setAttribute(Qt::WA_InputMethodEnabled, on);
}

// ---- Geometry ------------------------------------------------------------------------------

std::array<GR_Point2d, 4> DT_TextAccess::GetCorners() const {
    if (m_textLayer == nullptr) return {};
    return m_textLayer->GetCorners();
}

void DT_TextAccess::Translate(GR_Point2d delta) {
    if (ResolveTextLayer() != nullptr) m_textLayer->Translate(delta);
}

bool DT_TextAccess::IsFixedWidth() const { return m_textLayer != nullptr && m_textLayer->GetFixedWidth(); }

bool DT_TextAccess::GetCaretLine(GR_Point2d& top, GR_Point2d& bottom) const {
    GR_TextCaret caret;
    if (m_textLayer == nullptr || !m_textLayer->GetCaret(caret)) return false;
    top = caret.top;
    bottom = caret.bottom;
    return true;
}

bool DT_TextAccess::IsPointInBox(GR_Point2d point, const std::array<GR_Point2d, 4>& corners) {
    const GR_BoundingBox box = text_access::boxOfCorners(corners);
    if (!box.Contains(point)) return false;
    // The test line runs from the point in y by the full height of the box, so it always reaches
    // the far side. From inside it crosses one edge: with corners (0,0), (10,0), (10,4), (0,4),
    // the point (5,1) gives a line to (5,5) that meets only the edge at y = 4. In a text turned to
    // (0,-5), (5,0), (0,5), (-5,0), the point (-4,-4) is inside the box, but its line meets two
    // edges, at y = -1 and y = 1, so it is outside.
    const GR_Point2d end{point.x, point.y + (box.GetMax().y - box.GetMin().y)};
    int crossings = 0;
    for (std::size_t i = 0; i < corners.size(); ++i)
        if (text_access::segmentsCross(point, end, corners[i], corners[(i + 1) % corners.size()])) ++crossings;
    return crossings == 1;
}

bool DT_TextAccess::HitText(GR_Point2d point, bool select) {
    if (m_drawing == nullptr) return false;
    // The first text node in the drawing's order that contains the point wins, even where several
    // overlap.
    for (GR_TextNode* node = m_drawing->GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode()) {
        const GR_TextLayer* layer = node->GetTextLayer();
        if (layer == nullptr || !IsPointInBox(point, layer->GetCorners())) continue;
        if (select) SetNodePath(UT_NodePath(node));
        return true;
    }
    return false;
}

void DT_TextAccess::FindTextObjectsInPath(const GR_BezierPath2d& path, std::vector<GR_TextLayer*>& list) const {
    if (m_drawing == nullptr) return;
    // Only boxes are compared, so a text object near a curved or slanted path can be listed
    // without the path touching it. Results are appended; what the list already holds stays.
    GR_BoundingBox pathBox;
    for (int i = 0; i < path.GetPointCount(); ++i) pathBox.AddPoint(path.GetPoint(i));
    for (GR_TextNode* node = m_drawing->GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode()) {
        GR_TextLayer* layer = node->GetTextLayer();
        if (layer != nullptr && text_access::boxOfCorners(layer->GetCorners()).Intersects(pathBox))
            list.push_back(layer);
    }
}

// ---- Caret and selection -------------------------------------------------------------------

void DT_TextAccess::SelectAll() {
    if (ResolveTextLayer() != nullptr) m_textLayer->SelectAll();
}

void DT_TextAccess::PlaceCaret(GR_Point2d point) {
    // HitText also makes the object under the point the edited one, so a click can move editing to
    // another text. A miss leaves object and caret as they were.
    if (!HitText(point, true) || m_textLayer == nullptr) return;
    (void)m_textLayer->HitTest(point, true);
    m_textLayer->SetSelection(m_textLayer->GetCursorPosition(), 0);
}

void DT_TextAccess::ExtendSelection(GR_Point2d point) {
    if (ResolveTextLayer() != nullptr) (void)m_textLayer->HitTest(point, false);
}

void DT_TextAccess::FinishSelection(GR_Point2d point) {
    ExtendSelection(point);
    SyncFontProperties();
    m_typingOpen = false;
}

void DT_TextAccess::TakeSnapshot() {
    if (ResolveTextLayer() != nullptr) m_moveSnapshot = std::make_unique<GR_TextLayer>(*m_textLayer);
}

// ---- Recording -----------------------------------------------------------------------------

std::unique_ptr<GR_TextLayer> DT_TextAccess::CloneTextLayer() const {
    return m_textLayer != nullptr ? std::make_unique<GR_TextLayer>(*m_textLayer) : nullptr;
}

std::unique_ptr<DB_MemFile> DT_TextAccess::WriteToolState() const {
    DT_DrawingToolManager* manager = m_context != nullptr ? m_context->GetManager() : nullptr;
    // Without a manager the result is null, which the undo command takes as having no tool state
    // to restore.
    if (manager == nullptr) return nullptr;
    auto file = std::make_unique<DB_MemFile>();
    {
        DB_Archive archive(file.get(), true);
        (void)manager->SaveToolState(archive);
    }
    file->Rewind();
    return file;
}

// Takes ownership of the command. Without a history it is destroyed on return, and the change
// stands but cannot be undone.
void DT_TextAccess::RecordUndo(std::unique_ptr<UT_Command> undo, const UT_String& label) {
    UT_CommandHistory* history = m_context != nullptr ? m_context->GetCommandHistory() : nullptr;
    if (history != nullptr) history->Record(std::move(undo), label);
}

void DT_TextAccess::RecordChange(std::unique_ptr<GR_TextLayer> copy, const UT_String& label, DT_TextSwapKind kind) {
    if (m_textLayer == nullptr || copy == nullptr) return;
    // This must come before the assignment below: the command copies the node as it is now, and
    // that has to be the text before the change. The layer object is then overwritten in place, so
    // m_nodePath stays valid.
    auto undo = std::make_unique<DT_SwapTextLayerCommand>(m_textLayer->GetNode(), m_nodePath, m_drawing, kind,
                                                          WriteToolState());
    *m_textLayer = *copy;
    copy.reset();
    RecordUndo(std::move(undo), label);
    (void)ResolveTextLayer();
}

// Records no undo step and does not renew the drawing's version; both are left to the caller.
void DT_TextAccess::ApplyCopy(std::unique_ptr<GR_TextLayer> copy) {
    if (m_textLayer == nullptr || copy == nullptr) return;
    *m_textLayer = *copy;
    SyncFontProperties();
}

void DT_TextAccess::RenewVersion() {
    if (m_drawing != nullptr) m_drawing->RenewVersionId();
}

// ---- Text objects --------------------------------------------------------------------------

GR_TextNode* DT_TextAccess::NewTextObject(GR_Point2d position, bool recordUndo, const GR_TextLayer* textTemplate,
                                          GR_Point2d offset) {
    if (m_context == nullptr) return nullptr;
    GR_DrawingAccess& access = m_context->GetDrawingAccess();
    SetDrawing(access.GetDrawing());
    if (m_drawing == nullptr) return nullptr;
    GR_TextLayer* layer = access.AddTextLayer();
    if (layer == nullptr || layer->GetNode() == nullptr) return nullptr;
    // With a template the new object starts as its copy, shifted by offset, and position is
    // ignored. Without one, position alone places it.
    if (textTemplate != nullptr) {
        *layer = *textTemplate;
        layer->Translate(offset);
    } else {
        layer->Translate(position);
    }
    GR_TextNode* node = layer->GetNode();
    SetNodePath(UT_NodePath(node));
    // Undoing a creation needs only the path, so it does no harm that the font properties are
    // applied after this step is recorded.
    if (recordUndo)
        RecordUndo(std::make_unique<DT_SwapTextLayerCommand>(node, m_nodePath, m_drawing, DT_TextSwapKind::kRemove,
                                                             WriteToolState()),
                   kNewLabel);
    // A copy of a template keeps the template's font properties, so they are applied only to an
    // object that started blank.
    if (textTemplate == nullptr) (void)ApplyFontProperty(OB_FontPropUpdateData{OB_FontPropUpdateData::kAll, false}, true);
    m_typingOpen = false;
    RenewVersion();
    return node;
}

void DT_TextAccess::EndEditing() {
    if (ResolveTextLayer() != nullptr) {
        // Selecting everything makes the selected text stand for the whole text. An object left
        // empty is deleted instead of staying in the drawing unseen.
        m_textLayer->SelectAll();
        if (m_textLayer->GetSelectedText().empty()) {
            // The command copies the node, so it has to be built before the deletion.
            RecordUndo(std::make_unique<DT_SwapTextLayerCommand>(m_textLayer->GetNode(), m_nodePath, m_drawing,
                                                                 DT_TextSwapKind::kInsert, WriteToolState()),
                       kDeleteLabel);
            GR_DrawingAccess& access = m_context->GetDrawingAccess();
            (void)access.DeleteTextNodeAt(m_nodePath);
            RenewVersion();
        }
    }
    m_textLayer = nullptr;
    m_nodePath = {};
    m_typingOpen = false;
    SetInputMethodEnabled(false);
}

void DT_TextAccess::CommitMove() {
    if (ResolveTextLayer() == nullptr || m_moveSnapshot == nullptr) return;
    // By now the layer has already been moved, so the undo step cannot copy it from the drawing. A
    // temporary node around the snapshot supplies the old position instead; the command stores its
    // contents at once, so the node may go at the end of this method.
    const GR_TextNode before(std::make_unique<GR_TextLayer>(*m_moveSnapshot));
    RecordUndo(std::make_unique<DT_SwapTextLayerCommand>(&before, m_nodePath, m_drawing,
                                                         DT_TextSwapKind::kReplaceMove, WriteToolState()),
               kMoveLabel);
    (void)ResolveTextLayer();
    // Without a snapshot a second call does nothing until TakeSnapshot has run again.
    m_moveSnapshot.reset();
    RenewVersion();
}

void DT_TextAccess::SetTextWidth(double width) {
    if (ResolveTextLayer() == nullptr) return;
    std::unique_ptr<GR_TextLayer> copy = CloneTextLayer();
    // Setting a width also turns fixed width on, whatever the mode was before; one undo step takes
    // both back.
    copy->SetFixedWidth(true);
    copy->SetWidth(width);
    RecordChange(std::move(copy), text_access::localized(kWidthKey), DT_TextSwapKind::kReplaceText);
    RenewVersion();
}

void DT_TextAccess::SetTextWidthMode(std::int32_t mode) {
    if (ResolveTextLayer() == nullptr) return;
    std::unique_ptr<GR_TextLayer> copy = CloneTextLayer();
    // Only mode 1 means fixed width; 0, 2 or any other value turns it off. The stored width is not
    // set here.
    copy->SetFixedWidth(mode == 1);
    RecordChange(std::move(copy), text_access::localized(kWidthModeKey), DT_TextSwapKind::kReplaceText);
    RenewVersion();
}
