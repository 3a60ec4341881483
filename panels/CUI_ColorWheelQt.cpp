/*
 * Shows a colour as a strip over a square and turns positions in them into colours and back. The
 * mode puts one channel of RGB or HSV on the strip and the other two on the square. Mouse events
 * set positions, from which PickFromPositions derives the colour and reports it to the picker;
 * SetColor goes the other way, moving the markers without reporting. The square's image depends on
 * the mode and the strip position, so a change to either must set m_squareDirty, while the strip
 * is refilled at each paint.
 */
#include "panels/CUI_ColorWheelQt.h"

#include "platform/UT_ColorConversion.h"

#include <QtGui/QBitmap>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <algorithm>

namespace color_wheel {

constexpr int kMax = CUI_ColorWheelQt::kSide - 1;
constexpr float kFullTurn = 360.0f;
constexpr float kByteScale = 255.0f;
constexpr double kHalfLuminance = 0.5;
constexpr double kChannelToByte = 255.99609375;  // a channel of 1.0 becomes 255
constexpr int kCursorSize = 32;
constexpr int kCursorHot = 8;        // the ring's centre
constexpr int kCursorRing = 16;      // the ring spans 17 pixels, 0 to 16
constexpr int kCursorTick = 3;       // length of the ticks pointing inward

// Packed colours keep red in the lowest byte, so 0x0000FF is pure red. QRgb keeps blue there, so a
// packed value must go through qRgb before it is used as a pixel.
CUI_ColorWheelQt::Rgb unpack(std::uint32_t packed) noexcept {
    return {static_cast<std::uint8_t>(packed & 0xFFu), static_cast<std::uint8_t>((packed >> 8) & 0xFFu),
            static_cast<std::uint8_t>((packed >> 16) & 0xFFu)};
}

std::uint32_t pack(const CUI_ColorWheelQt::Rgb& rgb) noexcept {
    return static_cast<std::uint32_t>(rgb[0]) | (static_cast<std::uint32_t>(rgb[1]) << 8) |
           (static_cast<std::uint32_t>(rgb[2]) << 16);
}

QRgb toPixel(const CUI_ColorWheelQt::Rgb& rgb) noexcept { return qRgb(rgb[0], rgb[1], rgb[2]); }

float unit(int position) noexcept { return static_cast<float>(position) / kByteScale; }
// Position 51 is 72 degrees and position 255 is 360, so both ends of the range are red.
float degrees(int position) noexcept { return static_cast<float>(position) * kFullTurn / kByteScale; }
// Both reverse conversions truncate: 0.5 gives 127.5 and so position 127, as does a hue of 180.
int fromUnit(float value) noexcept { return static_cast<int>(value * kByteScale); }
int fromDegrees(float hue) noexcept { return static_cast<int>(hue * kByteScale / kFullTurn); }

bool isHsvMode(int mode) noexcept {
    using Mode = CUI_ColorWheelQt::Mode;
    // The range test needs Saturation to lie between Hue and Value in the enum, with no RGB mode
    // among them.
    return mode >= static_cast<int>(Mode::Hue) && mode <= static_cast<int>(Mode::Value);
}

// An RGB mode's colour (red for a mode that is neither RGB nor HSV).
CUI_ColorWheelQt::Rgb rgbOf(int mode, int strip, int x, int y) noexcept {
    using Mode = CUI_ColorWheelQt::Mode;
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
    // Image rows run downward while the channel grows upward: the bottom row is 0. In red mode
    // strip 200 and x 10 on that row give {200, 10, 0}. FillSquare and PlaceMarkers repeat this
    // layout of axes and must change with it.
    const int yUp = kMax - y;
    switch (static_cast<Mode>(mode)) {
        case Mode::Red: return {byte(strip), byte(x), byte(yUp)};
        case Mode::Green: return {byte(x), byte(strip), byte(yUp)};
        case Mode::Blue: return {byte(yUp), byte(x), byte(strip)};
        default: return {255, 0, 0};
    }
}

// An HSV mode's hue, saturation and value.
CUI_ColorWheelQt::Hsv hsvOf(int mode, int strip, int x, int y) noexcept {
    using Mode = CUI_ColorWheelQt::Mode;
    const int yUp = kMax - y;
    switch (static_cast<Mode>(mode)) {
        case Mode::Hue: return {degrees(strip), unit(x), unit(yUp)};
        case Mode::Saturation: return {degrees(x), unit(strip), unit(yUp)};
        // Also reached by any mode that is not an HSV one, so callers test isHsvMode first.
        default: return {degrees(x), unit(yUp), unit(strip)};
    }
}

// The pixel of a position: RGB modes write their bytes directly, HSV modes convert.
QRgb pixelOf(int mode, int strip, int x, int y) noexcept {
    if (!isHsvMode(mode)) return toPixel(rgbOf(mode, strip, x, y));
    const CUI_ColorWheelQt::Hsv hsv = hsvOf(mode, strip, x, y);
    const std::uint32_t packed = UT_HSVToRGB(hsv[0], hsv[1], hsv[2]);
    return qRgb(static_cast<int>(packed & 0xFFu), static_cast<int>((packed >> 8) & 0xFFu),
                static_cast<int>((packed >> 16) & 0xFFu));
}

// The sextant of a hue and the fraction into it, as the HSV to RGB conversion finds them;
// sextant -1 stands for a hue outside its range, which gives black.
struct HueSextant {
    int sextant = -1;
    float fraction = 0.0f;
};

HueSextant sextantOf(float hue) noexcept {
    const float sector = hue / 60.0f;
    // Written as a negated range so that a NaN hue fails it too and ends as black.
    if (!(sector > -1.0f && sector < 7.0f)) return {};
    // A hue of 90 gives sector 1.5, so sextant 1 and fraction 0.5. A hue of 360 gives sextant 6
    // with fraction 0, which hsvPixel treats like sextant 0.
    const int i = static_cast<int>(sector);
    return {i, sector - static_cast<float>(i)};
}

int channelByte(float channel) noexcept {
    // Truncates rather than rounds: 0.5 gives 127.998 and so 127.
    return static_cast<int>(static_cast<std::int64_t>(static_cast<double>(channel) * kChannelToByte) & 0xFF);
}

// The pixel of a hue sextant, saturation and value, computed as the general conversion does
// (the same float steps and truncation), so that the fillers match picking to the bit.
QRgb hsvPixel(HueSextant hue, float s, float v) noexcept {
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * hue.fraction);
    const float t = v * (1.0f - s * (1.0f - hue.fraction));
    const auto rgb = [](float r, float g, float b) { return qRgb(channelByte(r), channelByte(g), channelByte(b)); };
    // Hue 90 at full saturation and value has p = 0 and q = 0.5, and sextant 1 turns that into
    // (127, 255, 0).
    switch (hue.sextant) {
        case 0:
        case 6: return rgb(v, t, p);
        case 1: return rgb(q, v, p);
        case 2: return rgb(p, v, t);
        case 3: return rgb(p, q, v);
        case 4: return rgb(t, p, v);
        case 5: return rgb(v, p, q);
        default: return qRgb(0, 0, 0);
    }
}

// A ring 17 pixels across around the hot spot with a short tick inward from each side.
const QCursor& wheelCursor() {
    // Built on first use, since a QBitmap needs the running GUI application and could not be made
    // during static initialization.
    static const QCursor cursor = [] {
        QBitmap shape(kCursorSize, kCursorSize);
        shape.fill(Qt::color0);
        QPainter painter(&shape);
        painter.setPen(Qt::color1);
        painter.drawEllipse(0, 0, kCursorRing, kCursorRing);
        painter.drawLine(kCursorHot, 0, kCursorHot, kCursorTick);
        painter.drawLine(kCursorHot, kCursorRing - kCursorTick, kCursorHot, kCursorRing);
        painter.drawLine(0, kCursorHot, kCursorTick, kCursorHot);
        painter.drawLine(kCursorRing - kCursorTick, kCursorHot, kCursorRing, kCursorHot);
        painter.end();
        // The same bitmap serves as picture and mask, which makes the set pixels black and leaves
        // the others transparent.
        return QCursor(shape, shape, kCursorHot, kCursorHot);
    }();
    return cursor;
}

}  // namespace color_wheel

CUI_ColorWheelQt::CUI_ColorWheelQt(CUI_ColorPickerQt* picker, QWidget* parent)
    : QWidget(parent),
      m_square(kSide, kSide, QImage::Format_RGB32),
      m_strip(kSide, kStripHeight, QImage::Format_RGB32),
      m_picker(picker) {
    setFixedSize(kWidgetSize);
    // Qt then does not clear the widget before painting, so the paint event has to cover all of
    // it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive without a pressed button too, or the cursor would not change over the
    // square.
    setMouseTracking(true);
    m_square.fill(Qt::black);
    m_strip.fill(Qt::black);
}

void CUI_ColorWheelQt::ColorFromPositions(int mode, int strip, QPoint square, Hsv& hsv, Rgb& rgb) noexcept {
    // The colour model that the mode edits is read straight from the positions, and the other one
    // is converted from it.
    if (color_wheel::isHsvMode(mode)) {
        hsv = color_wheel::hsvOf(mode, strip, square.x(), square.y());
        rgb = color_wheel::unpack(UT_HSVToRGB(hsv[0], hsv[1], hsv[2]));
    } else {
        rgb = color_wheel::rgbOf(mode, strip, square.x(), square.y());
        UT_RGBToHSV(color_wheel::pack(rgb), hsv[0], hsv[1], hsv[2]);
    }
}

void CUI_ColorWheelQt::PickFromPositions() {
    using color_wheel::kMax;
    // The mouse handlers store unchecked positions and rely on this clamp, which holds the marker
    // at the nearest edge. It must come before the colour is derived: rgbOf casts to bytes, where
    // -1 would wrap to 255.
    m_squarePoint = QPoint(std::clamp(m_squarePoint.x(), 0, kMax), std::clamp(m_squarePoint.y(), 0, kMax));
    m_stripPosition = std::clamp(m_stripPosition, 0, kMax);
    UpdateColorFromPositions();
    if (m_picker != nullptr) m_picker->SetColorFromWheel(m_hsv, m_rgb);
}

void CUI_ColorWheelQt::UpdateColorFromPositions() {
    ColorFromPositions(m_mode, m_stripPosition, m_squarePoint, m_hsv, m_rgb);
}

void CUI_ColorWheelQt::PlaceMarkers(const Hsv& hsv, const Rgb& rgb) noexcept {
    using namespace color_wheel;
    const auto [h, s, v] = hsv;
    // Reverses rgbOf and hsvOf. In hue mode, hue 72, saturation 0.5 and value 0 put the strip at
    // 51 and the square's point at (127, kMax). Nothing is clamped, so the hue must lie in 0 to
    // 360 and the other two in 0 to 1.
    switch (static_cast<Mode>(m_mode)) {
        case Mode::Red: m_stripPosition = rgb[0]; m_squarePoint = QPoint(rgb[1], kMax - rgb[2]); break;
        case Mode::Green: m_stripPosition = rgb[1]; m_squarePoint = QPoint(rgb[0], kMax - rgb[2]); break;
        case Mode::Blue: m_stripPosition = rgb[2]; m_squarePoint = QPoint(rgb[1], kMax - rgb[0]); break;
        case Mode::Hue:
            m_stripPosition = fromDegrees(h);
            m_squarePoint = QPoint(fromUnit(s), kMax - fromUnit(v));
            break;
        case Mode::Saturation:
            m_stripPosition = fromUnit(s);
            m_squarePoint = QPoint(fromDegrees(h), kMax - fromUnit(v));
            break;
        case Mode::Value:
            m_stripPosition = fromUnit(v);
            m_squarePoint = QPoint(fromDegrees(h), kMax - fromUnit(s));
            break;
        default: break;
    }
}

void CUI_ColorWheelQt::SetColor(const Hsv& hsv, const Rgb& rgb) {
    PlaceMarkers(hsv, rgb);
    // The colour is kept as given instead of being derived again from the markers, whose positions
    // are truncated.
    m_hsv = hsv;
    m_rgb = rgb;
    // The strip position may have moved, and the square is drawn for one strip position.
    m_squareDirty = true;
    update();
}

void CUI_ColorWheelQt::SetMode(int mode) {
    // Must run before the mode changes: the positions stand for channels of the old mode and would
    // be read as another colour under the new one.
    UpdateColorFromPositions();
    m_mode = mode;
    const Hsv hsv = m_hsv;
    const Rgb rgb = m_rgb;
    SetColor(hsv, rgb);
}

QColor CUI_ColorWheelQt::ContrastColor(const Rgb& rgb) noexcept {
    // Green weighs most, so pure green (0.587) gets a black marker, while pure red (0.299) gets a
    // white one.
    const double luminance = 0.299 * rgb[0] / 255.0 + 0.587 * rgb[1] / 255.0 + 0.114 * rgb[2] / 255.0;
    return luminance > color_wheel::kHalfLuminance ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

void CUI_ColorWheelQt::FillSquare() {
    using namespace color_wheel;
    if (!isHsvMode(m_mode)) {
        const int s = m_stripPosition;
        const auto fill = [this](auto pixel) {
            // The channel formulas come in as lambdas, so the mode is chosen once and not for each
            // pixel.
            for (int y = 0; y < kSide; ++y) {
                auto* line = reinterpret_cast<QRgb*>(m_square.scanLine(y));
                for (int x = 0; x < kSide; ++x) line[x] = pixel(x, kMax - y);
            }
        };
        switch (static_cast<Mode>(m_mode)) {
            case Mode::Red: fill([s](int x, int up) { return qRgb(s, x, up); }); break;
            case Mode::Green: fill([s](int x, int up) { return qRgb(x, s, up); }); break;
            case Mode::Blue: fill([s](int x, int up) { return qRgb(up, x, s); }); break;
            default: m_square.fill(qRgb(255, 0, 0)); break;
        }
    } else {
        // Per column the hue (or, in hue mode, the saturation); per row the remaining channel.
        std::array<HueSextant, kSide> hues{};
        std::array<float, kSide> units{};
        for (int i = 0; i < kSide; ++i) {
            // In hue mode the strip fixes the hue and every column gets the same sextant;
            // otherwise column i has its own hue. The pixel loop can therefore index hues by
            // column in each mode, and a sextant is worked out once per column instead of once per
            // pixel.
            const int hueAt = m_mode == static_cast<int>(Mode::Hue) ? m_stripPosition : i;
            hues[static_cast<std::size_t>(i)] = sextantOf(degrees(hueAt));
            units[static_cast<std::size_t>(i)] = unit(i);
        }
        const float stripUnit = unit(m_stripPosition);
        for (int y = 0; y < kSide; ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_square.scanLine(y));
            const float up = units[static_cast<std::size_t>(kMax - y)];
            for (std::size_t x = 0; x < static_cast<std::size_t>(kSide); ++x) {
                switch (static_cast<Mode>(m_mode)) {
                    case Mode::Hue: line[x] = hsvPixel(hues[x], units[x], up); break;
                    case Mode::Saturation: line[x] = hsvPixel(hues[x], stripUnit, up); break;
                    default: line[x] = hsvPixel(hues[x], up, stripUnit); break;
                }
            }
        }
    }
    // Later paints reuse the image until the strip position, mode or colour is set again, so
    // dragging in the square does not refill it.
    m_squareDirty = false;
}

void CUI_ColorWheelQt::FillStrip() {
    auto* first = reinterpret_cast<QRgb*>(m_strip.scanLine(0));
    // Each pixel shows the colour that its strip position would give with the square's point held
    // still. That is why the strip must be refilled when the point moves.
    for (int j = 0; j < kSide; ++j) first[j] = color_wheel::pixelOf(m_mode, j, m_squarePoint.x(), m_squarePoint.y());
    // The colours vary only from left to right, so one row is computed and the others are copies.
    for (int row = 1; row < kStripHeight; ++row)
        std::copy(first, first + kSide, reinterpret_cast<QRgb*>(m_strip.scanLine(row)));
}

void CUI_ColorWheelQt::FillImages() {
    if (m_squareDirty) FillSquare();
    FillStrip();
}

void CUI_ColorWheelQt::DrawSquareMarker(QPainter& painter) const {
    painter.setPen(ContrastColor(m_rgb));
    const int a = m_squarePoint.x();
    const int b = m_squarePoint.y();
    // Four corners around the marked pixel (a + 6, b + 38), each two segments and a dot.
    const auto corner = [&](int x0, int y0, int x1, int y1, int x2, int y2, int dotX, int dotY) {
        const std::array<QPoint, 3> path{QPoint(a + x0, b + y0), QPoint(a + x1, b + y1), QPoint(a + x2, b + y2)};
        painter.drawPolyline(path.data(), static_cast<int>(path.size()));
        painter.drawPoint(a + dotX, b + dotY);
    };
    // The offsets have the square's top left corner at (6, 38) built in and must move with
    // kSquareRect. For the point (0, 0) this corner runs (2, 37), (5, 37), (5, 34), just above and
    // left of the marked pixel.
    corner(2, 37, 5, 37, 5, 34, 4, 36);
    corner(10, 37, 7, 37, 7, 34, 8, 36);
    corner(10, 39, 7, 39, 7, 42, 8, 40);
    corner(2, 39, 5, 39, 5, 42, 4, 40);
}

void CUI_ColorWheelQt::DrawStripMarker(QPainter& painter) const {
    const int s = m_stripPosition;
    if (m_mode == static_cast<int>(Mode::Hue)) {
        // In hue mode the contrast is taken from the marked hue at full saturation and value, so
        // dragging in the square does not switch the marker between black and white.
        const std::uint32_t pure = UT_HSVToRGB(color_wheel::degrees(s), 1.0f, 1.0f);
        painter.setPen(ContrastColor(color_wheel::unpack(pure)));
    } else {
        painter.setPen(ContrastColor(m_rgb));
    }
    // The 6 is the strip's left edge, so the line runs through the marked column, with an
    // arrowhead closing each end.
    painter.drawLine(s + 6, 5, s + 6, 28);
    const std::array<QPoint, 3> above{QPoint(s + 1, 1), QPoint(s + 6, 5), QPoint(s + 11, 1)};
    const std::array<QPoint, 3> below{QPoint(s + 1, 32), QPoint(s + 6, 28), QPoint(s + 11, 32)};
    painter.drawPolyline(above.data(), static_cast<int>(above.size()));
    painter.drawPolyline(below.data(), static_cast<int>(below.size()));
}

void CUI_ColorWheelQt::paintEvent(QPaintEvent* /*event*/) {
    // All drawing goes into a buffer the size of the widget, which then reaches the screen in one
    // step without flicker.
    QPixmap buffer(size());
    buffer.fill(palette().color(backgroundRole()));
    FillImages();
    {
        // The inner scope ends this painter before the buffer is drawn, since a pixmap should not
        // be used as a source while it is being painted on.
        QPainter painter(&buffer);
        painter.setPen(Qt::black);
        painter.drawRect(kSquareRect.adjusted(-1, -1, 0, 0));  // left 5, top 37, right 262, bottom 294
        painter.drawImage(kSquareRect.topLeft(), m_square);
        DrawSquareMarker(painter);
        painter.setPen(Qt::black);
        painter.drawRect(kStripRect.adjusted(-1, -1, 0, 0));  // left 5, top 5, right 262, bottom 27
        painter.drawImage(kStripRect.topLeft(), m_strip);
        DrawStripMarker(painter);
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}

void CUI_ColorWheelQt::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const bool onStrip = position.x() >= kStripRect.left() && position.x() <= kStripRect.right() &&
                         position.y() >= kStripHitTop && position.y() <= kStripHitBottom;
    if (kSquareRect.contains(position)) {
        // Stored relative to the square, so a press on its top left pixel gives (0, 0). The
        // square's image does not depend on the point and is not marked dirty.
        m_squarePoint = position - kSquareRect.topLeft();
        m_dragMode = DragMode::Square;
    } else if (onStrip) {
        m_squareDirty = true;
        m_stripPosition = position.x() - kStripRect.left();
        m_dragMode = DragMode::Strip;
    } else {
        // A press elsewhere starts no drag and picks nothing.
        return;
    }
    PickFromPositions();
    // Paints at once instead of queuing an update, so the markers keep up with the pointer.
    repaint();
}

void CUI_ColorWheelQt::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    // The part where the press began keeps the drag: a drag from the square still moves the
    // square's point while it crosses the strip. Positions outside are clamped in
    // PickFromPositions.
    switch (m_dragMode) {
        case DragMode::Square: m_squarePoint = position - kSquareRect.topLeft(); break;
        case DragMode::Strip:
            m_squareDirty = true;
            m_stripPosition = position.x() - kStripRect.left();
            break;
        case DragMode::None:
            if (kSquareRect.contains(position))
                setCursor(color_wheel::wheelCursor());
            else
                setCursor(Qt::ArrowCursor);
            // With no drag under way a move changes just the cursor and must not reach the pick
            // below.
            return;
    }
    PickFromPositions();
    repaint();
}

// Nothing is picked on release; the colour stays that of the last press or move.
void CUI_ColorWheelQt::mouseReleaseEvent(QMouseEvent* /*event*/) { m_dragMode = DragMode::None; }
