#pragma once
#include "scene/document/RUX_PreviewPrjFile.h"

#include "platform/UT_String.h"

#include <QtWidgets/QListWidgetItem>

// One project in a project list view: the project file of its path, shown by the file name
// without extension and the project's thumbnail (the missing-thumbnail picture without one).
// Owned by its list widget.
class RUX_ProjectsListViewItem : public QListWidgetItem, public RUX_PreviewPrjFile {
public:
    explicit RUX_ProjectsListViewItem(const UT_String& path);
    // The project file alone, without the item.
    [[nodiscard]] RUX_PreviewPrjFile GetProject() const { return *this; }
};
