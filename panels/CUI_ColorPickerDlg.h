#pragma once
#include "panels/CUI_ColorPreview.h"
#include "panels/CUI_ColorSampling.h"

#include <QtCore/QPointer>
#include <QtGui/QRgb>
#include <QtWidgets/QDialog>

// The modal dialog in which a colour pot is given a new colour: built from the colour picker
// layout of the user level (a frame "frame" holding the sampling image "colorSamplingImage"
// and the preview "colorPreview"), it shows the colour given and answers the colour picked.
// A layout without either part still runs: no sampling image answers 0, no preview shows
// nothing. Made by its caller for one use.
class CUI_ColorPickerDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr const char16_t* kSimpleLayout = u"Styles/ColorPickerLayoutSimple.xml";
    static constexpr const char16_t* kComplexLayout = u"Styles/ColorPickerLayoutComplex.xml";
    static constexpr int kPlainWindowFlag = 55;  // configuration: keep the toolkit's window flags
    static constexpr int kIconString = 12;       // configuration: the small application icon

    // userLevel chooses the layout: 1 and 2 the simple one, 3 the complex one, others none.
    explicit CUI_ColorPickerDlg(QWidget* parent, int userLevel = 2);

    // Builds the dialog from its layout and shows the colour; call once, before exec().
    virtual void SetColor(const QRgb* rgb);
    // The sampling image's current colour; 0 without a sampling image.
    [[nodiscard]] QRgb GetColor() const;

    // The layout file of a user level, relative to the resources; empty for none.
    [[nodiscard]] static const char16_t* LayoutOfLevel(int userLevel);

    [[nodiscard]] CUI_ColorSampling* GetSampling() const { return m_sampling; }
    [[nodiscard]] CUI_ColorPreview* GetPreview() const { return m_preview; }

public slots:
    void OnNewSelectedColor();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_userLevel = 2;
    QPointer<CUI_ColorPreview> m_preview;
    QPointer<CUI_ColorSampling> m_sampling;
};
