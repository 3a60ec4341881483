#pragma once
#include <QtCore/QString>
#include <QtGui/QPixmap>

class IconViewItem;
class ListViewItem;
class UI_MultipleListView;

// One item of a UI_MultipleListView, present in both of its views: an entry of the icon view
// and a row of the list view, both owned here (deleting the item removes it from both views).
// The owner view is not owned.
class UI_MultipleListViewItem {
public:
    // owner: none makes an item in no view.
    explicit UI_MultipleListViewItem(UI_MultipleListView* owner);
    virtual ~UI_MultipleListViewItem();
    UI_MultipleListViewItem(const UI_MultipleListViewItem&) = delete;
    UI_MultipleListViewItem& operator=(const UI_MultipleListViewItem&) = delete;

    // Column 0 is also the icon entry's text.
    void setText(int column, const QString& text);
    [[nodiscard]] QString text(int column) const;
    // Keeps copies; the icon entry shows the large one in the large-icon mode only, the row the small one.
    void setPixmaps(const QPixmap& small, const QPixmap& large);
    [[nodiscard]] const QPixmap& smallPixmap() const noexcept { return m_small; }
    [[nodiscard]] const QPixmap& largePixmap() const noexcept { return m_large; }
    void updateIcon();
    void setDragEnabled(bool enabled);
    void setRenameEnabled(int column, bool enabled);
    // Opens the editor of that column in the view shown; the icon view renames column 0 only.
    void startRename(int column);
    [[nodiscard]] UI_MultipleListView* listView() const noexcept { return m_owner; }

    // Sort order: the icon entries' texts in the picture modes, the rows' sort keys of the
    // column in the details mode (locale-aware); 0 in any other mode or without an owner.
    [[nodiscard]] virtual int compare(const UI_MultipleListViewItem* other, int column, bool ascending) const;

    [[nodiscard]] IconViewItem* GetIconItem() const noexcept { return m_iconItem; }
    [[nodiscard]] ListViewItem* GetListItem() const noexcept { return m_listItem; }

private:
    QPixmap m_small;
    QPixmap m_large;
    IconViewItem* m_iconItem = nullptr;  // owned
    ListViewItem* m_listItem = nullptr;  // owned
    UI_MultipleListView* m_owner = nullptr;
};
