/*
 * Checks that the chosen movie can be opened, then runs a modal window that names it, shows any
 * report as selectable text and passes the movie to the desktop's player on request. The function
 * returns only once the window is closed.
 */
#include "sound/MMX_QuickTimePlaybackDlg.h"

#include "platform/QT_Exception.h"
#include "platform/UT_QtString.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

void MMX_PlayMovieList(const std::vector<UT_String>& paths, std::size_t& index, bool autoplay,
                       const UT_String& report, QWidget* parent) {
    if (index >= paths.size()) throw QT_Exception(QT_Exception::kNullResult);
    const QString path = UT_QStringFromWString(paths[index]);
    QFile movie(path);
    // Opened only as a test, so that a failure throws before any window is built.
    if (!movie.open(QIODevice::ReadOnly)) throw QT_Exception(QT_Exception::kNullResult);
    movie.close();

    // The dialog lives on the stack and owns the widgets made below, which go with it.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("QuickTimePlaybackDlg"));
    dialog.setWindowTitle(QStringLiteral("Zuvezav Id"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QFileInfo(path).fileName(), &dialog));
    if (!report.empty()) {
        auto* text = new QLabel(UT_QStringFromWString(report), &dialog);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(text);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QPushButton* play = buttons->addButton(QStringLiteral("Play"), QDialogButtonBox::ActionRole);
    QObject::connect(play, &QPushButton::clicked, &dialog,
                     [path] { (void)QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Autoplay starts nothing by itself: it makes Play the button that Enter presses.
    if (autoplay) play->setDefault(true);
    (void)dialog.exec();
}
