#pragma once
#include <QtCore/QPoint>
#include <QtWidgets/QStackedWidget>

class IconView;
class ListView;
class QDrag;
class QListWidgetItem;
class QTreeWidgetItem;
class UI_MultipleListViewItem;

// One set of items shown three ways: large pictures in a grid, small pictures in a flowing list
// (both in the icon view) or rows with columns (the list view). Every item lives in both views,
// so a mode switch only raises the other view and changes the icon view's layout. The signals
// of both views reach the owner as one set carrying UI_MultipleListViewItem pointers (none when
// a view gives no item). Owns both views; the items belong to their creators until the view's
// clear() or destructor deletes the ones still shown. GUI thread only.
class UI_MultipleListView : public QStackedWidget {
    Q_OBJECT
public:
    // Any other value is kept and announced as it is.
    enum Mode : int { LargeIconMode = 0, SmallListMode = 1, DetailsMode = 2 };
    Q_ENUM(Mode)

    explicit UI_MultipleListView(QWidget* parent = nullptr, const QString& name = QString(),
                                 Qt::WindowFlags flags = {});
    ~UI_MultipleListView() override;

    void setMode(Mode mode);
    [[nodiscard]] Mode mode() const noexcept { return m_mode; }
    // The viewport of the view the current mode shows.
    [[nodiscard]] QWidget* viewport() const;

    // Deletes every item (both its view entries with it) and empties both views.
    void clear();
    void clearSelection();
    [[nodiscard]] int count() const;
    // None when the row is negative or not below count().
    [[nodiscard]] UI_MultipleListViewItem* item(int row) const;
    // The item's row in the icon view; -1 for none.
    [[nodiscard]] int index(const UI_MultipleListViewItem* item) const;
    [[nodiscard]] UI_MultipleListViewItem* currentItem() const;
    // point: in the viewport of the view the current mode shows.
    [[nodiscard]] UI_MultipleListViewItem* itemAt(const QPoint& point) const;
    void setCurrentItem(UI_MultipleListViewItem* item);
    void setSelected(UI_MultipleListViewItem* item, bool selected);
    // 0 single, 1 multi, 2 extended, 3 none; other codes change nothing.
    void setSelectionMode(int code);
    // The first row whose text in that column matches, searched in the list view.
    [[nodiscard]] UI_MultipleListViewItem* findItem(const QString& text, int column, Qt::MatchFlags flags) const;
    // Returns the new column's index; a negative width leaves the header's own width.
    int addColumn(const QString& label, int width = -1);
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void refreshIcons();

    // Drag hooks a subclass supplies. dragObject: the drag the list view starts (parented to
    // the list view, which runs it); none starts no drag. startDrag: the icon view's start of a drag.
    [[nodiscard]] virtual QDrag* dragObject();
    virtual void startDrag(Qt::DropActions supportedActions);

    [[nodiscard]] IconView* GetIconView() const noexcept { return m_iconView; }
    [[nodiscard]] ListView* GetListView() const noexcept { return m_listView; }

signals:
    void horizontalSliderPressed();
    void horizontalSliderReleased();
    void verticalSliderPressed();
    void verticalSliderReleased();
    void selectionChanged();
    void selectionChanged(UI_MultipleListViewItem* item);
    void currentChanged(UI_MultipleListViewItem* item);
    void clicked(UI_MultipleListViewItem* item);
    void pressed(UI_MultipleListViewItem* item);
    void doubleClicked(UI_MultipleListViewItem* item, const QPoint& point, int column);
    void returnPressed(UI_MultipleListViewItem* item);
    void rightButtonPressed(UI_MultipleListViewItem* item, const QPoint& point, int column);
    void mouseButtonPressed(int button, UI_MultipleListViewItem* item, const QPoint& point, int column);
    void contextMenuRequested(UI_MultipleListViewItem* item, const QPoint& point, int column);
    void onItem(UI_MultipleListViewItem* item);
    void itemRenamed(UI_MultipleListViewItem* item, int column, const QString& text);
    void modeChanged(Mode mode);
    void onViewport();

protected slots:
    void onSelectionChanged(QListWidgetItem* item);
    void onSelectionChanged(QTreeWidgetItem* item);
    void onCurrentChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void onCurrentChanged(QTreeWidgetItem* item);
    void onClicked(QListWidgetItem* item);
    void onClicked(QTreeWidgetItem* item);
    void onPressed(QListWidgetItem* item);
    void onPressed(QTreeWidgetItem* item);
    void onDoubleClicked(QListWidgetItem* item);
    void onDoubleClicked(QTreeWidgetItem* item, const QPoint& point, int column);
    void onReturnPressed(QListWidgetItem* item);
    void onReturnPressed(QTreeWidgetItem* item);
    void onRightButtonPressed(QListWidgetItem* item, const QPoint& point);
    void onRightButtonPressed(QTreeWidgetItem* item, const QPoint& point, int column);
    void onMouseButtonPressed(int button, QListWidgetItem* item, const QPoint& point);
    void onMouseButtonPressed(int button, QTreeWidgetItem* item, const QPoint& point, int column);
    void onContextMenuRequested(QListWidgetItem* item, const QPoint& point);
    void onContextMenuRequested(QTreeWidgetItem* item, const QPoint& point, int column);
    void onItemRenamed(QListWidgetItem* item, const QString& text);
    void onItemRenamed(QTreeWidgetItem* item, int column, const QString& text);

private:
    void Connect();
    void ApplySmallListLayout();
    void ApplyLargeIconLayout();

    IconView* m_iconView = nullptr;  // child
    ListView* m_listView = nullptr;  // child, object name "list view"
    Mode m_mode = static_cast<Mode>(-1);  // no mode before the constructor's first switch
    Mode m_iconMode = LargeIconMode;       // the picture size the icon items were last given
};
