#include "app/JyxWorkspacePanels.h"

#include "timeline/TL_StrivelLayerList.h"

JyxTimelinePanel::JyxTimelinePanel(QWidget* parent)
    : QFrame(parent), m_layerList(std::make_unique<TL_StrivelLayerList>()) {
    setObjectName(QStringLiteral("timeline"));
}

JyxTimelinePanel::~JyxTimelinePanel() { m_layerList->Attach(nullptr, nullptr, false); }

// The panel does not drive the current cell: attaching leaves the current cell's selection to
// the rebuild alone.
void JyxTimelinePanel::SetModel(CAnimationSetObj* project, AS_CellIteratorObservable* cell, SPO_SettingsMgr* settings) {
    m_project = project;
    m_cell = cell;
    m_settings = settings;
    m_selectedRows.clear();
    m_layerList->Attach(project, cell, false);
}
