#pragma once
#include "app/JyxPropertyDock.h"
#include "app/JyxWorkspacePanels.h"
#include "dopesheet/CDopeSheetView.h"

#include <QtCore/QPointer>

class CUI_ColorDlg;
class JyxApplication;
class QWidget;

// Builds the workspace panels into their places of the layout the application has just built:
// the timeline, the dope sheet and the font panel, and paints the background frame by
// the interface preferences. Owned by the application; the panels belong to the widgets that
// hold them.
class JyxPanelBuilder {
public:
    explicit JyxPanelBuilder(JyxApplication& application) : m_application(application) {}
    JyxPanelBuilder(const JyxPanelBuilder&) = delete;
    JyxPanelBuilder& operator=(const JyxPanelBuilder&) = delete;

    // Replaces the timeline with a new one attached to the project, placed in the layout's
    // "timelineview" frame when there is one (else kept hidden).
    void BuildTimeline();
    // Detaches the timeline from the project and deletes it; nothing without one.
    void ReleaseTimeline();
    // Places a font panel in the layout's "fontFrame"; nothing without one.
    void BuildFontPanel();
    // Makes the dope sheet once, styled "xsheet_grid", with the drawing view's light table,
    // and places it in the layout's "xsheet" place.
    void BuildExposureSheet();
    // Deletes the dope sheet, which lets go of the project; nothing without one.
    void ReleaseExposureSheet();
    // Makes the main window's dock of property panels where the layout of the user level
    // places one, with the colour panel as its tab attached to the project; without a place
    // in the layout there is no dock.
    void BuildPropertyPanels();
    // Detaches the docked panels from the project and deletes the dock; nothing without one.
    void ReleasePropertyPanels();
    // Paints the background frame and shows or hides the selection-order buttons by the
    // interface preferences.
    void ApplyAppearance();
    [[nodiscard]] JyxTimelinePanel* GetTimeline() const { return m_timeline; }
    [[nodiscard]] CDopeSheetView* GetExposureSheet() const { return m_exposureSheet; }
    [[nodiscard]] JyxPropertyDock* GetPropertyDock() const { return m_propertyDock; }
    [[nodiscard]] CUI_ColorDlg* GetColorPanel() const;

private:
    [[nodiscard]] QWidget* FindLayoutWidget(const char* name) const;

    JyxApplication& m_application;
    QPointer<JyxTimelinePanel> m_timeline;            // in its frame, else a hidden child of the main window
    QPointer<CDopeSheetView> m_exposureSheet;  // the same
    QPointer<JyxPropertyDock> m_propertyDock;  // the main window's
};
