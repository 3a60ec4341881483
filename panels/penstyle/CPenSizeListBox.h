#pragma once
#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

class CPenStyle;
class CPenStyleList;

class UT_CommandHistory;

// The project's pen styles, one row each (sizes, smoothness and name), renamed in place: a
// double-click opens an edit over the row; Return, the focus leaving it or another selection
// commits the name as one undo step, and a name another pen has is refused with a warning and
// the edit stays open. The list and history belong to the project. Owned by its parent widget.
class CPenSizeListBox : public QListWidget {
    Q_OBJECT

public:
    CPenSizeListBox(QWidget* parent, const QString& name);

    // Rows for the pens of the list (none for null).
    void SetPenList(CPenStyleList* list, UT_CommandHistory* history);
    // Rewrites the rows from the list.
    void Reload();
    // Starts renaming the current row.
    void StartRename();
    [[nodiscard]] int GetEditRow() const noexcept { return m_editRow; }
    // The pen of a row; null outside the list.
    [[nodiscard]] const CPenStyle* GetPen(int row) const;
    [[nodiscard]] QLineEdit* GetNameEdit() const { return m_nameEdit; }
    // The text of a row: effective minimum, maximum, smoothness and the name.
    [[nodiscard]] static QString RowText(int minimum, int maximum, int smoothing, const QString& name);

public slots:
    void OnNewName();
    void OnDoubleClickItem(QListWidgetItem* item);

private:
    CPenStyleList* m_penList = nullptr;       // the project's
    QPointer<QLineEdit> m_nameEdit;           // our child, made on first rename
    int m_editRow = -1;
    UT_CommandHistory* m_history = nullptr;   // the project's
    bool m_committing = false;
};
