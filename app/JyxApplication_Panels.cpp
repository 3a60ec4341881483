/*
 * Fills the main window's layout with its panels and canvas hosts, and applies the interface
 * preferences to it. Places are found by object name below the central widget, so the layout must
 * be loaded before anything is built. A panel is created as a hidden child of the main window and
 * shown only once it has a place. A canvas host is created only after its place is found, and it
 * needs a document and the view's record.
 */
#include "app/JyxApplication.h"

#include "app/CViewHolder.h"
#include "app/JyxWorkspacePanels.h"
#include "commands/SPO_SettingsMgr.h"
#include "gui/FUI_FontTabDlg.h"
#include "render/views/CScrollDrawView.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/document/JyxDocument.h"

#include "platform/PR_PrefsGUI.h"
#include "platform/UT_QtString.h"

#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// Adds the panel to the place's layout (made when the place has none).
void PlaceInto(QWidget* place, QWidget* panel) {
    // A layout constructed with a widget as its parent installs itself there, so a second panel
    // for the same place finds it and is added below the first.
    if (place->layout() == nullptr) {
        auto* layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // Adding to the layout makes the place the panel's parent, so the panel is destroyed with the
    // place. The show call undoes the caller's hide.
    place->layout()->addWidget(panel);
    panel->show();
}

}  // namespace

JyxTimelinePanel::JyxTimelinePanel(QWidget* parent) : QFrame(parent) { setObjectName(QStringLiteral("timeline")); }

void JyxTimelinePanel::SetModel(CAnimationSetObj* project, AS_CellIteratorObservable* cell, SPO_SettingsMgr* settings) {
    m_project = project;
    m_cell = cell;
    m_settings = settings;
    // The selected rows refer to the former model and mean nothing in the new one.
    m_selectedRows.clear();
}

JyxExposureSheetPanel::JyxExposureSheetPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("xsheetGrid"));
}

// Searches all levels below the central widget, but not that widget itself. Null means no window,
// no central widget or no such name.
QWidget* JyxApplication::FindLayoutWidget(const char* name) const {
    QWidget* central = m_mainWindow != nullptr ? m_mainWindow->centralWidget() : nullptr;
    return central != nullptr ? central->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

void JyxApplication::BuildTimeline() {
    // A rebuild replaces the earlier panel; on the first build the pointer is null and delete does
    // nothing.
    delete m_timeline.data();
    auto* frame = qobject_cast<QFrame*>(FindLayoutWidget("timelineview"));
    // Without its frame the timeline still follows the project, unseen.
    auto* timeline = new JyxTimelinePanel(m_mainWindow.get());
    // Hidden explicitly, because showing the main window would otherwise show this unplaced child
    // too.
    timeline->hide();
    if (frame != nullptr) PlaceInto(frame, timeline);
    m_timeline = timeline;
    CAnimationSetObj* project = m_document != nullptr ? m_document->GetAnimationSet() : nullptr;
    timeline->SetModel(project, &AS_CellIteratorObservable::GetGlobal(), m_sceneSettings.get());
}

void JyxApplication::BuildFontPanel() {
    if (m_mainWindow == nullptr || m_mainWindow->centralWidget() == nullptr) return;
    (void)FUI_FontTabDlg::CreateInFrame(m_mainWindow->centralWidget());
}

void JyxApplication::BuildExposureSheet() {
    // Unlike the timeline, an existing sheet is kept and not rebuilt.
    if (!m_exposureSheet.isNull()) return;
    auto* grid = new JyxExposureSheetPanel(m_mainWindow.get());
    grid->hide();
    if (QWidget* place = FindLayoutWidget("xsheet")) PlaceInto(place, grid);
    m_exposureSheet = grid;
}

void JyxApplication::ApplyAppearance() {
    const PR_PrefsGUI& prefs = PR_PrefsGUI::Instance();
    if (QFrame* frame = m_backgroundFrame) {
        QPalette palette = frame->palette();
        QPixmap picture;
        if (prefs.GetUseBackgroundImage() && prefs.GetBackgroundImage().IsSet())
            (void)picture.load(UT_QStringFromWString(prefs.GetBackgroundImage().GetString()));
        // The picture is null when the preference is off, no file is set or loading fails; each
        // case falls back to the plain colour.
        if (!picture.isNull()) {
            palette.setBrush(QPalette::Window, QBrush(picture));
        } else {
            const CM_ColorRGBA color = prefs.GetBackgroundColor();
            palette.setBrush(QPalette::Window, QBrush(QColor(color.r, color.g, color.b)));
        }
        frame->setPalette(palette);
        // A child widget does not paint its palette's window brush by itself, so without this the
        // new background would not show.
        frame->setAutoFillBackground(true);
    }
    if (m_mainWindow == nullptr || m_mainWindow->centralWidget() == nullptr) return;
    const bool advanced = prefs.GetAdvancedOptionsEnabled();
    for (const char* name : {"sendSelToFront", "sendSelToBack", "drawBehindLayer"}) {
        auto* button = m_mainWindow->centralWidget()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        // A layout need not hold all three buttons; a missing one is skipped.
        if (button != nullptr) button->setVisible(advanced);
    }
}

void JyxApplication::CreateCanvasHost(ViewWindow view) {
    if (!m_document || m_viewHolders[view] == nullptr || m_mainWindow->centralWidget() == nullptr) return;
    const char* frameName = nullptr;
    const char* placeName = nullptr;
    const char* windowName = nullptr;
    if (view == kDrawingView) {
        frameName = "drawingViewFrame";
        placeName = "drawingView";
        windowName = "DrawingViewWindow";
    } else if (view == kCameraView) {
        frameName = "cameraViewFrame";
        placeName = "cameraView";
        windowName = "CameraViewWindow";
    } else {
        // The top and side views get no host here.
        return;
    }
    auto* frame = m_mainWindow->centralWidget()->findChild<QFrame*>(QString::fromLatin1(frameName));
    // The place takes the view's title with its first host; a further host joins it there.
    QFrame* place = nullptr;
    if (frame != nullptr) {
        place = frame->findChild<QFrame*>(QString::fromLatin1(placeName));
        // The first host renames the place to the view's title, so a later call no longer finds it
        // by its layout name and looks for the title instead.
        if (place == nullptr) place = frame->findChild<QFrame*>(m_viewHolders[view]->title);
    }
    if (place == nullptr) return;
    auto* host = new CScrollDrawView(m_mainWindow.get(), QString::fromLatin1(windowName));
    host->SetView(m_viewHolders[view].get());
    if (place->layout() == nullptr) {
        auto* layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    place->layout()->addWidget(host);
    // Renamed only after the search above; the fallback by title depends on this name.
    place->setObjectName(m_viewHolders[view]->title);
    m_canvasHosts.emplace_back(host);
}
