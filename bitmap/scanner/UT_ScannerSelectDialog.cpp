#include "bitmap/scanner/UT_ScannerSelectDialog.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QString selectDialogText(const char* text) { return QCoreApplication::translate("UT_ScannerSelectDialog", text); }

QString describe(const UT_ScannerDevice& device) {
    const QString model = QString::fromStdString(device.vendor + " " + device.model).trimmed();
    const QString name = QString::fromStdString(device.name);
    return model.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(model, name);
}

}  // namespace

UT_ScannerSelectDialog::UT_ScannerSelectDialog(std::vector<UT_ScannerDevice> devices, QWidget* parent)
    : QDialog(parent), m_devices(std::move(devices)) {
    setWindowTitle(selectDialogText("Select Source"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(m_devices.empty() ? selectDialogText("No scanner was found.") : selectDialogText("Sources:"), this));
    m_list = new QListWidget(this);
    for (const UT_ScannerDevice& device : m_devices) m_list->addItem(describe(device));
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_ok->setEnabled(row >= 0); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    m_ok->setEnabled(false);
    SetCurrentRow(m_devices.empty() ? -1 : 0);
}

std::optional<std::string> UT_ScannerSelectDialog::GetChosenName() const {
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_devices.size())) return std::nullopt;
    return m_devices[static_cast<std::size_t>(row)].name;
}

void UT_ScannerSelectDialog::SetCurrentRow(int row) {
    m_list->setCurrentRow(row);
    m_ok->setEnabled(row >= 0 && row < static_cast<int>(m_devices.size()));
}
