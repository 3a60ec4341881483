/*
 * Takes file URLs dropped onto the favourites and removes a favourite that is dragged out and
 * refused everywhere. Enter, move and drop each run the same check of the URLs afresh, so no state
 * is kept between them. Dropped projects go through the base view's AddProject, which skips those
 * already held and refreshes the list.
 */
#include "library/browser/RUX_MyFavouritesListView.h"

#include "library/browser/RUX_ProjectFileBuilder.h"

#include "platform/UT_QtString.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>

std::vector<RUX_PreviewPrjFile> RUX_MyFavouritesListView::AcceptableProjects(const QList<QUrl>& urls) const {
    std::vector<RUX_PreviewPrjFile> projects;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const UT_String path = UT_WStringFromQString(url.toLocalFile());
        // The name is checked first: a file that is no project is never unpacked.
        if (path.empty() || !RUX_ProjectFileBuilder::MatchesAny(path, GetNameFilters())) continue;
        // A matching name is not enough: the project built from the path must also be valid. One
        // good URL among several suffices for the drag to be accepted.
        RUX_PreviewPrjFile project(path, false);
        if (project.IsValid()) projects.push_back(project);
    }
    return projects;
}

void RUX_MyFavouritesListView::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data != nullptr && data->hasUrls() && !AcceptableProjects(data->urls()).empty())
        event->accept();
    else
        event->ignore();
}

void RUX_MyFavouritesListView::dragMoveEvent(QDragMoveEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data != nullptr && data->hasUrls() && !AcceptableProjects(data->urls()).empty()) {
        // The base view's drags offer the link action alone, so a drop between the lists must
        // answer with it.
        event->setDropAction(Qt::LinkAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void RUX_MyFavouritesListView::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    const std::vector<RUX_PreviewPrjFile> projects =
        data != nullptr && data->hasUrls() ? AcceptableProjects(data->urls()) : std::vector<RUX_PreviewPrjFile>();
    for (const RUX_PreviewPrjFile& project : projects) AddProject(project);
    if (projects.empty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void RUX_MyFavouritesListView::startDrag(Qt::DropActions) {
    std::vector<RUX_PreviewPrjFile> dragged;
    // A favourite dropped back on this list ends with the link action and stays, since dropEvent
    // accepts it.
    if (DragSelectedProjects(dragged) != Qt::IgnoreAction) return;
    for (const RUX_PreviewPrjFile& project : dragged) RemoveProject(project);
}
