#pragma once
#include "timeline/TL_TimelineCommandTarget.h"

struct GUT_CmdUI;

// The timeline's element commands with their enablers: adding each kind of element and parent
// pegs, deleting, renaming, cloning and duplicating the selected element, its note, its colours,
// and showing and hiding rows. A command target named "timelineElements"; the timeline's command
// handler owns it and names it among its delegates.
class TL_ElementCommandTarget : public TL_TimelineCommandTarget {
    Q_OBJECT
public:
    static constexpr char kObjectName[] = "timelineElements";

    explicit TL_ElementCommandTarget(QObject* parent = nullptr);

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
    void OnChangeElementColor();
    void OnUpdateChangeElementColor(GUT_CmdUI* io_cmdUI);
    void OnDefaultElementColor();
    void OnUpdateDefaultElementColor(GUT_CmdUI* io_cmdUI);
    void OnChangeElementBkColor();
    void OnUpdateChangeElementBkColor(GUT_CmdUI* io_cmdUI);
    void OnShowAll();
    void OnHideAll();
    void OnUpdateHideAll(GUT_CmdUI* io_cmdUI);
    void OnShowHide();
    void OnUpdateShowHide(GUT_CmdUI* io_cmdUI);
};
