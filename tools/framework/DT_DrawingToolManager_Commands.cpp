// The drawing tool manager's commands: cut, copy, paste and delete through the clipboard, the
// commands on the selection (smooth, group, arrange, flip, rotate, merge, centre line, pencil
// lines, text), the switches of the tool options and the pen, and their enablers.
#include "tools/framework/DT_DrawingToolManager.h"

#include "gui/GUT_WaitCursor.h"
#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_ShowStroke.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_Util.h"

#include "render/views/CCanvasView.h"

#include "drawing/GR_DrawingObj.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_GraphicOps.h"
#include "scene/AS_DopeSheetDrawingObj.h"

#include "geometry/GR_Matrix2d.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/PL_Clipboard.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_UniqueId.h"

#include <QCursor>
#include <QGuiApplication>

#include <exception>
#include <numbers>

namespace {

// The string table of the labels looked up here through toolString. The common keys of the
// show/hide and on/off texts are looked up without naming a table.
constexpr char kToolStrings[] = "DT_Strings";

UT_String toolString(const char* key) { return UT_GetLocalizedString(key, kToolStrings); }

// Sets the text in both states, so a disabled command carries its own label instead of the one
// left from an earlier update.
void enableWithText(GUT_CmdUI* ui, bool enabled, const char* key) {
    ui->Enable(enabled);
    ui->text = toolString(key);
}


// Opens the archive of a clipboard payload over the file, with the palettes of the tool's
// rendering context so that colour ids resolve.
void setPaletteContext(DB_Archive& archive, const CDrawTool& tool) {
    // A tool without a context has no canvas context to take palettes from, so the archive then
    // stays as it was constructed.
    if (tool.GetToolContext() == nullptr) return;
    const GR_GraphicOps& ops = tool.GetCanvasContext();
    (void)archive.SetContext(ops.GetPaletteList(), ops.GetPaletteContext());
}

}  // namespace

// ---- The edit tool and helpers ------------------------------------------------------------

CDrawTool* DT_DrawingToolManager::GetEditTool(std::uint32_t mask) const {
    // The current tool comes first, the select tool of the current table only stands in for it.
    // The answer depends on the mask: a tool may have kDeletes but not kEditsSelection, so delete
    // can go to the current tool while copy goes to the select tool. Callers therefore ask again
    // with the mask they need and do not pass a tool on.
    if (m_currentTool != nullptr && m_currentTool->Supports(mask)) return m_currentTool;
    CDrawTool* select = GetTool(GetCurrentTableIndex(), kSelectTool);
    if (select != nullptr && select->Supports(mask)) return select;
    return nullptr;
}

// The cast gives null both when the current cell has no context and when its context is of another
// kind, such as a bitmap level's. Callers use this one test to limit a command to vector levels.
DT_VectorToolContext* DT_DrawingToolManager::GetCurrentVectorContext() const {
    return dynamic_cast<DT_VectorToolContext*>(GetCurrentToolContext());
}

// Called after a paste. The version id is renewed before the view is redrawn, so the redraw
// already meets the new id. Without a current drawing only the view is redrawn.
void DT_DrawingToolManager::RefreshDrawing() {
    if (m_currentDrawing != nullptr)
        if (GR_DrawingObj* drawing = m_currentDrawing->GetDrawing()) drawing->RenewVersionId();
    RedrawView();
}

// ---- Clipboard ---------------------------------------------------------------------------

void DT_DrawingToolManager::copy() {
    // Works in two ways: a tool with the clipboard capability writes its selection into a memory
    // file that goes to the clipboard under the tool's own format, while the text tool hands the
    // job to the text access of the vector context. Without a selection the clipboard keeps what
    // it holds.
    CDrawTool* tool = GetEditTool();
    if (tool == nullptr) return;
    if (tool->Supports(CDrawTool::kClipboard) && tool->HasSelection()) {
        DB_MemFile file;
        try {
            // The archive lives only inside the try block, so it is gone before the file is
            // rewound and handed over. The palettes have to be set before the tool writes.
            DB_Archive archive(&file, true);
            setPaletteContext(archive, *tool);
            tool->CopySelection(archive);
        } catch (const std::exception& error) {
            qWarning("The selection could not be copied: %s", error.what());
            // Leaves before SetData, so a failed copy does not replace the clipboard's contents
            // with half a selection.
            return;
        }
        // Writing left the position at the end of the file; the clipboard has to get it from the
        // start.
        file.Rewind();
        (void)PL_Clipboard::SetData(file, tool->GetClipboardFormat());
    } else if (m_currentToolId == kTextTool && tool->HasSelection()) {
        if (DT_VectorToolContext* vector = GetCurrentVectorContext()) vector->GetTextAccess().Copy();
    }
}

bool DT_DrawingToolManager::PasteFormat(CDrawTool& tool, const UT_String& format, std::int32_t version) {
    DB_MemFile file;
    if (!PL_Clipboard::GetData(file, format)) return false;
    file.Rewind();
    // The entry may come from any program: whatever a tool cannot read pastes nothing and
    // goes no further than here.
    bool pasted = false;
    try {
        DB_Archive archive(&file, true);
        setPaletteContext(archive, tool);
        // The version must be set before the tool reads, as it tells how the stored data is laid
        // out. 0 means that the archive keeps the version it starts with; paste passes 51 for the
        // older vector format and 0 for a tool's own.
        if (version != 0) archive.SetVersion(version);
        // The tool decides whether anything was pasted; a readable entry can still give false.
        pasted = tool.PasteSelection(archive);
    } catch (const std::exception& error) {
        qWarning("A clipboard entry could not be pasted: %s", error.what());
        pasted = false;
        // A step the tool opened ends here; it records only what was changed.
        if (m_undoRecorder->IsRecording()) m_undoRecorder->End();
    }
    return pasted;
}

void DT_DrawingToolManager::paste() {
    CDrawTool* tool = GetEditTool();
    if (tool != nullptr && tool->Supports(CDrawTool::kClipboard) && !IsDrawingLocked()) {
        // Each clipboard tool names its own format, so the same code serves the vector selection
        // and the texture mappings.
        const UT_String own = tool->GetClipboardFormat();
        // The program's own format wins: the older one is read only when it is alone, so a
        // clipboard holding both pastes once.
        if (PL_Clipboard::HasFormat(own)) {
            // Only a paste that the tool reports renews the version id and redraws; a missing or
            // unreadable entry does neither.
            if (PasteFormat(*tool, own, 0)) RefreshDrawing();
        } else if (own == kVectorFormat && PL_Clipboard::HasFormat(kOlderVectorFormat)) {
            // Reached only by a tool whose own format is the vector one, so a tool that pastes
            // texture mappings is not handed old vector data.
            if (PasteFormat(*tool, kOlderVectorFormat, kOlderVectorVersion)) RefreshDrawing();
        }
    } else if (m_currentToolId == kTextTool) {
        if (DT_VectorToolContext* vector = GetCurrentVectorContext()) vector->GetTextAccess().Paste();
        RefreshDrawing();
    }
}

void DT_DrawingToolManager::cut() {
    CDrawTool* tool = GetEditTool();
    // The edit-transform tool can copy its mappings but not cut them. The view is redrawn at the
    // end all the same.
    if (tool != nullptr && m_currentToolId != kEditTransformTool) {
        if (tool->Supports(CDrawTool::kClipboard) && tool->HasSelection() && !IsDrawingLocked()) {
            // The copy has to come first, because the deletion takes away the selection it reads.
            // The deletion then looks for its tool again, with the kDeletes mask, and its undo
            // step carries the cut label instead of the delete one.
            copy();
            DeleteWithLabel("IDS_DT_CUT_OBJECT");
            if (DT_VectorToolContext* vector = GetCurrentVectorContext()) {
                // Each cut in a vector level gives the context a newly generated id. In other
                // levels there is no vector context and no mark is made.
                UT_UniqueId mark;
                mark.Generate();
                vector->SetCutMark(mark);
            }
        } else if (m_currentToolId == kTextTool && tool->HasSelection()) {
            if (DT_VectorToolContext* vector = GetCurrentVectorContext()) vector->GetTextAccess().Cut();
        }
    }
    RedrawView();
}

// The common part of cut and delete; the label key is the only difference between them. It makes
// its own checks for a tool, a selection and the lock, so with any of them failing nothing is
// deleted and only the view is redrawn.
void DT_DrawingToolManager::DeleteWithLabel(const char* labelKey) {
    CDrawTool* tool = GetEditTool(CDrawTool::kDeletes);
    if (tool != nullptr && tool->HasSelection() && !IsDrawingLocked()) {
        const UT_String label = toolString(labelKey);
        (void)CallTool([&] { tool->DeleteSelection(label); });
        // When the select tool stood in for the current one, the manager is reset after the
        // deletion. When the current tool deleted by itself, this is left out.
        if (tool != m_currentTool) Reset();
        if (m_currentDrawing != nullptr)
            if (GR_DrawingObj* drawing = m_currentDrawing->GetDrawing()) drawing->RenewVersionId();
    }
    RedrawView();
}

void DT_DrawingToolManager::OnClear() {
    // Repeats the checks of DeleteWithLabel, which does not say whether it deleted. Without them
    // the shared selection would be cleared below even when a locked drawing had kept its objects.
    CDrawTool* tool = GetEditTool(CDrawTool::kDeletes);
    if (tool == nullptr || !tool->HasSelection() || IsDrawingLocked()) return;  // a locked drawing keeps all
    DeleteWithLabel("IDS_DT_DELETE_OBJECT");
    // Drops whatever the tool left in the shared selection, so it does not go on naming deleted
    // objects.
    if (!m_selection.IsEmpty()) m_selection.Clear();
}

void DT_DrawingToolManager::selectAll() {
    DT_ToolContext* context = GetCurrentToolContext();
    // The tool context draws on a canvas of its own choosing; for the length of this call it gets
    // the canvas of the view. Without a view or a context nothing is swapped, and nothing is put
    // back.
    GR_GraphicOps* viewOps = m_canvasView != nullptr ? m_canvasView->GetGraphicOps() : nullptr;
    VS_Canvas* before = nullptr;
    const bool bind = context != nullptr && viewOps != nullptr;
    if (bind) before = context->GetRenderingContext().SetCanvas(viewOps->GetCanvas());
    if (m_currentDrawing != nullptr && m_currentDrawing->GetDrawing() != nullptr) {
        // The old selection is given up before the tool is picked, so select all starts from
        // nothing.
        DeselectOnToolChange();
        if (CDrawTool* tool = GetEditTool()) {
            // The tool was picked before the temporary tool is put back, and that same tool does
            // the selecting. The pointer stays good over the switch because the tables own the
            // tools, not the current-tool field.
            ResetOverriddenTool();
            (void)CallTool([&] { (void)tool->SelectAll(); });
        }
    }
    // Puts the earlier canvas back, even if it was null. A return added between the swap and this
    // line would leave the context on the view's canvas.
    if (bind) (void)context->GetRenderingContext().SetCanvas(before);
    RedrawView();
}

void DT_DrawingToolManager::deselect() {
    // The selection is restored first, so that the tool gives up the whole of it. updateDeselect
    // does the same before it asks whether there is one.
    RestoreSelection();
    if (CDrawTool* tool = GetEditTool()) {
        tool->Deselect();
        RedrawView();
    }
}

// ---- Enablers of the edit commands -------------------------------------------------------

void DT_DrawingToolManager::updateCut(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    CDrawTool* tool = GetEditTool();
    // True only with a tool, so the expressions below may use the tool after testing this flag
    // alone.
    const bool selected = tool != nullptr && tool->HasSelection();
    // Two ways to be enabled: a selection in a clipboard tool on an unlocked drawing, or selected
    // text in the text tool.
    bool enabled = (selected && tool->Supports(CDrawTool::kClipboard) && !IsDrawingLocked()) ||
                   (selected && m_currentToolId == kTextTool);
    // Overrides both ways above: no cut with the edit-transform tool, as in the command itself,
    // and none while the manager is suspended.
    if (m_currentToolId == kEditTransformTool || m_suspended) enabled = false;
    enableWithText(ui, enabled,
                   enabled && m_currentToolId != kTextTool ? "IDS_DT_CUT_DRAWING_OBJECT" : "IDS_DT_CUT_NOTHING");
}

void DT_DrawingToolManager::updateCopy(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    CDrawTool* tool = GetEditTool();
    const bool selected = tool != nullptr && tool->HasSelection();
    // Unlike cut, this does not ask for the lock, since copying leaves the drawing as it is, and
    // it lets the edit-transform tool through.
    const bool enabled =
        ((selected && tool->Supports(CDrawTool::kClipboard)) || (selected && m_currentToolId == kTextTool)) &&
        !m_suspended;
    // The neutral text stays for a disabled command and for the text tool. An enabled copy names
    // texture mappings with the edit-transform tool and a drawing object with the others.
    const char* key = "IDS_DT_COPY_NOTHING";
    if (enabled && m_currentToolId == kEditTransformTool)
        key = "IDS_DT_COPY_TEXTURE_MAPPING";
    else if (enabled && m_currentToolId != kTextTool)
        key = "IDS_DT_COPY_DRAWING_OBJECT";
    enableWithText(ui, enabled, key);
}

void DT_DrawingToolManager::updatePaste(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    CDrawTool* tool = GetEditTool();
    const bool enabled = tool != nullptr && tool->Supports(CDrawTool::kClipboard) && !IsDrawingLocked() &&
                         (PL_Clipboard::HasFormat(tool->GetClipboardFormat()) ||
                          PL_Clipboard::HasFormat(kOlderVectorFormat));
    enableWithText(ui, enabled, enabled ? "IDS_DT_PASTE_DRAWING_OBJECT" : "IDS_DT_PASTE_NOTHING");
    // For these two tools the general answer above is replaced: the text tool goes by plain text
    // on the clipboard, the edit-transform tool by texture mappings. The order matters, since the
    // last Enable and text are the ones that count.
    if (m_currentToolId == kTextTool) {
        ui->Enable(PL_Clipboard::HasFormat(kTextFormat));
        ui->text = toolString("IDS_DT_PASTE_NOTHING");
    } else if (m_currentToolId == kEditTransformTool) {
        const bool mappings = PL_Clipboard::HasFormat(kTextureMappingFormat);
        ui->Enable(mappings);
        ui->text = toolString(mappings ? "IDS_DT_PASTE_TEXTURE_MAPPING" : "IDS_DT_PASTE_NOTHING");
    }
}

void DT_DrawingToolManager::OnUpdateClear(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    // The lock is not asked here: delete itself refuses a locked drawing.
    CDrawTool* tool = GetEditTool(CDrawTool::kDeletes);
    // The drawing is asked of the tool's own context, so a tool that stands without a context or a
    // drawing gives a disabled command.
    const bool enabled = tool != nullptr && tool->HasSelection() && tool->GetToolContext() != nullptr &&
                         tool->GetToolContext()->GetCurrentDrawing() != nullptr && !m_suspended;
    enableWithText(ui, enabled, enabled ? "IDS_DT_DELETE_DRAWING_OBJECT" : "IDS_DT_DELETE_NOTHING");
}

void DT_DrawingToolManager::updateSelectAll(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    CDrawTool* tool = GetEditTool();
    // Needs a drawing but no selection: there only has to be something to select from.
    ui->Enable(tool != nullptr && tool->GetToolContext() != nullptr &&
               tool->GetToolContext()->GetCurrentDrawing() != nullptr);
}

void DT_DrawingToolManager::updateDeselect(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    RestoreSelection();
    CDrawTool* tool = GetEditTool();
    ui->Enable(tool != nullptr && tool->HasSelection());
}

// ---- Commands on the selection -----------------------------------------------------------

void DT_DrawingToolManager::OnCommandSmoothSelection() {
    // The tool is found with the default mask and then tested for smoothing. A current tool that
    // edits selections but does not smooth gives no smoothing; the select tool is not tried in its
    // place.
    CDrawTool* tool = GetEditTool();
    if (tool != nullptr && tool->Supports(CDrawTool::kSmooths) && !IsDrawingLocked())
        (void)CallTool([&] { tool->SmoothSelection(); });
}

void DT_DrawingToolManager::OnUpdateCommandSmoothSelection(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    CDrawTool* tool = GetEditTool();
    ui->Enable(tool != nullptr && tool->HasSelection() && tool->Supports(CDrawTool::kSmooths) && !IsDrawingLocked());
}

void DT_DrawingToolManager::OnGroupSelection() {
    if (DT_VectorToolContext* vector = GetCurrentVectorContext())
        vector->GroupSelection(m_selection.GetDrawingSelection());
}

void DT_DrawingToolManager::OnUpdateGroupSelection(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    const DT_DrawingSelection& selection = m_selection.GetDrawingSelection();
    CDrawTool* tool = GetEditTool();
    // Grouping takes drawing objects or text, not a mixture. With two strokes and no text the last
    // test is true != false, so it passes; with two texts alone it is false != true and passes
    // too; with strokes and text it is true != true and the command is disabled. More than one
    // object or more than one text must be selected.
    const bool drawingObjects = selection.HasContours() || selection.HasStrokes();
    ui->Enable(GetCurrentVectorContext() != nullptr && !IsDrawingLocked() &&
               (selection.GetSelectedCount() > 1 || selection.GetSelectedTextCount() > 1) && tool != nullptr &&
               tool->Supports(CDrawTool::kArranges) && drawingObjects != selection.HasTextLayers());
}

void DT_DrawingToolManager::OnUnGroupSelection() {
    if (DT_VectorToolContext* vector = GetCurrentVectorContext())
        vector->UnGroupSelection(m_selection.GetDrawingSelection());
}

void DT_DrawingToolManager::OnUpdateUnGroupSelection(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    // One grouped layer in the selection is enough; the count of selected objects is not asked.
    ui->Enable(GetCurrentVectorContext() != nullptr && !IsDrawingLocked() &&
               m_selection.GetDrawingSelection().HasGroupedLayers());
}

// The shared enabler of the arrange, flip, rotate and merge commands: a selection, an unlocked
// drawing and a tool that can arrange. A null ui is accepted, so callers can pass theirs on
// unchecked.
void DT_DrawingToolManager::UpdateTransformCommand(GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    CDrawTool* tool = GetEditTool();
    ui->Enable(!m_selection.IsEmpty() && !IsDrawingLocked() && tool != nullptr && tool->Supports(CDrawTool::kArranges));
}

void DT_DrawingToolManager::OnUpdateTransformSelectionCmd(GUT_CmdUI* ui) { UpdateTransformCommand(ui); }

// The four arrange commands differ only in the direction they pass on, and do nothing outside a
// vector level.
void DT_DrawingToolManager::OnSendToFront() {
    if (DT_VectorToolContext* vector = GetCurrentVectorContext())
        vector->ArrangeSelection(m_selection.GetDrawingSelection(), DT_VectorToolOperations::Arrange::kToFront);
}

void DT_DrawingToolManager::OnSendToBack() {
    if (DT_VectorToolContext* vector = GetCurrentVectorContext())
        vector->ArrangeSelection(m_selection.GetDrawingSelection(), DT_VectorToolOperations::Arrange::kToBack);
}

void DT_DrawingToolManager::OnSendUpOneLayer() {
    if (DT_VectorToolContext* vector = GetCurrentVectorContext())
        vector->ArrangeSelection(m_selection.GetDrawingSelection(), DT_VectorToolOperations::Arrange::kUpOneLayer);
}

void DT_DrawingToolManager::OnSendDownOneLayer() {
    if (DT_VectorToolContext* vector = GetCurrentVectorContext())
        vector->ArrangeSelection(m_selection.GetDrawingSelection(), DT_VectorToolOperations::Arrange::kDownOneLayer);
}

void DT_DrawingToolManager::OnUpdateSendToFront(GUT_CmdUI* ui) {
    // While the manager is suspended the command is off whatever the selection. A null ui fails
    // the first test and goes to UpdateTransformCommand, which ignores it.
    if (ui != nullptr && m_suspended) ui->Enable(false);
    else UpdateTransformCommand(ui);
}

void DT_DrawingToolManager::OnUpdateSendToBack(GUT_CmdUI* ui) {
    if (ui != nullptr && m_suspended) ui->Enable(false);
    else UpdateTransformCommand(ui);
}

void DT_DrawingToolManager::OnUpdateSendUpOneLayer(GUT_CmdUI* ui) { UpdateTransformCommand(ui); }
void DT_DrawingToolManager::OnUpdateSendDownOneLayer(GUT_CmdUI* ui) { UpdateTransformCommand(ui); }

// The path of all flips and rotations. The callers give a plain matrix that knows nothing of the
// selection; MakeSelectionTransform fits it to the selected objects before the context applies it,
// with the localized label for the step.
void DT_DrawingToolManager::TransformSelection(const GR_Matrix2d& transformation, const char* labelKey) {
    DT_VectorToolContext* vector = GetCurrentVectorContext();
    if (vector == nullptr) return;
    const DT_DrawingSelection& selection = m_selection.GetDrawingSelection();
    vector->TransformSelection(selection, DT_Util::MakeSelectionTransform(selection, transformation), true,
                               toolString(labelKey));
}

void DT_DrawingToolManager::OnFlipHorizontal() {
    // A factor of -1 mirrors one axis and 1 keeps the other: the point (3, 2) goes to (-3, 2) here
    // and to (3, -2) in the vertical flip.
    TransformSelection(GR_Matrix2d::Scaling(-1.0, 1.0), "IDS_DT_FLIP_HORIZONTAL");
}

void DT_DrawingToolManager::OnFlipVertical() {
    TransformSelection(GR_Matrix2d::Scaling(1.0, -1.0), "IDS_DT_FLIP_VERTICAL");
}

void DT_DrawingToolManager::OnRotate90CounterClockwise() {
    // Angles are in radians and positive ones turn counter-clockwise, so a quarter turn is pi / 2.
    TransformSelection(GR_Matrix2d::Rotation(std::numbers::pi / 2.0), "IDS_DT_ROT_90_CCW");
}

void DT_DrawingToolManager::OnRotate180() {
    TransformSelection(GR_Matrix2d::Rotation(std::numbers::pi), "IDS_DT_ROT_180");
}

void DT_DrawingToolManager::OnRotate90Clockwise() {
    // A clockwise quarter turn is written as three counter-clockwise ones: 3 * pi / 2 is 270
    // degrees, which ends where -90 degrees would.
    TransformSelection(GR_Matrix2d::Rotation(3.0 * std::numbers::pi / 2.0), "IDS_DT_ROT_90_CW");
}

void DT_DrawingToolManager::OnUpdateFlipHorizontal(GUT_CmdUI* ui) { UpdateTransformCommand(ui); }
void DT_DrawingToolManager::OnUpdateFlipVertical(GUT_CmdUI* ui) { UpdateTransformCommand(ui); }
void DT_DrawingToolManager::OnUpdateRotate90CounterClockwise(GUT_CmdUI* ui) { UpdateTransformCommand(ui); }
void DT_DrawingToolManager::OnUpdateRotate180(GUT_CmdUI* ui) { UpdateTransformCommand(ui); }
void DT_DrawingToolManager::OnUpdateRotate90Clockwise(GUT_CmdUI* ui) { UpdateTransformCommand(ui); }

void DT_DrawingToolManager::OnMergeXLayersTo1() {
    if (DT_VectorToolContext* vector = GetCurrentVectorContext()) {
        {
            // The inner block ends the life of the wait cursor as soon as the merge is done,
            // before the view is redrawn.
            const GUT_WaitCursor busy;
            vector->MergeSelectedLayers(m_selection.GetDrawingSelection(), false);
        }
        RedrawView();
    }
}

void DT_DrawingToolManager::OnMergeXLayersToN() {
    if (DT_VectorToolContext* vector = GetCurrentVectorContext()) {
        {
            const GUT_WaitCursor busy;
            // The flag is all that sets this apart from the merge to one layer.
            vector->MergeSelectedLayers(m_selection.GetDrawingSelection(), true);
        }
        RedrawView();
    }
}

void DT_DrawingToolManager::OnUpdateMergeXLayersTo1(GUT_CmdUI* ui) { UpdateTransformCommand(ui); }
void DT_DrawingToolManager::OnUpdateMergeXLayersToN(GUT_CmdUI* ui) { UpdateTransformCommand(ui); }

void DT_DrawingToolManager::OnCommandExtractCenterline() {
    if (DT_VectorToolContext* vector = GetCurrentVectorContext()) {
        // The operation is given no selection and takes the context's state, so the selection has
        // to be restored before the call. The pencil and text commands below keep the same order.
        RestoreSelection();
        vector->ExtractCenterline();
    }
}

void DT_DrawingToolManager::OnUpdateCommandExtractCenterline(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    CDrawTool* tool = GetEditTool();
    // Contours are needed besides the usual conditions; a selection of strokes or text alone
    // leaves the command disabled.
    ui->Enable(!IsDrawingLocked() && !m_selection.IsEmpty() && tool != nullptr &&
               tool->Supports(CDrawTool::kArranges) && m_selection.GetDrawingSelection().HasContours());
}

void DT_DrawingToolManager::OnCommandPencilToBrush() {
    if (DT_VectorToolContext* vector = GetCurrentVectorContext()) {
        RestoreSelection();
        // Converts with the pen style the context holds, the same one the enabler asks about, so
        // both judge by the same pen.
        vector->ConvertPencilToBrush(vector->GetPenStyle());
    }
}

void DT_DrawingToolManager::OnUpdateCommandPencilToBrush(GUT_CmdUI* ui) {
    // Without any tool context the command keeps the state it had. With a context that is not a
    // vector one it is disabled below.
    if (ui == nullptr || GetCurrentToolContext() == nullptr) return;
    DT_VectorToolContext* vector = GetCurrentVectorContext();
    ui->Enable(vector != nullptr && !IsDrawingLocked() && vector->CanConvertPencilToBrush(vector->GetPenStyle()));
}

void DT_DrawingToolManager::OnBreakTextApart() {
    if (DT_VectorToolContext* vector = GetCurrentVectorContext()) {
        RestoreSelection();
        vector->BreakTextApart();
    }
}

void DT_DrawingToolManager::OnUpdateBreakTextApart(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    CDrawTool* tool = GetEditTool();
    ui->Enable(!IsDrawingLocked() && !m_selection.IsEmpty() && tool != nullptr &&
               tool->Supports(CDrawTool::kArranges) && m_selection.GetDrawingSelection().HasTextLayers());
}

// ---- Switches ----------------------------------------------------------------------------

void DT_DrawingToolManager::OnCommandShowHideStroke() {
    // Flips only the option. The overlay object stays when strokes are hidden, and
    // DrawStrokesOverlay then returns before using it.
    m_options->SetShowStrokes(!m_options->GetShowStrokes());
    RedrawView();
}

void DT_DrawingToolManager::OnUpdateCommandShowHideStroke(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    const bool on = m_options->GetShowStrokes();
    ui->Enable(true);
    (void)ui->SetCheck(on, false);
    // The text names what the next click will do, so it says hide while the strokes are shown. The
    // chosen phrase is the format into which the localized name of the strokes is set.
    ui->text = UT_FormatWString(UT_GetLocalizedString(on ? "IDS_COMMON_SHOWHIDE_HIDE" : "IDS_COMMON_SHOWHIDE_SHOW"),
                                UT_GetLocalizedString("IDS_VIEWOPTIONS_STROKES_SHOWHIDE"));
}

// This is the option for where new drawing goes, stored apart from the scene views' switch that
// IsDrawOnTop and SetDrawOnTop serve.
void DT_DrawingToolManager::OnMergeToTopLayer() { m_options->SetDrawOnTop(!m_options->GetDrawOnTop()); }

void DT_DrawingToolManager::OnUpdateMergeToTopLayer(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    // The switch can be used at every level, but the tick shows only at a vector level. The option
    // itself keeps its value while another level is current.
    ui->Enable(true);
    (void)ui->SetCheck(GetCurrentTableIndex() == kVectorTable && m_options->GetDrawOnTop(), true);
}

void DT_DrawingToolManager::OnDrawBehindLayer() { m_options->SetDrawBehind(!m_options->GetDrawBehind()); }

void DT_DrawingToolManager::OnUpdateDrawBehindLayer(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    // The tick and the text come from this one value, so they agree: at a level that is not a
    // vector one the text offers to turn the switch on.
    const bool ticked = GetCurrentTableIndex() == kVectorTable && m_options->GetDrawBehind();
    ui->Enable(true);
    (void)ui->SetCheck(ticked, false);
    ui->text = UT_FormatWString(UT_GetLocalizedString(ticked ? "IDS_COMMON_TURNONOFF_OFF" : "IDS_COMMON_TURNONOFF_ON"),
                                toolString("IDS_DT_DRAW_BEHIND"));
}

void DT_DrawingToolManager::OnCommandSnapContour() { m_options->SetSnapToContour(!m_options->GetSnapToContour()); }

void DT_DrawingToolManager::OnUpdateCommandSnapContour(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    ui->Enable(true);
    (void)ui->SetCheck(GetCurrentTableIndex() == kVectorTable && m_options->GetSnapToContour(), true);
}

// The four gap commands store one value, so choosing a size replaces the one before, and
// UpdateGapCommand ticks the command whose size equals it. The tick does not depend on the level.
void DT_DrawingToolManager::SetGapClosing(std::int32_t gap) { m_options->SetGapClosing(gap); }

void DT_DrawingToolManager::UpdateGapCommand(GUT_CmdUI* ui, std::int32_t gap) const {
    if (ui == nullptr) return;
    ui->Enable(true);
    (void)ui->SetCheck(m_options->GetGapClosing() == gap, true);
}

void DT_DrawingToolManager::OnAutoGapDisabled() { SetGapClosing(DT_DrawingToolOptions::kGapDisabled); }
void DT_DrawingToolManager::OnAutoGapSmall() { SetGapClosing(DT_DrawingToolOptions::kGapSmall); }
void DT_DrawingToolManager::OnAutoGapMedium() { SetGapClosing(DT_DrawingToolOptions::kGapMedium); }
void DT_DrawingToolManager::OnAutoGapLarge() { SetGapClosing(DT_DrawingToolOptions::kGapLarge); }

void DT_DrawingToolManager::OnUpdateAutoGapDisabled(GUT_CmdUI* ui) {
    UpdateGapCommand(ui, DT_DrawingToolOptions::kGapDisabled);
}
void DT_DrawingToolManager::OnUpdateAutoGapSmall(GUT_CmdUI* ui) { UpdateGapCommand(ui, DT_DrawingToolOptions::kGapSmall); }
void DT_DrawingToolManager::OnUpdateAutoGapMedium(GUT_CmdUI* ui) {
    UpdateGapCommand(ui, DT_DrawingToolOptions::kGapMedium);
}
void DT_DrawingToolManager::OnUpdateAutoGapLarge(GUT_CmdUI* ui) { UpdateGapCommand(ui, DT_DrawingToolOptions::kGapLarge); }

void DT_DrawingToolManager::OnApplyTabletPressure() {
    CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    if (pen == nullptr) return;
    // The pen is changed before the observers are told, so one that reads the pen when notified
    // finds the new setting. Without a current pen nothing changes and nobody is told.
    pen->SetPressureApplies(!pen->GetPressureApplies());
    OB_PenStyleUpdateData data;
    data.code = ToInt(GR_PenStyleChange::kPressureToggled);
    data.firstFlag = false;
    data.secondFlag = true;
    data.editPhase = 0;
    data.one = 1;
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, data);
}

void DT_DrawingToolManager::OnUpdateApplyTabletPressure(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    // Stays enabled without a current pen and is then shown unticked.
    ui->Enable(true);
    (void)ui->SetCheck(pen != nullptr && pen->GetPressureApplies(), true);
}

// ---- Show strokes ------------------------------------------------------------------------

bool DT_DrawingToolManager::DrawStrokesOverlay(GR_GraphicOps& ops) {
    // The option is asked first, so no overlay is made for a user who never shows strokes.
    if (!m_options->GetShowStrokes()) return false;
    if (m_showStroke == nullptr) {
        m_showStroke = std::make_unique<DT_ShowStroke>();
        // Only a new overlay is rebuilt here; later draws use it as it is. To have it built
        // afresh, drop it with ForgetShowStrokeOverlay and the next draw makes another.
        m_showStroke->Rebuild(ops);
    }
    return m_showStroke->Draw(ops, true, false);
}

bool DT_DrawingToolManager::IsShowStrokesOn() const { return m_options->GetShowStrokes(); }

bool DT_DrawingToolManager::IsDrawOnTop() const { return m_options->GetShowCurrentDrawingOnTop(); }

void DT_DrawingToolManager::SetDrawOnTop(bool on) { m_options->SetShowCurrentDrawingOnTop(on); }

// Does nothing when no overlay was made. The option is left alone, so strokes that are shown come
// back with the next draw.
void DT_DrawingToolManager::ForgetShowStrokeOverlay() noexcept { m_showStroke.reset(); }
