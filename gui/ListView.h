#pragma once
#include <QtCore/QPoint>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QTreeWidget>

#include <map>

// The column view of a UI_MultipleListView (its parent). Renames a row's column in place only
// where the row allows it; while the editor is open, Return and Enter stay inside the view so
// that no shortcut or default button fires. Reports presses, Return, context-menu requests
// and finished renames with the row and column (the rest the parent takes from the tree
// widget's own signals), and asks the parent for the drag to start.
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent);

    // Returns the new column's index; a negative width leaves the header's own width.
    int AddColumn(const QString& label, int width);
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    [[nodiscard]] Qt::Alignment ColumnAlignment(int column) const;
    // Opens the editor on the row's column when the row allows renaming it.
    void StartRename(QTreeWidgetItem* row, int column);
    [[nodiscard]] bool IsRenaming() const noexcept { return m_renaming; }

signals:
    void returnPressed(QTreeWidgetItem* item);
    void rightButtonPressed(QTreeWidgetItem* item, const QPoint& globalPos, int column);
    void mouseButtonPressed(int button, QTreeWidgetItem* item, const QPoint& globalPos, int column);
    void contextMenuRequested(QTreeWidgetItem* item, const QPoint& globalPos, int column);
    void itemRenamed(QTreeWidgetItem* item, int column, const QString& text);

protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    bool m_renaming = false;
    int m_addedColumns = 0;
    std::map<int, Qt::Alignment> m_alignments;
};
