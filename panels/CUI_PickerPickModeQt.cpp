/*
 * Shows the picker's current and starting colours in a small split swatch next to an editable
 * name, and passes changes back to the picker. Values come in through SetValues, which fills the
 * edit with its signals blocked and then the swatch. Changes go out through CommitName, which
 * pairs the swatch's current colour with the edit's text; typing and a double click on the
 * starting half both end there. A press on the left half arms a drag, and the first move with a
 * button down starts it.
 */
#include "panels/CUI_PickerPickModeQt.h"

#include "panels/CUI_ColorPickerQt.h"
#include "panels/CUI_ColorShadeRect.h"
#include "panels/CUI_SwatchPainter.h"

#include "gui/GUT_LineEdit.h"

#include "platform/UT_QtString.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>

namespace pick_mode {

constexpr int kSpacing = 5;
constexpr int kDragPixmapSize = 10;

void PaintHalf(QPainter& painter, const QRect& area, CM_ColorRGBA color) {
    if (area.width() > 0 && area.height() > 0) painter.drawImage(area.topLeft(), CUI_PaintSolidSwatch(area.size(), color));
}

}  // namespace pick_mode

CUI_PickerPickModeQt::CUI_ColorRect::CUI_ColorRect(CUI_PickerPickModeQt* row) : QWidget(row), m_row(row) {
    setFixedSize(kSize);
    // Qt does not clear the background first, so paintEvent must cover the whole widget: the frame
    // and the two halves do.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CUI_PickerPickModeQt::CUI_ColorRect::SetColors(CM_ColorRGBA current, CM_ColorRGBA starting) noexcept {
    m_current = current;
    m_starting = starting;
}

std::unique_ptr<QMimeData> CUI_PickerPickModeQt::CUI_ColorRect::MakeDragData() const {
    if (!m_pressedLeft) return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(CUI_ColorShadeRect::kMimeFormat), CUI_ColorShadeRect::EncodeColor(m_current));
    return data;
}

void CUI_PickerPickModeQt::CUI_ColorRect::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // At 42 by 21 pixels half is 21: the frame takes columns 0 and 41, the current colour columns
    // 1 to 20, the starting colour 21 to 40, and both fill rows 1 to 19. A QRect built from two
    // points includes both.
    const int half = width() / 2;
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    pick_mode::PaintHalf(painter, QRect(QPoint(1, 1), QPoint(half - 1, height() - 2)), m_current);
    pick_mode::PaintHalf(painter, QRect(QPoint(half, 1), QPoint(2 * half - 2, height() - 2)), m_starting);
}

void CUI_PickerPickModeQt::CUI_ColorRect::mousePressEvent(QMouseEvent* event) {
    m_pressedLeft = event->position().x() < width() / 2;
}

void CUI_PickerPickModeQt::CUI_ColorRect::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) return;
    std::unique_ptr<QMimeData> data = MakeDragData();
    if (!data) return;
    m_pressedLeft = false;  // one drag per press
    QPixmap picture(pick_mode::kDragPixmapSize, pick_mode::kDragPixmapSize);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        pick_mode::PaintHalf(painter, QRect(0, 0, pick_mode::kDragPixmapSize - 1, pick_mode::kDragPixmapSize - 1),
                             m_current);
    }
    auto* drag = new QDrag(this);  // deleted by Qt when the drag ends
    drag->setMimeData(data.release());
    drag->setPixmap(picture);
    drag->exec(Qt::CopyAction);
}

void CUI_PickerPickModeQt::CUI_ColorRect::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->position().x() <= width() / 2) return;
    // CommitName reads the swatch's colour, so the starting colour must be in place first.
    m_current = m_starting;
    repaint();
    m_row->CommitName();
}

CUI_PickerPickModeQt::CUI_PickerPickModeQt(CUI_ColorPickerQt* picker, QWidget* parent)
    : QWidget(parent), m_picker(picker), m_rect(new CUI_ColorRect(this)), m_name(new GUT_LineEdit(this, QStringLiteral("colorName"))) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(pick_mode::kSpacing);
    row->addWidget(m_rect);
    row->addWidget(m_name);
    connect(m_name, &QLineEdit::textChanged, this, &CUI_PickerPickModeQt::OnChangeEditColorName);
}

void CUI_PickerPickModeQt::SetValues(CM_ColorRGBA current, CM_ColorRGBA starting, const UT_String& name) {
    {
        // An unblocked setText would reach CommitName while the swatch still holds the old colour,
        // sending the picker the new name with it.
        const QSignalBlocker blocker(m_name);
        m_name->setText(UT_QStringFromWString(name));
    }
    m_rect->SetColors(current, starting);
    m_rect->repaint();
}

void CUI_PickerPickModeQt::CommitName() {
    if (m_picker != nullptr) m_picker->SetColorAndName(m_rect->GetCurrent(), UT_WStringFromQString(m_name->text()));
}

void CUI_PickerPickModeQt::OnChangeEditColorName(const QString& /*text*/) { CommitName(); }
