#pragma once
#include "commands/DC_TemplateDrawingUpdate.h"

#include "gui/UI_DialogController.h"

#include <QtWidgets/QTreeWidgetItem>

class AS_MediaManager;
class QCheckBox;
class QTreeWidget;

// A check item of the validate list that keeps its entry.
class DS_ValidateDrawingsListItem : public QTreeWidgetItem {
public:
    DS_ValidateDrawingsListItem(QTreeWidget* list, DC_TemplateDrawingEntry* entry);
    [[nodiscard]] DC_TemplateDrawingEntry* GetEntry() const noexcept { return m_entry; }

private:
    DC_TemplateDrawingEntry* m_entry = nullptr;  // the caller's
};

// Lists the selected drawings that came from library templates, each checked unless it was
// changed in the scene or is new, and lets the user choose which are updated from their
// templates. OK writes the check marks into the entries' update flags; Cancel leaves them.
class DS_ValidateDrawingsDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/DS_ValidateDrawingDlg.ui";

    // The entries stay the caller's; templates are looked up in the media manager (none:
    // every template is unknown).
    DS_ValidateDrawingsDlg(DC_TemplateDrawingList& entries, AS_MediaManager* media, QWidget* parent);

    [[nodiscard]] bool IsUpdateColors() const;
    [[nodiscard]] QTreeWidget* GetList() const noexcept { return m_list; }

public slots:
    void OnClearAll();
    void OnSelectAll();
    void Accept() override;

private:
    void CheckAll(bool checked);

    DC_TemplateDrawingList& m_entries;
    QTreeWidget* m_list = nullptr;  // the form's
    QCheckBox* m_updateColors = nullptr;
};
