#include "app/JyxWorkspacePanels.h"

JyxTimelinePanel::JyxTimelinePanel(QWidget* parent) : QFrame(parent) { setObjectName(QStringLiteral("timeline")); }

void JyxTimelinePanel::SetModel(CAnimationSetObj* project, AS_CellIteratorObservable* cell, SPO_SettingsMgr* settings) {
    m_project = project;
    m_cell = cell;
    m_settings = settings;
    m_selectedRows.clear();
}
