/*
 * Builds the list in which the user picks the drawings to update, one checkable row for each
 * entry. A row keeps a pointer to its entry in the caller's list, so that list must outlive the
 * dialog and keep its entries in place. While the dialog is open the choice lives in the rows: the
 * two buttons change the rows, and Accept copies the marks into the entries.
 */
#include "editing/DS_ValidateDrawingsDlg.h"

#include "scene/AS_MediaManager.h"
#include "scene/TB_Node.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

DS_ValidateDrawingsListItem::DS_ValidateDrawingsListItem(QTreeWidget* list, DC_TemplateDrawingEntry* entry)
    : QTreeWidgetItem(list), m_entry(entry) {
    setFlags(flags() | Qt::ItemIsUserCheckable);
}

DS_ValidateDrawingsDlg::DS_ValidateDrawingsDlg(DC_TemplateDrawingList& entries, AS_MediaManager* media,
                                               QWidget* parent)
    : UI_DialogController(parent, "Validate Drawings Dialog"), m_entries(entries) {
    if (!LoadForm(kFormPath, parent, true)) return;
    m_list = FindWidget<QTreeWidget>("m_listView");
    m_updateColors = FindWidget<QCheckBox>("m_updateColorsCheckBox");
    if (auto* button = FindWidget<QPushButton>("m_clearAllButton"))
        connect(button, &QPushButton::clicked, this, &DS_ValidateDrawingsDlg::OnClearAll);
    if (auto* button = FindWidget<QPushButton>("m_selectAllButton"))
        connect(button, &QPushButton::clicked, this, &DS_ValidateDrawingsDlg::OnSelectAll);
    (void)ConnectOKCancel(u"m_OKCancelButtons");
    // The buttons are connected before this return, so a form without the list still has them
    // working.
    if (m_list == nullptr) return;
    m_list->setColumnCount(2);
    for (auto& [key, entry] : m_entries) {
        const TB_Node* node = media != nullptr ? media->FindTemplateNode(entry.templateId) : nullptr;
        // A node that is not a template counts as unknown: its name is left empty and its id is a
        // default one.
        if (node != nullptr && !node->IsTemplate()) node = nullptr;
        const UT_String templateName = node != nullptr ? node->GetName() : UT_String();
        const UT_UniqueId present = node != nullptr ? node->GetUniqueId() : UT_UniqueId();
        auto* item = new DS_ValidateDrawingsListItem(m_list, &entry);  // the list's
        item->setText(0, UT_QStringFromWString(UT_FormatString(
                             "%S%s", entry.drawingName, entry.modified ? " (Modified)" : "")));
        // This suffix speaks of the template, by comparing the entry's version with the present
        // id. It has no say in the check mark below: a drawing untouched in the scene starts
        // checked even when its template has changed.
        const char* suffix = entry.isNew ? " (New)" : (entry.templateVersion == present ? "" : " (Modified)");
        item->setText(1, UT_QStringFromWString(
                             UT_FormatString("%S in %S%s", entry.elementName, templateName, suffix)));
        item->setCheckState(0, !entry.modified && !entry.isNew ? Qt::Checked : Qt::Unchecked);
    }
}

bool DS_ValidateDrawingsDlg::IsUpdateColors() const { return m_updateColors != nullptr && m_updateColors->isChecked(); }

void DS_ValidateDrawingsDlg::CheckAll(bool checked) {
    if (m_list == nullptr) return;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void DS_ValidateDrawingsDlg::OnClearAll() { CheckAll(false); }

void DS_ValidateDrawingsDlg::OnSelectAll() { CheckAll(true); }

void DS_ValidateDrawingsDlg::Accept() {
    if (m_list != nullptr) {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            // The cast relies on the rows being DS_ValidateDrawingsListItem, as the constructor
            // adds them; a plain item put into this list would break it.
            auto* item = static_cast<DS_ValidateDrawingsListItem*>(m_list->topLevelItem(i));
            if (item->GetEntry() != nullptr) item->GetEntry()->update = item->checkState(0) == Qt::Checked;
        }
    }
    UI_DialogController::Accept();
}
