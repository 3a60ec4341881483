/*
 * Shows a palette list as rows of a check box and a name, and reports which ones are ticked. Fill
 * builds the row widgets and hooks them into the list; the other methods reach them again through
 * GetRow. Once SetupLayout has connected the box, clicks and changes made in code both end up in
 * the row's m_checked.
 */
#include "panels/CUI_ExportPaletteList.h"

#include "panels/PaletteListBoxItem.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "platform/UT_QtString.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace export_palette_list {

constexpr int kRowSpacing = 3;
constexpr int kLeadingSpace = 3;
constexpr int kClickAnimation = 100;  // milliseconds the box shows pressed

}  // namespace export_palette_list

// ---- Rows

PaletteListBoxItem::PaletteListBoxItem(QWidget* parent, CM_Palette* palette)
    : QWidget(parent),
      m_palette(palette),
      m_checkBox(new QCheckBox(this)),
      m_label(new QLabel(palette != nullptr ? UT_QStringFromWString(palette->GetName()) : QString(), this)) {
    m_checkBox->setChecked(true);
}

// Run this once per row, before it is used: it makes the layout and the connection that keeps
// m_checked in step with the box. The constructor ticks the box before that connection exists, so
// OnPressCheckBox does not see that first tick.
void PaletteListBoxItem::SetupLayout() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(export_palette_list::kRowSpacing);
    row->addSpacing(export_palette_list::kLeadingSpace);
    row->addWidget(m_checkBox, 0);
    row->addWidget(m_label, 1, Qt::AlignLeft);
    row->addStretch();
    connect(m_checkBox, &QCheckBox::stateChanged, this, &PaletteListBoxItem::OnPressCheckBox);
}

// m_checked is written directly as well, because a box that already has this state emits no
// stateChanged.
void PaletteListBoxItem::SetChecked(bool checked) {
    m_checked = checked;
    m_checkBox->setChecked(checked);
}

void PaletteListBoxItem::OnPressCheckBox(int state) { m_checked = state == Qt::Checked; }

// A press on the label or the blank part of the row clicks the box, so the whole row acts as its
// target. Inside the box's own area no click is added, since the box handles its own presses.
void PaletteListBoxItem::mousePressEvent(QMouseEvent* event) {
    if (!m_checkBox->geometry().contains(event->position().toPoint()))
        m_checkBox->animateClick();
    QWidget::mousePressEvent(event);
}

void PaletteListBoxItem::enterEvent(QEnterEvent* event) {
    m_hover = true;
    m_checkBox->setDown(true);
    update();
    QWidget::enterEvent(event);
}

void PaletteListBoxItem::leaveEvent(QEvent* event) {
    m_hover = false;
    m_checkBox->setDown(false);
    update();
    QWidget::leaveEvent(event);
}

void PaletteListBoxItem::paintEvent(QPaintEvent* /*event*/) {
    if (!m_hover) return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Mid), 0, Qt::DotLine));
    const int right = parentWidget() != nullptr ? parentWidget()->width() - 1 : width() - 1;
    // The outline reaches one pixel past the QRect: in a row 20 high the lower corner is y 18 and
    // the line falls on y 19, the row's last.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(right, height() - 2)));
}

// ---- List

CUI_ExportPaletteList::CUI_ExportPaletteList(QWidget* parent) : QListWidget(parent) {
    setFrameStyle(QFrame::StyledPanel);
}

void CUI_ExportPaletteList::Fill(CM_PaletteList* paletteList) {
    clear();
    m_paletteList = paletteList;
    if (paletteList == nullptr) return;
    for (std::size_t i = 0; i < paletteList->GetPaletteCount(); ++i) {
        auto* item = new QListWidgetItem(this);  // the list owns its items
        auto* row = new PaletteListBoxItem(this, paletteList->GetPalette(i));  // the list takes it below
        row->SetupLayout();
        // The hint comes from the row's layout, so SetupLayout has to run first.
        item->setSizeHint(row->sizeHint());
        setItemWidget(item, row);
    }
}

PaletteListBoxItem* CUI_ExportPaletteList::GetRow(int row) const {
    return qobject_cast<PaletteListBoxItem*>(itemWidget(item(row)));
}

void CUI_ExportPaletteList::GetCheckedPaletteIds(std::vector<UT_UniqueId>& ids) const {
    ids.clear();
    for (int i = 0; i < count(); ++i) {
        const PaletteListBoxItem* row = GetRow(i);
        if (row != nullptr && row->IsChecked() && row->GetPalette() != nullptr)
            ids.push_back(row->GetPalette()->GetId());
    }
}

void CUI_ExportPaletteList::SetAllChecked(bool checked) {
    for (int i = 0; i < count(); ++i)
        if (PaletteListBoxItem* row = GetRow(i); row != nullptr) row->SetChecked(checked);
}

// If no row has the id, uncheckOthers still clears the rows that have a palette; rows without one
// keep their state. If several rows share the id, all of them are checked and the view ends at the
// last.
void CUI_ExportPaletteList::CheckPalette(const UT_UniqueId& paletteId, bool uncheckOthers) {
    for (int i = 0; i < count(); ++i) {
        PaletteListBoxItem* row = GetRow(i);
        if (row == nullptr || row->GetPalette() == nullptr) continue;
        if (row->GetPalette()->GetId() == paletteId) {
            scrollToItem(item(i));
            row->SetChecked(true);
        } else if (uncheckOthers) {
            row->SetChecked(false);
        }
    }
}
