/*
 * Loads a dialog from a form or layout file, runs it and turns the ways it can be closed into one
 * result code. Both loaders build the new widget completely before ReplaceDialog swaps it in, so a
 * failed load leaves the old dialog working. Connections belong to the loaded widget, so
 * ConnectOKCancel has to follow each load. Accept and Reject set the code and hide the dialog,
 * which ends the modal loop in Exec.
 */
#include "gui/UI_DialogController.h"

#include "gui/UI_OKCancelButtons.h"
#include "gui/UI_WidgetFactory.h"
#include "gui/detail/helpStrings.h"
#include "gui/styled/ZUL_View.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"
#include "platform/UT_XmlReader.h"

#include <QtCore/QBuffer>
#include <QtCore/QDebug>
#include <QtCore/QXmlStreamReader>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>

#include <memory>
#include <vector>

namespace {

UT_String PathOf(const char* path) { return path ? UT_WStringFromCString(path) : UT_String(); }

QString HelpText(const QString& key) {
    if (key.isEmpty()) return key;
    const QString text =
        UT_QStringFromWString(UT_GetLocalizedString(UT_WStringFromQString(key), gui_detail::kHelpTable));
    // A missing table reads as empty texts: the key is better than nothing then.
    return text.isEmpty() ? key : text;
}

void ApplyHelp(QWidget* widget) {
    if (!widget->toolTip().isEmpty()) widget->setToolTip(HelpText(widget->toolTip()));
    if (!widget->whatsThis().isEmpty()) widget->setWhatsThis(HelpText(widget->whatsThis()));
}

// The loader makes a form's widgets recursively, one call deeper for each level of nesting.
// The program's forms nest widgets 4 deep and hold under a hundred of them.
constexpr int kMaxFormWidgetDepth = 32;
constexpr int kMaxFormWidgets = 2'000;

// The form's bytes, read through the bounded XML reader and refused (with a warning naming the
// file) when its widgets nest too deep or are too many.
bool readForm(const QString& path, QByteArray& form) {
    QString error;
    if (!UT_XmlReader::ReadCheckedBytes(path, form, error)) return false;
    QXmlStreamReader reader(form);
    reader.setNamespaceProcessing(false);
    std::vector<bool> open;  // per open element: whether it is a widget
    int depth = 0;
    int widgets = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Only widget elements count towards the depth. In widget, layout, item, widget the
            // stack holds four entries while the depth is 2; the stack tells which end tags must
            // lower it.
            if (!open.empty() && open.back()) --depth;
            if (!open.empty()) open.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const bool widget = reader.name() == QLatin1String("widget");
        open.push_back(widget);
        if (!widget) continue;
        // The limits themselves are allowed: 32 nested widgets pass and the 33rd is refused. The
        // check runs ahead of the loader, whose recursion would already be that deep.
        if (++depth > kMaxFormWidgetDepth || ++widgets > kMaxFormWidgets) {
            qWarning().noquote() << QStringLiteral("%1: widgets nest more than %2 deep or number more than %3 (line %4)")
                                        .arg(path)
                                        .arg(kMaxFormWidgetDepth)
                                        .arg(kMaxFormWidgets)
                                        .arg(reader.lineNumber());
            return false;
        }
    }
    return true;
}

}  // namespace

UI_DialogController::UI_DialogController(QObject* parent, const char* name) : QObject(parent) {
    if (name != nullptr) setObjectName(QString::fromUtf8(name));
}

// The pointer is null when a parent widget has already destroyed the dialog, and the delete then
// does nothing.
UI_DialogController::~UI_DialogController() { delete m_dialog.data(); }

bool UI_DialogController::LoadForm(const char* path, QWidget* parent, bool applyHelp) {
    const UT_String relative = PathOf(path);
    // A null or empty path skips the lookup and ends in the same report as a form that is not
    // found.
    const UT_String resolved = relative.empty() ? UT_String() : UT_GetResourcePath(relative);
    QByteArray form;
    if (resolved.empty() || !readForm(UT_QStringFromWString(resolved), form)) {
        ReportMissingForm(relative);
        return false;
    }
    QWidget* loaded = nullptr;
    {
        // The loader gets the very bytes that readForm checked; the file is not read a second
        // time.
        QBuffer buffer(&form);
        UI_WidgetFactory factory;
        if (buffer.open(QIODevice::ReadOnly)) loaded = factory.load(&buffer, parent);
    }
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
    // Owned here until the layout has loaded, so the early return below destroys the half-built
    // dialog and its children.
    auto dialog = std::make_unique<QDialog>(parent);
    if (!ZUL_View(dialog.get(), dialog.get()).Load(UT_QStringFromWString(resolved))) {
        ReportMissingForm(relative);
        return false;
    }
    ReplaceDialog(dialog.release(), applyHelp);
    return true;
}

void UI_DialogController::ReplaceDialog(QWidget* dialog, bool applyHelp) {
    // A load may be started from a signal of a widget in the old dialog. Deleting it at once would
    // destroy the sender while its signal is still being handled.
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
    // Accept and Reject are virtual, so a subclass's override is what the buttons call. Call this
    // once per loaded form: a second call would connect again, and each click would then run
    // Accept twice.
    connect(buttons, &UI_OKCancelButtons::clickedOK, this, &UI_DialogController::Accept);
    connect(buttons, &UI_OKCancelButtons::clickedCancel, this, &UI_DialogController::Reject);
    return buttons;
}

int UI_DialogController::Exec() {
    // A form whose root is not a QDialog has no modal loop. It can be shown with Show, but here it
    // counts as rejected.
    auto* dialog = qobject_cast<QDialog*>(m_dialog.data());
    if (dialog == nullptr) {
        m_resultCode = kResultRejected;
        return m_resultCode;
    }
    m_resultCode = kResultRunning;
    const int closedAs = dialog->exec();
    // The controller's code decides, not exec's return value. After a click on OK, Accept has set
    // 1 and hidden the dialog, while exec returns 0 because hiding does not set the dialog's own
    // result. A code still at -1 means that neither method has set one.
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

// Hides the dialog without calling QDialog::accept, so the dialog's own accepted signal is not
// sent. Whoever needs the outcome reads the result code.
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
    // Losing the focus makes a QLineEdit emit editingFinished, which slots waiting for the
    // finished text rely on. The window comparison leaves a line edit of any other window alone.
    if (edit != nullptr && m_dialog && edit->window() == m_dialog) edit->clearFocus();
}

void UI_DialogController::ApplyHelpTooltips(QWidget* root) {
    if (root == nullptr) return;
    ApplyHelp(root);
    // findChildren searches all levels but leaves out the root itself, hence the separate call
    // above.
    for (QWidget* widget : root->findChildren<QWidget*>()) ApplyHelp(widget);
}
