#pragma once
#include "app/JyxPropertyDock.h"
#include "dopesheet/CDopeSheetView.h"

#include <QtCore/QPointer>

#include <memory>

class CUI_ColorDlg;
class SP_ScenePlanningToolManager;
class SP_ScenePropertyTabs;
class TL_DockWindow;
class TL_StrivelTimeline;
class TL_TimelineCommandHandlerQT;
class JyxApplication;
class QWidget;

// Builds the workspace panels into their places of the layout the application has just built:
// the timeline, the dope sheet and the font panel, and paints the background frame by
// the interface preferences. Owned by the application; the panels belong to the widgets that
// hold them.
class JyxPanelBuilder {
public:
    explicit JyxPanelBuilder(JyxApplication& application);
    ~JyxPanelBuilder();
    JyxPanelBuilder(const JyxPanelBuilder&) = delete;
    JyxPanelBuilder& operator=(const JyxPanelBuilder&) = delete;

    // Replaces the timeline, its dock window and its command handler with new ones, the
    // timeline attached to the project, the current cell and the project's scene-planning
    // settings, the dock placed in the layout's "timelineview" frame when there is one (else
    // kept unseen).
    void BuildTimeline();
    // Detaches the timeline and deletes it, its dock window and its command handler; nothing
    // without one.
    void ReleaseTimeline();
    // Places a font panel in the layout's "fontFrame"; nothing without one.
    void BuildFontPanel();
    // Makes the dope sheet once, styled "xsheet_grid", with the drawing view's light table,
    // and places it in the layout's "xsheet" place.
    void BuildExposureSheet();
    // Deletes the dope sheet, which lets go of the project; nothing without one.
    void ReleaseExposureSheet();
    // Makes the main window's dock of property panels where the layout of the user level
    // places one, with the colour, pen-style and scene property panels as its tabs attached to
    // the project; without a place in the layout there is no dock.
    void BuildPropertyPanels();
    // Detaches the docked panels from the project and deletes the dock; nothing without one.
    void ReleasePropertyPanels();
    // Paints the background frame and shows or hides the selection-order buttons by the
    // interface preferences.
    void ApplyAppearance();
    [[nodiscard]] TL_StrivelTimeline* GetTimeline() const { return m_timeline.get(); }
    [[nodiscard]] TL_DockWindow* GetTimelineDock() const { return m_timelineDock.get(); }
    // The timeline's dock window, which sits in the layout's "timelineview" frame; null without
    // a timeline.
    [[nodiscard]] QWidget* GetTimelineDockWidget() const;
    [[nodiscard]] CDopeSheetView* GetExposureSheet() const { return m_exposureSheet; }
    [[nodiscard]] JyxPropertyDock* GetPropertyDock() const { return m_propertyDock; }
    [[nodiscard]] CUI_ColorDlg* GetColorPanel() const;
    // The host of the path-point, peg, camera and element tabs; null without a dock.
    [[nodiscard]] SP_ScenePropertyTabs* GetSceneTabs() const { return m_sceneTabs.get(); }

private:
    [[nodiscard]] QWidget* FindLayoutWidget(const char* name) const;

    JyxApplication& m_application;
    std::unique_ptr<TL_TimelineCommandHandlerQT> m_timelineHandler;
    // The scene tools the handler was handed to (gone with the views first at shutdown).
    QPointer<SP_ScenePlanningToolManager> m_sceneToolsUsingHandler;
    std::unique_ptr<TL_StrivelTimeline> m_timeline;
    std::unique_ptr<TL_DockWindow> m_timelineDock;  // its widget sits in the "timelineview" frame
    QPointer<CDopeSheetView> m_exposureSheet;  // the same
    QPointer<JyxPropertyDock> m_propertyDock;  // the main window's
    std::unique_ptr<SP_ScenePropertyTabs> m_sceneTabs;  // its tabs are the dock's
};
