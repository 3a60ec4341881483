// The layer list's key and peg edits of the selected elements: adding, removing and
// straightening keys at the current frame, the constant interval of peg keys, the constant Z
// of motion paths, clearing pegs, duplicating the current drawing, and locking. Every edit
// but locking is one undo step; the selection is noted before and put back after.
#include "timeline/TL_StrivelLayerList.h"

#include "timeline/TL_Layer.h"

#include "render/views/SP_SceneToolManagerInterface.h"

#include "commands/DC_DuplicateDrawingCmd.h"
#include "commands/DC_EffectCommands.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_KeyframeCommands.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_ColorTransform.h"

#include "functions/CCatmullCurve.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace {

// Only some labels below are looked up in this table; the keyframe and constant Z edits use fixed
// English text.
constexpr char kTimelineKeyStrings[] = "TL_Strings";
constexpr int kKeysBusyApplicationState = 1;

// Records an already performed complex command of undo commands unless it is empty.
void tlKeysRecord(CAnimationSetObj* project, std::unique_ptr<UT_ComplexCommand> undo, const UT_String& label) {
    // An edit that changed nothing must not leave an empty step in the history.
    if (undo == nullptr || undo->IsEmpty()) return;
    // Record stores the undo without running the edit again. Without a history the undo is
    // dropped, while the edit itself stays in place.
    if (UT_CommandHistory* history = project->GetCommandHistory()) history->Record(std::move(undo), label);
}

}  // namespace

SP_KeyChannels TL_StrivelLayerList::GetKeyframeChannels() const {
    // The scene-planning tools that key one channel only.
    using Tools = SP_SceneToolManagerInterface;
    // The channels follow the active tool: with the rotate tool a key edit touches rotation alone.
    // Any other tool gets the defaults that SP_KeyChannels declares for its members. The named
    // initializers must stay in the order of those members.
    switch (GetKeyframeToolId()) {
    case Tools::kRotateTool: return {.position = false, .rotation = true, .scaling = false, .skew = false};
    case Tools::kScaleTool: return {.position = false, .rotation = false, .scaling = true, .skew = false};
    case Tools::kSkewTool: return {.position = false, .rotation = false, .scaling = false, .skew = true};
    case Tools::kMotionTool: return {.position = true, .rotation = false, .scaling = false, .skew = false};
    default: return {};
    }
}

// Gives null when there is no composition order or no level at that position, so callers test the
// result before using it.
AS_DopeSheetLevelObj* TL_StrivelLayerList::LevelOfElement(AS_ViewPosition element) const {
    const AS_CompositionOrder* order = GetOrder();
    return order != nullptr ? order->GetViewLevel(element) : nullptr;
}

void TL_StrivelLayerList::RunKeyEdit(const char* labelText,
                                     const std::function<std::unique_ptr<UT_Command>(AS_ViewPosition)>& edit,
                                     bool includeHiddenChildren) {
    // Shared frame of the add, remove and uniform key edits. The callback is run once for each
    // collected element; it must make the change itself and return the undo for it, because the
    // collected commands are recorded and not executed. It returns null for an element it leaves
    // alone. The selection and the rows are refreshed even if nothing was collected.
    if (m_project == nullptr || GetScene() == nullptr) return;
    TL_Selection noted;
    GetSelection(noted);
    std::vector<AS_ViewPosition> elements;
    if (CollectSelectedElements(elements, includeHiddenChildren, true, false)) {
        auto undo = std::make_unique<UT_ComplexCommand>();
        for (const AS_ViewPosition element : elements) undo->Add(edit(element));
        // The label is copied character by character into the wider string type, which is right
        // for plain ASCII text only.
        tlKeysRecord(m_project, std::move(undo), UT_String(labelText, labelText + std::char_traits<char>::length(labelText)));
    }
    SetSelection(noted);
    InvalidateRows(true);
}

// Adds or deletes a color transform point at the current frame and returns the undo, or null when
// the element isn't an effect level holding a color transform, or the frame lies outside it.
std::unique_ptr<UT_Command> TL_StrivelLayerList::ColorTransformKey(AS_ViewPosition element, bool add) const {
    auto* effect = dynamic_cast<AS_EffectLevel*>(LevelOfElement(element));
    if (effect == nullptr || dynamic_cast<FX_ColorTransform*>(effect->GetEffect()) == nullptr) return nullptr;
    const std::int32_t frame = GetCurrentCellFrame();
    const std::int32_t start = effect->GetStartFrame();
    // The end is exclusive: an effect that starts at frame 5 and has 10 frames takes frames 5 to
    // 14. Frame 14 is passed on as 14 - 5 = 9, since the points are counted from the effect's
    // start.
    if (frame < start || frame >= start + effect->GetFrameCount()) return nullptr;
    const std::int32_t sceneNumber = GetScene()->GetNumber();
    // The command is a temporary that runs at once; what is returned is its undo, as RunKeyEdit
    // expects.
    if (add) return DC_AddColorTransformPointCommand(m_project, nullptr, effect->GetId(), frame - start, sceneNumber).Execute();
    return DC_DeleteColorTransformPointCommand(m_project, nullptr, effect->GetId(), frame - start, sceneNumber).Execute();
}

void TL_StrivelLayerList::AddKeyframe() {
    // Channels and the hold preference are read once, before the loop, so each element of one edit
    // is keyed in the same way.
    const SP_KeyChannels channels = GetKeyframeChannels();
    const bool hold = PR_Preferences::Instance().GetCreateConstantKeyFrame();
    RunKeyEdit("Add Keyframe", [&](AS_ViewPosition element) -> std::unique_ptr<UT_Command> {
        const AS_DopeSheetLevelObj* level = LevelOfElement(element);
        if (level == nullptr) return nullptr;
        // Effects have no position, rotation, scaling or skew keys here, so they take the color
        // transform path, where neither the channels nor the hold preference counts.
        if (level->GetKind() == AS_DopeSheetLevelObj::kEffect) return ColorTransformKey(element, true);
        return SP_AddKeyframes(GetCurrentCellFrame(), GetOrder()->ToOrderIndex(element), true, false, false,
                               channels.position, channels.rotation, channels.scaling, channels.skew, false, false,
                               hold, m_project, m_currentCell);
    }, true);
}

// Mirrors AddKeyframe with the same split between effects and other levels, but passes false for
// includeHiddenChildren, so the two can work on different sets of elements for the same selection.
void TL_StrivelLayerList::RemoveKeyframe() {
    const SP_KeyChannels channels = GetKeyframeChannels();
    RunKeyEdit("Remove Keyframe", [&](AS_ViewPosition element) -> std::unique_ptr<UT_Command> {
        const AS_DopeSheetLevelObj* level = LevelOfElement(element);
        if (level == nullptr) return nullptr;
        if (level->GetKind() == AS_DopeSheetLevelObj::kEffect) return ColorTransformKey(element, false);
        return SP_RemoveKeyframes(GetCurrentCellFrame(), GetOrder()->ToOrderIndex(element), channels.position,
                                  channels.rotation, channels.scaling, channels.skew, false, false, m_project,
                                  m_currentCell);
    }, false);
}

// Hands the frame and both sides to SP_UniformKeyframes for each element, without looking at the
// level's kind. Skew is not among the arguments, so with the skew tool the three channel flags
// passed are false.
void TL_StrivelLayerList::UniformKeyframe(bool left, bool right) {
    const SP_KeyChannels channels = GetKeyframeChannels();
    RunKeyEdit("Uniform Keyframe", [&](AS_ViewPosition element) -> std::unique_ptr<UT_Command> {
        return SP_UniformKeyframes(GetCurrentCellFrame(), GetOrder()->ToOrderIndex(element), left, right,
                                   channels.position, channels.rotation, channels.scaling, m_project, m_currentCell);
    }, false);
}

namespace {

// Names the kinds that the constant interval and peg clearing apply to; sounds, cameras and
// effects are left out. Null gives false, which lets callers use the level straight after a true
// result.
bool tlKeysTakesPegEdits(const AS_DopeSheetLevelObj* level) {
    if (level == nullptr) return false;
    const std::int32_t kind = level->GetKind();
    return kind == AS_DopeSheetLevelObj::kVectorDrawing || kind == AS_DopeSheetLevelObj::kBitmapDrawing ||
           kind == AS_DopeSheetLevelObj::kPeg || kind == AS_DopeSheetLevelObj::kMediaLink;
}

}  // namespace

// Adds the change for one level to the caller's complex command and submits nothing itself, so
// several levels can share one undo step. A missing level, or one without a peg side, is passed
// over.
void TL_StrivelLayerList::ApplyConstantInterval(std::int32_t levelId, bool constant, UT_ComplexCommand& complex) {
    CDopeSheetObj* scene = GetScene();
    AS_DopeSheetLevelObj* level = scene != nullptr ? scene->GetLevel(levelId) : nullptr;
    AS_PegLevelBase* peg = level != nullptr ? AS_GetPegSide(level) : nullptr;
    if (peg == nullptr) return;
    const SP_KeyChannels channels = GetKeyframeChannels();
    // The frame is given relative to the peg's start: current frame 12 on a peg that starts at 5
    // is passed as 7.
    SP_SetConstantInterval(*peg, GetCurrentCellFrame() - peg->GetStartFrame(), constant, channels.position,
                           channels.rotation, channels.scaling, channels.skew, complex, m_project);
}

void TL_StrivelLayerList::SetConstantInterval(bool constant) {
    if (m_project == nullptr || GetScene() == nullptr) return;
    TL_Selection noted;
    GetSelection(noted);
    std::vector<AS_ViewPosition> elements;
    (void)CollectSelectedElements(elements, true, true, false);
    // With nothing selected the edit falls back to the current cell's level, addressed as view
    // kind 1 and its entry. This is why the result of the collecting call above isn't tested.
    if (elements.empty() && m_currentCell != nullptr)
        elements.push_back({1, CurrentLevelEntry()});
    UT_ComplexCommand complex;
    for (const AS_ViewPosition element : elements) {
        const AS_DopeSheetLevelObj* level = LevelOfElement(element);
        if (tlKeysTakesPegEdits(level)) ApplyConstantInterval(level->GetId(), constant, complex);
    }
    // This goes through Submit, unlike the edits of RunKeyEdit, which have already run one by one
    // and are merely recorded.
    if (!complex.IsEmpty()) (void)Submit(complex, "IDS_TL_TOGGLE_CONSTANT_INTERVAL", kTimelineKeyStrings);
    SetSelection(noted);
    InvalidateRows(true);
}

// Sets constant Z on the selected pegs. Each command runs inside the loop and its undo is
// gathered, so the whole is recorded at the end as one step.
void TL_StrivelLayerList::ToggleConstantZ(bool state) {
    CDopeSheetObj* scene = GetScene();
    if (m_project == nullptr || scene == nullptr) return;
    TL_Selection noted;
    GetSelection(noted);
    std::vector<AS_ViewPosition> elements;
    if (CollectSelectedElements(elements, true, false, false)) {
        // The first element decides for the whole selection: if it is a peg with a Catmull curve
        // as its path, the opposite of its flag replaces the argument. With the first peg on and
        // the second off, state becomes false and both end up off. Otherwise the caller's value
        // stands.
        if (auto* first = dynamic_cast<AS_PegLevelObj*>(LevelOfElement(elements.front())))
            if (const auto* path = dynamic_cast<const CCatmullCurve*>(first->GetMotionPath())) state = !path->GetOptionFlag();
        auto undo = std::make_unique<UT_ComplexCommand>();
        for (const AS_ViewPosition element : elements) {
            auto* peg = dynamic_cast<AS_PegLevelObj*>(LevelOfElement(element));
            // Other levels may be part of the selection; they are skipped, not treated as an
            // error.
            if (peg == nullptr) continue;
            PegUpdateData data;
            data.enabled = state;
            undo->Add(DC_UpdatePegCommand(m_project, peg->GetId(), DC_PegChange::kConstantZ, data, scene->GetNumber())
                          .Execute());
        }
        tlKeysRecord(m_project, std::move(undo), UT_String(u"Set Constant Z"));
    }
    SetSelection(noted);
    InvalidateRows(true);
}

void TL_StrivelLayerList::ClearSelectedPegs() {
    if (m_project == nullptr || GetScene() == nullptr) return;
    TL_Selection noted;
    GetSelection(noted);
    std::vector<AS_ViewPosition> elements;
    if (CollectSelectedElements(elements, true, true, false)) {
        UT_ComplexCommand complex;
        for (const AS_ViewPosition element : elements) {
            const AS_DopeSheetLevelObj* level = LevelOfElement(element);
            // The shared complex command goes to ClearPeg so that the pegs of the whole selection
            // are cleared under one undo step.
            if (tlKeysTakesPegEdits(level)) ClearPeg(level->GetId(), &complex);
        }
        if (!complex.IsEmpty()) (void)Submit(complex, "IDS_TL_CLEAR_PEG_HIERARCHY", kTimelineKeyStrings);
    }
    SetSelection(noted);
    InvalidateRows(true);
}

void TL_StrivelLayerList::DuplicateDrawing() {
    CDopeSheetObj* scene = GetScene();
    if (m_project == nullptr || scene == nullptr || m_currentCell == nullptr) return;
    // The state callback is optional, and an unset one counts as not busy. The test comes before
    // the selection is noted, so a refused call leaves selection and rows untouched.
    if (m_applicationState && m_applicationState() == kKeysBusyApplicationState) return;
    TL_Selection noted;
    GetSelection(noted);
    std::vector<AS_ViewPosition> elements;
    if (CollectSelectedElements(elements, true, true, false)) {
        DC_DuplicateDrawingCmd command(m_project, true, *m_currentCell, scene->GetNumber(), elements);
        // The command has run once Execute returns, so its undo is recorded, not executed. A null
        // undo means there is nothing to record.
        if (std::unique_ptr<UT_Command> undo = command.Execute())
            if (UT_CommandHistory* history = m_project->GetCommandHistory())
                history->Record(std::move(undo), UT_GetLocalizedString("IDS_DS_DUPLICATE_DRAWING_CMD", "DS_Strings"));
    }
    SetSelection(noted);
    InvalidateRows(true);
}

// Answers true at the first selected element whose kind is in the list. An empty selection or an
// empty list gives false, and positions without a level are skipped.
bool TL_StrivelLayerList::HasSelectedElementOfKind(std::initializer_list<std::int32_t> kinds) const {
    std::vector<AS_ViewPosition> elements;
    if (!CollectSelectedElements(elements, true, true, false)) return false;
    for (const AS_ViewPosition element : elements) {
        const AS_DopeSheetLevelObj* level = LevelOfElement(element);
        if (level == nullptr) continue;
        if (std::find(kinds.begin(), kinds.end(), level->GetKind()) != kinds.end()) return true;
    }
    return false;
}

// Writes the lock straight to the level and to its row, with no command and hence no undo step.
void TL_StrivelLayerList::SetSelectedLocked(bool locked) {
    std::vector<AS_ViewPosition> elements;
    if (!CollectSelectedElements(elements, true, false, false)) return;
    for (const AS_ViewPosition element : elements) {
        AS_DopeSheetLevelObj* level = LevelOfElement(element);
        if (level == nullptr) continue;
        level->SetLocked(locked);
        // The row keeps a flag of its own, so it has to be set along with the level's. A level for
        // which no row layer is found still gets its lock.
        if (TL_Layer* row = GetLayer(FindRowOfLevel(level->GetId()))) row->SetLocked(locked);
    }
    // Refresh and notification come once, after the loop, so listeners see the finished state and
    // not one change per element.
    InvalidateRows(true);
    Notify(TL_NotifyCode::Changed);
}

void TL_StrivelLayerList::LockSelected() { SetSelectedLocked(true); }
void TL_StrivelLayerList::UnlockSelected() { SetSelectedLocked(false); }
