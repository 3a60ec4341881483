#pragma once
#include <QtCore/QAbstractTableModel>
#include <QtCore/QString>

#include <functional>
#include <utility>

// The shape of the exposure grid: one row per element and one column per frame, and no
// cell data at all: every cell is painted from the scene model by the grid's cell painter, so
// the model's memory does not grow with the size of the grid. The rows' header texts are the
// elements' names, asked of the grid whenever the header paints; a cell's accessible text is
// its label. Owned by its grid.
class DS_DopeSheetGridModel final : public QAbstractTableModel {
public:
    explicit DS_DopeSheetGridModel(QObject* parent) : QAbstractTableModel(parent) {}

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : m_rows;
    }
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : m_columns;
    }
    // Only the accessible text of a cell: what its label shows, asked of the grid.
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
    }

    // The row headers' texts; columns have none.
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The function that names the element of a row (empty: no name).
    void SetRowNames(std::function<QString(int)> names) { m_rowNames = std::move(names); }
    // The function that gives a cell's (row, column) label to assistive tools.
    void SetCellTexts(std::function<QString(int, int)> texts) { m_cellTexts = std::move(texts); }
    // The elements' names changed: the row header asks again.
    void RowNamesChanged();

    // Rows and columns are added or taken at the end, so the sizes of the others stay.
    void SetRowCount(int rows);
    void SetColumnCount(int columns);

private:
    int m_rows = 0;
    int m_columns = 0;
    std::function<QString(int)> m_rowNames;
    std::function<QString(int, int)> m_cellTexts;
};
