/*
 * Checks that a movie file can be read, then shows a modal dialog with its name, a close button
 * and, if there is a report, a button that displays it. An unusable file throws before any window
 * appears.
 */
#include "sound/MMX_MoviePlayback.h"

#include "platform/QT_Exception.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

constexpr const char* kTable = "MMX_Strings";

QString Text(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key, kTable)); }

}  // namespace

void MMX_PlayMovieInDialog(const UT_String& path, bool /*withControls*/, bool /*looping*/, const UT_String& report,
                           QWidget* parent) {
    const QString file = UT_QStringFromWString(path);
    QFile movie(file);
    // The tests run left to right and stop at the first failure: opening comes after the check for
    // a regular file, and the size is read only from an open file.
    if (path.empty() || !QFileInfo(file).isFile() || !movie.open(QIODevice::ReadOnly) || movie.size() == 0)
        throw QT_Exception(QT_Exception::kNullResult);
    movie.close();

    QDialog dialog(parent);
    dialog.setWindowTitle(QFileInfo(file).fileName());
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QFileInfo(file).fileName(), &dialog));
    auto* buttons = new QDialogButtonBox(&dialog);
    if (!report.empty()) {
        QPushButton* reportButton = buttons->addButton(Text("IDS_MOVIE_PLAYBACK_REPORT"), QDialogButtonBox::ActionRole);
        // The report is captured by value. The button has the action role, so the dialog stays
        // open after showing it.
        QObject::connect(reportButton, &QPushButton::clicked, &dialog, [report] {
            static_cast<void>(UT_ShowMessage(UT_MessageKind::Information, {}, report));
        });
    }
    QPushButton* close = buttons->addButton(Text("IDS_MOVIE_PLAYBACK_CLOSE"), QDialogButtonBox::RejectRole);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Blocks until the dialog is closed; the child widgets are then deleted with it.
    dialog.exec();
}
