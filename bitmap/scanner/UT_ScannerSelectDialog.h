#pragma once
#include "bitmap/scanner/UT_ScanChoices.h"

#include <QtWidgets/QDialog>

#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// The scanner selection: lists the devices found (model, vendor and device name) and
// answers the one the user picked. OK is enabled only while a device is selected; the
// first device is selected at the start.
class UT_ScannerSelectDialog : public QDialog {
public:
    UT_ScannerSelectDialog(std::vector<UT_ScannerDevice> devices, QWidget* parent);

    // The picked device's name; none when no device is selected.
    [[nodiscard]] std::optional<std::string> GetChosenName() const;
    // Selects a device by its place in the list (-1: none).
    void SetCurrentRow(int row);
    [[nodiscard]] int GetDeviceCount() const noexcept { return static_cast<int>(m_devices.size()); }
    [[nodiscard]] QPushButton* GetOkButton() const noexcept { return m_ok; }

private:
    std::vector<UT_ScannerDevice> m_devices;
    QListWidget* m_list = nullptr;  // child widget
    QPushButton* m_ok = nullptr;    // child widget
};
