#pragma once
#include "bitmap/scanner/UT_ScanChoices.h"

#include <QtWidgets/QDialog>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The scanner's settings while a source is enabled: mode, resolution, the area in
// millimetres and the number of pages per scan (0: the whole feeder). Scan runs the scan
// callback; Close, the window's close button and Escape run the close callback. The dialog
// itself stays open until its owner hides it.
class UT_ScannerOptionsDialog : public QDialog {
public:
    UT_ScannerOptionsDialog(const UT_ScanOptionsInfo& info, QWidget* parent);

    void SetOnScan(std::function<void()> onScan) { m_onScan = std::move(onScan); }
    void SetOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }
    // What the fields hold now.
    [[nodiscard]] UT_ScanChoices GetChoices() const;
    // Tells the user that the device did not take the settings.
    void ShowRefused();

    [[nodiscard]] QPushButton* GetScanButton() const noexcept { return m_scan; }
    [[nodiscard]] QPushButton* GetCloseButton() const noexcept { return m_close; }
    [[nodiscard]] QComboBox* GetModeBox() const noexcept { return m_mode; }
    [[nodiscard]] QDoubleSpinBox* GetResolutionBox() const noexcept { return m_resolution; }
    [[nodiscard]] QSpinBox* GetPagesBox() const noexcept { return m_pages; }

    void reject() override;

private:
    void Scan();

    std::function<void()> m_onScan;
    std::function<void()> m_onClose;
    bool m_hasArea = false;
    QComboBox* m_mode = nullptr;  // child widgets from here on
    QDoubleSpinBox* m_resolution = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QSpinBox* m_pages = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_scan = nullptr;
    QPushButton* m_close = nullptr;
};
