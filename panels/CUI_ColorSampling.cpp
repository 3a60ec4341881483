/*
 * Turns mouse positions on a picture into picked pixels and animates the magnified preview beside
 * them. Each mouse pick goes through PickAt, which stores the point and colour that PlacePreview
 * and the paint event read, so it must run before the preview is placed. Two time lines, one
 * growing and one fading, feed the same animationStep, which tells them apart by whether the
 * growing one is running. The steps write the transform and opacity shared by all previews, so
 * another preview repainted meanwhile is scaled or faded too.
 */
#include "panels/CUI_ColorSampling.h"

#include "panels/CUI_ColorPreview.h"

#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_Localizer.h"

#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"
#include "platform/UT_SkinManager.h"

#include <QtCore/QTimeLine>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <cmath>

namespace {

constexpr char16_t kMagnifierFrame[] = u"colorPalette/colorPreviewBackground.png";
constexpr char16_t kMagnifierMask[] = u"colorPalette/colorPreviewMask.png";
// The animation's smallest step value, so that its logarithm stays finite.
constexpr double kLeastAnimationValue = 0.00001;
constexpr double kGrowthRate = 0.2;  // the preview's scale: 1 + rate * ln(step)

}  // namespace

QImage CUI_LoadLayoutImage(const QDomElement& element, const char* attribute) {
    const QString file = ZUL_Attribute(element, attribute);
    // An empty but non-null name passes the builders' isNull checks and ends here as a null image.
    if (file.isEmpty()) return {};
    return QImage(ZUL_ResolveFileName(ZUL_Localizer::Instance()->LocalizeFileName(file)));
}

QBitmap CUI_MaskOf(const QImage& image) {
    if (image.isNull()) return {};
    return QPixmap::fromImage(image).mask();
}

CUI_ColorSampling::CUI_ColorSampling(QWidget* parent, const QString& name) : QLabel(parent) {
    setObjectName(name);
    setCursor(Qt::CrossCursor);
    m_magnify = UT_Config::FlagOr(kMagnifyFlag, false);
    // The flag is read once. Without it m_preview stays null, which is what the mouse handlers
    // test before they animate.
    if (!m_magnify) return;
    // As a child of the top-level window the preview can extend beyond this widget's edges. The
    // window may delete it first, hence the QPointer.
    auto* preview = new CUI_ColorPreview(window(), QStringLiteral("preview"));
    const UT_SkinManager& skins = UT_SkinManager::Instance();
    preview->SetBackground(skins.LoadSkinPixmap(kMagnifierFrame));
    preview->SetColorMask(CUI_MaskOf(skins.LoadSkinImage(kMagnifierMask)));
    preview->hide();
    m_preview = preview;
}

void CUI_ColorSampling::SetImage(const QImage& image) {
    resize(image.size());
    // Widget and image share one size, so PickAt can use mouse coordinates directly as pixel
    // coordinates.
    setFixedSize(image.size());
    m_samplingImage = image;
    setPixmap(QPixmap::fromImage(image));
}

void CUI_ColorSampling::PickAt(QPoint point) {
    const int width = m_samplingImage.width();
    const int height = m_samplingImage.height();
    if (width <= 0 || height <= 0) return;
    // In an image 100 pixels wide, x = 130 becomes 99 and x = -4 becomes 0, so a drag beyond the
    // edge keeps picking.
    point.setX(std::clamp(point.x(), 0, width - 1));
    point.setY(std::clamp(point.y(), 0, height - 1));
    m_selectedPoint = point;
    m_currentColor = m_samplingImage.pixel(point);
    // Emitted after the point and colour are stored, so a listener can read both. It fires on each
    // pick, even when the colour is the same as before.
    emit ColorSelected();
    update();
}

void CUI_ColorSampling::SelectColor(QRgb color) {
    m_currentColor = color;
    const int width = m_samplingImage.width();
    const int height = m_samplingImage.height();
    // The comparison includes alpha: an image without an alpha channel reports 255 for it, so a
    // colour with another alpha matches nothing. Without a match no signal is sent.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (m_samplingImage.pixel(x, y) == color) {
                PickAt({x, y});
                return;
            }
}

void CUI_ColorSampling::mousePressEvent(QMouseEvent* event) {
    m_pressed = true;
    PickAt(event->position().toPoint());
    if (m_preview != nullptr) {
        PlacePreview();
        showPreview_anim();
    }
}

void CUI_ColorSampling::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) return;
    PickAt(event->position().toPoint());
    if (m_preview != nullptr) PlacePreview();
}

void CUI_ColorSampling::mouseReleaseEvent(QMouseEvent* event) {
    m_pressed = false;
    if (m_preview != nullptr) hidePreview_anim();
    // Picks once more at the release point, but the preview is not placed again and fades where it
    // last stood.
    PickAt(event->position().toPoint());
}

void CUI_ColorSampling::PlacePreview() {
    if (m_preview == nullptr) return;
    m_preview->SetColor(QColor::fromRgb(m_currentColor));
    QWidget* holder = m_preview->parentWidget();
    const QPoint corner = m_selectedPoint + QPoint(kPreviewOffset, kPreviewOffset);
    // The corner goes from this widget's coordinates through global ones to the window's. A pick
    // at (20, 30) puts the preview's corner at (25, 35) of this widget.
    m_preview->move(holder != nullptr ? holder->mapFromGlobal(mapToGlobal(corner)) : corner);
    m_preview->update();
}

QTimeLine* CUI_ColorSampling::MakeTimeLine(int durationMs) {
    auto* line = new QTimeLine(durationMs, this);
    line->setEasingCurve(QEasingCurve::OutCurve);
    connect(line, &QTimeLine::valueChanged, this, &CUI_ColorSampling::animationStep);
    connect(line, &QTimeLine::finished, this, &CUI_ColorSampling::animationFinished);
    return line;
}

void CUI_ColorSampling::showPreview_anim() {
    if (m_showAnimation == nullptr) m_showAnimation = MakeTimeLine(kShowAnimationMs);
    // A fade still running must stop, or its values would be taken for growth steps once the show
    // line runs. Stopping a line does not emit finished, so animationFinished is not triggered
    // here.
    if (m_hideAnimation != nullptr && m_hideAnimation->state() == QTimeLine::Running) m_hideAnimation->stop();
    // QTimeLine refuses to start while it is running, so a repeated press has to stop it first.
    if (m_showAnimation->state() == QTimeLine::Running) m_showAnimation->stop();
    m_showAnimation->start();
}

void CUI_ColorSampling::hidePreview_anim() {
    if (m_hideAnimation == nullptr) m_hideAnimation = MakeTimeLine(kHideAnimationMs);
    if (m_showAnimation != nullptr && m_showAnimation->state() == QTimeLine::Running) {
        // A quick click still shows the whole growth: released after 100 ms, the preview starts to
        // fade at about 350 ms and is gone at about 600 ms.
        m_hidePending = true;
        return;
    }
    m_hideAnimation->start();
}

void CUI_ColorSampling::animationFinished() {
    if (!m_hidePending) return;
    // The finished line has already stopped when this runs, so the call below starts the fade
    // instead of setting the flag again.
    m_hidePending = false;
    hidePreview_anim();
}

void CUI_ColorSampling::animationStep(qreal value) {
    if (m_preview == nullptr) return;
    const double base = value == 0.0 ? kLeastAnimationValue : value;
    // A step value of 0.5 gives 1 + 0.2 * ln(0.5), about 0.86. Values below about 0.0067 give a
    // negative scale, which would mirror the picture, so they are raised to a tiny positive one.
    double scale = 1.0 + kGrowthRate * std::log(base);
    if (scale <= 0.0) scale = kLeastAnimationValue;
    if (m_showAnimation != nullptr && m_showAnimation->state() == QTimeLine::Running) {
        CUI_ColorPreview::PreviewOpacity() = 1.0;
        CUI_ColorPreview::PreviewTransform() = QTransform::fromScale(scale, scale);
        // Shown only once the small scale is set, so the preview does not flash up at full size.
        if (m_preview->isHidden()) m_preview->show();
    } else {
        // The fade's last step hides the preview and puts the shared opacity back to 1 for the
        // next painting.
        if (value == 1.0) {
            m_preview->hide();
            CUI_ColorPreview::PreviewOpacity() = 1.0;
            return;
        }
        // The fade reuses the growth curve upside down at full size: a step value of 0.1 gives
        // opacity 0.46, and 0.5 gives 0.14.
        CUI_ColorPreview::PreviewOpacity() = 1.0 - scale;
        CUI_ColorPreview::PreviewTransform() = QTransform();
    }
    m_preview->update();
}

void CUI_ColorSampling::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    const QPoint point = m_selectedPoint;
    // The point starts at (-1, -1), so no mark is drawn before the first pick.
    if (point.x() < 0 || point.y() < 0) return;
    QPainter painter(this);
    if (!m_indicatorImage.isNull()) {
        painter.drawImage(point - QPoint(m_indicatorImage.width() / 2, m_indicatorImage.height() / 2),
                          m_indicatorImage);
        return;
    }
    const QCursor cross(Qt::CrossCursor);
    QPixmap picture = cross.pixmap();
    if (picture.isNull() && !cross.bitmap().isNull()) picture = QPixmap::fromImage(cross.bitmap().toImage());
    if (!picture.isNull()) {
        painter.drawPixmap(point - QPoint(picture.width() / 2, picture.height() / 2), picture);
        return;
    }
    // The platform's cross has no picture (X11): four arms that leave the point itself clear.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(point - QPoint(1, 0), point - QPoint(kCrossArm, 0));
    painter.drawLine(point + QPoint(1, 0), point + QPoint(kCrossArm, 0));
    painter.drawLine(point - QPoint(0, 1), point - QPoint(0, kCrossArm));
    painter.drawLine(point + QPoint(0, 1), point + QPoint(0, kCrossArm));
}

QWidget* CUI_ColorSamplingBuilder::CreateWidget(const QDomNode& /*node*/, const QDomElement& element,
                                                QWidget* /*owner*/, QWidget* container, const QString& name,
                                                ZUL_Style* style) {
    if (ZUL_Attribute(element, "image").isNull()) return nullptr;
    auto* widget = new CUI_ColorSampling(container, name);
    ApplyCommonAttributes(widget, element);
    ApplyStyle(widget, style);
    widget->SetImage(CUI_LoadLayoutImage(element, "image"));
    // Without a "colorIndicator" picture the image is null and the paint event marks the point
    // with a cross.
    widget->SetIndicatorImage(CUI_LoadLayoutImage(element, "colorIndicator"));
    return widget;
}

CUI_ColorPreview* CUI_ColorSampling::GetMagnifiedPreview() const { return m_preview; }
