#pragma once
#include <QtCore/QObject>

struct GUT_CmdUI;

// The timeline's edit commands and their enablers as the dock window reaches them. The
// commands themselves belong to the timeline; this base answers each with nothing done.
class TL_TimelineCommandHandlerQT : public QObject {
    Q_OBJECT
public:
    TL_TimelineCommandHandlerQT() { setObjectName(QStringLiteral("TimeLine")); }

    virtual void OnCut() {}
    virtual void OnUpdateCut(GUT_CmdUI* /*ui*/) {}
    virtual void OnCopy() {}
    virtual void OnUpdateCopy(GUT_CmdUI* /*ui*/) {}
    virtual void OnPaste() {}
    virtual void OnUpdatePaste(GUT_CmdUI* /*ui*/) {}
    virtual void DeleteSelectedCells() {}
    virtual void OnUpdateDelete(GUT_CmdUI* /*ui*/) {}
    virtual void OnCutSpecial() {}
    virtual void OnUpdateCutSpecial(GUT_CmdUI* /*ui*/) {}
    virtual void OnPasteSpecial() {}
    virtual void OnUpdatePasteSpecial(GUT_CmdUI* /*ui*/) {}
    virtual void OnPasteSpecialAgain() {}
    virtual void OnUpdatePasteSpecialAgain(GUT_CmdUI* /*ui*/) {}
    virtual void SelectAll() {}
    virtual void DeselectAll() {}
    virtual void UpdateDeselectAll(GUT_CmdUI* /*ui*/) {}
};
