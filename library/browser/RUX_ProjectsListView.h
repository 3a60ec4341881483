#pragma once
#include "library/browser/RUX_ProjectsListViewItem.h"

#include "scene/document/RUX_PreviewPrjFile.h"

#include "platform/UT_String.h"

#include <QtWidgets/QListWidget>

#include <vector>

class QDrag;

// A list of project files with their thumbnails. In folder mode it shows the projects of a
// folder that match its name filters and cannot be edited; in list mode (a new view's mode)
// it shows its own list of projects, those matching the filters, in insertion order. Folder
// mode, once set, stays. Items can be dragged out as file URLs; the base view takes no drops.
class RUX_ProjectsListView : public QListWidget {
    Q_OBJECT
public:
    // dragAndDrop turns dragging, dropping and the drop indicator on together.
    RUX_ProjectsListView(QWidget* parent, bool dragAndDrop);
    ~RUX_ProjectsListView() override;

    // Switches to folder mode for good and shows the folder.
    void SetFolder(const UT_String& folder);
    void SetNameFilters(const std::vector<UT_String>& filters);
    [[nodiscard]] const std::vector<UT_String>& GetNameFilters() const noexcept { return m_nameFilters; }

    // List mode only. Adding ignores an invalid project and one the list holds already (then
    // nothing is emitted); removing takes out every entry of that project and emits
    // ItemRemoved even when there was none.
    void AddProject(const RUX_PreviewPrjFile& project);
    void RemoveProject(const RUX_PreviewPrjFile& project);
    // True when the project's path matches none of the name filters (always, without filters).
    [[nodiscard]] bool IsFilteredOut(const RUX_PreviewPrjFile& project) const;
    // Whether the list mode's projects hold the project (same normalised path).
    [[nodiscard]] bool HoldsProject(const RUX_PreviewPrjFile& project) const;

    [[nodiscard]] bool IsFolderMode() const noexcept { return m_folderMode; }
    [[nodiscard]] const UT_String& GetFolder() const noexcept { return m_folder; }
    // The projects of the last refresh, in display order.
    [[nodiscard]] const std::vector<RUX_PreviewPrjFile>& GetShownProjects() const noexcept { return m_shownProjects; }
    // The projects of the selected items, in display order.
    [[nodiscard]] std::vector<RUX_PreviewPrjFile> GetSelectedProjects() const;

    // Two project files name the same project when their normalised paths are equal.
    [[nodiscard]] static bool IsSameProject(const RUX_PreviewPrjFile& a, const RUX_PreviewPrjFile& b);

signals:
    void contextMenuRequested(RUX_ProjectsListViewItem* item, QPoint globalPosition);
    void returnPressed(RUX_ProjectsListViewItem* item);
    void deletePressed(RUX_ProjectsListViewItem* item);
    void mouseDoubleClicked(RUX_ProjectsListViewItem* item);
    void ItemAdd();
    void ItemRemoved();

public slots:
    // Selects every item unless the selection mode allows one item or none.
    void selectAll() override;
    void OnItemDblClicked(QListWidgetItem* item);

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

    // Drags the selected projects as file URLs with the link action; returns the action the
    // drag ended with (IgnoreAction when nothing took it or nothing was selected) and the
    // projects dragged.
    Qt::DropAction DragSelectedProjects(std::vector<RUX_PreviewPrjFile>& dragged);
    // Runs the prepared drag; a test view replaces the user's part.
    virtual Qt::DropAction ExecDrag(QDrag& drag);
    // Shows the list again from the folder or from the list mode's projects.
    void Refresh();

private:
    void Fill(std::vector<RUX_PreviewPrjFile> projects);

    UT_String m_folder;
    std::vector<RUX_PreviewPrjFile> m_projects;  // list mode, in insertion order
    std::vector<UT_String> m_nameFilters;
    std::vector<RUX_PreviewPrjFile> m_shownProjects;
    bool m_folderMode = false;
};
