// The select tool's copy and paste through the vector payload (DT_VectorPayload).
#include "tools/framework/DT_SelectTool.h"

#include "tools/framework/DT_PastePlacement.h"
#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_VectorPayload.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/text/GR_TextLayer.h"
#include "drawing/GR_TextNode.h"

#include "color/CM_PaletteList.h"

#include "persistence/DB_Archive.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace select_tool_clipboard {

// Line kinds that carry a colour of their own. The edit code declares the same two values, and the
// two places must stay in step.
constexpr std::uint8_t kThinLine = 3;
constexpr std::uint8_t kThickLine = 4;

// The colours the selected content uses, in the order the payload gathers them.
void collectSelectionColors(const DT_DrawingSelection& selection, DT_ColorCollector& collector) {
    // Runs through fills, then stroke sides, then pencil colours layer by layer, and takes the
    // glyph drawings of the texts last. Contours without a fill and sides without a colour are
    // skipped.
    for (const auto& [layer, entry] : selection.GetLayerSelections()) {
        for (const GR_Contour* contour : entry.contours)
            if (const UT_SharePtr<GR_Color> fill = contour->GetFillColor()) collector.Add(fill->GetColorId());
        for (const GR_VectorStroke* stroke : entry.strokes) {
            // Side 1 comes before side 0. Swapping them would change the order in which the
            // collector receives the colours.
            for (const int side : {1, 0})
                if (const GR_Color* color = stroke->GetSideColor(side)) collector.Add(color->GetColorId());
            // The line style's colour counts just for the two pencil kinds; for other strokes the
            // side colours are enough.
            const std::uint8_t kind = stroke->GetLineStyle().GetKind();
            if (kind == kThinLine || kind == kThickLine) collector.Add(stroke->GetLineStyle().GetColorId());
        }
    }
    for (const GR_TextLayer* text : selection.GetTextLayers())
        if (const GR_VectorDrawingObj* glyphs = text->GetDrawing()) collector.AddDrawing(*glyphs);
}

UT_String pasteLabel(bool existed) {
    return UT_GetLocalizedString(existed ? "IDS_DT_PASTE_OBJECT" : "IDS_DT_CREATE_DRAWING", "DT_Strings");
}

}  // namespace select_tool_clipboard

void DT_SelectTool::CopySelection(DB_Archive& archive) {
    DT_VectorToolContext* context = GetVectorContext();
    // Leaves before the first write, so a refused copy puts nothing into the archive.
    if (context == nullptr || context->GetVectorDrawing() == nullptr || m_selection == nullptr) return;
    const UT_UniqueId copyId = UT_UniqueId::New();
    // The sequence of writes is the payload's layout: copy id, tag, cell key, colour table,
    // layers, texts. A change of order or type here needs the same change in DT_ReadVectorPayload.
    archive.WriteUniqueId(copyId);
    archive.WriteString(UT_String(kDT_VectorPayloadTag));
    const DT_DrawingKey cell = context->GetCurrentCellKey();
    archive.WriteInt32(cell.scene);
    archive.WriteInt32(cell.level);
    archive.WriteInt32(cell.drawing);

    DT_ColorCollector collector(archive.GetPaletteList(), archive.GetContextValue());
    select_tool_clipboard::collectSelectionColors(*m_selection, collector);
    DT_WriteColorTable(archive, collector.GetTable());

    DT_LayerCopyMap copies;
    m_picker.ExtractSelection(*m_selection, copies, false);
    // The codes are keyed by layer path, not by pointer, so they can be written beside the
    // extracted copies.
    DT_LayerCodeMap codes;
    for (const auto& [layer, entry] : m_selection->GetLayerSelections())
        codes[DT_DrawingSelection::GetLayerPath(*layer)] = layer->GetAttribute();
    DT_WriteVectorLayers(archive, copies, codes);
    DT_WriteTextObjects(archive, m_selection->GetTextLayers());

    // Offsets kept for an earlier copy are dropped, and the source cell starts with a default one.
    // The copy id recorded here is also in the payload, and PasteSelection hands it to the offset
    // calculation.
    context->ClearPasteOffsets();
    context->SetCopySource(copyId);
    context->SetPasteOffset(cell, DT_PasteOffset{});
}

bool DT_SelectTool::PasteSelection(DB_Archive& archive) {
    DT_VectorToolContext* context = GetVectorContext();
    if (context == nullptr || m_selection == nullptr) return false;
    // The payload is read and checked whole before anything changes.
    DT_VectorPayload payload;
    if (!DT_ReadVectorPayload(archive, payload) || payload.IsEmpty()) return false;
    if (CM_PaletteList* palettes = archive.GetPaletteList()) payload.RecoverColors(*palettes, archive.GetContextValue());

    // The old selection and its saved copy go before the drawing changes, so neither can refer to
    // earlier content while the paste runs.
    m_selection->Clear();
    if (DT_Selection* shared = GetSharedSelection()) shared->DropSaved();
    UT_CommandHistory* history = context->GetCommandHistory();
    if (history != nullptr) history->BeginGroup();
    bool existed = false;
    GR_DrawingObj* target = context->GetOrCreateDrawing(existed);
    // Tested after GetOrCreateDrawing, which may have just made the drawing. If the result is not
    // a vector drawing, nothing is inserted, but the group below is still closed and the call
    // returns false.
    const bool vector = target != nullptr && context->GetVectorDrawing() != nullptr;
    // Recording is opened just for a drawing that existed before the paste. The same condition
    // guards EndUndoRecording further down; change both together or the pair comes apart.
    if (vector && existed) context->BeginUndoRecording(select_tool_clipboard::pasteLabel(true));

    // Worked out once and used for layers and texts alike, so they keep their places relative to
    // each other.
    const GR_Point2d offset =
        DT_ComputePasteOffsetInViewport(*context, GetCanvasContext(), payload.layers, payload.copyId);
    if (vector) {
        PasteLayers(payload, offset);
        DT_TextAccess& text = context->GetTextAccess();
        // A text that yields no node or no layer is left out of the selection and the rest are
        // still pasted.
        for (const auto& pasted : payload.texts)
            if (GR_TextNode* node = text.NewTextObject({0.0, 0.0}, existed, pasted.get(), offset))
                if (GR_TextLayer* layer = node->GetTextLayer()) (void)m_selection->SelectTextLayer(*layer);
    }
    // Taken when layers and texts have both joined the selection, so the saved copy holds the
    // whole paste.
    StoreSnapshot();
    SyncPenStyle();
    if (vector && existed) context->EndUndoRecording();
    if (history != nullptr) history->EndGroup(select_tool_clipboard::pasteLabel(existed));
    return vector;
}

void DT_SelectTool::PasteLayers(DT_VectorPayload& payload, GR_Point2d offset) {
    if (payload.layers.empty()) return;
    GR_DrawingAccess& access = GetDrawingAccess();
    // Dereferenced below without a test: the caller comes here just when the context has a vector
    // drawing.
    GR_VectorDrawingObj* drawing = access.GetDrawing();
    // The change may drop a layer none of whose strokes could be made: the layers to select
    // are those still there at its end.
    DT_DrawingSelection::ChangeListener listener;
    // The listener is a local object, so it must be removed again before this method returns. It
    // is added ahead of the insertion because it can report just the layers it has seen arrive.
    access.AddListener(&listener);
    DT_InsertPayloadLayers(access, payload, offset);
    access.RemoveListener(&listener);
    std::vector<GR_Layer*> created;
    listener.GetAddedLayers(*drawing, created);
    for (GR_Layer* layer : created)
        if (layer != nullptr) (void)m_selection->SelectNode(*layer);
}
