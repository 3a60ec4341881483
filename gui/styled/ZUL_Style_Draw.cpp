// Drawing of ZUL_Style: frames, push buttons and tabs from the nine-patch, scroll bars made of
// a groove and two arrow buttons only (no slider, no pages), sliders made of the mask picture as
// groove and the "handle" picture, and combo boxes as a frame with the down arrow.
#include "gui/styled/ZUL_Style.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>

namespace {

// How far a pressed or checked push button's face moves, right and down, in pixels.
constexpr int kButtonShift = 1;
// How far a pressed scroll-bar arrow moves, right and down, in pixels.
constexpr int kArrowPressShift = 2;

// Takes the colour from the widget's own palette and background role when there is a widget, so
// `option` may be null only in that case.
QColor widgetBackground(const QStyleOption* option, const QWidget* widget) {
    return widget != nullptr ? widget->palette().color(widget->backgroundRole())
                             : option->palette.color(QPalette::Window);
}

// Asks the widget first, then a slider option, then the state flag. pixelMetric can be called with
// neither option nor widget; both casts accept null, and the answer is then vertical.
Qt::Orientation orientationOf(const QStyleOption* option, const QWidget* widget) {
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(widget)) return slider->orientation();
    if (const auto* sliderOption = qstyleoption_cast<const QStyleOptionSlider*>(option))
        return sliderOption->orientation;
    return (option != nullptr && (option->state & QStyle::State_Horizontal)) ? Qt::Horizontal : Qt::Vertical;
}

}  // namespace

void ZUL_Style::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    switch (element) {
    case PE_Frame:
    case PE_FrameFocusRect:
    case PE_FrameGroupBox:
        DrawFrame(painter, option->rect, m_fillColor);
        return;
    // Button panels draw nothing here: DrawPushButton paints the face itself, and a tool button
    // gets no panel under its contents.
    case PE_PanelButtonCommand:
    case PE_PanelButtonTool:
        return;
    default:
        QCommonStyle::drawPrimitive(element, option, painter, widget);
    }
}

void ZUL_Style::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    switch (element) {
    case CE_PushButton:
        DrawPushButton(option, painter, widget);
        return;
    case CE_TabBarTabShape:
        // Only the shape is drawn, with the alternate fill for the selected tab where the style
        // has one; the label stays with the common style.
        DrawFrame(painter, option->rect, GetFillColor((option->state & State_Selected) != 0));
        return;
    default:
        QCommonStyle::drawControl(element, option, painter, widget);
    }
}

// Paints from back to front: backing, frame with its fill, icon, text. `rect` is moved once at the
// start and used by every later step, so a pressed or checked face shifts as one piece.
void ZUL_Style::DrawPushButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    QRect rect = option->rect;
    if (option->state & (State_Sunken | State_On))
        rect.translate(pixelMetric(PM_ButtonShiftHorizontal, option, widget),
                       pixelMetric(PM_ButtonShiftVertical, option, widget));
    // The mask serves only as a switch here: its own pixels are not drawn, but its presence puts
    // the widget's background colour behind the frame, where it shows through transparent parts of
    // the pictures.
    if (!m_pictures.mask.isNull()) {
        QPixmap background(rect.size());
        background.fill(widgetBackground(option, widget));
        painter->drawPixmap(rect.topLeft(), background);
    }
    DrawFrame(painter, rect, m_fillColor);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // An option of another type carries no icon or text to read, so the frame is all that is
    // drawn.
    if (button == nullptr) return;
    const bool enabled = (option->state & State_Enabled) != 0;
    // The icon sits at the top left corner of the face, and the clip cuts off whatever is larger
    // than the face. The save and restore pair keeps that clip from reaching the text.
    if (!button->icon.isNull()) {
        const QPixmap picture =
            button->icon.pixmap(button->iconSize, enabled ? QIcon::Normal : QIcon::Disabled,
                                (option->state & (State_Sunken | State_On)) ? QIcon::On : QIcon::Off);
        painter->save();
        painter->setClipRect(rect);
        painter->drawPixmap(rect.topLeft(), picture);
        painter->restore();
    }
    QPalette palette = option->palette;
    palette.setColor(QPalette::ButtonText, m_textColor.isValid() ? m_textColor : QColor(Qt::black));
    drawItemText(painter, rect, Qt::AlignCenter, palette, enabled, button->text, QPalette::NoRole);
}

QRect ZUL_Style::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
    return QCommonStyle::subElementRect(element, option, widget);
}

void ZUL_Style::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
    switch (control) {
    case CC_ScrollBar:
        DrawScrollBar(option, painter, widget);
        return;
    case CC_Slider:
        DrawSlider(option, painter, widget);
        return;
    case CC_ComboBox:
        DrawComboBox(option, painter, widget);
        return;
    default:
        QCommonStyle::drawComplexControl(control, option, painter, widget);
    }
}

// Composes background, groove and arrows in a pixmap and copies it to the painter in one step.
// ScrollBarRect counts from 0, 0 wherever the area lies, which matches the pixmap's own
// coordinates; the last drawPixmap adds the area's position.
void ZUL_Style::DrawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const {
    const QRect area = widget != nullptr ? widget->rect() : option->rect;
    // An empty size would give a null pixmap, on which no painter can start.
    if (area.isEmpty()) return;
    QPixmap offscreen(area.size());
    offscreen.fill(Qt::transparent);
    {
        // The inner block ends this painter before the pixmap is copied below; a pixmap must not
        // be drawn from while a painter is still active on it.
        QPainter off(&offscreen);
        const QColor background = widgetBackground(option, widget);
        if (background.isValid()) off.fillRect(QRect(QPoint(0, 0), area.size()), background);
        DrawFrame(&off, ScrollBarRect(option, SC_ScrollBarGroove, widget), m_fillColor);
        const auto drawArrow = [&](const QPixmap& picture, SubControl subControl) {
            if (picture.isNull()) return;
            QRect target = ScrollBarRect(option, subControl, widget);
            if (option->activeSubControls & subControl) target.translate(kArrowPressShift, kArrowPressShift);
            off.drawPixmap(target, picture);
        };
        drawArrow(m_pictures.up, SC_ScrollBarSubLine);
        drawArrow(m_pictures.down, SC_ScrollBarAddLine);
    }
    painter->drawPixmap(area.topLeft(), offscreen);
}

// The frame around the whole box and the down arrow (the style's picture, else the common one)
// in the arrow's place; the common style draws the current text on top.
void ZUL_Style::DrawComboBox(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const {
    DrawFrame(painter, option->rect, m_fillColor);
    const QRect arrow = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
    if (arrow.isEmpty()) return;
    if (!m_pictures.down.isNull()) {
        // A picture larger than the arrow's place is squeezed to fit, each side by itself, and a
        // smaller one keeps its size: 20 by 8 in a place of 16 by 16 is drawn 16 by 8, centred.
        const QSize size = m_pictures.down.size().boundedTo(arrow.size());
        painter->drawPixmap(QRect(arrow.center() - QPoint(size.width() / 2, size.height() / 2), size), m_pictures.down);
        return;
    }
    // The option passed in is const, so a plain copy takes the new rectangle and keeps the state
    // and palette.
    QStyleOption arrowOption(*option);
    arrowOption.rect = arrow;
    QCommonStyle::drawPrimitive(PE_IndicatorArrowDown, &arrowOption, painter, widget);
}

// The handle slides along the option rectangle; a slider whose range is empty keeps it at the
// start of the range (the left, or the bottom of a vertical slider).
void ZUL_Style::DrawSlider(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const {
    const QPixmap handle = GetPixmap(QStringLiteral("handle"));
    // Without a handle picture nothing is drawn, the groove included.
    if (handle.isNull()) return;
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    // A real slider's live values come before those in the option. With neither, the three zeros
    // stand and count as an empty range.
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(widget)) {
        minimum = slider->minimum();
        maximum = slider->maximum();
        value = slider->value();
    } else if (const auto* sliderOption = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
        minimum = sliderOption->minimum;
        maximum = sliderOption->maximum;
        value = sliderOption->sliderValue;
    }
    // The subtraction is done in double, because a range from the lowest to the highest int would
    // not fit in an int.
    const double range = static_cast<double>(maximum) - minimum;
    const double ratio = range != 0.0 ? (static_cast<double>(value) - minimum) / range : 0.0;
    const QRect& r = option->rect;
    if (!m_pictures.mask.isNull()) painter->drawPixmap(r, m_pictures.mask);
    const int hw = handle.width();
    const int hh = handle.height();
    if (orientationOf(option, widget) == Qt::Horizontal) {
        // The handle's centre travels over the width less one handle, so the picture stays inside
        // at both ends. At x 0 with width 200, a handle of 20 and value 25 in 0 to 100, start is
        // 10, centre is 10 + 180 * 0.25 = 55 and the picture's left edge is 45.
        const double start = std::trunc(r.x() + hw * 0.5);
        const double centre = std::trunc(start + (r.width() - hw) * ratio);
        painter->drawPixmap(static_cast<int>(std::trunc(centre - hw * 0.5)),
                            static_cast<int>(std::trunc(r.height() * 0.5 - hh / 2)), handle);
    } else {
        const double start = std::trunc(r.y() + hh * 0.5);
        // y grows downwards, so 1 - ratio puts the minimum at the bottom and the maximum at the
        // top.
        const double centre = std::trunc(start + (r.height() - hh) * (1.0 - ratio));
        painter->drawPixmap(static_cast<int>(std::trunc(r.width() * 0.5 - hw / 2)),
                            static_cast<int>(std::trunc(centre - hh * 0.5)), handle);
    }
}

QRect ZUL_Style::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                const QWidget* widget) const {
    // The rectangles that DrawScrollBar paints with are given out here too, so a press is tested
    // against the arrows where they are seen.
    if (control == CC_ScrollBar) return ScrollBarRect(option, subControl, widget);
    if (control == CC_Slider) return SliderRect(option, subControl, widget);
    return QCommonStyle::subControlRect(control, option, subControl, widget);
}

// The groove is the whole slider and the handle its picture's length along it, both as thick
// as the slider: what the slider hit-tests its presses against (the common style's rectangles
// come out with no thickness under this style's metrics, and no press hits them).
QRect ZUL_Style::SliderRect(const QStyleOptionComplex* option, SubControl subControl, const QWidget* widget) const {
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (slider == nullptr) return {};
    const QRect& r = slider->rect;
    const bool horizontal = slider->orientation == Qt::Horizontal;
    switch (subControl) {
    case SC_SliderGroove:
        return r;
    case SC_SliderHandle: {
        const int along = horizontal ? r.width() : r.height();
        // The cap holds the handle inside a slider shorter than its picture, so `along - length`
        // reaches 0 but never goes below it.
        const int length = std::min(pixelMetric(PM_SliderLength, option, widget), along);
        // Agrees with the drawing: width 200, length 20 and position 25 in 0 to 100 give an offset
        // of 180 * 25 / 100 = 45. A vertical QSlider sets upsideDown unless its appearance is
        // inverted, which puts the minimum at the bottom here as well.
        const int offset = sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                                   along - length, slider->upsideDown);
        return horizontal ? QRect(r.x() + offset, r.y(), length, r.height())
                          : QRect(r.x(), r.y() + offset, r.width(), length);
    }
    default:
        return {};
    }
}

// Rectangles along the bar (position along, position across, length along, length across),
// turned into x and y by the orientation.
QRect ZUL_Style::ScrollBarRect(const QStyleOptionComplex* option, SubControl subControl, const QWidget* widget) const {
    const bool horizontal = orientationOf(option, widget) == Qt::Horizontal;
    const QRect area = widget != nullptr ? widget->rect() : option->rect;
    // The extent is the bar's thickness, taken from the frame pictures and not from the area, so
    // arrows are centred on the drawn groove even in a thicker widget.
    const int extent = pixelMetric(PM_ScrollBarExtent, option, widget);
    const int length = horizontal ? area.width() : area.height();
    const int minimum = horizontal ? GetMinimumWidth(true) : GetMinimumHeight(true);
    // The pictures' own length is the most the groove gets: in a longer bar it is centred, not
    // stretched. A length of 100 with pictures that add up to 60 gives groove 60, off 20 and end
    // 80; a length of 50 gives groove 50 and off 0.
    const int groove = std::min(minimum, length);
    const int off = (length - groove) / 2;
    const int end = off + groove;
    const int inset = GetOffset();
    const auto place = [horizontal](int along, int across, int lengthAlong, int lengthAcross) {
        return horizontal ? QRect(along, across, lengthAlong, lengthAcross) : QRect(across, along, lengthAcross, lengthAlong);
    };
    // Both arrows keep their picture's size and lie `inset` pixels inside the groove's ends. With
    // a groove from 20 to 80, an offset of 3 and arrows 10 long, they start at 23 and at 80 - 3 -
    // 10 = 67.
    const auto arrow = [&](const QPixmap& picture, bool atStart) {
        const int along = horizontal ? picture.width() : picture.height();
        const int across = horizontal ? picture.height() : picture.width();
        const int position = atStart ? off + inset : end - inset - along;
        return place(position, (extent - across) / 2, along, across);
    };
    switch (subControl) {
    case SC_ScrollBarGroove:
        return place(off, 0, groove, extent);
    case SC_ScrollBarSubLine:
        return arrow(m_pictures.up, true);
    case SC_ScrollBarAddLine:
        return arrow(m_pictures.down, false);
    // The slider and page areas get an empty rectangle, which contains no point, so a press never
    // picks them.
    default:
        return {};
    }
}

int ZUL_Style::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    // Zero keeps the common style's own calculations from reserving room for a border; the
    // pictures make the frame.
    case PM_ButtonDefaultIndicator:
    case PM_DefaultFrameWidth:
        return 0;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return kButtonShift;
    case PM_ScrollBarExtent:
        // Thickness is measured across the bar, so a horizontal one asks for the height of the
        // frame pictures and a vertical one for their width.
        return orientationOf(option, widget) == Qt::Horizontal ? GetMinimumHeight(true) : GetMinimumWidth(true);
    case PM_SliderLength: {
        // SliderRect takes the handle's length from here, so the part that reacts to the mouse is
        // as long as the picture, unless the slider is shorter. Without a picture the common
        // style's length is used.
        const QPixmap handle = GetPixmap(QStringLiteral("handle"));
        if (!handle.isNull()) return orientationOf(option, widget) == Qt::Horizontal ? handle.width() : handle.height();
        return QCommonStyle::pixelMetric(metric, option, widget);
    }
    default:
        return QCommonStyle::pixelMetric(metric, option, widget);
    }
}

QSize ZUL_Style::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                  const QWidget* widget) const {
    // Only tabs are sized from the pictures. The edges go around the label, and the rows and
    // columns of frame pictures set the least size: a label 40 wide between sides of 6 gives 52,
    // even if the rows need just 18. The minimum is asked for with `false` because the sum beside
    // it already counts the opposite edges.
    if (type != CT_TabBarTab) return QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
    const Pictures& p = m_pictures;
    return {std::max(p.left.width() + contentsSize.width() + p.right.width(), GetMinimumWidth(false)),
            std::max(p.top.height() + contentsSize.height() + p.bottom.height(), GetMinimumHeight(false))};
}
