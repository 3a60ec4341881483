#pragma once
#include "library/browser/RUX_ProjectsListView.h"

#include <QtCore/QList>
#include <QtCore/QUrl>

// The favourite projects in list mode. It takes drops of file URLs naming valid projects that
// match its filters, and a favourite dragged out and dropped where nothing takes it leaves
// the list.
class RUX_MyFavouritesListView : public RUX_ProjectsListView {
    Q_OBJECT
public:
    using RUX_ProjectsListView::RUX_ProjectsListView;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    // The projects of the URLs that are valid and not filtered out, in URL order.
    [[nodiscard]] std::vector<RUX_PreviewPrjFile> AcceptableProjects(const QList<QUrl>& urls) const;
};
