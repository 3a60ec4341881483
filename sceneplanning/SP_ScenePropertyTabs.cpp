/*
 * Keeps a tab widget's scene property pages in step with the current cell and the project's scene.
 * The constructor registers the tab classes, loads the forms and then subscribes to the global
 * cell iterator; SetProject moves a second subscription from one project's broadcaster to the next
 * and hands the project to the tabs. Both Update overloads lead to Refresh, which asks
 * GetCurrentKindTab which page to refill. The tab pointers are QPointers, so a page destroyed
 * along with its widget reads as null and is skipped.
 */
#include "sceneplanning/SP_ScenePropertyTabs.h"
#include "sceneplanning/CCameraTabDlg.h"
#include "sceneplanning/CElementTabDlg.h"
#include "sceneplanning/CPegTabDlg.h"
#include "sceneplanning/CSplineTabDlg.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"

#include "gui/UI_WidgetFactory.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QTabWidget>

namespace {

template <class Tab>
void registerTab(const char* className) {
    // The lambda captures nothing, as the template argument fixes the class to make; the form
    // loader finds it by this name alone.
    UI_WidgetFactory::RegisterCreator(QString::fromLatin1(className), [](QWidget* parent, const QString& name) {
        return new Tab(parent, name.toUtf8().constData());  // owned by the parent
    });
}

// Loads the tab's form, sets it up and adds it as the last page under its title key.
template <class Tab>
Tab* addTab(QTabWidget* tabs, const char* titleKey) {
    Tab* tab = UI_WidgetFactory::LoadResourceFormAs<Tab>(Tab::kFormPath, tabs);
    if (tab == nullptr) return nullptr;
    tab->InitPanel();
    // The dock keeps the width its other panels give it; a scene tab takes that width.
    tab->setSizePolicy(QSizePolicy::Ignored, tab->sizePolicy().verticalPolicy());
    tabs->addTab(tab, UT_QStringFromWString(UT_GetLocalizedString(titleKey)));
    return tab;
}

}  // namespace

void SP_ScenePropertyTabs::RegisterTabClasses() {
    registerTab<CSplineTabDlg>("CSplineTabDlg");
    registerTab<CPegTabDlg>("CPegTabDlg");
    registerTab<CCameraTabDlg>("CCameraTabDlg");
    registerTab<CElementTabDlg>("CElementTabDlg");
}

SP_ScenePropertyTabs::SP_ScenePropertyTabs(QTabWidget* tabs) : m_tabs(tabs) {
    // Has to run before the first addTab, because the loader makes the tab classes by their
    // registered names.
    RegisterTabClasses();
    // With a null tab widget the four tab pointers stay null, and later refreshes find no page to
    // fill.
    if (tabs != nullptr) {
        m_spline = addTab<CSplineTabDlg>(tabs, "IDS_PANEL_PATH_POINT");
        m_peg = addTab<CPegTabDlg>(tabs, "IDS_PANEL_PEG");
        m_camera = addTab<CCameraTabDlg>(tabs, "IDS_PANEL_CAMERA");
        m_element = addTab<CElementTabDlg>(tabs, "IDS_PANEL_ELEMENT");
    }
    AS_CellIteratorObservable::GetGlobal().AddObserver(this);
}

SP_ScenePropertyTabs::~SP_ScenePropertyTabs() {
    // Leaves the project's broadcaster, so the project must still exist here unless
    // SetProject(nullptr) was called earlier.
    SetProject(nullptr);
    if (AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal()) cell->RemoveObserver(this);
}

void SP_ScenePropertyTabs::SetProject(CAnimationSetObj* project) {
    // The old broadcaster is reached through m_project, so it is left before the pointer changes.
    // Passing the same project again removes the observer and adds it back.
    if (m_project != nullptr)
        if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy()) broadcaster->RemoveObserver(this);
    m_project = project;
    // The casts give the four pointers one common type for the list; a tab that failed to load or
    // was destroyed comes out null.
    for (SP_ScenePropertyTab* tab : {static_cast<SP_ScenePropertyTab*>(m_spline), static_cast<SP_ScenePropertyTab*>(m_peg),
                                     static_cast<SP_ScenePropertyTab*>(m_camera), static_cast<SP_ScenePropertyTab*>(m_element)})
        if (tab != nullptr) tab->SetProject(project);
    if (m_project != nullptr)
        if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy()) broadcaster->AddObserver(this);
    Refresh();
}

CSplineTabDlg* SP_ScenePropertyTabs::GetSplineTab() const { return m_spline; }
CPegTabDlg* SP_ScenePropertyTabs::GetPegTab() const { return m_peg; }
CCameraTabDlg* SP_ScenePropertyTabs::GetCameraTab() const { return m_camera; }
CElementTabDlg* SP_ScenePropertyTabs::GetElementTab() const { return m_element; }

SP_ScenePropertyTab* SP_ScenePropertyTabs::GetCurrentKindTab() const {
    const AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // The mask must equal the path-point bit exactly: with a second kind selected as well, the
    // test fails and the level tests below decide.
    if (cell.GetSelectedKinds() == AS_CellIterator::kPathPointMask && cell.GetSelectedPathPoint() != nullptr)
        return m_spline;
    if (cell.GetCurrentCameraLevel() != nullptr) return m_camera;
    if (cell.GetCurrentElement() != nullptr) return m_element;
    if (cell.GetCurrentPegBase() != nullptr) return m_peg;
    return nullptr;
}

bool SP_ScenePropertyTabs::ShowsOneOfOurs() const {
    const QWidget* shown = m_tabs != nullptr ? m_tabs->currentWidget() : nullptr;
    // The null test matters: with no page shown, a null page would compare equal to a tab that was
    // not loaded.
    return shown != nullptr && (shown == m_spline || shown == m_peg || shown == m_camera || shown == m_element);
}

void SP_ScenePropertyTabs::Refresh() {
    // Refilling a panel or switching pages may cause a notification that comes back through
    // Update; the flag makes such a nested call return at once.
    if (m_refreshing || m_project == nullptr) return;
    m_refreshing = true;
    if (SP_ScenePropertyTab* tab = GetCurrentKindTab()) {
        tab->RefreshPanel();
        // When the user is on a page that is not one of these four, the tab is refilled but that
        // page stays in front.
        if (ShowsOneOfOurs()) m_tabs->setCurrentWidget(tab);
    }
    m_refreshing = false;
}

void SP_ScenePropertyTabs::Update(const AS_CellIteratorObserverData& /*data*/) { Refresh(); }

void SP_ScenePropertyTabs::Update(const AS_DopeSheetUpdateData& data) {
    if (data.code == AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent) return;
    Refresh();
}
