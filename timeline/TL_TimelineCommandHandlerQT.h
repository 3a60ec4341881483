#pragma once
#include "timeline/TL_CommandHandlerQT.h"
#include "editing/TL_TimelineCommHandlerQTIntr.h"

#include <cstdint>
#include <functional>
#include <memory>

class AS_CellIterator;
class TL_ElementCommandTarget;
class TL_KeyCommandTarget;
class TL_Layer;
class TL_StrivelLayerList;
class TL_StrivelTimeline;
struct GUT_CmdUI;

// The timeline's command slots and their enablers (OnX is enabled by OnUpdateX), reached by the
// actions that name the target "TimeLine" and, for the standard edit commands, by the timeline's
// dock window. The element commands and the key, peg and lock commands are targets of their own
// ("timelineElements", "timelineKeys"), which the handler owns and names as its delegates. Every
// slot works on the layer list of the timeline it was given; without one the commands do nothing
// and the enablers disable. The timeline is not owned: the application deletes the handler after
// the timeline. GUI thread only.
class TL_TimelineCommandHandlerQT : public TL_CommandHandlerQT, public TL_TimelineCommHandlerQTIntr {
    Q_OBJECT
public:
    // Sets the exposure of the selected cells: 1, 2, 3, or -1 to ask (the dope sheet does it).
    using ExposureSetter = std::function<void(std::int32_t frames)>;

    TL_TimelineCommandHandlerQT();
    ~TL_TimelineCommandHandlerQT() override;

    // The timeline of the handler and of its command targets.
    void SetTimeline(TL_StrivelTimeline* timeline) noexcept;
    [[nodiscard]] TL_StrivelTimeline* GetTimeline() const noexcept { return m_timeline; }
    void SetExposureSetter(ExposureSetter setter) { m_exposureSetter = std::move(setter); }
    [[nodiscard]] TL_ElementCommandTarget& GetElementCommands() const noexcept { return *m_elements; }
    [[nodiscard]] TL_KeyCommandTarget& GetKeyCommands() const noexcept { return *m_keys; }

    // ---- TL_TimelineCommHandlerQTIntr.
    void DeleteSelectedCells() override;
    [[nodiscard]] bool CanDeleteSelectedCells() override;
    void SelectAll() override;
    void DeselectAll() override;
    void UpdateDeselectAll(GUT_CmdUI* ui) override;

public slots:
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
    void OnSelectChilds();
    void OnUpdateSelectChilds(GUT_CmdUI* io_cmdUI);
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
    void OnExtendExposure();
    void OnUpdateExtendExposure(GUT_CmdUI* io_cmdUI);
    void OnUpdateDrawingsFromTemplate();
    void OnUpdateUpdateDrawingsFromTemplate(GUT_CmdUI* io_cmdUI);
    void OnCenterSelectedLevel();
    void OnUpdateCenterSelectedLevel(GUT_CmdUI* io_cmdUI);
    // The command route's next stops after the handler: its element and key commands.
    void GetDelegates(QObjectList* delegates);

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
    std::unique_ptr<TL_ElementCommandTarget> m_elements;
    std::unique_ptr<TL_KeyCommandTarget> m_keys;
    ExposureSetter m_exposureSetter;
};
