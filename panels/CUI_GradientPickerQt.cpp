/*
 * Edits the stops and the type of the gradient that the colour picker holds; the widget itself
 * keeps only a stop that is being dragged out. A press selects a stop or adds one, a drag moves
 * the selected stop or takes it out below the stop zone, and the radio buttons set the type.
 * Changes are written to the picker's gradient first, then committed with CommitColor, then
 * repainted. AddStopAt and HoldOutSelectedStop rely on their callers having checked that m_picker
 * is set.
 */
#include "panels/CUI_GradientPickerQt.h"

#include "panels/CUI_SwatchPainter.h"

#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <cmath>

namespace gradient_picker {

constexpr const char* kStringTable = "CUI_Strings";
constexpr int kLabelHeight = 30;
constexpr int kMarkerSpan = 114;    // columns from the bar's left end to a stop at 1.0
constexpr double kBarWidth = 115.0; // pixels of the bar, which a pointer position divides by
// Matches the outline in DrawMarker, x - 5 to x + 5, so a marker can be hit over the 11 columns it
// covers.
constexpr int kMarkerHalfWidth = 5;
constexpr QPoint kLinearButton{64, 68};
constexpr QPoint kRadialButton{64, 88};

QString localized(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key, kStringTable)); }

}  // namespace gradient_picker

CUI_GradientPickerQt::CUI_GradientPickerQt(CUI_ColorPickerQt* picker, QWidget* parent)
    : QWidget(parent), m_picker(picker) {
    using namespace gradient_picker;
    setFixedSize(kWidgetSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_label = new QLabel(localized("IDS_CUI_COLOR_PICKER_TYPE_GRADIENT"), this);
    m_label->setGeometry(0, 0, width(), kLabelHeight);
    m_kinds = new QButtonGroup(this);
    m_kinds->setExclusive(true);
    auto* linear = new QRadioButton(localized("IDS_CUI_COLOR_PICKER_TYPE_LINEAR"), this);
    auto* radial = new QRadioButton(localized("IDS_CUI_COLOR_PICKER_TYPE_RADIAL"), this);
    linear->move(kLinearButton);
    radial->move(kRadialButton);
    // The button ids are the colour kinds themselves, so idClicked hands OnGradientChange a value
    // it can pass on unchanged.
    m_kinds->addButton(linear, CM_Color::kLinear);
    m_kinds->addButton(radial, CM_Color::kRadial);
    linear->setChecked(true);
    connect(m_kinds, &QButtonGroup::idClicked, this, &CUI_GradientPickerQt::OnGradientChange);
}

// Rounds down to a whole column: 0.5 lands 57 columns from the bar's left end, and 0.99 gives
// 112.86, so 112.
int CUI_GradientPickerQt::MarkerColumn(double position) noexcept {
    return kBarLeft + static_cast<int>(std::floor(gradient_picker::kMarkerSpan * position));
}

// A column 23 to the right of the bar's left end gives 23 / 115 = 0.2. Nothing is clamped here;
// the callers pass columns within the bar.
double CUI_GradientPickerQt::PositionAt(int column) noexcept {
    return static_cast<double>(column - kBarLeft) / gradient_picker::kBarWidth;
}

void CUI_GradientPickerQt::SetGradientEnabled(bool enabled) {
    if (isEnabled() == enabled) return;
    setEnabled(enabled);
    update();
}

void CUI_GradientPickerQt::RefreshType() {
    const int kind = m_picker != nullptr ? m_picker->GetEditedKind() : CM_Color::kLinear;
    // setChecked does not emit idClicked, so following the picker here does not set the type or
    // commit. A kind other than radial shows as linear.
    m_kinds->button(kind == CM_Color::kRadial ? CM_Color::kRadial : CM_Color::kLinear)->setChecked(true);
    update();
}

void CUI_GradientPickerQt::OnGradientChange(int id) {
    if (id != CM_Color::kLinear && id != CM_Color::kRadial) return;
    if (m_picker == nullptr) return;
    m_picker->GetGradientData().SetGradientType(id);
    m_picker->CommitColor();
    update();
}

void CUI_GradientPickerQt::mousePressEvent(QMouseEvent* event) {
    if (m_picker == nullptr) return;
    const QPoint p = event->position().toPoint();
    const bool inStopRows = p.y() >= kStopTop && p.y() <= kStopHitBottom;
    const auto stops = m_picker->GetGradientData().GetGradientStops();
    // Goes backwards because paintEvent draws the stops forwards: where markers overlap, the one
    // on top is hit first.
    for (auto stop = stops.rbegin(); stop != stops.rend() && inStopRows; ++stop) {
        const int column = MarkerColumn(stop->position);
        if (p.x() < column - gradient_picker::kMarkerHalfWidth || p.x() > column + gradient_picker::kMarkerHalfWidth)
            continue;
        if (stop->key != m_picker->GetSelectedKey()) {
            m_picker->SelectStop(stop->key);
            update();
        }
        // A hit ends the press even on the selected stop; otherwise a second stop would be added
        // at the same place.
        return;
    }
    if (inStopRows && p.x() >= kBarLeft && p.x() <= kBarRight) AddStopAt(p.x());
}

void CUI_GradientPickerQt::AddStopAt(int column) {
    CM_SingleVersionColor& gradient = m_picker->GetGradientData();
    if (gradient.GetGradientStops().size() >= static_cast<std::size_t>(kMaxStops)) return;
    const CM_GradientData stop(PositionAt(column), m_picker->GetSelectedStop().color);
    // The new stop becomes the selected one, so a drag that continues from this press moves it.
    m_picker->SelectStop(gradient.AddGradientStop(stop));
    m_picker->CommitColor();
    update();
}

// Keeps a copy of the selected stop in m_held and removes it from the gradient. The caller makes
// sure there are more than two stops, so the rest is not empty when another is selected.
void CUI_GradientPickerQt::HoldOutSelectedStop() {
    CM_SingleVersionColor& gradient = m_picker->GetGradientData();
    const auto stops = gradient.GetGradientStops();
    const std::int32_t key = m_picker->GetSelectedKey();
    const auto found = std::find_if(stops.begin(), stops.end(), [key](const auto& s) { return s.key == key; });
    if (found == stops.end()) return;
    const auto place = static_cast<std::size_t>(found - stops.begin());
    m_held = *found;
    gradient.GetColor().RemoveGradientStop(gradient.GetVersion(), key);
    const auto rest = gradient.GetGradientStops();
    // Selects the stop that moved into the gap, or the first if the last was removed: of three
    // stops, taking out index 1 selects rest[1], taking out index 2 selects rest[0].
    m_picker->SelectStop(rest[place < rest.size() ? place : 0].key);
    m_heldOut = true;
}

// Acts on the picker's selected stop, not on whatever lies under the pointer. With two stops left,
// dragging below the zone changes nothing.
void CUI_GradientPickerQt::mouseMoveEvent(QMouseEvent* event) {
    if (m_picker == nullptr || event->buttons() == Qt::NoButton) return;
    const QPoint p = event->position().toPoint();
    const int x = std::clamp(p.x(), kBarLeft, kBarRight);
    CM_SingleVersionColor& gradient = m_picker->GetGradientData();
    if (p.y() > kStopZoneBottom) {
        if (m_heldOut || gradient.GetGradientStops().size() <= 2) return;
        HoldOutSelectedStop();
    } else {
        CM_GradientData moved;
        if (m_heldOut) {
            moved = m_held;
            // Adding the stop again returns a key, which the copy has to carry into the
            // replacement below.
            moved.key = gradient.AddGradientStop(m_held);
            m_picker->SelectStop(moved.key);
            m_heldOut = false;
        } else {
            moved = m_picker->GetSelectedStop();
        }
        moved.position = PositionAt(x);
        gradient.ReplaceGradientStop(moved);
    }
    m_picker->CommitColor();
    update();
}

// Letting go while the stop is held out makes the removal final; the move that took it out has
// already committed it.
void CUI_GradientPickerQt::mouseReleaseEvent(QMouseEvent* /*event*/) {
    if (!m_heldOut) return;
    m_heldOut = false;
    update();
}

void CUI_GradientPickerQt::DrawMarker(QPainter& painter, const CM_GradientData& stop, bool selected) const {
    const int x = MarkerColumn(stop.position);
    const int y = kStopTop;
    const QColor fill(stop.color.r, stop.color.g, stop.color.b);
    painter.setPen(fill);
    // The marker's pointed top: rows of 2, 4, 6 and 8 pixels from y + 2 to y + 5, right above the
    // body that starts at y + 6.
    for (int step = 0; step < 4; ++step) painter.drawLine(x - step, y + 2 + step, x + 1 + step, y + 2 + step);
    painter.fillRect(QRect(QPoint(x - 4, y + 6), QPoint(x + 4, y + 14)), fill);
    painter.setPen(Qt::white);
    const std::array<QPoint, 3> light{QPoint(x, y + 1), QPoint(x - 5, y + 6), QPoint(x - 5, y + 15)};
    painter.drawPolyline(light.data(), static_cast<int>(light.size()));
    painter.setPen(Qt::black);
    const std::array<QPoint, 4> shade{QPoint(x - 5, y + 15), QPoint(x + 5, y + 15), QPoint(x + 5, y + 6),
                                      QPoint(x - 1, y)};
    painter.drawPolyline(shade.data(), static_cast<int>(shade.size()));
    if (!selected) return;
    painter.setPen(Qt::white);
    painter.drawRect(QRect(QPoint(x - 2, y + 7), QPoint(x + 2, y + 12)));   // corners (x-2, y+7), (x+3, y+13)
    painter.setPen(Qt::black);
    painter.drawRect(QRect(QPoint(x - 3, y + 6), QPoint(x + 1, y + 11)));   // corners (x-3, y+6), (x+2, y+12)
}

void CUI_GradientPickerQt::paintEvent(QPaintEvent* /*event*/) {
    QPixmap buffer(size());
    // With WA_OpaquePaintEvent Qt does not clear the widget first, so the buffer has to cover all
    // of it.
    buffer.fill(palette().color(QPalette::Active, backgroundRole()));
    {
        // Confined to this block so that painting on the buffer has ended before the buffer is
        // drawn to the widget.
        QPainter painter(&buffer);
        painter.setPen(Qt::black);
        painter.drawRect(kBarRect.adjusted(-1, -1, 0, 0));  // left 7, top 30, right 123, bottom 45
        if (isEnabled() && m_picker != nullptr) {
            CM_SingleVersionColor& gradient = m_picker->GetGradientData();
            const CM_FoundColor found{&gradient.GetColor(), gradient.GetVersion()};
            CUI_SwatchPainter(kBarRect, painter, found, true);
            for (const CM_GradientData& stop : gradient.GetGradientStops())
                DrawMarker(painter, stop, stop.key == m_picker->GetSelectedKey());
            CUI_SwatchPainter(kPreviewRect, painter, found, false);
        }
        painter.setPen(Qt::black);
        painter.drawRect(kPreviewRect.adjusted(-1, -1, 0, 0));  // left 7, top 65, right 58, bottom 116
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}
