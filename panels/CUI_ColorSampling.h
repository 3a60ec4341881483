#pragma once
#include "gui/styled/ZUL_WidgetBuilder.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtGui/QBitmap>
#include <QtGui/QImage>
#include <QtGui/QRgb>
#include <QtWidgets/QLabel>

class CUI_ColorPreview;
class QTimeLine;

// A picture of colours in a layout: a press or a drag picks the pixel under the pointer (a
// point outside is clamped to the nearest edge pixel), marks it and emits ColorSelected. With
// configuration flag 43 a magnified preview (a child of the top-level window) follows the
// pointer, growing in on the press and fading out after the release. A child of its layout's
// widget; its selected point and colour live as long as it does.
class CUI_ColorSampling : public QLabel {
    Q_OBJECT

public:
    static constexpr int kMagnifyFlag = 43;          // configuration: the magnified preview
    static constexpr int kShowAnimationMs = 350;
    static constexpr int kHideAnimationMs = 250;
    static constexpr int kPreviewOffset = 5;         // pixels right of and below the point
    static constexpr int kCrossArm = 8;              // the drawn cross: arms from 1 to 8 pixels out

    CUI_ColorSampling(QWidget* parent, const QString& name);

    // The widget takes the image's size and shows it.
    void SetImage(const QImage& image);
    void SetIndicatorImage(const QImage& image) { m_indicatorImage = image; }
    [[nodiscard]] const QImage& GetImage() const noexcept { return m_samplingImage; }

    // Picks the pixel at the point, clamped into the image; nothing on an empty image.
    void PickAt(QPoint point);
    // The colour becomes current; the first pixel of exactly that value (smallest x, then
    // smallest y) is picked. Without one the point stays as it was.
    void SelectColor(QRgb color);
    [[nodiscard]] QRgb GetColor() const noexcept { return m_currentColor; }
    [[nodiscard]] QPoint GetSelectedPoint() const noexcept { return m_selectedPoint; }
    [[nodiscard]] bool IsPressed() const noexcept { return m_pressed; }
    [[nodiscard]] CUI_ColorPreview* GetMagnifiedPreview() const;
    [[nodiscard]] bool IsHidePending() const noexcept { return m_hidePending; }

signals:
    void ColorSelected();

public slots:
    void showPreview_anim();
    void hidePreview_anim();
    void animationStep(qreal value);
    void animationFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PlacePreview();
    [[nodiscard]] QTimeLine* MakeTimeLine(int durationMs);

    QPoint m_selectedPoint{-1, -1};
    QRgb m_currentColor = 0;
    QImage m_samplingImage;
    QImage m_indicatorImage;
    bool m_pressed = false;
    bool m_magnify = false;
    QPointer<CUI_ColorPreview> m_preview;  // the top-level window's child
    QTimeLine* m_showAnimation = nullptr;  // ours (Qt children), made on first use
    QTimeLine* m_hideAnimation = nullptr;
    bool m_hidePending = false;
};

// Builds the layout element "colorSampling": nothing without its "image" attribute.
class CUI_ColorSamplingBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// A picture named by a layout attribute, through the skin's and the layout's folders; a null
// image when the attribute is absent or the file cannot be read.
[[nodiscard]] QImage CUI_LoadLayoutImage(const QDomElement& element, const char* attribute);
// The shape of a picture's opaque pixels; null (no cut) for a picture without transparency.
[[nodiscard]] QBitmap CUI_MaskOf(const QImage& image);
