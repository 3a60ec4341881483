#pragma once
#include <QtCore/QMap>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QCommonStyle>

#include <memory>

class QPainter;

// One named entry of the style sheet "styles.xml": a nine-patch frame (four corners, four
// edges), the scroll-bar arrows, a mask, fill and text colours, and every attribute of the entry
// as a value or a picture by key. Frames, push buttons, tabs, sliders, scroll bars and combo boxes are drawn
// from it. GetStyle hands out a fresh copy per widget: the widget that uses it owns it (a QObject
// child), and copies share their picture data. Never the application-wide style. GUI thread only.
class ZUL_Style : public QCommonStyle {
public:
    ZUL_Style() = default;
    ~ZUL_Style() override;

    // A new copy of the style of that name (case ignored), owned by the caller; none for a null
    // name or a name the sheet lacks. The first call after ClearStyles reads the sheet, found by
    // the localiser under "styles.xml".
    [[nodiscard]] static std::unique_ptr<ZUL_Style> GetStyle(const QString& name);
    // Fills the registry from a style sheet; false (registry unchanged) for an empty path, an
    // unreadable file or text that is not XML. Marks the registry loaded either way.
    [[nodiscard]] static bool LoadStyles(const QString& path);
    // Empties the registry so that the next GetStyle reads the sheet again; copies handed out stay valid.
    static void ClearStyles();

    [[nodiscard]] std::unique_ptr<ZUL_Style> Clone() const;

    [[nodiscard]] QString GetValue(const QString& key, const QString& defaultValue) const;
    // The picture stored under the key; a null picture when there is none.
    [[nodiscard]] QPixmap GetPixmap(const QString& key) const;
    // A null value removes the key.
    void SetValue(const QString& key, const QString& value);
    // Keeps the picture already stored under the key, if any.
    void SetPixmap(const QString& key, const QPixmap& picture);

    // The alternate fill colour when asked for and valid, else the fill colour (maybe invalid).
    [[nodiscard]] QColor GetFillColor(bool alternate) const;
    // max(left width - 1, top height - 1, 0), in pixels.
    [[nodiscard]] int GetFrameMargin() const;
    [[nodiscard]] int GetMinimumWidth(bool withSides) const;
    [[nodiscard]] int GetMinimumHeight(bool withEnds) const;
    // The value "offset" read as a decimal integer; 0 when absent or not a number.
    [[nodiscard]] int GetOffset() const;

    // Fills the inside with the colour (when valid), then draws the corners at their own size
    // and the edges stretched between them; null pieces are skipped.
    void DrawFrame(QPainter* painter, const QRect& rect, const QColor& color) const;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    [[nodiscard]] QRect subElementRect(SubElement element, const QStyleOption* option,
                                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    [[nodiscard]] QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl subControl, const QWidget* widget = nullptr) const override;
    [[nodiscard]] int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                                  const QWidget* widget = nullptr) const override;
    [[nodiscard]] QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                         const QWidget* widget = nullptr) const override;

private:
    struct Pictures {
        QPixmap topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight;
        QPixmap up, down, mask;
    };

    void ReadEntry(const class QDomElement& element);
    void DrawPushButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void DrawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
    void DrawSlider(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
    void DrawComboBox(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
    [[nodiscard]] QRect SliderRect(const QStyleOptionComplex* option, SubControl subControl,
                                   const QWidget* widget) const;
    [[nodiscard]] QRect ScrollBarRect(const QStyleOptionComplex* option, SubControl subControl,
                                      const QWidget* widget) const;

    Pictures m_pictures;
    QColor m_fillColor;
    QColor m_fillColorAlt;
    QColor m_textColor;
    QColor m_textColorAlt;
    QMap<QString, QString> m_values;
    QMap<QString, QPixmap> m_pixmaps;
};
