/*
 * Builds the tabbed dock of the property panels, places it as a layout file says, and toggles it
 * by command. ReadPlacement is static, so a caller can read the placement first and pass it to the
 * constructor. The dock is in the global target list from construction to destruction.
 */
#include "app/JyxPropertyDock.h"

#include "gui/command/GUT_ActionTargetList.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QTabWidget>

JyxPropertyDock::JyxPropertyDock(QMainWindow* mainWindow, const JyxDockPlacement& placement)
    : QDockWidget(UT_QStringFromWString(UT_GetLocalizedString("IDS_ACTION_windowPropertyPanels")), mainWindow) {
    // Set before AddTarget below, because actions find the target by its object name.
    setObjectName(QString::fromLatin1(kObjectName));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("propertyPanelTabs"));
    m_tabs->setDocumentMode(true);
    setWidget(m_tabs);
    if (placement.minWidth > 0) setMinimumWidth(placement.minWidth);
    GUT_ActionTargetList::Instance()->AddTarget(this);
    if (mainWindow != nullptr) mainWindow->addDockWidget(placement.area, this);
    setVisible(placement.visible);
}

// Taken off the list so that it keeps no pointer to a destroyed dock.
JyxPropertyDock::~JyxPropertyDock() { GUT_ActionTargetList::Instance()->RemoveTarget(this); }

// The first dock element with the name wins. Malformed XML also ends the loop, since the reader's
// atEnd() turns true on an error.
std::optional<JyxDockPlacement> JyxPropertyDock::ReadPlacement(const QString& layoutPath, const QString& name) {
    QFile file(layoutPath);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("dock")) continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (attributes.value(QLatin1String("name")) != name) continue;
        JyxDockPlacement placement;
        // Any other value, or none, keeps the default right side.
        if (attributes.value(QLatin1String("area")) == QLatin1String("left")) placement.area = Qt::LeftDockWidgetArea;
        // Only the exact text "false" hides the dock; a missing attribute or "0" leaves it shown.
        placement.visible = attributes.value(QLatin1String("visible")) != QLatin1String("false");
        // toInt() gives 0 for a missing or non-numeric value, and the constructor then sets no
        // minimum.
        placement.minWidth = attributes.value(QLatin1String("minwidth")).toInt();
        return placement;
    }
    return std::nullopt;
}

void JyxPropertyDock::AddPanel(QWidget* panel, const QString& title) {
    if (panel == nullptr) return;
    (void)m_tabs->addTab(panel, title);
}

void JyxPropertyDock::OnShowPropertyPanels() {
    // isHidden() reads the dock's own state, so a dock in a minimised window still counts as
    // shown; the check mark below uses the same test.
    if (isHidden()) {
        show();
        raise();
    } else {
        hide();
    }
}

void JyxPropertyDock::OnUpdateShowPropertyPanels(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    ui->Enable(true);
    ui->SetCheck(!isHidden(), true);
}
