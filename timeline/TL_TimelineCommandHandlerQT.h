#pragma once
#include "timeline/TL_CommandHandlerQT.h"
#include "editing/TL_TimelineCommHandlerQTIntr.h"

#include <cstdint>
#include <functional>

class AS_CellIterator;
class TL_Layer;
class TL_StrivelLayerList;
class TL_StrivelTimeline;
struct GUT_CmdUI;

// The timeline's command slots and their enablers (OnX is enabled by OnUpdateX), reached by the
// actions that name the target "TimeLine" and, for the standard edit commands, by the timeline's
// dock window. Every slot works on the layer list of the timeline it was given; without one the
// commands do nothing and the enablers disable. The timeline is not owned: the application
// deletes the handler after the timeline. GUI thread only.
class TL_TimelineCommandHandlerQT : public TL_CommandHandlerQT, public TL_TimelineCommHandlerQTIntr {
    Q_OBJECT
public:
    // Sets the exposure of the selected cells: 1, 2, 3, or -1 to ask (the dope sheet does it).
    using ExposureSetter = std::function<void(std::int32_t frames)>;

    TL_TimelineCommandHandlerQT() = default;
    ~TL_TimelineCommandHandlerQT() override = default;

    void SetTimeline(TL_StrivelTimeline* timeline) noexcept { m_timeline = timeline; }
    [[nodiscard]] TL_StrivelTimeline* GetTimeline() const noexcept { return m_timeline; }
    void SetExposureSetter(ExposureSetter setter) { m_exposureSetter = std::move(setter); }

    // ---- TL_TimelineCommHandlerQTIntr.
    void DeleteSelectedCells() override;
    [[nodiscard]] bool CanDeleteSelectedCells() override;
    void SelectAll() override;
    void DeselectAll() override;
    void UpdateDeselectAll(GUT_CmdUI* ui) override;

public slots:
    void OnDopeSheetAddElement();
    void OnDopeSheetDeleteElement();
    void OnDopeSheetRenameElement();
    void OnCloneColumn();
    void OnDuplicateColumn();
    void OnInsertLevelAnnotation();
    void OnUpdateDopeSheetAddElement(GUT_CmdUI* io_cmdUI);
    void OnUpdateDopeSheetDeleteElement(GUT_CmdUI* io_cmdUI);
    void OnUpdateDopeSheetRenameElement(GUT_CmdUI* io_cmdUI);
    void OnUpdateCloneColumn(GUT_CmdUI* io_cmdUI);
    void OnUpdateDuplicateColumn(GUT_CmdUI* io_cmdUI);
    void OnUpdateInsertLevelAnnotation(GUT_CmdUI* io_cmdUI);
    void OnAddVectorElement();
    void OnAddImageElement();
    void OnAddSoundElement();
    void OnAddPegElement();
    void OnAddPegReparent();
    void OnAddCameraElement();
    void OnAddMediaElement();
    void OnAddColorFxElement();
    void OnAddClipFxElement();
    void OnAddDropShadowFxElement();
    void OnUpdateAddMediaElement(GUT_CmdUI* io_cmdUI);
    void OnSelectParent();
    void OnUpdateSelectParent(GUT_CmdUI* io_cmdUI);
    void OnSelectChild();
    void OnUpdateSelectChild(GUT_CmdUI* io_cmdUI);
    void OnSelectNextChild();
    void OnUpdateSelectNextChild(GUT_CmdUI* io_cmdUI);
    void OnSelectPreviousChild();
    void OnUpdateSelectPreviousChild(GUT_CmdUI* io_cmdUI);
    void OnSelectAll();
    void OnDeselectAll();
    void OnUpdateDeselectAll(GUT_CmdUI* io_cmdUI);
    void OnShowAll();
    void OnHideAll();
    void OnUpdateHideAll(GUT_CmdUI* io_cmdUI);
    void OnSelectChilds();
    void OnUpdateSelectChilds(GUT_CmdUI* io_cmdUI);
    void OnChangeElementColor();
    void OnUpdateChangeElementColor(GUT_CmdUI* io_cmdUI);
    void OnDefaultElementColor();
    void OnUpdateDefaultElementColor(GUT_CmdUI* io_cmdUI);
    void OnElementBringToFront();
    void OnUpdateElementBringToFront(GUT_CmdUI* io_cmdUI);
    void OnElementBringForward();
    void OnUpdateElementBringForward(GUT_CmdUI* io_cmdUI);
    void OnElementSendBackward();
    void OnUpdateElementSendBackward(GUT_CmdUI* io_cmdUI);
    void OnElementSendToBack();
    void OnUpdateElementSendToBack(GUT_CmdUI* io_cmdUI);
    void OnSetExposureTo1();
    void OnSetExposureTo2();
    void OnSetExposureTo3();
    void OnUpdateSetExposureTo1(GUT_CmdUI* io_cmdUI);
    void OnUpdateSetExposureTo2(GUT_CmdUI* io_cmdUI);
    void OnUpdateSetExposureTo3(GUT_CmdUI* io_cmdUI);
    void OnAddExposure();
    void OnUpdateAddExposure(GUT_CmdUI* io_cmdUI);
    void OnRemoveExposure();
    void OnUpdateRemoveExposure(GUT_CmdUI* io_cmdUI);
    void OnSetExposure();
    void OnUpdateSetExposure(GUT_CmdUI* io_cmdUI);
    void OnInsertBlankFrame();
    void OnUpdateInsertBlankFrame(GUT_CmdUI* io_cmdUI);
    void OnRemoveBlankFrame();
    void OnUpdateRemoveBlankFrame(GUT_CmdUI* io_cmdUI);
    void OnInsertCells();
    void OnUpdateInsertCells(GUT_CmdUI* io_cmdUI);
    virtual void OnCut();
    virtual void OnCutSpecial();
    virtual void OnCopy();
    virtual void OnPaste();
    virtual void OnPasteSpecial();
    virtual void OnPasteSpecialAgain();
    virtual void OnUpdateCut(GUT_CmdUI* io_cmdUI);
    virtual void OnUpdateCutSpecial(GUT_CmdUI* io_cmdUI);
    virtual void OnUpdateCopy(GUT_CmdUI* io_cmdUI);
    virtual void OnUpdatePaste(GUT_CmdUI* io_cmdUI);
    virtual void OnUpdateDelete(GUT_CmdUI* io_cmdUI);
    virtual void OnUpdatePasteSpecial(GUT_CmdUI* io_cmdUI);
    virtual void OnUpdatePasteSpecialAgain(GUT_CmdUI* io_cmdUI);
    void OnUpdateCreateAdvancedCycle(GUT_CmdUI* io_cmdUI);
    void OnCreateAdvancedCycle();
    void OnCreateCycle();
    void OnUpdateCreateCycle(GUT_CmdUI* io_cmdUI);
    void OnChangeBarStartFrame();
    void OnUpdateChangeBarStartFrame(GUT_CmdUI* io_cmdUI);
    void OnChangeDuration();
    void OnUpdateChangeDuration(GUT_CmdUI* io_cmdUI);
    void OnChangeNumberOfLoops();
    void OnUpdateChangeNumberOfLoops(GUT_CmdUI* io_cmdUI);
    void OnChangeElementBkColor();
    void OnUpdateChangeElementBkColor(GUT_CmdUI* io_cmdUI);
    void OnAttachToNextObject();
    void OnUpdateAttachToNextObject(GUT_CmdUI* io_cmdUI);
    void OnDetachFromParent();
    void OnUpdateDetachFromParent(GUT_CmdUI* io_cmdUI);
    void OnSelectChildren();
    void OnUpdateSelectChildren(GUT_CmdUI* io_cmdUI);
    void OnCollapseExpand();
    void OnUpdateCollapseExpand(GUT_CmdUI* io_cmdUI);
    void OnShowEffectParameters();
    void OnUpdateShowEffectParameters(GUT_CmdUI* io_cmdUI);
    void OnShowAllEffectsParameters();
    void OnHideAllEffectsParameters();
    void OnEditSound();
    void OnUpdateEditSound(GUT_CmdUI* io_cmdUI);
    void OnShowSoundWaveforms();
    void OnUpdateShowSoundWaveforms(GUT_CmdUI* io_cmdUI);
    void OnSoundPlayback();
    void OnUpdateSoundPlayback(GUT_CmdUI* io_cmdUI);
    void OnSoundScrubbing();
    void OnUpdateSoundScrubbing(GUT_CmdUI* io_cmdUI);
    void OnChangeCurrentFrame();
    void OnPlaybackRangeFree();
    void OnUpdatePlaybackRangeFree(GUT_CmdUI* io_cmdUI);
    void OnPlaybackRangeAutomaticFit();
    void OnUpdatePlaybackRangeAutomaticFit(GUT_CmdUI* io_cmdUI);
    void OnChangePlaybackStartFrame();
    void OnUpdateChangePlaybackStartFrame(GUT_CmdUI* io_cmdUI);
    void OnChangePlaybackEndFrame();
    void OnUpdateChangePlaybackEndFrame(GUT_CmdUI* io_cmdUI);
    void OnShowHide();
    void OnUpdateShowHide(GUT_CmdUI* io_cmdUI);
    void OnExtendExposure();
    void OnUpdateExtendExposure(GUT_CmdUI* io_cmdUI);
    void OnAddExposureKeyframe();
    void OnUpdateAddExposureKeyframe(GUT_CmdUI* io_cmdUI);
    void OnRemoveExposureKeyframe();
    void OnUpdateRemoveExposureKeyframe(GUT_CmdUI* io_cmdUI);
    void OnClearPeg();
    void OnUpdateClearPeg(GUT_CmdUI* io_cmdUI);
    void OnClearSelectedPegs();
    void OnUpdateClearSelectedPegs(GUT_CmdUI* io_cmdUI);
    void OnToggleConstantZ();
    void OnUpdateToggleConstantZ(GUT_CmdUI* io_cmdUI);
    void OnSetNonConstantKeyframe();
    void OnSetConstantKeyframe();
    void OnUpdateSetConstantKeyframe(GUT_CmdUI* io_cmdUI);
    void OnUpdateSetNonConstantKeyframe(GUT_CmdUI* io_cmdUI);
    void OnUniformLeftKeyframe();
    void OnUpdateUniformLeftKeyframe(GUT_CmdUI* io_cmdUI);
    void OnUniformRightKeyframe();
    void OnUpdateUniformRightKeyframe(GUT_CmdUI* io_cmdUI);
    void OnUpdateDrawingsFromTemplate();
    void OnUpdateUpdateDrawingsFromTemplate(GUT_CmdUI* io_cmdUI);
    void OnDuplicateDrawing();
    void OnUpdateDuplicateDrawing(GUT_CmdUI* io_cmdUI);
    void OnCenterSelectedLevel();
    void OnUpdateCenterSelectedLevel(GUT_CmdUI* io_cmdUI);
    void OnAddDefaultKeyframe();
    void OnUpdateAddDefaultKeyframe(GUT_CmdUI* io_cmdUI);
    void OnLockAll();
    void OnUnlockAll();
    void OnUnlock();
    void OnLock();
    void OnLockOthers();
    void OnFileImport();
    void OnUpdateFileImport(GUT_CmdUI* i_cmdUI);
    // Commands that have no effect yet are shown disabled rather than doing nothing.
    void OnUpdateLockAll(GUT_CmdUI* io_cmdUI);
    void OnUpdateUnlockAll(GUT_CmdUI* io_cmdUI);
    void OnUpdateLockOthers(GUT_CmdUI* io_cmdUI);

private:
    [[nodiscard]] TL_StrivelLayerList* List() const;
    // The first selected row when exactly one row is selected; null otherwise.
    [[nodiscard]] TL_Layer* OneRow() const;
    [[nodiscard]] TL_Layer* FirstSelectedRow() const;
    [[nodiscard]] std::int32_t FirstSelectedRowNumber() const;
    [[nodiscard]] int UserLevel() const;
    // The rules of the exposure and cell commands.
    [[nodiscard]] bool RuleE1() const;
    [[nodiscard]] bool RuleE2() const;
    [[nodiscard]] bool RuleE3() const;
    [[nodiscard]] bool RuleE4() const;
    [[nodiscard]] bool RuleE5() const;
    void SetExposure(std::int32_t frames);

    TL_StrivelTimeline* m_timeline = nullptr;  // not owned
    ExposureSetter m_exposureSetter;
};
