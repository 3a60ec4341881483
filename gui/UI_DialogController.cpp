#include "gui/UI_DialogController.h"

#include "gui/UI_OKCancelButtons.h"
#include "gui/UI_WidgetFactory.h"
#include "gui/styled/ZUL_View.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace {

constexpr char kHelpTable[] = "UI_HelpStringsPC";

UT_String PathOf(const char* path) { return path ? UT_WStringFromCString(path) : UT_String(); }

QString HelpText(const QString& key) {
    if (key.isEmpty()) return key;
    const QString text = UT_QStringFromWString(UT_GetLocalizedString(UT_WStringFromQString(key), kHelpTable));
    // A missing table reads as empty texts: the key is better than nothing then.
    return text.isEmpty() ? key : text;
}

void ApplyHelp(QWidget* widget) {
    if (!widget->toolTip().isEmpty()) widget->setToolTip(HelpText(widget->toolTip()));
    if (!widget->whatsThis().isEmpty()) widget->setWhatsThis(HelpText(widget->whatsThis()));
}

}  // namespace

UI_DialogController::UI_DialogController(QObject* parent, const char* name) : QObject(parent) {
    if (name != nullptr) setObjectName(QString::fromUtf8(name));
}

UI_DialogController::~UI_DialogController() { delete m_dialog.data(); }

bool UI_DialogController::LoadForm(const char* path, QWidget* parent, bool applyHelp) {
    const UT_String relative = PathOf(path);
    const UT_String resolved = relative.empty() ? UT_String() : UT_GetResourcePath(relative);
    QFile file(UT_QStringFromWString(resolved));
    if (resolved.empty() || !file.open(QIODevice::ReadOnly)) {
        ReportMissingForm(relative);
        return false;
    }
    QWidget* loaded = nullptr;
    {
        UI_WidgetFactory factory;
        loaded = factory.load(&file, parent);
    }
    file.close();
    if (loaded == nullptr) {
        ReportMissingForm(relative);
        return false;
    }
    ReplaceDialog(loaded, applyHelp);
    return true;
}

bool UI_DialogController::LoadView(const char* path, QWidget* parent, bool applyHelp) {
    const UT_String relative = PathOf(path);
    const UT_String resolved = relative.empty() ? UT_String() : UT_GetResourcePath(relative);
    if (resolved.empty()) {
        ReportMissingForm(relative);
        return false;
    }
    auto dialog = std::make_unique<QDialog>(parent);
    if (!ZUL_View(dialog.get(), dialog.get()).Load(UT_QStringFromWString(resolved))) {
        ReportMissingForm(relative);
        return false;
    }
    ReplaceDialog(dialog.release(), applyHelp);
    return true;
}

void UI_DialogController::ReplaceDialog(QWidget* dialog, bool applyHelp) {
    if (m_dialog) m_dialog->deleteLater();
    m_dialog = dialog;
    if (applyHelp) ApplyHelpTooltips(dialog);
}

void UI_DialogController::ReportMissingForm(const UT_String& path) {
    UT_ShowMessage(UT_MessageKind::Critical, UT_String(),
                   UT_FormatWString(UT_GetLocalizedString("IDS_UI_FORM_NOT_LOADED", "UI_Strings"), path));
}

UI_OKCancelButtons* UI_DialogController::ConnectOKCancel(const UT_String& name) {
    if (name.empty() || !m_dialog) return nullptr;
    auto* buttons = m_dialog->findChild<UI_OKCancelButtons*>(UT_QStringFromWString(name));
    if (buttons == nullptr) return nullptr;
    connect(buttons, &UI_OKCancelButtons::clickedOK, this, &UI_DialogController::Accept);
    connect(buttons, &UI_OKCancelButtons::clickedCancel, this, &UI_DialogController::Reject);
    return buttons;
}

int UI_DialogController::Exec() {
    auto* dialog = qobject_cast<QDialog*>(m_dialog.data());
    if (dialog == nullptr) {
        m_resultCode = kResultRejected;
        return m_resultCode;
    }
    m_resultCode = kResultRunning;
    const int closedAs = dialog->exec();
    if (m_resultCode != kResultRunning) return m_resultCode;
    // Closed by the window's own means (close button, Escape, or a connection in the form).
    if (closedAs == QDialog::Accepted) Accept();
    else Reject();
    return m_resultCode;
}

void UI_DialogController::Show() {
    if (m_dialog) m_dialog->show();
}

void UI_DialogController::Hide() {
    if (m_dialog) m_dialog->hide();
}

bool UI_DialogController::IsVisible() const { return m_dialog && m_dialog->isVisible(); }

void UI_DialogController::Accept() {
    m_resultCode = kResultAccepted;
    Hide();
}

void UI_DialogController::Reject() {
    m_resultCode = kResultRejected;
    Hide();
}

void UI_DialogController::CommitFocusedLineEdit() {
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (edit != nullptr && m_dialog && edit->window() == m_dialog) edit->clearFocus();
}

void UI_DialogController::ApplyHelpTooltips(QWidget* root) {
    if (root == nullptr) return;
    ApplyHelp(root);
    for (QWidget* widget : root->findChildren<QWidget*>()) ApplyHelp(widget);
}
