#include "gui/styled/ZUL_Layout.h"

#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_WidgetBuilder.h"

#include <QtCore/QDebug>
#include <QtGui/QPixmap>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QSpacerItem>

#include <algorithm>
#include <set>

namespace {

// Limits on what one layout file may ask for, far above any window the program has: a grid
// nested deeper (directly or inside frames), or a cell spanning further, fails the load instead
// of exhausting the stack or memory on a damaged file.
constexpr int kMaxNestedGrids = 64;
constexpr int kMaxGridExtent = 1000;

// The grids being parsed right now, the outer ones included.
int g_openGrids = 0;

struct OpenGrid {
    OpenGrid() { ++g_openGrids; }
    ~OpenGrid() { --g_openGrids; }
    OpenGrid(const OpenGrid&) = delete;
    OpenGrid& operator=(const OpenGrid&) = delete;
};

QSizePolicy::Policy spacerPolicy(const QString& word) {
    if (word == QLatin1String("maximum")) return QSizePolicy::Maximum;
    if (word == QLatin1String("minimum")) return QSizePolicy::Minimum;
    return QSizePolicy::Fixed;
}

QDomNode skipComments(QDomNode node) {
    while (node.isComment()) node = node.nextSibling();
    return node;
}

}  // namespace

Qt::Alignment ZUL_ParseAlignment(const QString& align, const QString& valign) {
    Qt::Alignment alignment;
    if (align == QLatin1String("left"))
        alignment |= Qt::AlignLeft;
    else if (align == QLatin1String("center"))
        alignment |= Qt::AlignHCenter;
    else if (align == QLatin1String("right"))
        alignment |= Qt::AlignRight;
    if (valign == QLatin1String("top"))
        alignment |= Qt::AlignTop;
    else if (valign == QLatin1String("middle"))
        alignment |= Qt::AlignVCenter;
    else if (valign == QLatin1String("bottom"))
        alignment |= Qt::AlignBottom;
    return alignment;
}

ZUL_Layout::ZUL_Layout(QWidget* owner, QWidget* container) : m_owner(owner), m_container(container) {
    if (container == nullptr) return;
    if (QLayout* existing = container->layout()) {
        m_grid = new QGridLayout();
        existing->addItem(m_grid);  // the existing layout owns it from here
    } else {
        m_grid = new QGridLayout(container);
    }
}

ZUL_Layout::~ZUL_Layout() = default;

void ZUL_Layout::MarkUsed(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    if (m_used.size() < static_cast<size_t>(lastRow) + 1) m_used.resize(static_cast<size_t>(lastRow) + 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        auto& row = m_used[static_cast<size_t>(r)];
        if (row.size() < static_cast<size_t>(lastColumn) + 1) row.resize(static_cast<size_t>(lastColumn) + 1, 0);
        std::fill(row.begin() + firstColumn, row.begin() + lastColumn + 1, 1);
    }
}

void ZUL_Layout::SkipUsedColumns(int row, int& column) const {
    if (row < 0 || static_cast<size_t>(row) >= m_used.size()) return;
    const auto& cells = m_used[static_cast<size_t>(row)];
    while (column >= 0 && static_cast<size_t>(column) < cells.size() && cells[static_cast<size_t>(column)] != 0)
        ++column;
}

bool ZUL_Layout::Parse(const QDomNode& start) {
    const QDomNode node = skipComments(start);
    if (m_owner == nullptr || m_container == nullptr || m_grid == nullptr || node.isNull()) return false;
    if (node.nodeName() != QLatin1String("layout") || g_openGrids >= kMaxNestedGrids) return false;
    const OpenGrid open;
    const QDomElement element = node.toElement();

    const QString image = ZUL_Attribute(element, "backgroundimage");
    const QString color = ZUL_Attribute(element, "backgroundcolor");
    if (!image.isNull()) {
        const QPixmap picture(ZUL_ResolveFileName(image));
        if (!picture.isNull()) {
            QPalette palette = m_container->palette();
            palette.setBrush(QPalette::All, m_container->backgroundRole(), QBrush(picture));
            m_container->setPalette(palette);
            m_container->setAutoFillBackground(true);
        }
    } else if (!color.isNull()) {
        QPalette palette = m_owner->palette();
        palette.setColor(QPalette::Window, QColor::fromString(color));
        m_owner->setPalette(palette);
    }
    ZUL_WidgetBuilder::ApplyFontAttributes(m_owner, element);
    const int margin = std::max(ZUL_IntAttribute(element, "margin", 0), 0);
    m_grid->setContentsMargins(margin, margin, margin, margin);
    m_grid->setSpacing(std::max(ZUL_IntAttribute(element, "spacing", 0), 0));

    std::set<int> fixedRows;
    std::vector<int> fixedColumns;
    int rowIndex = 0;
    for (QDomNode row = skipComments(element.firstChild()); !row.isNull(); row = skipComments(row.nextSibling())) {
        if (row.nodeName() != QLatin1String("row") || !row.isElement()) return false;
        if (rowIndex >= kMaxGridExtent) return false;
        if (ZUL_IsFalse(row.toElement(), "stretchable"))
            fixedRows.insert(rowIndex);
        if (!ParseRow(row, rowIndex, fixedColumns)) return false;
        ++rowIndex;
    }
    for (int i = 0; i < m_grid->columnCount(); ++i)
        m_grid->setColumnStretch(i, std::find(fixedColumns.begin(), fixedColumns.end(), i) != fixedColumns.end() ? 0 : 1);
    for (int i = 0; i < m_grid->rowCount() && static_cast<size_t>(i) < m_used.size(); ++i)
        m_grid->setRowStretch(i, fixedRows.count(i) != 0 ? 0 : 1);
    return true;
}

bool ZUL_Layout::ParseRow(const QDomNode& row, int rowIndex, std::vector<int>& fixedColumns) {
    int column = 0;
    for (QDomNode cell = skipComments(row.firstChild()); !cell.isNull(); cell = skipComments(cell.nextSibling())) {
        if (cell.nodeName() != QLatin1String("col") || !cell.isElement()) return false;
        const QDomElement col = cell.toElement();
        SkipUsedColumns(rowIndex, column);
        const int rowSpan = std::max(ZUL_IntAttribute(col, "rowspan", 1) - 1, 0);
        const int columnSpan = std::max(ZUL_IntAttribute(col, "colspan", 1) - 1, 0);
        if (column >= kMaxGridExtent || rowSpan >= kMaxGridExtent - rowIndex || columnSpan >= kMaxGridExtent - column)
            return false;
        if (ZUL_IsFalse(col, "stretchable")) fixedColumns.push_back(column);
        MarkUsed(rowIndex, rowIndex + rowSpan, column, column + columnSpan);
        const Qt::Alignment alignment = ZUL_ParseAlignment(col.attribute(QStringLiteral("align")),
                                                           col.attribute(QStringLiteral("valign")));
        if (!ParseCell(col.firstChild(), rowIndex, rowIndex + rowSpan, column, column + columnSpan, alignment))
            return false;
        ++column;
    }
    return true;
}

bool ZUL_Layout::ParseCell(const QDomNode& start, int firstRow, int lastRow, int firstColumn, int lastColumn,
                           Qt::Alignment alignment) {
    const QDomNode node = skipComments(start);
    if (node.isNull() || m_grid == nullptr) return false;
    const int rows = lastRow - firstRow + 1;
    const int columns = lastColumn - firstColumn + 1;
    const QString name = node.nodeName();
    if (name == QLatin1String("layout")) {
        auto* frame = new QFrame(m_container);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, m_container->palette().color(QPalette::Window));
        frame->setPalette(palette);
        ZUL_Layout nested(m_owner, frame);
        if (!nested.Parse(node)) return false;
        m_grid->addWidget(frame, firstRow, firstColumn, rows, columns, alignment);
        return true;
    }
    if (name == QLatin1String("spacer")) {
        const QDomElement element = node.toElement();
        auto* spacer = new QSpacerItem(ZUL_IntAttribute(element, "width", 1), ZUL_IntAttribute(element, "height", 1),
                                       spacerPolicy(element.attribute(QStringLiteral("hpolicy"))),
                                       spacerPolicy(element.attribute(QStringLiteral("vpolicy"))));
        m_grid->addItem(spacer, firstRow, firstColumn, rows, columns, alignment);
        return true;
    }
    if (QWidget* widget = ZUL_WidgetBuilder::BuildElement(node, m_owner, m_container)) {
        m_grid->addWidget(widget, firstRow, firstColumn, rows, columns, alignment);
        return true;
    }
    qDebug().noquote() << name + QStringLiteral(" failed");
    return false;
}
