#include "timeline/TL_TimelineCommandHandlerQT.h"

#include "timeline/TL_ArrangeCommands.h"
#include "timeline/TL_CellCommands.h"
#include "timeline/TL_ClipboardCommands.h"
#include "timeline/TL_ElementCommandTarget.h"
#include "timeline/TL_ElementCommands.h"
#include "timeline/TL_KeyCommandTarget.h"
#include "timeline/TL_KeyCommands.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_Selection.h"
#include "timeline/TL_SelectionCommands.h"
#include "timeline/TL_StrivelLayerList.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TimingCommands.h"
#include "timeline/TL_TracksView.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_ClonableLevel.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_BkgAutoExtention.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

namespace {

// Configuration flags the enablers read; a flag never set counts as set.
constexpr std::int32_t kInsertBlankFrameAlwaysFlag = 27;
constexpr std::int32_t kInsertBlankFrameFlag = 51;
constexpr std::int32_t kRemoveExposureFlag = 52;

bool Flag(std::int32_t id) { return UT_Config::FlagOr(id, true); }

void Enable(GUT_CmdUI* ui, bool enabled) {
    if (ui != nullptr) ui->Enable(enabled);
}

// The current cell as the cell rules see it: collapsed to its current cell when the selection
// takes whole columns.
AS_CellIterator RuleCells(const AS_CellIterator& current) {
    AS_CellIterator copy(current);
    if (copy.IsWholeColumnMode()) copy.SelectCurrentCell();
    return copy;
}

// "Show x" / "Hide x" and "Turn x on" / "Turn x off" texts.
UT_String SwitchText(const char* format, const char* item) {
    return UT_FormatWString(UT_GetLocalizedString(format, "Localizable"), UT_GetLocalizedString(item, "Localizable"));
}

bool IsKind(const TL_Layer* row, bool peg, bool drawing, bool camera, bool effect, bool sound, bool media) {
    return (peg && dynamic_cast<const TL_PegLayer*>(row) != nullptr) ||
           (drawing && dynamic_cast<const TL_ElementLayer*>(row) != nullptr) ||
           (camera && dynamic_cast<const TL_CameraLayer*>(row) != nullptr) ||
           (effect && dynamic_cast<const TL_EffectLayer*>(row) != nullptr) ||
           (sound && dynamic_cast<const TL_SoundLayer*>(row) != nullptr) ||
           (media && dynamic_cast<const TL_MediaLayer*>(row) != nullptr);
}

}  // namespace

TL_TimelineCommandHandlerQT::TL_TimelineCommandHandlerQT()
    : m_elements(std::make_unique<TL_ElementCommandTarget>()), m_keys(std::make_unique<TL_KeyCommandTarget>()) {}

TL_TimelineCommandHandlerQT::~TL_TimelineCommandHandlerQT() = default;

void TL_TimelineCommandHandlerQT::SetTimeline(TL_StrivelTimeline* timeline) noexcept {
    m_timeline = timeline;
    m_elements->SetTimeline(timeline);
    m_keys->SetTimeline(timeline);
}

void TL_TimelineCommandHandlerQT::GetDelegates(QObjectList* delegates) {
    if (delegates != nullptr) *delegates = {m_elements.get(), m_keys.get()};
}

TL_StrivelLayerList* TL_TimelineCommandHandlerQT::List() const {
    return m_timeline != nullptr ? &m_timeline->GetLayerList() : nullptr;
}

std::int32_t TL_TimelineCommandHandlerQT::FirstSelectedRowNumber() const {
    const TL_StrivelLayerList* list = List();
    if (list == nullptr) return TL_Selection::kNoRow;
    TL_Selection walk = list->GetRowSelection();
    return walk.First();
}

TL_Layer* TL_TimelineCommandHandlerQT::FirstSelectedRow() const {
    const std::int32_t row = FirstSelectedRowNumber();
    return row == TL_Selection::kNoRow ? nullptr : List()->GetLayer(row);
}

TL_Layer* TL_TimelineCommandHandlerQT::OneRow() const {
    const TL_StrivelLayerList* list = List();
    if (list == nullptr || list->GetRowSelection().GetCount() != 1) return nullptr;
    return FirstSelectedRow();
}

int TL_TimelineCommandHandlerQT::UserLevel() const {
    const TL_StrivelLayerList* list = List();
    return list != nullptr ? list->GetHost().userLevel : 0;
}

// ---- Rules of the exposure and cell commands.

bool TL_TimelineCommandHandlerQT::RuleE1() const {
    const TL_StrivelLayerList* list = List();
    if (OneRow() == nullptr || list->GetCurrentCell() == nullptr) return false;
    const AS_CellIterator copy = RuleCells(*list->GetCurrentCell());
    return copy.GetCurrentNamedCellLevel() != nullptr && AS_CellIterator::SelectionHasContent(copy);
}

bool TL_TimelineCommandHandlerQT::RuleE2() const {
    if (!Flag(kRemoveExposureFlag)) return false;
    if (UserLevel() != 2) return true;
    const TL_StrivelLayerList* list = List();
    if (list == nullptr || list->GetCurrentCell() == nullptr) return false;
    const AS_CellIterator& cells = *list->GetCurrentCell();
    const std::int32_t last = DS_BkgAutoExtention::GetInstance().GetLastFrame(cells.GetScene());
    return last > 0 && last >= cells.GetCurrentFrame();
}

bool TL_TimelineCommandHandlerQT::RuleE3() const {
    if (!Flag(kInsertBlankFrameFlag)) return false;
    if (Flag(kInsertBlankFrameAlwaysFlag)) return true;
    const TL_StrivelLayerList* list = List();
    if (list == nullptr || list->GetCurrentCell() == nullptr) return false;
    const AS_CellIterator& cells = *list->GetCurrentCell();
    if (UserLevel() != 1) {
        const std::int32_t last = DS_BkgAutoExtention::GetInstance().GetLastFrame(cells.GetScene());
        return last >= 0 && last >= cells.GetCurrentFrame();
    }
    if (OneRow() == nullptr) return false;
    const AS_CellIterator copy = RuleCells(cells);
    const AS_DopeSheetLevelObj* level = copy.GetCurrentLevel();
    if (copy.GetCurrentNamedCellLevel() == nullptr || level == nullptr || !copy.IsSingleCell()) return false;
    const std::int32_t frame = copy.GetCurrentFrame();
    return level->GetExposedLength() > 0 && frame >= level->GetFirstExposedFrame() &&
           frame <= level->GetLastExposedFrame();
}

bool TL_TimelineCommandHandlerQT::RuleE4() const {
    const TL_StrivelLayerList* list = List();
    if (OneRow() == nullptr || list->GetCurrentCell() == nullptr) return false;
    const AS_CellIterator copy = RuleCells(*list->GetCurrentCell());
    return copy.GetCurrentNamedCellLevel() != nullptr && copy.IsSingleCell() &&
           !AS_CellIterator::SelectionHasContent(copy);
}

bool TL_TimelineCommandHandlerQT::RuleE5() const {
    const TL_StrivelLayerList* list = List();
    return OneRow() != nullptr && list->GetCurrentCell() != nullptr &&
           list->GetCurrentCell()->GetCurrentNamedCellLevel() != nullptr;
}

// ---- The dock window's interface.

void TL_TimelineCommandHandlerQT::DeleteSelectedCells() {
    if (TL_StrivelLayerList* list = List()) TL_CellCommands::DeleteSelectedCells(*list);
}

bool TL_TimelineCommandHandlerQT::CanDeleteSelectedCells() {
    const TL_StrivelLayerList* list = List();
    return list != nullptr && TL_CellCommands::CanDeleteCells(*list);
}

void TL_TimelineCommandHandlerQT::SelectAll() {
    if (TL_StrivelLayerList* list = List()) TL_SelectionCommands::SelectAll(*list);
}

void TL_TimelineCommandHandlerQT::DeselectAll() {
    if (TL_StrivelLayerList* list = List()) TL_SelectionCommands::DeselectAll(*list);
}

void TL_TimelineCommandHandlerQT::UpdateDeselectAll(GUT_CmdUI* ui) {
    const TL_StrivelLayerList* list = List();
    Enable(ui, list != nullptr && list->GetRowSelection().GetCount() > 0);
}

// ---- Selection and navigation.

namespace {

// The row of the current cell's element; -1 when none.
std::int32_t CurrentLevelRow(const TL_StrivelLayerList* list) {
    if (list == nullptr || list->GetCurrentCell() == nullptr) return -1;
    const std::int32_t levelId = list->GetCurrentCell()->GetCurrentLevelId();
    return levelId < 0 ? -1 : list->FindRowOfLevel(levelId);
}

const AS_CompositionOrder* CurrentOrder(const TL_StrivelLayerList* list) {
    if (list == nullptr || list->GetCurrentCell() == nullptr || list->GetCurrentCell()->GetScene() == nullptr)
        return nullptr;
    return list->GetCurrentCell()->GetScene()->GetCompositionOrder();
}

}  // namespace

void TL_TimelineCommandHandlerQT::OnSelectParent() {
    if (TL_StrivelLayerList* list = List()) TL_SelectionCommands::SelectParent(*list);
}

void TL_TimelineCommandHandlerQT::OnUpdateSelectParent(GUT_CmdUI* io_cmdUI) {
    const TL_StrivelLayerList* list = List();
    const AS_CompositionOrder* order = CurrentOrder(list);
    const std::int32_t levelId = list != nullptr && list->GetCurrentCell() != nullptr
                                     ? list->GetCurrentCell()->GetCurrentLevelId()
                                     : -1;
    Enable(io_cmdUI, order != nullptr && levelId >= 0 && order->GetParentIndexOfLevel(levelId) >= 0);
}

void TL_TimelineCommandHandlerQT::OnSelectChild() {
    if (TL_StrivelLayerList* list = List()) TL_SelectionCommands::SelectChild(*list);
}

void TL_TimelineCommandHandlerQT::OnUpdateSelectChild(GUT_CmdUI* io_cmdUI) {
    const TL_StrivelLayerList* list = List();
    const AS_CompositionOrder* order = CurrentOrder(list);
    const std::int32_t levelId = list != nullptr && list->GetCurrentCell() != nullptr
                                     ? list->GetCurrentCell()->GetCurrentLevelId()
                                     : -1;
    Enable(io_cmdUI, order != nullptr && levelId >= 0 && order->GetChildIndexOfLevel(levelId, 0, true) >= 0);
}

void TL_TimelineCommandHandlerQT::OnSelectNextChild() {
    if (TL_StrivelLayerList* list = List()) TL_SelectionCommands::SelectNextChild(*list);
}

void TL_TimelineCommandHandlerQT::OnUpdateSelectNextChild(GUT_CmdUI* io_cmdUI) {
    const std::int32_t row = CurrentLevelRow(List());
    Enable(io_cmdUI, row >= 0 && List()->NextSiblingRow(row) >= 0);
}

void TL_TimelineCommandHandlerQT::OnSelectPreviousChild() {
    if (TL_StrivelLayerList* list = List()) TL_SelectionCommands::SelectPreviousChild(*list);
}

void TL_TimelineCommandHandlerQT::OnUpdateSelectPreviousChild(GUT_CmdUI* io_cmdUI) {
    const std::int32_t row = CurrentLevelRow(List());
    Enable(io_cmdUI, row >= 0 && List()->PreviousSiblingRow(row) >= 0);
}

void TL_TimelineCommandHandlerQT::OnSelectAll() { SelectAll(); }
void TL_TimelineCommandHandlerQT::OnDeselectAll() { DeselectAll(); }
void TL_TimelineCommandHandlerQT::OnUpdateDeselectAll(GUT_CmdUI* io_cmdUI) { UpdateDeselectAll(io_cmdUI); }

void TL_TimelineCommandHandlerQT::OnSelectChilds() {
    if (TL_StrivelLayerList* list = List()) TL_SelectionCommands::SelectWithSubtrees(*list, true);
}

void TL_TimelineCommandHandlerQT::OnUpdateSelectChilds(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, List() != nullptr && TL_SelectionCommands::HasOneRowWithChildren(*List()));
}

void TL_TimelineCommandHandlerQT::OnSelectChildren() {
    if (TL_StrivelLayerList* list = List()) TL_SelectionCommands::SelectWithSubtrees(*list, false);
}

void TL_TimelineCommandHandlerQT::OnUpdateSelectChildren(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, List() != nullptr && TL_SelectionCommands::HasOneRowWithChildren(*List()));
}

void TL_TimelineCommandHandlerQT::OnCenterSelectedLevel() {
    if (TL_StrivelLayerList* list = List()) TL_SelectionCommands::ScrollToCurrentLevel(*list);
}

void TL_TimelineCommandHandlerQT::OnUpdateCenterSelectedLevel(GUT_CmdUI* io_cmdUI) {
    const TL_StrivelLayerList* list = List();
    Enable(io_cmdUI, list != nullptr && list->GetCurrentCell() != nullptr &&
                         list->GetCurrentCell()->GetCurrentLevel() != nullptr);
}


void TL_TimelineCommandHandlerQT::OnShowEffectParameters() {
    if (dynamic_cast<TL_EffectLayer*>(OneRow()) != nullptr) List()->ToggleEffectParameters();
}

void TL_TimelineCommandHandlerQT::OnUpdateShowEffectParameters(GUT_CmdUI* io_cmdUI) {
    if (io_cmdUI == nullptr) return;
    const auto* effect = dynamic_cast<const TL_EffectLayer*>(OneRow());
    if (effect == nullptr) {
        io_cmdUI->Enable(false);
        io_cmdUI->SetCheck(false, true);
        return;
    }
    io_cmdUI->Enable(effect->HasParameters());
    io_cmdUI->SetCheck(effect->GetParametersShown(), false);
    io_cmdUI->text = SwitchText(effect->GetParametersShown() ? "IDS_COMMON_SHOWHIDE_HIDE" : "IDS_COMMON_SHOWHIDE_SHOW",
                                "IDS_VIEWEFFECTS_PARAMS");
}

void TL_TimelineCommandHandlerQT::OnShowAllEffectsParameters() {
    if (TL_StrivelLayerList* list = List()) list->ShowAllEffectParameters(true);
}

void TL_TimelineCommandHandlerQT::OnHideAllEffectsParameters() {
    if (TL_StrivelLayerList* list = List()) list->ShowAllEffectParameters(false);
}

void TL_TimelineCommandHandlerQT::OnEditSound() {
    if (dynamic_cast<TL_SoundLayer*>(OneRow()) != nullptr) TL_CellCommands::EditSound(*List());
}

void TL_TimelineCommandHandlerQT::OnUpdateEditSound(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, dynamic_cast<const TL_SoundLayer*>(OneRow()) != nullptr);
}

void TL_TimelineCommandHandlerQT::OnShowSoundWaveforms() {
    if (TL_StrivelLayerList* list = List()) TL_CellCommands::ToggleWaveforms(*list);
}

void TL_TimelineCommandHandlerQT::OnUpdateShowSoundWaveforms(GUT_CmdUI* io_cmdUI) {
    if (io_cmdUI == nullptr) return;
    const TL_StrivelLayerList* list = List();
    const bool shown = list != nullptr && list->IsShowingWaveForms();
    io_cmdUI->Enable(list != nullptr);
    io_cmdUI->SetCheck(shown, false);
    io_cmdUI->text =
        SwitchText(shown ? "IDS_COMMON_SHOWHIDE_HIDE" : "IDS_COMMON_SHOWHIDE_SHOW", "IDS_VIEWTIMELINE_WAVEFORMS");
}

void TL_TimelineCommandHandlerQT::OnSoundPlayback() {
    if (m_timeline != nullptr) m_timeline->ToggleSoundPlayback();
}

void TL_TimelineCommandHandlerQT::OnUpdateSoundPlayback(GUT_CmdUI* io_cmdUI) {
    if (io_cmdUI == nullptr) return;
    const bool on = m_timeline != nullptr && m_timeline->IsSoundPlaybackOn();
    io_cmdUI->Enable(m_timeline != nullptr);
    io_cmdUI->SetCheck(on, false);
    io_cmdUI->text =
        SwitchText(on ? "IDS_COMMON_TURNONOFF_OFF" : "IDS_COMMON_TURNONOFF_ON", "IDS_PLAYOPTIONS_SOUNDPLAYBACK");
}

void TL_TimelineCommandHandlerQT::OnSoundScrubbing() {
    if (m_timeline != nullptr) m_timeline->ToggleSoundScrubbing();
}

void TL_TimelineCommandHandlerQT::OnUpdateSoundScrubbing(GUT_CmdUI* io_cmdUI) {
    if (io_cmdUI == nullptr) return;
    const bool on = m_timeline != nullptr && m_timeline->IsSoundScrubbingOn();
    io_cmdUI->Enable(m_timeline != nullptr && m_timeline->IsSoundPlaybackOn());
    io_cmdUI->SetCheck(on, false);
    io_cmdUI->text =
        SwitchText(on ? "IDS_COMMON_TURNONOFF_OFF" : "IDS_COMMON_TURNONOFF_ON", "IDS_PLAYOPTIONS_SOUNDSCRUBBING");
}

// ---- Arrangement and hierarchy.

void TL_TimelineCommandHandlerQT::OnElementBringToFront() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && TL_ArrangeCommands::CanBringForward(*list))
        (void)TL_ArrangeCommands::Perform(*list, TL_ArrangeCommands::BringToFront(*list));
}

void TL_TimelineCommandHandlerQT::OnUpdateElementBringToFront(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, List() != nullptr && TL_ArrangeCommands::CanBringForward(*List()));
}

void TL_TimelineCommandHandlerQT::OnElementBringForward() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && TL_ArrangeCommands::CanBringForward(*list))
        (void)TL_ArrangeCommands::Perform(*list, TL_ArrangeCommands::BringForward(*list));
}

void TL_TimelineCommandHandlerQT::OnUpdateElementBringForward(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, List() != nullptr && TL_ArrangeCommands::CanBringForward(*List()));
}

void TL_TimelineCommandHandlerQT::OnElementSendBackward() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && TL_ArrangeCommands::CanSendBackward(*list))
        (void)TL_ArrangeCommands::Perform(*list, TL_ArrangeCommands::SendBackward(*list));
}

void TL_TimelineCommandHandlerQT::OnUpdateElementSendBackward(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, List() != nullptr && TL_ArrangeCommands::CanSendBackward(*List()));
}

// Sending to the back has no effect of its own yet: disabled.
void TL_TimelineCommandHandlerQT::OnElementSendToBack() {}
void TL_TimelineCommandHandlerQT::OnUpdateElementSendToBack(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, false); }

void TL_TimelineCommandHandlerQT::OnAttachToNextObject() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && TL_ArrangeCommands::CanSendBackward(*list))
        (void)TL_ArrangeCommands::Perform(*list, TL_ArrangeCommands::AttachToNextObject(*list));
}

void TL_TimelineCommandHandlerQT::OnUpdateAttachToNextObject(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, List() != nullptr && TL_ArrangeCommands::CanAttachToNextObject(*List()));
}

void TL_TimelineCommandHandlerQT::OnDetachFromParent() {
    if (TL_StrivelLayerList* list = List()) (void)TL_ArrangeCommands::Detach(*list);
}

void TL_TimelineCommandHandlerQT::OnUpdateDetachFromParent(GUT_CmdUI* io_cmdUI) {
    const TL_StrivelLayerList* list = List();
    bool enabled = false;
    if (list != nullptr) {
        TL_Selection walk = list->GetRowSelection();
        for (std::int32_t row = walk.First(); row != TL_Selection::kNoRow && !enabled; row = walk.Next()) {
            const TL_Layer* layer = list->GetLayer(row);
            enabled = layer != nullptr && layer->GetDepth() >= 2 && layer->CanBeReordered();
        }
    }
    Enable(io_cmdUI, enabled);
}

void TL_TimelineCommandHandlerQT::OnCollapseExpand() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && list->HasSelection()) list->CollapseExpandSelected();
}

void TL_TimelineCommandHandlerQT::OnUpdateCollapseExpand(GUT_CmdUI* io_cmdUI) { UpdateDeselectAll(io_cmdUI); }

// ---- Exposure and cells.

void TL_TimelineCommandHandlerQT::SetExposure(std::int32_t frames) {
    if (m_exposureSetter && RuleE1()) m_exposureSetter(frames);
}

void TL_TimelineCommandHandlerQT::OnSetExposureTo1() { SetExposure(1); }
void TL_TimelineCommandHandlerQT::OnSetExposureTo2() { SetExposure(2); }
void TL_TimelineCommandHandlerQT::OnSetExposureTo3() { SetExposure(3); }
void TL_TimelineCommandHandlerQT::OnSetExposure() { SetExposure(-1); }
void TL_TimelineCommandHandlerQT::OnUpdateSetExposureTo1(GUT_CmdUI* io_cmdUI) { OnUpdateSetExposure(io_cmdUI); }
void TL_TimelineCommandHandlerQT::OnUpdateSetExposureTo2(GUT_CmdUI* io_cmdUI) { OnUpdateSetExposure(io_cmdUI); }
void TL_TimelineCommandHandlerQT::OnUpdateSetExposureTo3(GUT_CmdUI* io_cmdUI) { OnUpdateSetExposure(io_cmdUI); }

void TL_TimelineCommandHandlerQT::OnUpdateSetExposure(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, m_exposureSetter && RuleE1());
}

void TL_TimelineCommandHandlerQT::OnAddExposure() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && UserLevel() != 1) TL_CellCommands::AddRemovePage(*list, true);
}

void TL_TimelineCommandHandlerQT::OnUpdateAddExposure(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, true); }

void TL_TimelineCommandHandlerQT::OnRemoveExposure() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && UserLevel() != 1) TL_CellCommands::AddRemovePage(*list, false);
}

void TL_TimelineCommandHandlerQT::OnUpdateRemoveExposure(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, RuleE2()); }

void TL_TimelineCommandHandlerQT::OnInsertBlankFrame() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && UserLevel() != 1 && RuleE3()) TL_CellCommands::InsertBlankFrame(*list);
}

void TL_TimelineCommandHandlerQT::OnUpdateInsertBlankFrame(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, RuleE3()); }

// Removing a blank frame has no effect of its own yet: disabled.
void TL_TimelineCommandHandlerQT::OnRemoveBlankFrame() {}
void TL_TimelineCommandHandlerQT::OnUpdateRemoveBlankFrame(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, false); }

// Inserting cells has no effect of its own yet: disabled, its text still following the
// selection (one cell for a selection of fewer than two frames).
void TL_TimelineCommandHandlerQT::OnInsertCells() {}

void TL_TimelineCommandHandlerQT::OnUpdateInsertCells(GUT_CmdUI* io_cmdUI) {
    if (io_cmdUI == nullptr) return;
    const TL_Layer* row = OneRow();
    const bool applies = IsKind(row, false, true, false, false, true, true) && row->GetTrack().GetLength() != 0;
    if (applies)
        io_cmdUI->text = UT_GetLocalizedString(
            List()->GetSelectionFrameSpan() < 2 ? "IDS_TL_INSERT_ONE_CELL" : "IDS_TL_INSERT_MANY_CELL", "TL_Strings");
    io_cmdUI->Enable(false);
}

void TL_TimelineCommandHandlerQT::OnExtendExposure() {
    if (TL_StrivelLayerList* list = List()) TL_CellCommands::ExtendExposure(*list);
}

void TL_TimelineCommandHandlerQT::OnUpdateExtendExposure(GUT_CmdUI* io_cmdUI) {
    bool enabled = false;
    if (const TL_StrivelLayerList* list = List()) static_cast<void>(TL_CellCommands::GetExtendMode(*list, enabled));
    Enable(io_cmdUI, enabled);
}

void TL_TimelineCommandHandlerQT::OnCreateCycle() {
    if (RuleE5()) TL_CellCommands::CreateCycle(*List());
}

void TL_TimelineCommandHandlerQT::OnUpdateCreateCycle(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, RuleE5()); }

void TL_TimelineCommandHandlerQT::OnCreateAdvancedCycle() {
    if (RuleE5()) TL_CellCommands::CreateAdvancedCycle(*List());
}

void TL_TimelineCommandHandlerQT::OnUpdateCreateAdvancedCycle(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, RuleE5()); }

void TL_TimelineCommandHandlerQT::OnUpdateDrawingsFromTemplate() {
    if (TL_StrivelLayerList* list = List()) TL_ElementCommands::UpdateDrawingsFromTemplate(*list);
}

// A selected drawing element.
void TL_TimelineCommandHandlerQT::OnUpdateUpdateDrawingsFromTemplate(GUT_CmdUI* io_cmdUI) {
    const TL_StrivelLayerList* list = List();
    Enable(io_cmdUI, list != nullptr && TL_KeyCommands::HasSelectedElementOfKind(*list, {AS_DopeSheetLevelObj::kVectorDrawing,
                                                                         AS_DopeSheetLevelObj::kBitmapDrawing}));
}

// ---- Timing.

void TL_TimelineCommandHandlerQT::OnChangeBarStartFrame() {
    const TL_Layer* row = OneRow();
    if (IsKind(row, true, true, true, true, true, true) && row->GetTrack().GetLength() > 0) TL_TimingCommands::SetStartFrame(*List());
}

void TL_TimelineCommandHandlerQT::OnUpdateChangeBarStartFrame(GUT_CmdUI* io_cmdUI) {
    const TL_Layer* row = OneRow();
    Enable(io_cmdUI, IsKind(row, true, true, true, true, true, true) && row->GetTrack().GetLength() > 0);
}

void TL_TimelineCommandHandlerQT::OnChangeDuration() {
    const TL_Layer* row = OneRow();
    if (IsKind(row, true, false, true, true, false, false) && row->GetTrack().GetLength() > 0) TL_TimingCommands::ChangeDuration(*List());
}

void TL_TimelineCommandHandlerQT::OnUpdateChangeDuration(GUT_CmdUI* io_cmdUI) {
    const TL_Layer* row = OneRow();
    Enable(io_cmdUI, IsKind(row, true, false, true, true, false, false) && row->GetTrack().GetLength() > 0);
}

void TL_TimelineCommandHandlerQT::OnChangeNumberOfLoops() {
    const TL_Layer* row = OneRow();
    if (IsKind(row, true, false, false, true, false, false) && row->GetTrack().GetLength() > 1) TL_TimingCommands::ChangeLoops(*List());
}

void TL_TimelineCommandHandlerQT::OnUpdateChangeNumberOfLoops(GUT_CmdUI* io_cmdUI) {
    const TL_Layer* row = OneRow();
    Enable(io_cmdUI, IsKind(row, true, false, false, true, false, false) && row->GetTrack().GetLength() > 1);
}

// ---- Current frame and playback range.

void TL_TimelineCommandHandlerQT::OnChangeCurrentFrame() {
    if (m_timeline != nullptr) m_timeline->GetTracksView().ChangeCurrentFrame();
}

void TL_TimelineCommandHandlerQT::OnPlaybackRangeFree() {
    if (m_timeline != nullptr) m_timeline->GetTracksView().FreePlaybackRange();
}

void TL_TimelineCommandHandlerQT::OnUpdatePlaybackRangeFree(GUT_CmdUI* io_cmdUI) {
    if (io_cmdUI == nullptr) return;
    io_cmdUI->Enable(m_timeline != nullptr);
    io_cmdUI->SetCheck(m_timeline != nullptr && m_timeline->GetTracksView().IsPlaybackRangeFree(), true);
}

void TL_TimelineCommandHandlerQT::OnPlaybackRangeAutomaticFit() {
    if (m_timeline != nullptr) m_timeline->GetTracksView().FitPlaybackRange();
}

void TL_TimelineCommandHandlerQT::OnUpdatePlaybackRangeAutomaticFit(GUT_CmdUI* io_cmdUI) {
    if (io_cmdUI == nullptr) return;
    io_cmdUI->Enable(m_timeline != nullptr);
    io_cmdUI->SetCheck(m_timeline != nullptr && !m_timeline->GetTracksView().IsPlaybackRangeFree(), true);
}

void TL_TimelineCommandHandlerQT::OnChangePlaybackStartFrame() {
    if (m_timeline != nullptr && m_timeline->GetTracksView().IsPlaybackRangeFree())
        m_timeline->GetTracksView().ChangePlaybackStart();
}

void TL_TimelineCommandHandlerQT::OnUpdateChangePlaybackStartFrame(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, m_timeline != nullptr && m_timeline->GetTracksView().IsPlaybackRangeFree());
}

void TL_TimelineCommandHandlerQT::OnChangePlaybackEndFrame() {
    if (m_timeline != nullptr && m_timeline->GetTracksView().IsPlaybackRangeFree())
        m_timeline->GetTracksView().ChangePlaybackEnd();
}

void TL_TimelineCommandHandlerQT::OnUpdateChangePlaybackEndFrame(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, m_timeline != nullptr && m_timeline->GetTracksView().IsPlaybackRangeFree());
}

// ---- Clipboard.

void TL_TimelineCommandHandlerQT::OnCut() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && TL_ClipboardCommands::CanCut(*list))
        TL_ClipboardCommands::Cut(*list, false);
}

void TL_TimelineCommandHandlerQT::OnCutSpecial() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && TL_ClipboardCommands::CanCut(*list))
        TL_ClipboardCommands::Cut(*list, true);
}

void TL_TimelineCommandHandlerQT::OnCopy() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && TL_ClipboardCommands::CanCopy(*list))
        TL_ClipboardCommands::Copy(*list);
}

void TL_TimelineCommandHandlerQT::OnPaste() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && TL_ClipboardCommands::CanPaste(*list))
        TL_ClipboardCommands::Paste(*list, false, false);
}

void TL_TimelineCommandHandlerQT::OnPasteSpecial() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && TL_ClipboardCommands::CanPaste(*list))
        TL_ClipboardCommands::Paste(*list, true, true);
}

void TL_TimelineCommandHandlerQT::OnPasteSpecialAgain() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && TL_ClipboardCommands::CanPaste(*list))
        TL_ClipboardCommands::Paste(*list, true, false);
}

void TL_TimelineCommandHandlerQT::OnUpdateCut(GUT_CmdUI* io_cmdUI) {
    const TL_StrivelLayerList* list = List();
    Enable(io_cmdUI, list != nullptr && TL_ClipboardCommands::CanCut(*list));
}

void TL_TimelineCommandHandlerQT::OnUpdateCutSpecial(GUT_CmdUI* io_cmdUI) { OnUpdateCut(io_cmdUI); }

void TL_TimelineCommandHandlerQT::OnUpdateCopy(GUT_CmdUI* io_cmdUI) {
    const TL_StrivelLayerList* list = List();
    Enable(io_cmdUI, list != nullptr && TL_ClipboardCommands::CanCopy(*list));
}

void TL_TimelineCommandHandlerQT::OnUpdatePaste(GUT_CmdUI* io_cmdUI) {
    const TL_StrivelLayerList* list = List();
    Enable(io_cmdUI, list != nullptr && TL_ClipboardCommands::CanPaste(*list));
}

void TL_TimelineCommandHandlerQT::OnUpdateDelete(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, CanDeleteSelectedCells()); }
void TL_TimelineCommandHandlerQT::OnUpdatePasteSpecial(GUT_CmdUI* io_cmdUI) { OnUpdatePaste(io_cmdUI); }
void TL_TimelineCommandHandlerQT::OnUpdatePasteSpecialAgain(GUT_CmdUI* io_cmdUI) { OnUpdatePaste(io_cmdUI); }
