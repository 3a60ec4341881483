#pragma once
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <cstdint>
#include <memory>

class JyxApplication;
class JyxBrushSizeSlider;
class JyxColorPotListener;
class QPushButton;
class QWidget;

// Binds the widgets of a layout just built to the application: the frame-rate and brush-size
// sliders, the brush preview, the inspiration button, the art library's frame and the title
// stacks of the first user level; and applies the colour buttons' colours to the current pen.
// Owned by the application; the sliders' signals reach it directly.
class JyxPanelWiring : public QObject {
public:
    explicit JyxPanelWiring(JyxApplication& application);
    ~JyxPanelWiring() override;
    JyxPanelWiring(const JyxPanelWiring&) = delete;
    JyxPanelWiring& operator=(const JyxPanelWiring&) = delete;

    // Binds the layout's buttons and sliders to the slots of their owners and its frames to the
    // panels; the colour pots are the edition's (the application's WireColorButtons).
    void WirePanels();
    // The frame rate of a position of the frame-rate slider, and back (6, 12, 24 at 1, 2, 3).
    [[nodiscard]] static int FrameRateOfSliderPosition(int position);
    [[nodiscard]] static int SliderPositionOfFrameRate(int rate);
    // Gives the current pen the colour of the RGB value (red in the low byte), found in the
    // current scene's palettes or added to the first palette as "Auto".
    void ApplyColorToPenStyle(std::uint32_t rgb);
    // At the first user level, turns the title stacks to the page of the current frame (3
    // while playback runs).
    void UpdateTitleStacks();
    [[nodiscard]] QWidget* GetBrushPreview() const { return m_brushPreview; }
    // The next document's layout makes a brush preview of its own.
    void ReleaseBrushPreview();

    void OnFrameRateSliderChanged(int position);
    void OnBrushSizeSliderChanged(int value);
    [[nodiscard]] const JyxBrushSizeSlider& GetBrushSizeSlider() const { return *m_brushSizeSlider; }
    // The colour button that was clicked (the sender of the click); nothing for null.
    void OnColorButtonClicked(const QPushButton* button);
    // Applies the button's colour and opens the floating colour picker on it; every colour
    // picked there recolours the button and is applied in turn.
    void OnColorButtonDoubleClicked(QPushButton* button);

private:
    JyxApplication& m_application;
    QPointer<QWidget> m_brushPreview;  // in its frame; one per document
    std::unique_ptr<JyxColorPotListener> m_potListener;
    std::unique_ptr<JyxBrushSizeSlider> m_brushSizeSlider;  // keeps the layout's slider on the pen
};
