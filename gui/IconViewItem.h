#pragma once
#include <QtWidgets/QListWidgetItem>

class UI_MultipleListViewItem;

// The icon-view entry of a UI_MultipleListViewItem, which owns it.
class IconViewItem : public QListWidgetItem {
public:
    // Appends the entry to the view when there is one.
    IconViewItem(QListWidget* view, UI_MultipleListViewItem* owner);

    [[nodiscard]] UI_MultipleListViewItem* GetOwner() const noexcept { return m_owner; }

private:
    UI_MultipleListViewItem* m_owner = nullptr;
};
