#pragma once
#include <QtCore/QModelIndex>
#include <QtCore/QPoint>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QListWidget>

struct GUT_CmdUI;

// The picture view of a UI_MultipleListView (its parent). Renames an entry in place on the
// edit key, on OnStartRename or after a slow second click on the selected entry; while the
// editor is open, Return and Enter stay inside the view so that no shortcut or default button
// fires. Reports presses, Return and context-menu requests with the current entry, and every
// data change of an entry as a rename.
class IconView : public QListWidget {
    Q_OBJECT
public:
    // The delay between the release of a slow click and the start of the rename.
    static constexpr int kSlowClickRenameDelayMs = 850;

    explicit IconView(QWidget* parent);

    [[nodiscard]] bool IsRenaming() const noexcept { return m_renaming; }
    // Opens the editor on an entry of this view (when the entry may be renamed).
    void StartRename(QListWidgetItem* item);

signals:
    void contextMenuRequested(QListWidgetItem* item, const QPoint& globalPos);
    void returnPressed(QListWidgetItem* item);
    void rightButtonPressed(QListWidgetItem* item, const QPoint& globalPos);
    void mouseButtonPressed(int button, QListWidgetItem* item, const QPoint& globalPos);
    void itemRenamed(QListWidgetItem* item, const QString& text);

public slots:
    // Selects everything in the multi, extended and contiguous selection modes only.
    void selectAll() override;
    void updateSelectAll(GUT_CmdUI* cmdUI);
    // Opens the editor on the selected entry when exactly one is selected.
    void OnStartRename();
    void onItemChange(QListWidgetItem* item);
    void onAddItem(const QModelIndex& parent, int first, int last);

protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    [[nodiscard]] QListWidgetItem* SingleSelectedItem() const;

    bool m_renaming = false;
    bool m_renamePending = false;
    QListWidgetItem* m_remembered = nullptr;  // the single selected entry after the last event; compared only
};
