/*
 * Keeps one table of tools and one tool context for each of four kinds of level, and picks the
 * tool that fits the level of the current cell. Tool commands and observer calls both end in
 * SetCurrentTool, which looks the chosen id up in the table of the moment. The id outlives levels
 * that have no such tool, while the tool pointer may be null. Observer calls settle the current
 * drawing first and the tool after it, so that a tool is activated against the right drawing. The
 * vector context's drawing access is kept on that same drawing.
 */
#include "tools/framework/DT_DrawingToolManager.h"

#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_CanvasMoveTool.h"
#include "tools/framework/DT_CanvasRotateTool.h"
#include "tools/framework/DT_CanvasZoomTool.h"
#include "tools/framework/DT_ContourEditingTool.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_EditTransformTool.h"
#include "tools/framework/DT_LatticeTool.h"
#include "tools/framework/DT_PickTool.h"
#include "tools/framework/DT_RepositionAllDrawingTool.h"
#include "tools/framework/DT_ShowStroke.h"
#include "tools/framework/DT_SelectTool.h"
#include "tools/framework/DT_TextTool.h"
#include "tools/framework/DT_ToolContext.h"

#include "gui/command/GUT_ActionTargetList.h"
#include "canvas/VL_View.h"
#include "canvas/VS_TextureRegistry.h"
#include "render/views/CCanvasView.h"
#include "render/views/JyxAppServices.h"

#include "drawing/GR_DrawingObj.h"
#include "drawing/text/FUI_FontPropObservable.h"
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

// While this is null, MakeTool uses its own switch alone.
DT_DrawingToolManager::ToolMaker g_toolMaker = nullptr;

// The brush, the pencil, the line, polyline, rectangle, ellipse, close-gap, paint, unpaint,
// paint-unpainted, eraser, stroke, cutting-line and cutter tools while the drawing tools are
// not installed: they take part in nothing.
class DrawingToolStandIn : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
};

using T = DT_ToolId;

// The order in which the vector table's tools are made.
constexpr std::array<DT_ToolId, 25> kVectorOrder = {
    T::kContourEditing, T::kBrush, T::kRectangle, T::kEllipse, T::kZoom, T::kHand, T::kSelect,
    T::kCutter, T::kScissor, T::kPaint, T::kUnpaint, T::kPaintUnpainted, T::kBrushSelection,
    T::kRepositionAll, T::kDropper, T::kPolyline, T::kLine, T::kStroke, T::kPerspective,
    T::kEraser, T::kPencil, T::kCloseGap, T::kEditTexture, T::kRotate, T::kText};
// Media levels get only these three tools. The bitmap and sound tables receive a context but no
// tools, so GetTool finds nothing in them.
constexpr std::array<DT_ToolId, 3> kMediaOrder = {T::kZoom, T::kHand, T::kRotate};

std::vector<std::int32_t> idsOf(std::initializer_list<DT_ToolId> tools) {
    std::vector<std::int32_t> ids;
    for (const DT_ToolId tool : tools) ids.push_back(ToInt(tool));
    return ids;
}

AS_CellIteratorObservable& currentCell() { return AS_CellIteratorObservable::GetGlobal(); }

// Without a configuration a flag reads as off, which for kFlagPaintWithArtLibrary means the
// eraser, brush and paint tools stay unavailable while the art library is visible.
bool configFlag(std::int32_t flag) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(flag);
}

}  // namespace

// Has to run before a manager is constructed: the tables are filled once, in the constructor, and
// a maker installed later does not replace tools already made.
void DT_DrawingToolManager::InstallToolMaker(ToolMaker maker) noexcept { g_toolMaker = maker; }

DT_DrawingToolManager::DT_DrawingToolManager(CAnimationSetObj* project)
    : DT_ToolManager(QStringLiteral("DrawingToolManager")),
      m_options(std::make_unique<DT_DrawingToolOptions>()),
      m_project(project),
      m_changeListener(std::make_unique<DT_DrawingChangeListener>(this)),
      m_undoRecorder(std::make_unique<DT_UndoRecorder>(this)) {
    // The order of ids in a group is the order in which CycleToolGroup steps through them, and a
    // group's index is the number the OnCycle handlers pass. Text, rotate and brush selection
    // belong to no group, so they are reached by their own id and not by cycling.
    m_groups[0].ids = idsOf({T::kSelect, T::kContourEditing, T::kPerspective, T::kRepositionAll});
    m_groups[1].ids = idsOf({T::kBrush, T::kPencil, T::kRectangle, T::kEllipse, T::kPolyline, T::kLine});
    m_groups[2].ids =
        idsOf({T::kPaint, T::kUnpaint, T::kPaintUnpainted, T::kDropper, T::kCloseGap, T::kStroke, T::kEditTexture});
    m_groups[3].ids = idsOf({T::kEraser, T::kCutter, T::kScissor});
    m_groups[4].ids = idsOf({T::kZoom, T::kHand});

    currentCell().AddObserver(this);
    GR_PenStyleObservable::Instance().AddObserver(this);
    FUI_FontPropObservable::instance().AddObserver(this);
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr) m_project->GetNotifProxy()->AddObserver(this);
    m_registered = true;

    BuildTables();

    // The id comes first, then the drawing, then the tool: ResyncCurrentTool selects whatever
    // m_currentToolId holds, and the tool it activates may ask its context for the current
    // drawing.
    m_currentToolId = m_options->GetInitialToolId();
    TakeCurrentCellDrawing();
    ResyncCurrentTool();
    // The tool actions reach the manager by its object name.
    GUT_ActionTargetList::Instance()->AddTarget(this);
}

DT_DrawingToolManager::~DT_DrawingToolManager() {
    // Recording ends while the contexts and tools still exist; they are destroyed further down.
    m_undoRecorder->End();
    // The access belongs to the vector context, so the listener is taken off before that context
    // is reset below. There may be no access, hence the lookup that can give null.
    if (auto* vector = dynamic_cast<DT_VectorToolContext*>(m_tables[kVectorTable].context.get()))
        if (GR_DrawingAccess* access = vector->FindDrawingAccess()) access->RemoveListener(m_changeListener.get());
    // Points into one of the tables without owning the tool, so it is cleared before the tools are
    // destroyed.
    m_currentTool = nullptr;
    // Tools go before their context because each was made with a raw pointer to it.
    for (ToolTable& table : m_tables) {
        table.tools.clear();
        table.context.reset();
    }
    if (m_registered) {
        // Uses the lookup that can give null, not currentCell(), so a global iterator that is
        // already gone is simply passed over.
        if (AS_CellIteratorObservable* global = AS_CellIteratorObservable::FindGlobal()) global->RemoveObserver(this);
        GR_PenStyleObservable::Instance().RemoveObserver(this);
        FUI_FontPropObservable::instance().RemoveObserver(this);
        if (m_project != nullptr && m_project->GetNotifProxy() != nullptr)
            m_project->GetNotifProxy()->RemoveObserver(this);
    }
}

void DT_DrawingToolManager::BuildTables() {
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    auto vector = std::make_unique<DT_VectorToolContext>(this, m_options.get(), &m_selection);
    // The listener is added through the local pointer, which is empty once the context has been
    // moved into the table on the next line.
    vector->GetDrawingAccess().AddListener(m_changeListener.get());
    m_tables[kVectorTable].context = std::move(vector);
    m_tables[kBitmapTable].context = std::make_unique<DT_BitmapToolContext>(this, m_options.get());
    m_tables[kSoundTable].context = std::make_unique<DT_SoundToolContext>(this, m_options.get());
    m_tables[kMediaTable].context = std::make_unique<DT_MediaToolContext>(this, m_options.get());
    for (ToolTable& table : m_tables)
        if (table.context != nullptr) table.context->SetCommandHistory(history);
    // Contexts are all in place by now, since every tool receives its context's address when made.
    for (const DT_ToolId id : kVectorOrder)
        m_tables[kVectorTable].tools[ToInt(id)] = MakeTool(ToInt(id), m_tables[kVectorTable].context.get());
    for (const DT_ToolId id : kMediaOrder)
        m_tables[kMediaTable].tools[ToInt(id)] = MakeTool(ToInt(id), m_tables[kMediaTable].context.get());
}

// An installed maker is asked first and may decline an id by returning null; the switch then
// supplies the tool. An id known to neither gives null, and GetTool reports a null entry just like
// a missing one.
std::unique_ptr<CDrawTool> DT_DrawingToolManager::MakeTool(std::int32_t id, DT_ToolContext* context) {
    if (g_toolMaker != nullptr)
        if (std::unique_ptr<CDrawTool> tool = g_toolMaker(id, context)) return tool;
    switch (static_cast<DT_ToolId>(id)) {
    case T::kHand: return std::make_unique<DT_CanvasMoveTool>(context);
    case T::kCloseGap: return std::make_unique<DrawingToolStandIn>(context);
    case T::kContourEditing: return std::make_unique<DT_ContourEditingTool>(context);
    case T::kEditTexture: return std::make_unique<DT_EditTransformTool>(context);
    case T::kEllipse: return std::make_unique<DrawingToolStandIn>(context);
    case T::kEraser: return std::make_unique<DrawingToolStandIn>(context);
    case T::kBrush: return std::make_unique<DrawingToolStandIn>(context);
    case T::kLine: return std::make_unique<DrawingToolStandIn>(context);
    case T::kPaint: return std::make_unique<DrawingToolStandIn>(context);
    case T::kPaintUnpainted: return std::make_unique<DrawingToolStandIn>(context);
    case T::kPencil: return std::make_unique<DrawingToolStandIn>(context);
    case T::kPerspective: return std::make_unique<DT_LatticeTool>(context);
    case T::kDropper: return std::make_unique<DT_PickTool>(context);
    case T::kPolyline: return std::make_unique<DrawingToolStandIn>(context);
    case T::kRectangle: return std::make_unique<DrawingToolStandIn>(context);
    case T::kBrushSelection: return std::make_unique<DrawingToolStandIn>(context);
    case T::kRepositionAll: return std::make_unique<DT_RepositionAllDrawingTool>(context);
    // This tool works directly on the manager's own selection, the one that SetCurrentDrawing,
    // ClearSelection and RestoreSelection change, so both sides see the same state.
    case T::kSelect: return std::make_unique<DT_SelectTool>(&m_selection.GetDrawingSelection(), context);
    case T::kStroke: return std::make_unique<DrawingToolStandIn>(context);
    case T::kUnpaint: return std::make_unique<DrawingToolStandIn>(context);
    case T::kCutter: return std::make_unique<DrawingToolStandIn>(context);
    case T::kScissor: return std::make_unique<DrawingToolStandIn>(context);
    case T::kZoom: return std::make_unique<DT_CanvasZoomTool>(context);
    case T::kRotate: return std::make_unique<DT_CanvasRotateTool>(context);
    case T::kText: return std::make_unique<DT_TextTool>(context);
    default: return nullptr;
    }
}

// ---- Tables and the current tool ----------------------------------------------------------

int DT_DrawingToolManager::GetCurrentTableIndex() const {
    // The casts are tried in order and the first match decides. A level of none of the four kinds
    // gives kNoTable, the same answer as no level at all.
    const AS_DopeSheetLevelObj* level = currentCell().GetCurrentLevel();
    if (level == nullptr) return kNoTable;
    if (dynamic_cast<const AS_VectorGraphicLevelObj*>(level) != nullptr) return kVectorTable;
    if (dynamic_cast<const AS_BitmapLevelObj*>(level) != nullptr) return kBitmapTable;
    if (dynamic_cast<const AS_SoundLevel*>(level) != nullptr) return kSoundTable;
    if (dynamic_cast<const AS_MediaLinkLevelObj*>(level) != nullptr) return kMediaTable;
    return kNoTable;
}

VL_View* DT_DrawingToolManager::GetActiveViewProjection() const {
    return m_canvasView != nullptr ? m_canvasView->GetView() : nullptr;
}

// Accepts kNoTable and out-of-range indices and gives null for them, so the result of
// GetCurrentTableIndex can be passed on unchecked. GetTool follows the same rule.
DT_ToolContext* DT_DrawingToolManager::GetToolContext(int table) const {
    if (table <= kNoTable || table >= kTableCount) return nullptr;
    return m_tables[static_cast<std::size_t>(table)].context.get();
}

CDrawTool* DT_DrawingToolManager::GetTool(int table, std::int32_t id) const {
    // Id 0 stands for no tool and is never looked up.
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
    // Hand and zoom count as available before any table is looked at. On a sound level this is
    // true for zoom, yet SetCurrentTool still finds no tool object, because the sound table is
    // empty, and goes into its waiting state.
    if (id == kHandTool || id == kZoomTool) return true;
    // These three give way to a visible art library unless the configuration flag lets them paint
    // alongside it. UpdateToolCommand applies the same test to the buttons, so a change here needs
    // one there.
    if ((id == kEraserTool || id == kBrushTool || id == kPaintTool) && g_AppCommandInterface->IsArtLibraryVisible() &&
        !configFlag(kFlagPaintWithArtLibrary))
        return false;
    return GetTool(GetCurrentTableIndex(), id) != nullptr;
}

void DT_DrawingToolManager::SetCurrentTool(std::int32_t id) {
    // With the button down the call is dropped whole, and the new id is not remembered either; a
    // drag keeps the tool it began with.
    if (m_buttonDown) return;
    // With a temporary tool in place, m_currentTool is not the chosen tool. The chosen one is
    // reset here by its own lookup, since the steps below act on the temporary one.
    if (m_temporaryTool) {
        CDrawTool* real = GetTool(GetCurrentTableIndex(), m_currentToolId);
        if (real != nullptr && real != m_currentTool) real->Reset();
    }
    m_temporaryTool = false;
    m_oneShotDropper = false;
    // Both calls must come before m_currentTool is replaced: the deselection is meant for the
    // outgoing tool, not for the one about to be chosen.
    DeselectOnToolChange();
    Reset();

    const int table = GetCurrentTableIndex();
    m_currentTool = table != kNoTable && IsToolAvailable(id) ? GetTool(table, id) : nullptr;
    // Stored even when no tool was found, so that ResyncCurrentTool can try the same id again on
    // the next level.
    m_currentToolId = id;
    if (m_currentTool == nullptr) {
        // Passing over an element without drawing tools (a sound, a movie) leaves the chosen
        // tool chosen: the manager takes the views' input back with it on the next drawing.
        const bool waiting = m_inactiveForWantOfTool || IsActive();
        // The flag is written after SetActive because OnActiveSet clears it, and its value is
        // worked out before, while IsActive still tells the former state. Example: an active brush
        // moves onto a sound level, so waiting is true and the manager goes inactive. On a second
        // sound level IsActive is false, but the flag still holds and waiting stays true. Back on
        // a vector level the brush is found and the manager becomes active again.
        SetActive(false);
        m_inactiveForWantOfTool = waiting;
        return;
    }
    if (m_inactiveForWantOfTool) SetActive(true);
    DT_ToolContext* context = m_currentTool->GetToolContext();
    if (auto* vector = dynamic_cast<DT_VectorToolContext*>(context)) (void)vector->GetDrawingAccess();
    // The context gets the pen before the tool is activated and told to reload it, so the tool
    // does not start with the pen of an earlier choice.
    if (context != nullptr)
        if (const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle()) context->SetPenStyle(*pen);
    m_currentTool->OnActivate();
    m_currentTool->ReloadPenStyle();
    // Reached only when a tool was really found, so a group remembers the last of its tools that
    // could be used. CycleToolGroup returns to it when coming from outside the group.
    for (ToolGroup& group : m_groups)
        if (std::find(group.ids.begin(), group.ids.end(), id) != group.ids.end()) group.remembered = id;
}

// A switch on or off ends the wait for a usable tool. If the manager is switched off while
// waiting, the next drawing does not bring it back by itself.
void DT_DrawingToolManager::OnActiveSet(bool /*active*/) { m_inactiveForWantOfTool = false; }

void DT_DrawingToolManager::DeselectOnToolChange() {
    // The vector select tool is exempt: its selection is the manager's own and is cleared by
    // SetCurrentDrawing when the drawing changes.
    if (m_currentTool == nullptr || m_currentTool == GetTool(kVectorTable, kSelectTool)) return;
    if (!m_currentTool->HasSelection()) return;
    m_currentTool->Deselect();
    RedrawView();
}

void DT_DrawingToolManager::ResyncCurrentTool() {
    (void)UpdateTemporaryTool();
    // SetCurrentTool would end the temporary tool by clearing its flag, so in that case only the
    // chosen tool waiting behind it is reset.
    if (m_temporaryTool) {
        CDrawTool* real = GetTool(GetCurrentTableIndex(), m_currentToolId);
        if (real != nullptr && real != m_currentTool) real->Reset();
    } else {
        // The same id can mean another object now. Zoom, for instance, exists in both the vector
        // and the media table, and moving between such levels must swap the pointer and activate
        // the new tool.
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
    // An active manager steps on from the current tool; an inactive one tries the current tool
    // first, so the first press only brings it back. In the eraser, cutter, scissor group with the
    // cutter current and active, start becomes 2 and tries 2: the scissor is tried, then (2 + 1) %
    // 3 = 0, the eraser. The cutter itself is not tried again.
    if (found != ids.end()) {
        start = found - ids.begin();
        if (IsActive()) {
            start += 1;
            tries = size - 1;
        }
    } else {
        // Coming from outside the group, the search begins at the tool last used in it, or at the
        // first one when none of its ids is remembered.
        const std::int32_t remembered = m_groups[static_cast<std::size_t>(group)].remembered;
        const auto at = std::find(ids.begin(), ids.end(), remembered);
        start = at != ids.end() ? at - ids.begin() : 0;
    }
    // Unavailable tools are stepped over. If none can be used, the loop runs out and the current
    // tool stays.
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
    // The reference is filled in completely or left at its defaults, so callers do not get a level
    // without a drawing.
    if (m_currentDrawing == nullptr || scene == nullptr || level < 0) return reference;
    reference.scene = scene->GetNumber();
    reference.level = level;
    reference.drawing = m_currentDrawing->GetId();
    return reference;
}

void DT_DrawingToolManager::SetCurrentDrawing(AS_DopeSheetDrawingObj* drawing) {
    // Only a change of slot clears the selection. The access below is brought up to date even for
    // the same slot, because the slot may hold another content object by now. An access in the
    // middle of a change is left as it is.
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
    // A selection made since the copy was saved wins over the copy.
    if (!m_selection.IsEmpty()) return;
    if (DT_ToolContext* context = GetToolContext(kVectorTable)) m_selection.Restore(*context);
}

void DT_DrawingToolManager::ClearSelection(bool keepCopy) {
    if (m_selection.IsEmpty()) return;
    // The copy has to be taken before Clear, which leaves nothing to save.
    if (keepCopy)
        if (DT_ToolContext* context = GetToolContext(kVectorTable)) m_selection.Save(*context);
    m_selection.Clear();
}

// Unlike ClearSelection, this drops the saved copy too, so a later RestoreSelection has nothing
// from before to bring back.
void DT_DrawingToolManager::DiscardSelection() {
    m_selection.Clear();
    m_selection.DropSaved();
}

// ---- Observers ---------------------------------------------------------------------------

void DT_DrawingToolManager::Update(const AS_CellIteratorObserverData& /*data*/) {
    ForgetShowStrokeOverlay();
    // A move of the current cell during a drag leaves the drawing and the tool as they were. The
    // overlay is dropped all the same, as it was made for the cell just left.
    if (m_buttonDown) return;
    TakeCurrentCellDrawing();
    ResyncCurrentTool();
}

// Unlike a move of the cell, this is not held back by a pressed button: the drawing may be about
// to go, and the pointer to it must not stay. The tool choice is still protected, since
// SetCurrentTool itself returns while the button is down.
void DT_DrawingToolManager::Update(const AS_DopeSheetUpdateData& data) {
    if (data.code == AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent) return;
    ForgetShowStrokeOverlay();
    // The current cell's drawing is about to take other content or to go: the tools let go of
    // it (and of its selected strokes) while it is still alive, and take the current cell's
    // drawing again when told of the change made. Taking it here would hold on to the content
    // that goes.
    if ((data.code == AS_DopeSheetUpdateData::kCodeDrawingChanging ||
         data.code == AS_DopeSheetUpdateData::kCodeDrawingRemoved) &&
        data.secondObject != nullptr &&
        (data.secondObject == m_currentDrawing || data.secondObject == currentCell().GetCurrentDrawing()))
        SetCurrentDrawing(nullptr);
    else
        TakeCurrentCellDrawing();
    DeselectOnToolChange();
    ResyncCurrentTool();
    Reset();
    using Data = AS_DopeSheetUpdateData;
    switch (data.code) {
    case Data::kCodeDrawingRestored:
        DeselectOnToolChange();
        ResyncCurrentTool();
        // The saved selection returns only with the vector select tool current; with another tool
        // it stays saved.
        if (m_currentTool != nullptr && m_currentTool == GetTool(kVectorTable, kSelectTool)) RestoreSelection();
        break;
    case 1:
    case Data::kCodeLevelsRemoved:
        // Drops the drawing that was taken from the current cell further up, before the tool is
        // settled again.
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
    // The pen reaches the context even when nothing is selected, so what is drawn next uses it.
    if (context != nullptr && pen != nullptr) context->SetPenStyle(*pen);
    m_currentTool->ReloadPenStyle();
    if (pen == nullptr) return;
    // With a selection, firstFlag is enough for any tool, whereas secondFlag counts only for the
    // text tool. The selected content changes here, so the drawing gets a new version id before
    // the view is redrawn.
    if (m_currentTool->HasSelection() && (data.firstFlag || (data.secondFlag && m_currentToolId == kTextTool))) {
        m_currentTool->SetColorHook(*pen, data);
        if (context != nullptr && context->GetCurrentDrawing() != nullptr) context->GetCurrentDrawing()->RenewVersionId();
        RedrawView();
    }
    // Outside the selection test, so the text tool hears of secondFlag with nothing selected as
    // well.
    if (m_currentToolId == kTextTool && data.secondFlag) m_currentTool->SetColorHook(*pen, data);
}

void DT_DrawingToolManager::Update(const OB_FontPropUpdateData& data) {
    if (m_currentTool != nullptr) m_currentTool->OnFontPropertiesChanged(data);
}

void DT_DrawingToolManager::RedrawView() {
    if (m_canvasView != nullptr) m_canvasView->Refresh();
}

// ---- Tool commands -----------------------------------------------------------------------

void DT_DrawingToolManager::SelectToolCommand(DT_ToolId id) {
    // Activation comes first because SetCurrentTool reads IsActive when it finds no tool. Choosing
    // the brush on a sound level thus leaves the manager waiting, and the brush takes over on the
    // next vector level.
    SetActive(true);
    SetCurrentTool(ToInt(id));
}

void DT_DrawingToolManager::UpdateToolCommand(GUT_CmdUI* ui, DT_ToolId tool) const {
    if (ui == nullptr) return;
    const std::int32_t id = ToInt(tool);
    const bool base = HasActiveEditor() || currentCell().GetCurrentLevel() != nullptr;
    bool enabled = base;
    // The same conditions as IsToolAvailable, written out for the button: hand and zoom need only
    // an editor or a level, the others also an entry in the current table.
    if (id != kHandTool && id != kZoomTool) {
        enabled = enabled && GetTool(GetCurrentTableIndex(), id) != nullptr;
        if ((id == kEraserTool || id == kBrushTool || id == kPaintTool) && g_AppCommandInterface->IsArtLibraryVisible())
            enabled = enabled && configFlag(kFlagPaintWithArtLibrary);
    }
    ui->Enable(enabled);
    // The check mark follows the chosen id, not the tool object. It also shows while the manager
    // is inactive, provided the focused canvas view is a drawing view.
    bool drawingViewFocused = false;
    if (CCanvasViewInterface* focused = g_AppCommandInterface->GetFocusedCanvasView())
        drawingViewFocused = focused->GetView() != nullptr && focused->GetView()->GetViewType() == VL_View::kDrawingView;
    (void)ui->SetCheck(m_currentToolId == id && (IsActive() || drawingViewFocused), true);
}

void DT_DrawingToolManager::CycleCommand(int group) {
    // The reverse order of SelectToolCommand: CycleToolGroup must still see whether the manager
    // was active, to tell a return to the current tool from a step to the next. Activating first
    // would skip the current tool every time.
    CycleToolGroup(group);
    SetActive(true);
}

void DT_DrawingToolManager::OnGrabberTool() { SelectToolCommand(T::kHand); }
void DT_DrawingToolManager::OnUpdateGrabberTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kHand); }
void DT_DrawingToolManager::OnCloseGapTool() { SelectToolCommand(T::kCloseGap); }
void DT_DrawingToolManager::OnUpdateCloseGapTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kCloseGap); }
void DT_DrawingToolManager::OnContourEditorTool() { SelectToolCommand(T::kContourEditing); }
void DT_DrawingToolManager::OnUpdateContourEditorTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kContourEditing); }
void DT_DrawingToolManager::OnEditTextureTool() { SelectToolCommand(T::kEditTexture); }
void DT_DrawingToolManager::OnUpdateEditTextureTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kEditTexture); }
void DT_DrawingToolManager::OnEllipseTool() { SelectToolCommand(T::kEllipse); }
void DT_DrawingToolManager::OnUpdateEllipseTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kEllipse); }
void DT_DrawingToolManager::OnEraserTool() { SelectToolCommand(T::kEraser); }
void DT_DrawingToolManager::OnUpdateEraserTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kEraser); }
void DT_DrawingToolManager::OnBrushTool() { SelectToolCommand(T::kBrush); }
void DT_DrawingToolManager::OnUpdateBrushTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kBrush); }
void DT_DrawingToolManager::OnLineTool() { SelectToolCommand(T::kLine); }
void DT_DrawingToolManager::OnUpdateLineTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kLine); }
void DT_DrawingToolManager::OnPaintTool() { SelectToolCommand(T::kPaint); }
void DT_DrawingToolManager::OnUpdatePaintTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kPaint); }
void DT_DrawingToolManager::OnPaintUnpaintedTool() { SelectToolCommand(T::kPaintUnpainted); }
void DT_DrawingToolManager::OnUpdatePaintUnpaintedTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kPaintUnpainted); }
void DT_DrawingToolManager::OnPencilTool() { SelectToolCommand(T::kPencil); }
void DT_DrawingToolManager::OnUpdatePencilTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kPencil); }
void DT_DrawingToolManager::OnPerspectiveTool() { SelectToolCommand(T::kPerspective); }
void DT_DrawingToolManager::OnUpdatePerspectiveTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kPerspective); }
void DT_DrawingToolManager::OnDropperTool() { SelectToolCommand(T::kDropper); }
void DT_DrawingToolManager::OnUpdateDropperTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kDropper); }
void DT_DrawingToolManager::OnPolylineTool() { SelectToolCommand(T::kPolyline); }
void DT_DrawingToolManager::OnUpdatePolylineTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kPolyline); }
void DT_DrawingToolManager::OnRectangleTool() { SelectToolCommand(T::kRectangle); }
void DT_DrawingToolManager::OnUpdateRectangleTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kRectangle); }
void DT_DrawingToolManager::OnRepositionAllTool() { SelectToolCommand(T::kRepositionAll); }
void DT_DrawingToolManager::OnUpdateRepositionAllTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kRepositionAll); }
void DT_DrawingToolManager::OnSelectTool() { SelectToolCommand(T::kSelect); }
void DT_DrawingToolManager::OnUpdateSelectTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kSelect); }
void DT_DrawingToolManager::OnStrokeTool() { SelectToolCommand(T::kStroke); }
void DT_DrawingToolManager::OnUpdateStrokeTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kStroke); }
void DT_DrawingToolManager::OnUnpaintTool() { SelectToolCommand(T::kUnpaint); }
void DT_DrawingToolManager::OnUpdateUnpaintTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kUnpaint); }
void DT_DrawingToolManager::OnCutterTool() { SelectToolCommand(T::kCutter); }
void DT_DrawingToolManager::OnUpdateCutterTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kCutter); }
void DT_DrawingToolManager::OnScissorTool() { SelectToolCommand(T::kScissor); }
void DT_DrawingToolManager::OnUpdateScissorTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kScissor); }
void DT_DrawingToolManager::OnZoomTool() { SelectToolCommand(T::kZoom); }
void DT_DrawingToolManager::OnRotateTool() { SelectToolCommand(T::kRotate); }
void DT_DrawingToolManager::OnUpdateRotateTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kRotate); }
void DT_DrawingToolManager::OnUpdateZoomTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kZoom); }
void DT_DrawingToolManager::OnUpdateTextTool(GUT_CmdUI* ui) { UpdateToolCommand(ui, T::kText); }

void DT_DrawingToolManager::OnTextTool() {
    SelectToolCommand(T::kText);
    // The Reset inside SetCurrentTool ran before the tool was replaced; this one runs with the new
    // choice in place.
    Reset();
}

// The numbers are positions in m_groups as filled by the constructor, so reordering the groups
// there changes what these commands cycle through.
void DT_DrawingToolManager::OnCycleSelect() { CycleCommand(0); }
void DT_DrawingToolManager::OnCycleBrush() { CycleCommand(1); }
void DT_DrawingToolManager::OnCyclePaint() { CycleCommand(2); }
void DT_DrawingToolManager::OnCycleEraser() { CycleCommand(3); }
void DT_DrawingToolManager::OnCycleZoom() { CycleCommand(4); }
