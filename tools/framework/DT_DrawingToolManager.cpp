#include "tools/framework/DT_DrawingToolManager.h"

#include "tools/framework/CDrawTool.h"
#include "tools/framework/CEllipseTool.h"
#include "tools/framework/CLineTool.h"
#include "tools/framework/DT_BrushSelectionTool.h"
#include "tools/framework/DT_CanvasMoveTool.h"
#include "tools/framework/DT_CanvasRotateTool.h"
#include "tools/framework/DT_CanvasZoomTool.h"
#include "tools/framework/DT_CloseGapTool.h"
#include "tools/framework/DT_ContourEditingTool.h"
#include "tools/framework/DT_CutterTool.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_EditTransformTool.h"
#include "tools/framework/DT_LatticeTool.h"
#include "tools/framework/DT_PaintTool.h"
#include "tools/framework/DT_PaintUnpaintedTool.h"
#include "tools/framework/DT_PenTool.h"
#include "tools/framework/DT_PickTool.h"
#include "tools/framework/DT_PolylineTool.h"
#include "tools/framework/DT_RectTool.h"
#include "tools/framework/DT_RepositionAllDrawingTool.h"
#include "tools/framework/DT_ShowStroke.h"
#include "tools/framework/DT_SelectTool.h"
#include "tools/framework/DT_StrokeTool.h"
#include "tools/framework/DT_TextTool.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UnpaintTool.h"

#include "gui/command/GUT_ActionTargetList.h"
#include "render/canvas/VL_View.h"
#include "render/canvas/VS_TextureRegistry.h"
#include "render/views/CCanvasView.h"
#include "render/views/JyxAppServices.h"

#include "drawing/GR_DrawingObj.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_Config.h"

#include <algorithm>

namespace {

DT_DrawingToolManager::ToolMaker g_toolMaker = nullptr;

// The brush while the drawing tools are not installed: it takes part in nothing.
class BrushStandIn : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};

// The order in which the vector table's tools are made.
constexpr std::array<std::int32_t, 25> kVectorOrder = {3,  7,  15, 5,  23, 1,  18, 21, 22, 9,  20, 10, 16,
                                                       17, 13, 14, 8,  19, 12, 6,  11, 2,  4,  24, 25};
constexpr std::array<std::int32_t, 3> kMediaOrder = {23, 1, 24};

AS_CellIteratorObservable& currentCell() { return AS_CellIteratorObservable::GetGlobal(); }

bool configFlag(std::int32_t flag) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(flag);
}

}  // namespace

void DT_DrawingToolManager::InstallToolMaker(ToolMaker maker) noexcept { g_toolMaker = maker; }

DT_DrawingToolManager::DT_DrawingToolManager(CAnimationSetObj* project)
    : DT_ToolManager(QStringLiteral("DrawingToolManager")),
      m_options(std::make_unique<DT_DrawingToolOptions>()),
      m_project(project),
      m_changeListener(std::make_unique<DT_DrawingChangeListener>(this)),
      m_undoRecorder(std::make_unique<DT_UndoRecorder>(this)) {
    m_groups[0].ids = {18, 3, 12, 17};
    m_groups[1].ids = {7, 11, 15, 5, 14, 8};
    m_groups[2].ids = {9, 20, 10, 13, 2, 19, 4};
    m_groups[3].ids = {6, 21, 22};
    m_groups[4].ids = {23, 1};

    currentCell().AddObserver(this);
    GR_PenStyleObservable::Instance().AddObserver(this);
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr) m_project->GetNotifProxy()->AddObserver(this);
    m_registered = true;

    BuildTables();

    m_currentToolId = m_options->GetInitialToolId();
    TakeCurrentCellDrawing();
    ResyncCurrentTool();
    // The tool actions reach the manager by its object name.
    GUT_ActionTargetList::Instance()->AddTarget(this);
}

DT_DrawingToolManager::~DT_DrawingToolManager() {
    m_undoRecorder->End();
    if (auto* vector = dynamic_cast<DT_VectorToolContext*>(m_tables[kVectorTable].context.get()))
        if (GR_DrawingAccess* access = vector->FindDrawingAccess()) access->RemoveListener(m_changeListener.get());
    m_currentTool = nullptr;
    for (ToolTable& table : m_tables) {
        table.tools.clear();
        table.context.reset();
    }
    if (m_registered) {
        if (AS_CellIteratorObservable* global = AS_CellIteratorObservable::FindGlobal()) global->RemoveObserver(this);
        GR_PenStyleObservable::Instance().RemoveObserver(this);
        if (m_project != nullptr && m_project->GetNotifProxy() != nullptr)
            m_project->GetNotifProxy()->RemoveObserver(this);
    }
}

void DT_DrawingToolManager::BuildTables() {
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    auto vector = std::make_unique<DT_VectorToolContext>(this, m_options.get(), &m_selection);
    vector->GetDrawingAccess().AddListener(m_changeListener.get());
    m_tables[kVectorTable].context = std::move(vector);
    m_tables[kBitmapTable].context = std::make_unique<DT_BitmapToolContext>(this, m_options.get());
    m_tables[kSoundTable].context = std::make_unique<DT_SoundToolContext>(this, m_options.get());
    m_tables[kMediaTable].context = std::make_unique<DT_MediaToolContext>(this, m_options.get());
    for (ToolTable& table : m_tables)
        if (table.context != nullptr) table.context->SetCommandHistory(history);
    for (const std::int32_t id : kVectorOrder)
        m_tables[kVectorTable].tools[id] = MakeTool(id, m_tables[kVectorTable].context.get());
    for (const std::int32_t id : kMediaOrder)
        m_tables[kMediaTable].tools[id] = MakeTool(id, m_tables[kMediaTable].context.get());
}

std::unique_ptr<CDrawTool> DT_DrawingToolManager::MakeTool(std::int32_t id, DT_ToolContext* context) {
    if (g_toolMaker != nullptr)
        if (std::unique_ptr<CDrawTool> tool = g_toolMaker(id, context)) return tool;
    switch (id) {
    case 1: return std::make_unique<DT_CanvasMoveTool>(context);
    case 2: return std::make_unique<DT_CloseGapTool>(context);
    case 3: return std::make_unique<DT_ContourEditingTool>(context);
    case 4: return std::make_unique<DT_EditTransformTool>(context);
    case 5: return std::make_unique<CEllipseTool>(context);
    case 6: return std::make_unique<DT_BrushSelectionTool>(2, context);
    case 7: return std::make_unique<BrushStandIn>(context);
    case 8: return std::make_unique<CLineTool>(context);
    case 9: return std::make_unique<DT_PaintTool>(context);
    case 10: return std::make_unique<DT_PaintUnpaintedTool>(context);
    case 11: return std::make_unique<DT_PenTool>(context);
    case 12: return std::make_unique<DT_LatticeTool>(context);
    case 13: return std::make_unique<DT_PickTool>(context);
    case 14: return std::make_unique<DT_PolylineTool>(context);
    case 15: return std::make_unique<DT_RectTool>(context);
    case 16: return std::make_unique<DT_BrushSelectionTool>(1, context);
    case 17: return std::make_unique<DT_RepositionAllDrawingTool>(context);
    case 18: return std::make_unique<DT_SelectTool>(&m_selection.GetDrawingSelection(), context);
    case 19: return std::make_unique<DT_StrokeTool>(0, context);
    case 20: return std::make_unique<DT_UnpaintTool>(context);
    case 21: return std::make_unique<DT_StrokeTool>(1, context);
    case 22: return std::make_unique<DT_CutterTool>(context);
    case 23: return std::make_unique<DT_CanvasZoomTool>(context);
    case 24: return std::make_unique<DT_CanvasRotateTool>(context);
    case 25: return std::make_unique<DT_TextTool>(context);
    default: return nullptr;
    }
}

// ---- Tables and the current tool ----------------------------------------------------------

int DT_DrawingToolManager::GetCurrentTableIndex() const {
    const AS_DopeSheetLevelObj* level = currentCell().GetCurrentLevel();
    if (level == nullptr) return kNoTable;
    if (dynamic_cast<const AS_VectorGraphicLevelObj*>(level) != nullptr) return kVectorTable;
    if (dynamic_cast<const AS_BitmapLevelObj*>(level) != nullptr) return kBitmapTable;
    if (dynamic_cast<const AS_SoundLevel*>(level) != nullptr) return kSoundTable;
    if (dynamic_cast<const AS_MediaLinkLevelObj*>(level) != nullptr) return kMediaTable;
    return kNoTable;
}

DT_ToolContext* DT_DrawingToolManager::GetToolContext(int table) const {
    if (table <= kNoTable || table >= kTableCount) return nullptr;
    return m_tables[static_cast<std::size_t>(table)].context.get();
}

CDrawTool* DT_DrawingToolManager::GetTool(int table, std::int32_t id) const {
    if (id == 0 || table <= kNoTable || table >= kTableCount) return nullptr;
    const auto& tools = m_tables[static_cast<std::size_t>(table)].tools;
    const auto found = tools.find(id);
    return found != tools.end() ? found->second.get() : nullptr;
}

bool DT_DrawingToolManager::HasActiveEditor() const {
    return g_AppCommandInterface->IsDrawingViewActive() || g_AppCommandInterface->IsDopeSheetActive();
}

bool DT_DrawingToolManager::IsToolAvailable(std::int32_t id) const {
    if (!HasActiveEditor() && currentCell().GetCurrentLevel() == nullptr) return false;
    if (id == kHandTool || id == kZoomTool) return true;
    if ((id == kEraserTool || id == kBrushTool || id == kPaintTool) && g_AppCommandInterface->IsArtLibraryVisible() &&
        !configFlag(kFlagPaintWithArtLibrary))
        return false;
    return GetTool(GetCurrentTableIndex(), id) != nullptr;
}

void DT_DrawingToolManager::SetCurrentTool(std::int32_t id) {
    if (m_buttonDown) return;
    if (m_temporaryTool) {
        CDrawTool* real = GetTool(GetCurrentTableIndex(), m_currentToolId);
        if (real != nullptr && real != m_currentTool) real->Reset();
    }
    m_temporaryTool = false;
    m_oneShotDropper = false;
    DeselectOnToolChange();
    Reset();

    const int table = GetCurrentTableIndex();
    m_currentTool = table != kNoTable && IsToolAvailable(id) ? GetTool(table, id) : nullptr;
    m_currentToolId = id;
    if (m_currentTool == nullptr) {
        SetActive(false);
        return;
    }
    DT_ToolContext* context = m_currentTool->GetToolContext();
    if (auto* vector = dynamic_cast<DT_VectorToolContext*>(context)) (void)vector->GetDrawingAccess();
    if (context != nullptr)
        if (const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle()) context->SetPenStyle(*pen);
    m_currentTool->OnActivate();
    m_currentTool->ReloadPenStyle();
    for (ToolGroup& group : m_groups)
        if (std::find(group.ids.begin(), group.ids.end(), id) != group.ids.end()) group.remembered = id;
}

void DT_DrawingToolManager::DeselectOnToolChange() {
    if (m_currentTool == nullptr || m_currentTool == GetTool(kVectorTable, kSelectTool)) return;
    if (!m_currentTool->HasSelection()) return;
    m_currentTool->Deselect();
    RedrawView();
}

void DT_DrawingToolManager::ResyncCurrentTool() {
    (void)UpdateTemporaryTool();
    if (m_temporaryTool) {
        CDrawTool* real = GetTool(GetCurrentTableIndex(), m_currentToolId);
        if (real != nullptr && real != m_currentTool) real->Reset();
    } else {
        SetCurrentTool(m_currentToolId);
    }
}

void DT_DrawingToolManager::CycleToolGroup(int group) {
    if (group < 0 || group >= static_cast<int>(m_groups.size())) return;
    const std::vector<std::int32_t>& ids = m_groups[static_cast<std::size_t>(group)].ids;
    const auto size = static_cast<std::ptrdiff_t>(ids.size());
    const auto found = std::find(ids.begin(), ids.end(), m_currentToolId);
    std::ptrdiff_t start = 0;
    std::ptrdiff_t tries = size;
    if (found != ids.end()) {
        start = found - ids.begin();
        if (IsActive()) {
            start += 1;
            tries = size - 1;
        }
    } else {
        const std::int32_t remembered = m_groups[static_cast<std::size_t>(group)].remembered;
        const auto at = std::find(ids.begin(), ids.end(), remembered);
        start = at != ids.end() ? at - ids.begin() : 0;
    }
    for (std::ptrdiff_t i = 0; i < tries; ++i) {
        const std::int32_t id = ids[static_cast<std::size_t>((start + i) % size)];
        if (IsToolAvailable(id)) {
            SetCurrentTool(id);
            return;
        }
    }
}

// ---- The current drawing -----------------------------------------------------------------

GR_DrawingObj* DT_DrawingToolManager::GetCurrentVectorDrawing() const {
    if (m_currentDrawing == nullptr) return nullptr;
    // A drawing never stored has nothing to read: only its loaded content counts.
    if (GR_DrawingObj* loaded = m_currentDrawing->GetLoadedDrawing()) return loaded;
    return m_currentDrawing->IsStored() ? m_currentDrawing->GetDrawing() : nullptr;
}

DT_SourceReference DT_DrawingToolManager::GetCurrentDrawingReference() const {
    DT_SourceReference reference;
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    const std::int32_t level = currentCell().GetCurrentLevelId();
    if (m_currentDrawing == nullptr || scene == nullptr || level < 0) return reference;
    reference.scene = scene->GetNumber();
    reference.level = level;
    reference.drawing = m_currentDrawing->GetId();
    return reference;
}

void DT_DrawingToolManager::SetCurrentDrawing(AS_DopeSheetDrawingObj* drawing) {
    if (drawing != m_currentDrawing) {
        m_currentDrawing = drawing;
        if (!m_selection.IsEmpty()) m_selection.Clear();
    }
    // The contexts ask for the drawing at each call.
    GR_DrawingObj* content = GetCurrentVectorDrawing();
    // The access follows at once, while the drawing it held may still be alive: a drawing
    // removed from its level is only heard of afterwards, and the access then lets go of it
    // without looking at it.
    if (auto* vector = dynamic_cast<DT_VectorToolContext*>(m_tables[kVectorTable].context.get()))
        if (GR_DrawingAccess* access = vector->FindDrawingAccess(); access != nullptr && !access->IsInChange())
            access->SetDrawing(content);
}

void DT_DrawingToolManager::TakeCurrentCellDrawing() { SetCurrentDrawing(currentCell().GetCurrentDrawing()); }

void DT_DrawingToolManager::OnColoursEdited() { VS_TextureRegistry::Instance().MarkColoursEdited(); }

// ---- Selection ---------------------------------------------------------------------------

void DT_DrawingToolManager::RestoreSelection() {
    if (!m_selection.IsEmpty()) return;
    if (DT_ToolContext* context = GetToolContext(kVectorTable)) m_selection.Restore(*context);
}

void DT_DrawingToolManager::ClearSelection(bool keepCopy) {
    if (m_selection.IsEmpty()) return;
    if (keepCopy)
        if (DT_ToolContext* context = GetToolContext(kVectorTable)) m_selection.Save(*context);
    m_selection.Clear();
}

void DT_DrawingToolManager::DiscardSelection() {
    m_selection.Clear();
    m_selection.DropSaved();
}

// ---- Observers ---------------------------------------------------------------------------

void DT_DrawingToolManager::Update(const AS_CellIteratorObserverData& /*data*/) {
    ForgetShowStrokeOverlay();
    if (m_buttonDown) return;
    TakeCurrentCellDrawing();
    ResyncCurrentTool();
}

void DT_DrawingToolManager::Update(const AS_DopeSheetUpdateData& data) {
    if (data.code == AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent) return;
    ForgetShowStrokeOverlay();
    TakeCurrentCellDrawing();
    DeselectOnToolChange();
    ResyncCurrentTool();
    Reset();
    using Data = AS_DopeSheetUpdateData;
    switch (data.code) {
    case Data::kCodeDrawingRestored:
        DeselectOnToolChange();
        ResyncCurrentTool();
        if (m_currentTool != nullptr && m_currentTool == GetTool(kVectorTable, kSelectTool)) RestoreSelection();
        break;
    case 1:
    case Data::kCodeLevelsRemoved:
        SetCurrentDrawing(nullptr);  // taken again at the next move of the current cell
        DeselectOnToolChange();
        ResyncCurrentTool();
        break;
    case 2:
    case Data::kCodeSceneMadeCurrent:
    case Data::kCodeLevelRemoved:
    case Data::kCodeLevelsAdded:
    case Data::kCodeLevelCreated:
    case Data::kCodeDrawingLockChanged:
    case Data::kCodeCellsChanged:
    case Data::kCodeLevelShown:
        DeselectOnToolChange();
        ResyncCurrentTool();
        break;
    default:
        break;
    }
    RedrawView();
}

void DT_DrawingToolManager::OnPenStyleChanged(const OB_PenStyleUpdateData& data) {
    if (m_currentTool == nullptr) return;
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    DT_ToolContext* context = m_currentTool->GetToolContext();
    if (context != nullptr && pen != nullptr) context->SetPenStyle(*pen);
    m_currentTool->ReloadPenStyle();
    if (pen == nullptr) return;
    if (m_currentTool->HasSelection() && (data.firstFlag || (data.secondFlag && m_currentToolId == kTextTool))) {
        m_currentTool->SetColorHook(*pen, data);
        if (context != nullptr && context->GetCurrentDrawing() != nullptr) context->GetCurrentDrawing()->RenewVersionId();
        RedrawView();
    }
    if (m_currentToolId == kTextTool && data.secondFlag) m_currentTool->SetColorHook(*pen, data);
}

void DT_DrawingToolManager::Update(const OB_FontPropUpdateData& data) {
    if (m_currentTool != nullptr) m_currentTool->OnFontPropertiesChanged(data);
}

void DT_DrawingToolManager::RedrawView() {
    if (m_canvasView != nullptr) m_canvasView->Refresh();
}

// ---- Tool commands -----------------------------------------------------------------------

void DT_DrawingToolManager::SelectToolCommand(std::int32_t id) {
    SetActive(true);
    SetCurrentTool(id);
}

void DT_DrawingToolManager::UpdateToolCommand(GUT_CmdUI* ui, std::int32_t id) const {
    if (ui == nullptr) return;
    const bool base = HasActiveEditor() || currentCell().GetCurrentLevel() != nullptr;
    bool enabled = base;
    if (id != kHandTool && id != kZoomTool) {
        enabled = enabled && GetTool(GetCurrentTableIndex(), id) != nullptr;
        if ((id == kEraserTool || id == kBrushTool || id == kPaintTool) && g_AppCommandInterface->IsArtLibraryVisible())
            enabled = enabled && configFlag(kFlagPaintWithArtLibrary);
    }
    ui->Enable(enabled);
    bool drawingViewFocused = false;
    if (CCanvasViewInterface* focused = g_AppCommandInterface->GetFocusedCanvasView())
        drawingViewFocused = focused->GetView() != nullptr && focused->GetView()->GetViewType() == VL_View::kDrawingView;
    (void)ui->SetCheck(m_currentToolId == id && (IsActive() || drawingViewFocused), true);
}

void DT_DrawingToolManager::CycleCommand(int group) {
    CycleToolGroup(group);
    SetActive(true);
}

void DT_DrawingToolManager::OnGrabberTool() { SelectToolCommand(1); }
void DT_DrawingToolManager::OnUpdateGrabberTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 1); }
void DT_DrawingToolManager::OnCloseGapTool() { SelectToolCommand(2); }
void DT_DrawingToolManager::OnUpdateCloseGapTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 2); }
void DT_DrawingToolManager::OnContourEditorTool() { SelectToolCommand(3); }
void DT_DrawingToolManager::OnUpdateContourEditorTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 3); }
void DT_DrawingToolManager::OnEditTextureTool() { SelectToolCommand(4); }
void DT_DrawingToolManager::OnUpdateEditTextureTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 4); }
void DT_DrawingToolManager::OnEllipseTool() { SelectToolCommand(5); }
void DT_DrawingToolManager::OnUpdateEllipseTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 5); }
void DT_DrawingToolManager::OnEraserTool() { SelectToolCommand(6); }
void DT_DrawingToolManager::OnUpdateEraserTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 6); }
void DT_DrawingToolManager::OnBrushTool() { SelectToolCommand(7); }
void DT_DrawingToolManager::OnUpdateBrushTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 7); }
void DT_DrawingToolManager::OnLineTool() { SelectToolCommand(8); }
void DT_DrawingToolManager::OnUpdateLineTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 8); }
void DT_DrawingToolManager::OnPaintTool() { SelectToolCommand(9); }
void DT_DrawingToolManager::OnUpdatePaintTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 9); }
void DT_DrawingToolManager::OnPaintUnpaintedTool() { SelectToolCommand(10); }
void DT_DrawingToolManager::OnUpdatePaintUnpaintedTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 10); }
void DT_DrawingToolManager::OnPencilTool() { SelectToolCommand(11); }
void DT_DrawingToolManager::OnUpdatePencilTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 11); }
void DT_DrawingToolManager::OnPerspectiveTool() { SelectToolCommand(12); }
void DT_DrawingToolManager::OnUpdatePerspectiveTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 12); }
void DT_DrawingToolManager::OnDropperTool() { SelectToolCommand(13); }
void DT_DrawingToolManager::OnUpdateDropperTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 13); }
void DT_DrawingToolManager::OnPolylineTool() { SelectToolCommand(14); }
void DT_DrawingToolManager::OnUpdatePolylineTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 14); }
void DT_DrawingToolManager::OnRectangleTool() { SelectToolCommand(15); }
void DT_DrawingToolManager::OnUpdateRectangleTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 15); }
void DT_DrawingToolManager::OnRepositionAllTool() { SelectToolCommand(17); }
void DT_DrawingToolManager::OnUpdateRepositionAllTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 17); }
void DT_DrawingToolManager::OnSelectTool() { SelectToolCommand(18); }
void DT_DrawingToolManager::OnUpdateSelectTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 18); }
void DT_DrawingToolManager::OnStrokeTool() { SelectToolCommand(19); }
void DT_DrawingToolManager::OnUpdateStrokeTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 19); }
void DT_DrawingToolManager::OnUnpaintTool() { SelectToolCommand(20); }
void DT_DrawingToolManager::OnUpdateUnpaintTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 20); }
void DT_DrawingToolManager::OnCutterTool() { SelectToolCommand(21); }
void DT_DrawingToolManager::OnUpdateCutterTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 21); }
void DT_DrawingToolManager::OnScissorTool() { SelectToolCommand(22); }
void DT_DrawingToolManager::OnUpdateScissorTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 22); }
void DT_DrawingToolManager::OnZoomTool() { SelectToolCommand(23); }
void DT_DrawingToolManager::OnUpdateZoomTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 23); }
void DT_DrawingToolManager::OnUpdateTextTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, 25); }

void DT_DrawingToolManager::OnTextTool() {
    SelectToolCommand(25);
    Reset();
}

void DT_DrawingToolManager::OnCycleSelect() { CycleCommand(0); }
void DT_DrawingToolManager::OnCycleBrush() { CycleCommand(1); }
void DT_DrawingToolManager::OnCyclePaint() { CycleCommand(2); }
void DT_DrawingToolManager::OnCycleEraser() { CycleCommand(3); }
void DT_DrawingToolManager::OnCycleZoom() { CycleCommand(4); }
