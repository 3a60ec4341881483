#pragma once
#include "gui/CUI_ColorPickerListener.h"

#include <QtGui/QColor>
#include <QtWidgets/QToolButton>

#include <functional>

// A colour swatch button: clicking it opens the colour dialog, and a new colour chosen there
// becomes the label's (its palette's background) and is reported. Usable as a colour-picker
// listener, which it ignores.
class UI_ColorLabel : public QToolButton, public CUI_ColorPickerListener {
    Q_OBJECT

public:
    // Asks the user for a colour starting from the current one; an invalid colour when
    // cancelled. Tests put their own in place of the standard dialog.
    using ColorChooser = std::function<QColor(const QColor& current, QWidget* parent)>;

    UI_ColorLabel(QWidget* parent, const QString& name);

    [[nodiscard]] QColor GetColor() const;
    // Sets the colour without a signal.
    void SetColor(const QColor& color);

    void OnColorPicked(const CM_SingleVersionColor&) override {}
    void OnGradientModeChanged(bool) override {}

    // Null restores the standard dialog.
    static void SetColorChooser(ColorChooser chooser);

signals:
    void ColorChanged(QColor color);

public slots:
    virtual void ChangeColor();

protected:
    void paintEvent(QPaintEvent* event) override;
};
