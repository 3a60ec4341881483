/*
 * Fills the form with a default frame and, on OK, copies the typed frame and the chosen kind into
 * plain members for the caller to read. Either widget may be absent from the form, so each use
 * tests for null.
 */
#include "sceneplanning/AddControlPointDlg.h"

#include <QtGui/QDoubleValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace {

// The default frame as written: six significant digits, exponent form past them.
constexpr char kDefaultFormat = 'g';
constexpr int kDefaultPrecision = 6;

}  // namespace

AddControlPointDlg::AddControlPointDlg(QWidget* parent, double defaultFrame)
    : UI_DialogController(parent, "AddControlPointDlg") {
    (void)LoadForm(kFormPath, parent, true);
    m_frameEdit = FindWidget<QLineEdit>("frame");
    m_typeBox = FindWidget<QComboBox>("type");
    if (m_frameEdit != nullptr) {
        auto* validator = new QDoubleValidator(kMinFrame, kMaxFrame, kFrameDecimals, m_frameEdit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        m_frameEdit->setValidator(validator);
        m_frameEdit->setText(QString::number(defaultFrame, kDefaultFormat, kDefaultPrecision));
    }
    if (m_typeBox != nullptr) m_typeBox->setCurrentIndex(0);
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

void AddControlPointDlg::Accept() {
    bool ok = false;
    const double typed = m_frameEdit != nullptr ? m_frameEdit->text().toDouble(&ok) : 0.0;
    // The fallback 0 lies below kMinFrame, so it cannot pass for a frame in the accepted range.
    m_frame = ok ? typed : 0.0;
    m_kind = m_typeBox != nullptr ? m_typeBox->currentIndex() : 0;
    UI_DialogController::Accept();
}
