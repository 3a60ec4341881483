/*
 * Shows projects as items and keeps two lists apart: m_projects, what the list mode holds, and
 * m_shownProjects, what the last fill put on screen. Changes to the folder, the filters or the
 * held projects go through Refresh, which picks the projects, and Fill, which replaces the items.
 * Key, double-click and context menu input leaves as signals, so the owner decides what it does.
 * Without name filters nothing matches, so a new view stays empty until SetNameFilters is called.
 */
#include "library/browser/RUX_ProjectsListView.h"

#include "library/browser/RUX_ProjectFileBuilder.h"
#include "library/browser/RUX_ProjectsListViewItem.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>

#include <algorithm>

namespace {

constexpr int kProjectIconSide = 50;
constexpr char16_t kDragProjectCursor[] = u"Styles/images/dragProject_add.png";

// The wait cursor for as long as a folder is read.
class ProjectsWaitCursor {
public:
    // Qt stacks override cursors, so every set needs exactly one restore; a copy of this object
    // would restore twice.
    ProjectsWaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~ProjectsWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    ProjectsWaitCursor(const ProjectsWaitCursor&) = delete;
    ProjectsWaitCursor& operator=(const ProjectsWaitCursor&) = delete;
};

}  // namespace

RUX_ProjectsListView::RUX_ProjectsListView(QWidget* parent, bool dragAndDrop) : QListWidget(parent) {
    setFrameStyle(QFrame::NoFrame);
    setIconSize(QSize(kProjectIconSide, kProjectIconSide));
    setDragEnabled(dragAndDrop);
    setAcceptDrops(dragAndDrop);
    // A scroll area receives its drag events through the viewport, so the viewport has to accept
    // drops too.
    viewport()->setAcceptDrops(dragAndDrop);
    setDropIndicatorShown(dragAndDrop);
    connect(this, &QListWidget::itemDoubleClicked, this, &RUX_ProjectsListView::OnItemDblClicked);
}

RUX_ProjectsListView::~RUX_ProjectsListView() = default;

bool RUX_ProjectsListView::IsSameProject(const RUX_PreviewPrjFile& a, const RUX_PreviewPrjFile& b) {
    return PL_FileSpec(a.GetPath()) == PL_FileSpec(b.GetPath());
}

void RUX_ProjectsListView::SetFolder(const UT_String& folder) {
    m_folderMode = true;
    m_folder = folder;
    Refresh();
}

void RUX_ProjectsListView::SetNameFilters(const std::vector<UT_String>& filters) {
    m_nameFilters = filters;
    Refresh();
}

bool RUX_ProjectsListView::HoldsProject(const RUX_PreviewPrjFile& project) const {
    return std::any_of(m_projects.begin(), m_projects.end(),
                       [&](const RUX_PreviewPrjFile& held) { return IsSameProject(held, project); });
}

void RUX_ProjectsListView::AddProject(const RUX_PreviewPrjFile& project) {
    // The duplicate check looks at the held projects, not the shown ones, so a project hidden by
    // the filters is not added a second time.
    if (m_folderMode || !project.IsValid() || HoldsProject(project)) return;
    m_projects.push_back(project);
    Refresh();
    emit ItemAdd();
}

void RUX_ProjectsListView::RemoveProject(const RUX_PreviewPrjFile& project) {
    if (m_folderMode) return;
    std::erase_if(m_projects, [&](const RUX_PreviewPrjFile& held) { return IsSameProject(held, project); });
    Refresh();
    emit ItemRemoved();
}

bool RUX_ProjectsListView::IsFilteredOut(const RUX_PreviewPrjFile& project) const {
    return !RUX_ProjectFileBuilder::MatchesAny(project.GetPath(), m_nameFilters);
}

std::vector<RUX_PreviewPrjFile> RUX_ProjectsListView::GetSelectedProjects() const {
    std::vector<RUX_PreviewPrjFile> projects;
    // Walking the rows gives display order, which the order of selection need not follow.
    for (int row = 0; row < count(); ++row) {
        auto* projectItem = dynamic_cast<RUX_ProjectsListViewItem*>(item(row));
        if (projectItem != nullptr && projectItem->isSelected()) projects.push_back(projectItem->GetProject());
    }
    return projects;
}

void RUX_ProjectsListView::Refresh() {
    if (!m_folderMode) {
        // Filtering works on a copy: projects hidden now come back when the filters change.
        std::vector<RUX_PreviewPrjFile> projects = m_projects;
        RUX_ProjectFileBuilder::FilterByNames(projects, m_nameFilters);
        Fill(std::move(projects));
    } else if (!m_folder.empty()) {
        const ProjectsWaitCursor wait;
        Fill(RUX_ProjectFileBuilder::BuildFromFolder(m_folder, m_nameFilters));
    }
}

void RUX_ProjectsListView::Fill(std::vector<RUX_PreviewPrjFile> projects) {
    // Read before clear, which resets it. With row 4 current and 3 items left, the first row
    // becomes current; with row 1 it stays at 1.
    const int row = currentRow();
    // Deletes the items, so a pointer to one taken before a refresh must not be used after it.
    clear();
    m_shownProjects = std::move(projects);
    for (const RUX_PreviewPrjFile& project : m_shownProjects) addItem(new RUX_ProjectsListViewItem(project.GetPath()));
    setCurrentRow(row >= 0 && row < count() ? row : 0);
}

bool RUX_ProjectsListView::event(QEvent* event) {
    const auto current = [this] { return dynamic_cast<RUX_ProjectsListViewItem*>(currentItem()); };
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The item is null when no row is current. A slot may remove projects and so delete
            // the item, hence it is not used after the signal.
            emit returnPressed(current());
            (void)QListWidget::event(event);
            // Taken here: passed on, it would also press the dialog's default button.
            event->accept();
            return true;
        }
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) emit deletePressed(current());
    } else if (event->type() == QEvent::ContextMenu) {
        emit contextMenuRequested(current(), static_cast<QContextMenuEvent*>(event)->globalPos());
    }
    return QListWidget::event(event);
}

void RUX_ProjectsListView::OnItemDblClicked(QListWidgetItem* item) {
    emit mouseDoubleClicked(dynamic_cast<RUX_ProjectsListViewItem*>(item));
}

void RUX_ProjectsListView::selectAll() {
    if (selectionMode() == QAbstractItemView::SingleSelection || selectionMode() == QAbstractItemView::NoSelection) return;
    QListWidget::selectAll();
}

// The constructor may turn drops on, but these handlers refuse them; a view that takes drops
// overrides all three.
void RUX_ProjectsListView::dragEnterEvent(QDragEnterEvent* event) { event->ignore(); }

void RUX_ProjectsListView::dragMoveEvent(QDragMoveEvent* event) { event->ignore(); }

void RUX_ProjectsListView::dropEvent(QDropEvent* event) { event->ignore(); }

void RUX_ProjectsListView::startDrag(Qt::DropActions) {
    std::vector<RUX_PreviewPrjFile> dragged;
    (void)DragSelectedProjects(dragged);
}

Qt::DropAction RUX_ProjectsListView::DragSelectedProjects(std::vector<RUX_PreviewPrjFile>& dragged) {
    dragged = GetSelectedProjects();
    if (dragged.empty()) return Qt::IgnoreAction;
    QList<QUrl> urls;
    for (const RUX_PreviewPrjFile& project : dragged) urls.append(QUrl::fromLocalFile(UT_QStringFromWString(project.GetPath())));
    auto* data = new QMimeData();  // the drag owns it
    data->setUrls(urls);
    QDrag drag(this);
    drag.setMimeData(data);
    const QPixmap face(UT_QStringFromWString(dragged.front().GetThumbnailPath()));
    drag.setPixmap(face);
    // The cursor holds the picture at its middle: 100 by 60 gives (50, 30), and a picture that
    // failed to load gives (0, 0).
    drag.setHotSpot(QPoint(face.width() / 2, face.height() / 2));
    drag.setDragCursor(QPixmap(UT_QStringFromWString(UT_GetResourcePath(kDragProjectCursor))), Qt::LinkAction);
    return ExecDrag(drag);
}

Qt::DropAction RUX_ProjectsListView::ExecDrag(QDrag& drag) { return drag.exec(Qt::LinkAction); }
