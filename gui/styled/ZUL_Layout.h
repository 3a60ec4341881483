#pragma once
#include <QtCore/QtGlobal>
#include <QtXml/QDomNode>

#include <vector>

class QGridLayout;
class QWidget;

// Builds one `layout` element of a layout file into a grid on the container: rows of cells,
// each holding a nested grid (in a plain frame of its own), a spacer or one widget made by the
// widget builders. Lives only while its element is parsed; the grid and every widget built stay
// with the container. A failed parse rolls nothing back.
class ZUL_Layout {
public:
    // The grid becomes the container's layout, or a child of the layout it already has.
    ZUL_Layout(QWidget* owner, QWidget* container);
    virtual ~ZUL_Layout();
    ZUL_Layout(const ZUL_Layout&) = delete;
    ZUL_Layout& operator=(const ZUL_Layout&) = delete;

    // One `layout` element (comments before it skipped); false at the first element that does
    // not fit the format or cannot be built.
    [[nodiscard]] bool Parse(const QDomNode& node);
    // The content of one cell (rows and columns inclusive).
    [[nodiscard]] bool ParseCell(const QDomNode& node, int firstRow, int lastRow, int firstColumn, int lastColumn,
                                 Qt::Alignment alignment);
    void MarkUsed(int firstRow, int lastRow, int firstColumn, int lastColumn);
    // Advances column past the used cells of the row.
    void SkipUsedColumns(int row, int& column) const;

    [[nodiscard]] QGridLayout* GetGrid() const noexcept { return m_grid; }

private:
    [[nodiscard]] bool ParseRow(const QDomNode& row, int rowIndex, std::vector<int>& fixedColumns);

    QWidget* m_owner = nullptr;      // receives slot connections, font and background colour
    QWidget* m_container = nullptr;  // parent of everything built
    QGridLayout* m_grid = nullptr;   // owned by the container or its layout
    std::vector<std::vector<char>> m_used;  // [row][column]: 1 when a cell covers it
};

// Alignment of a cell's content from its `align` ("left", "center", "right") and `valign`
// ("top", "middle", "bottom") words; other words give no flag on that side.
[[nodiscard]] Qt::Alignment ZUL_ParseAlignment(const QString& align, const QString& valign);
