#include "bitmap/scanner/UT_ScannerOptionsDialog.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace {

// Pages per scan the dialog offers; 0 stands for the whole feeder.
constexpr int kMaxPages = 999;
// Shown when the device gives no range for a setting.
constexpr double kDefaultMaxResolution = 1200.0;
constexpr double kDefaultMaxArea = 1000.0;  // millimetres

QString uiText(const char* text) { return QCoreApplication::translate("UT_ScannerOptionsDialog", text); }

QDoubleSpinBox* makeSpin(QWidget* parent, double min, double max, double value, const QString& suffix) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setDecimals(1);
    spin->setRange(min, max);
    spin->setValue(value);
    spin->setSuffix(suffix);
    return spin;
}

}  // namespace

UT_ScannerOptionsDialog::UT_ScannerOptionsDialog(const UT_ScanOptionsInfo& info, QWidget* parent) : QDialog(parent) {
    setWindowTitle(uiText("Scan"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    m_mode = new QComboBox(this);
    for (const std::string& mode : info.modes) m_mode->addItem(QString::fromStdString(mode));
    m_mode->setCurrentText(QString::fromStdString(info.current.mode));
    m_mode->setEnabled(!info.modes.empty());
    form->addRow(uiText("Mode:"), m_mode);

    const UT_ScanOptionsInfo::Range resolution = info.resolution.value_or(UT_ScanOptionsInfo::Range{1.0, kDefaultMaxResolution});
    m_resolution = makeSpin(this, resolution.min, resolution.max, info.current.resolution, uiText(" dpi"));
    m_resolution->setEnabled(info.resolution.has_value());
    form->addRow(uiText("Resolution:"), m_resolution);

    m_hasArea = info.areaX && info.areaY && info.current.area;
    const UT_ScanOptionsInfo::Range x = info.areaX.value_or(UT_ScanOptionsInfo::Range{0.0, kDefaultMaxArea});
    const UT_ScanOptionsInfo::Range y = info.areaY.value_or(UT_ScanOptionsInfo::Range{0.0, kDefaultMaxArea});
    const UT_ScanArea area = info.current.area.value_or(UT_ScanArea{});
    const QString mm = uiText(" mm");
    m_left = makeSpin(this, x.min, x.max, area.left, mm);
    m_top = makeSpin(this, y.min, y.max, area.top, mm);
    m_width = makeSpin(this, 0.0, x.max - x.min, area.width, mm);
    m_height = makeSpin(this, 0.0, y.max - y.min, area.height, mm);
    for (QDoubleSpinBox* spin : {m_left, m_top, m_width, m_height}) spin->setEnabled(m_hasArea);
    form->addRow(uiText("Left:"), m_left);
    form->addRow(uiText("Top:"), m_top);
    form->addRow(uiText("Width:"), m_width);
    form->addRow(uiText("Height:"), m_height);

    m_pages = new QSpinBox(this);
    m_pages->setRange(0, kMaxPages);
    m_pages->setSpecialValueText(uiText("All"));
    m_pages->setValue(info.current.pageCount);
    form->addRow(uiText("Pages:"), m_pages);

    m_status = new QLabel(this);
    m_status->setVisible(false);
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_scan = new QPushButton(uiText("Scan"), this);
    m_scan->setDefault(true);
    m_close = new QPushButton(uiText("Close"), this);
    buttons->addWidget(m_scan);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_scan, &QPushButton::clicked, this, [this] { Scan(); });
    connect(m_close, &QPushButton::clicked, this, [this] { reject(); });
}

UT_ScanChoices UT_ScannerOptionsDialog::GetChoices() const {
    UT_ScanChoices choices;
    if (m_mode->isEnabled()) choices.mode = m_mode->currentText().toStdString();
    if (m_resolution->isEnabled()) choices.resolution = m_resolution->value();
    if (m_hasArea) choices.area = UT_ScanArea{m_left->value(), m_top->value(), m_width->value(), m_height->value()};
    choices.pageCount = m_pages->value();
    return choices;
}

void UT_ScannerOptionsDialog::ShowRefused() {
    m_status->setText(uiText("The scanner does not accept these settings."));
    m_status->setVisible(true);
}

void UT_ScannerOptionsDialog::Scan() {
    m_status->setVisible(false);
    // A copy: the callback may replace the dialog's callbacks.
    if (const std::function<void()> onScan = m_onScan) onScan();
}

void UT_ScannerOptionsDialog::reject() {
    if (const std::function<void()> onClose = m_onClose) onClose();
}
