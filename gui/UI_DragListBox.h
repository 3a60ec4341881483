#pragma once
#include <QtCore/QPoint>
#include <QtGui/QDrag>
#include <QtWidgets/QListWidget>

#include <functional>

class QMimeData;

// A list box whose items the user reorders by dragging them within the list. It only reports
// the move (ItemMoved); the owner moves its data, then the item with MoveItem. Items never
// travel between lists, and nothing from outside the program is taken.
class UI_DragListBox : public QListWidget {
    Q_OBJECT

public:
    // The drag data: the dragged item's index as four bytes in the machine's byte order.
    static constexpr const char* kMimeType = "application/jyx.ui.draglistbox";

    class DragObject : public QDrag {
    public:
        DragObject(int index, UI_DragListBox* source);
    };

    // Which object a drag or drop event comes from; tests put their own in place of Qt's drag
    // manager. Null restores it.
    using SourceResolver = std::function<QObject*(const QDropEvent* event)>;

    UI_DragListBox(QWidget* parent, const QString& name, Qt::WindowFlags flags = {});

    // In a list laid out in columns of a fixed number of rows the drop indicator is vertical;
    // 0 (the default) is the ordinary one-column list.
    void SetFixedRowCount(int rows);
    [[nodiscard]] int GetFixedRowCount() const noexcept { return m_fixedRows; }

    // Moves the item at from before the item at to (counted before it is taken out; the item
    // count moves it to the end) and makes it current; to becomes its new index.
    void MoveItem(int from, int& to);

    [[nodiscard]] QPoint GetIndicator() const noexcept { return m_indicator; }
    [[nodiscard]] bool IsDragging() const noexcept { return m_dragging; }
    // The index a drag's data carries, or -1 when the data is not this list's four bytes.
    [[nodiscard]] static int CarriedIndex(const QMimeData* data);

    static void SetSourceResolver(SourceResolver resolver);

signals:
    void ItemMoved(int from, int to);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Runs the drag to its end.
    virtual void ExecDrag(DragObject* drag);

private:
    // Runs the drag that a long move of the press counted press asked for, unless that press
    // has ended since.
    void StartDueDrag(unsigned press);
    [[nodiscard]] bool FromThisList(const QDropEvent* event) const;
    void AcceptMove(QDragMoveEvent* event);
    void SetIndicator(QPoint indicator);

    QPoint m_pressPoint;
    QPoint m_indicator{-1, -1};
    int m_fixedRows = 0;
    unsigned m_pressCount = 0;  // the presses so far, each one's own number
    bool m_pressed = false;
    bool m_dragDue = false;  // a drag is asked for and starts once the input come in is handled
    bool m_dragging = false;
};
