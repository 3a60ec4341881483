/*
 * Shows a palette's entries as named rows or as a grid of swatches, and lets the user rename and
 * reorder them. Rows hold no colour data: m_colorIds runs parallel to them, and FindRowColor
 * resolves an id through the palette list on each call. Fill rebuilds rows and ids together. A
 * rename goes from BeginRename to OnColorNewName, a drag ends in Dropped, and both build their
 * history command before they change the palette.
 */
#include "panels/CUI_ColorListBox.h"

#include "panels/ColorListBoxItem.h"
#include "panels/palette/CUI_DragColorCommand.h"
#include "panels/palette/CUI_EditColorCommand.h"

#include "gui/GUT_LineEdit.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QScrollBar>

namespace color_list_box {

constexpr const char* kStringTable = "CUI_Strings";
constexpr int kEditorTop = 2;         // the name editor's offsets from the row's rectangle
constexpr int kEditorBottom = 1;
constexpr int kEditorRight = 1;

UT_String label(const char* key) { return UT_GetLocalizedString(key, kStringTable); }

// A row of the list. The grid paints bare swatches, so the entry's name, asked for afresh each
// time, is the row's tool tip and the name assistive tools read.
class Row : public QListWidgetItem {
public:
    [[nodiscard]] QVariant data(int role) const override {
        if (role != Qt::ToolTipRole && role != Qt::AccessibleTextRole) return QListWidgetItem::data(role);
        // The cast holds because AppendColor adds these rows to a CUI_ColorListBox. listWidget()
        // is null while an item is in no list, and the row then has no name to give.
        const auto* list = static_cast<const CUI_ColorListBox*>(listWidget());
        UT_UniqueId version;
        const CM_BaseColorObj* entry = list != nullptr ? list->FindRowColor(list->row(this), version) : nullptr;
        return entry != nullptr ? QVariant(UT_QStringFromWString(entry->GetName())) : QVariant();
    }
};

}  // namespace color_list_box

CUI_ColorListBox::CUI_ColorListBox(QWidget* parent, const QString& name) : UI_DragListBox(parent, name) {
    setItemDelegate(new ColorListBoxItem(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &UI_DragListBox::ItemMoved, this, &CUI_ColorListBox::Dropped);
    // Selecting another row also commits an open rename; with no rename open the slot returns at
    // once.
    connect(this, &QListWidget::itemSelectionChanged, this, &CUI_ColorListBox::OnColorNewName);
    SetShowNames(true);
}

CUI_ColorListBox::~CUI_ColorListBox() = default;

void CUI_ColorListBox::SetShowNames(bool show) {
    m_showNames = show;
    if (show) {
        setViewMode(QListView::ListMode);
        // An invalid size turns the grid off, which undoes the one set for swatches.
        setGridSize(QSize());
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        SetFixedRowCount(0);
    } else {
        setViewMode(QListView::IconMode);
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setSpacing(0);
        setGridSize(QSize(ColorListBoxItem::kGridWidth, ColorListBoxItem::kHeight));
        UpdateGridRows();
    }
    // Must come before the accept-drops calls below, since setting the movement to Static switches
    // drops off again.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setDragEnabled(false);
    // A static list view turns drops away at its viewport; a swatch is still moved by dragging
    // it to its new place (the list's own reorder drag, not the view's item movement).
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    doItemsLayout();
    viewport()->update();
}

void CUI_ColorListBox::UpdateGridRows() {
    // Swatches fill a column downwards and then wrap, so the viewport's height sets the row count.
    // If kHeight were 16, a height of 100 would give 6. The minimum of 1 keeps a very low viewport
    // from passing 0, the value used for the names view.
    if (!m_showNames) SetFixedRowCount(std::max(1, viewport()->height() / ColorListBoxItem::kHeight));
}

void CUI_ColorListBox::resizeEvent(QResizeEvent* event) {
    UI_DragListBox::resizeEvent(event);
    UpdateGridRows();
}

void CUI_ColorListBox::Fill(CM_PaletteList* paletteList, const UT_UniqueId& paletteId) {
    m_paletteList = paletteList;
    m_paletteId = paletteId;
    // A null list or an unknown id leaves the box empty rather than showing the former palette.
    m_palette = paletteList != nullptr ? paletteList->FindPalette(paletteId) : nullptr;
    Clear();
    if (m_palette == nullptr) return;
    for (std::size_t i = 0; i < m_palette->GetColorCount(); ++i) AppendColor(*m_palette->GetColor(i));
}

void CUI_ColorListBox::Clear() {
    // Reset before the editor is hidden: losing focus can make it report editingFinished, and
    // OnColorNewName must then find no row to rename. Refilling the list therefore drops an
    // unfinished rename.
    m_editingRow = -1;
    if (m_lineEdit != nullptr) m_lineEdit->hide();
    clear();
    m_colorIds.clear();
}

int CUI_ColorListBox::AppendColor(const CM_BaseColorObj& entry) {
    // The id goes in before the row, so that a row asked for its data during insertion already
    // finds its entry.
    m_colorIds.push_back(entry.GetId());
    addItem(new color_list_box::Row());  // the list owns its items
    return count() - 1;
}

void CUI_ColorListBox::RemoveRow(int row) {
    if (row < 0 || row >= count()) return;
    // takeItem hands ownership to the caller, hence the delete. Erasing the same index keeps later
    // rows matched: removing row 1 from ids A, B, C leaves A, C.
    delete takeItem(row);
    m_colorIds.erase(m_colorIds.begin() + row);
}

CM_BaseColorObj* CUI_ColorListBox::FindRowColor(int row, UT_UniqueId& version) const {
    // On this early return version is left as the caller passed it. The lookup below can also
    // yield null, so callers test the result.
    if (m_paletteList == nullptr || row < 0 || static_cast<std::size_t>(row) >= m_colorIds.size()) return nullptr;
    const CM_FoundColor found = m_paletteList->FindPaletteColor(m_scene, m_colorIds[static_cast<std::size_t>(row)]);
    version = found.version;
    return found.color;
}

bool CUI_ColorListBox::ShowsEntriesOf(const CM_Palette& palette) const {
    // Compares ids in order, so a reordered palette does not match while a renamed entry still
    // does. Checking the sizes first keeps the index below in range for both sides.
    if (m_paletteId != palette.GetId() || m_colorIds.size() != palette.GetColorCount()) return false;
    for (std::size_t i = 0; i < m_colorIds.size(); ++i)
        if (palette.GetColor(i)->GetId() != m_colorIds[i]) return false;
    return true;
}

void CUI_ColorListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the part of a named row right of the swatch column starts a rename; other double clicks
    // go to the base class.
    if (m_showNames && event->position().x() >= ColorListBoxItem::kGridWidth) {
        BeginRename();
        return;
    }
    UI_DragListBox::mouseDoubleClickEvent(event);
}

void CUI_ColorListBox::BeginRename() {
    // currentRow() is -1 when nothing is current; FindRowColor rejects that and no editor opens.
    m_editingRow = currentRow();
    UT_UniqueId version;
    CM_BaseColorObj* entry = FindRowColor(m_editingRow, version);
    if (entry == nullptr) {
        m_editingRow = -1;
        return;
    }
    if (m_lineEdit == nullptr) {
        m_lineEdit = new GUT_LineEdit(viewport(), QStringLiteral("colorNameEditor"));  // a child of the list
        connect(m_lineEdit, &QLineEdit::editingFinished, this, &CUI_ColorListBox::OnColorNewName);
    }
    // Both corners belong to the QRect. A row with top 40 and height 20 has bottom 59, so the
    // editor covers 42 to 60. Its right edge follows the viewport's width, not the row's.
    const QRect row = visualItemRect(item(m_editingRow));
    const QPoint topLeft(row.left() + ColorListBoxItem::kNameLeft, row.top() + color_list_box::kEditorTop);
    const QPoint bottomRight(row.left() + viewport()->width() + color_list_box::kEditorRight,
                             row.bottom() + color_list_box::kEditorBottom);
    m_lineEdit->setGeometry(QRect(topLeft, bottomRight));
    m_lineEdit->setText(UT_QStringFromWString(entry->GetName()));
    m_lineEdit->show();
    m_lineEdit->setFocus();
    m_lineEdit->selectAll();
}

void CUI_ColorListBox::OnColorNewName() {
    if (m_editingRow < 0) return;
    const int row = m_editingRow;
    m_editingRow = -1;  // before anything below can bring us back here
    if (m_lineEdit != nullptr) m_lineEdit->hide();
    UT_UniqueId version;
    CM_BaseColorObj* entry = FindRowColor(row, version);
    if (entry == nullptr || m_lineEdit == nullptr) return;
    const UT_String name = UT_WStringFromQString(m_lineEdit->text());
    // An unchanged name leaves no history entry and emits nothing.
    if (name == entry->GetName()) return;
    // Recorded while the entry still has its old name, so this must stay ahead of SetName.
    if (m_history != nullptr)
        m_history->Record(std::make_unique<CUI_EditColorCommand>(m_paletteList, m_paletteId,
                                                                 CM_FoundColor{entry, version}, m_scene),
                          color_list_box::label("IDS_CUI_EDIT_COLOR"));
    entry->SetName(name);
    // Tells listeners that the selected entry has changed. The signal also comes back to this
    // slot, which returns because m_editingRow is already -1.
    emit itemSelectionChanged();
}

void CUI_ColorListBox::Dropped(int from, int to) {
    m_palette = m_paletteList != nullptr ? m_paletteList->FindPalette(m_paletteId) : nullptr;
    if (m_palette == nullptr) return;
    const auto entries = static_cast<int>(m_palette->GetColorCount());
    // The target may be one past the last entry: with 4 entries, from runs 0 to 3 but to runs 0 to
    // 4.
    if (from < 0 || from >= entries || to < 0 || to > entries) return;
    auto command = CUI_DragColorCommand::ForDrop(m_paletteList, m_paletteId, from, to, m_scene);
    if (command == nullptr) return;
    // Read now because the command is moved into the history below. The final row can't simply be
    // taken from to, which may lie past the last row.
    const int landed = command->GetCurrentPosition();
    m_palette->MoveColor(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    if (m_history != nullptr) m_history->Record(std::move(command), color_list_box::label("IDS_CUI_MOVE_COLOR"));
    // Fill empties the list, so the scroll positions are saved here and put back afterwards.
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    Fill(m_paletteList, m_paletteId);
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
    // Keeps the list from emitting its own signals while the moved entry is selected again at its
    // new row.
    const QSignalBlocker blocker(this);
    setCurrentRow(landed);
    if (QListWidgetItem* moved = item(landed); moved != nullptr) moved->setSelected(true);
}
