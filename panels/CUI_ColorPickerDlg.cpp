/*
 * Builds a colour dialog at run time from a layout and links its two parts. SetColor does the
 * whole setup in order: window flags, title and icon, the layout, the search for the parts by
 * object name, and then the starting colour. Later selections in the sampling image reach the
 * preview through OnNewSelectedColor, and GetColor reads the result from the sampling image, so
 * the dialog holds no colour of its own.
 */
#include "panels/CUI_ColorPickerDlg.h"

#include "panels/CUI_ColorPreview.h"
#include "panels/CUI_ColorSampling.h"

#include "gui/styled/ZUL_View.h"

#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QLoggingCategory>
#include <QtGui/QIcon>
#include <QtWidgets/QFrame>

namespace {

// The names of the dialog's parts, for whoever writes a layout (QT_LOGGING_RULES="pv.colorpicker.debug=true").
Q_LOGGING_CATEGORY(lcColorPickerDialog, "pv.colorpicker", QtInfoMsg)

// Qt::Dialog with the system menu: the window flags of the dialog unless configured otherwise.
constexpr Qt::WindowFlags kPickerWindowFlags = Qt::Dialog | Qt::WindowSystemMenuHint;

}  // namespace

CUI_ColorPickerDlg::CUI_ColorPickerDlg(QWidget* parent, int userLevel) : QDialog(parent), m_userLevel(userLevel) {
    setModal(true);
}

// A null result makes SetColor skip the loading: level 4, for example, gives a dialog without
// parts.
const char16_t* CUI_ColorPickerDlg::LayoutOfLevel(int userLevel) {
    switch (userLevel) {
    case 1:
    case 2:
        return kSimpleLayout;
    case 3:
        return kComplexLayout;
    default:
        return nullptr;
    }
}

void CUI_ColorPickerDlg::SetColor(const QRgb* rgb) {
    const QRgb start = rgb != nullptr ? *rgb : 0;
    ZUL_View view(this, this);
    // setWindowFlags hides a window that is already visible, so this has to come before the dialog
    // is shown.
    if (!UT_Config::FlagOr(kPlainWindowFlag, false)) setWindowFlags(kPickerWindowFlags);
    if (const UT_Config* config = UT_Config::Instance()) {
        setWindowTitle(UT_QStringFromWString(config->GetApplicationName()));
        const UT_String icon = UT_GetResourcePath(config->GetString(kIconString));
        if (!icon.empty()) setWindowIcon(QIcon(UT_QStringFromWString(icon)));
    }
    if (const char16_t* layout = LayoutOfLevel(m_userLevel)) {
        const UT_String path = UT_GetResourcePath(layout);
        // A layout that cannot be read leaves a dialog without parts, which still runs.
        if (!path.empty()) (void)view.Load(UT_QStringFromWString(path));
    }
    auto* frame = findChild<QFrame*>(QStringLiteral("frame"));
    if (frame != nullptr) {
        for (const QWidget* child : frame->findChildren<QWidget*>())
            if (!child->objectName().isEmpty()) qCDebug(lcColorPickerDialog) << "colour picker dialog part:" << child->objectName();
        m_sampling = frame->findChild<CUI_ColorSampling*>(QStringLiteral("colorSamplingImage"));
        m_preview = frame->findChild<CUI_ColorPreview*>(QStringLiteral("colorPreview"));
    }
    if (m_sampling != nullptr) {
        // Selected before the connect, so this first selection does not run OnNewSelectedColor. A
        // second call of SetColor would connect the signal twice.
        m_sampling->SelectColor(start);
        connect(m_sampling, &CUI_ColorSampling::ColorSelected, this, &CUI_ColorPickerDlg::OnNewSelectedColor);
    }
    if (m_preview != nullptr) {
        m_preview->SetColor(QColor::fromRgb(start));
        m_preview->show();
        // QColor::fromRgb ignores the alpha in a QRgb, so 0, the answer without a sampling image,
        // shows as opaque black.
        m_preview->SetColor(QColor::fromRgb(GetColor()));
    }
}

QRgb CUI_ColorPickerDlg::GetColor() const { return m_sampling != nullptr ? m_sampling->GetColor() : 0; }

void CUI_ColorPickerDlg::OnNewSelectedColor() {
    if (m_preview != nullptr && m_sampling != nullptr) m_preview->SetColor(QColor::fromRgb(m_sampling->GetColor()));
}

void CUI_ColorPickerDlg::mouseMoveEvent(QMouseEvent* event) {
    QDialog::mouseMoveEvent(event);
    if (m_sampling != nullptr && m_sampling->IsPressed()) update();
}
