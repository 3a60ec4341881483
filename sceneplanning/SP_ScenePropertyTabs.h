#pragma once
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetObserverInterface.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class CAnimationSetObj;
class CCameraTabDlg;
class CElementTabDlg;
class CPegTabDlg;
class CSplineTabDlg;
class QTabWidget;
class SP_ScenePropertyTab;

// Hosts the four scene property tabs (path point, peg, camera, element) as pages of a tab
// widget: it makes each from its form, gives them the project, and on every change of the
// current cell, the selection or the scene refreshes the tab of the current selection's kind,
// which it brings forward while one of the four is the page shown. Registered with the
// current-cell object for its life and with the project's broadcaster while it has a project.
// Owned by its creator; the tabs belong to the tab widget. GUI thread only.
class SP_ScenePropertyTabs : public QObject,
                             public AS_CellIteratorObserverInterface,
                             public AS_DopeSheetObserverInterface {
    Q_OBJECT

public:
    // Adds the tabs after the tab widget's present pages; a form that cannot be loaded gives
    // no tab.
    explicit SP_ScenePropertyTabs(QTabWidget* tabs);
    ~SP_ScenePropertyTabs() override;
    SP_ScenePropertyTabs(const SP_ScenePropertyTabs&) = delete;
    SP_ScenePropertyTabs& operator=(const SP_ScenePropertyTabs&) = delete;

    // Null detaches the tabs from the project.
    void SetProject(CAnimationSetObj* project);
    // Refreshes the tab of the current selection's kind.
    void Refresh();
    // The tab of the current selection's kind; null when the selection has none.
    [[nodiscard]] SP_ScenePropertyTab* GetCurrentKindTab() const;

    void Update(const AS_CellIteratorObserverData& data) override;
    void Update(const AS_DopeSheetUpdateData& data) override;

    [[nodiscard]] CSplineTabDlg* GetSplineTab() const;
    [[nodiscard]] CPegTabDlg* GetPegTab() const;
    [[nodiscard]] CCameraTabDlg* GetCameraTab() const;
    [[nodiscard]] CElementTabDlg* GetElementTab() const;

    // The tab classes the form loader makes by name; once.
    static void RegisterTabClasses();

private:
    [[nodiscard]] bool ShowsOneOfOurs() const;

    QPointer<QTabWidget> m_tabs;
    QPointer<CSplineTabDlg> m_spline;
    QPointer<CPegTabDlg> m_peg;
    QPointer<CCameraTabDlg> m_camera;
    QPointer<CElementTabDlg> m_element;
    CAnimationSetObj* m_project = nullptr;  // not owned
    bool m_refreshing = false;
};
