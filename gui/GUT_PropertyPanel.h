#pragma once
#include "gui/GUT_BasePanelDlg.h"

#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetObserverInterface.h"

class JyxDocument;

// A property panel that follows the application's current cell and the scene changes: it is
// registered with the current-cell object for its whole life, refreshes only while visible,
// and once each time it is shown. A derived panel that wants scene changes registers itself
// (as an AS_DopeSheetObserverInterface) with the project's broadcaster; this base does not.
class GUT_PropertyPanel : public GUT_BasePanelDlg,
                          public AS_CellIteratorObserverInterface,
                          public AS_DopeSheetObserverInterface {
    Q_OBJECT

public:
    GUT_PropertyPanel(QWidget* parent, const char* name);
    ~GUT_PropertyPanel() override;

    // The current document changed; null when no project is open. Panels attach themselves
    // to the project's data here.
    virtual void OnDocumentChanged(JyxDocument* document) = 0;

    // Current-cell changes: codes 0, 1, 2 and 5 refresh the panel, 3 and 4 update its frame.
    void Update(const AS_CellIteratorObserverData& data) override;
    // Scene changes, by kind and code; scene changes that move the current level reach the
    // panel as a current-cell change with code 1, so a panel that overrides the current-cell
    // update sees them there.
    void Update(const AS_DopeSheetUpdateData& data) override;

protected:
    void showEvent(QShowEvent* event) override;
};
