#pragma once
#include "timeline/TL_TimelineCommandTarget.h"

struct GUT_CmdUI;

// The timeline's key, peg and lock commands with their enablers: keys at the current frame,
// clearing pegs, constant Z and constant intervals, uniform keys, duplicating a drawing, locking
// the selected elements, and inserting files. A command target named "timelineKeys"; the
// timeline's command handler owns it and names it among its delegates.
class TL_KeyCommandTarget : public TL_TimelineCommandTarget {
    Q_OBJECT
public:
    static constexpr char kObjectName[] = "timelineKeys";

    explicit TL_KeyCommandTarget(QObject* parent = nullptr);

public slots:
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
    void OnAddDefaultKeyframe();
    void OnUpdateAddDefaultKeyframe(GUT_CmdUI* io_cmdUI);
    void OnDuplicateDrawing();
    void OnUpdateDuplicateDrawing(GUT_CmdUI* io_cmdUI);
    void OnLock();
    void OnUnlock();
    void OnLockAll();
    void OnUnlockAll();
    void OnLockOthers();
    // Commands that have no effect yet are shown disabled rather than doing nothing.
    void OnUpdateLockAll(GUT_CmdUI* io_cmdUI);
    void OnUpdateUnlockAll(GUT_CmdUI* io_cmdUI);
    void OnUpdateLockOthers(GUT_CmdUI* io_cmdUI);
    void OnFileImport();
    void OnUpdateFileImport(GUT_CmdUI* i_cmdUI);
};
