#pragma once
#include <QtWidgets/QTreeWidgetItem>

#include <map>
#include <vector>

class UI_MultipleListViewItem;

// The list-view row of a UI_MultipleListViewItem, which owns it. Keeps per column whether the
// user may rename it and its sort key; a row is recognised by its item type kKind.
class ListViewItem : public QTreeWidgetItem {
public:
    static constexpr int kKind = 12345678;

    // Appends the row to the view when there is one.
    ListViewItem(QTreeWidget* view, UI_MultipleListViewItem* owner);

    [[nodiscard]] UI_MultipleListViewItem* GetOwner() const noexcept { return m_owner; }
    // The owner of a row of this kind; none for any other row.
    [[nodiscard]] static UI_MultipleListViewItem* OwnerOf(const QTreeWidgetItem* row);

    void SetRenameEnabled(int column, bool enabled);
    [[nodiscard]] bool IsRenameEnabled(int column) const;
    void SetDragEnabled(bool enabled);
    [[nodiscard]] bool IsDragEnabled() const;
    // The key is the column's text until one is set.
    void SetSortKey(int column, const QString& key);
    [[nodiscard]] virtual QString key(int column, bool ascending) const;

    // Through the owners; a row of another kind compares as no item (equal).
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    UI_MultipleListViewItem* m_owner = nullptr;
    std::vector<bool> m_renameEnabled;
    std::map<int, QString> m_sortKeys;
};
