/*
 * Sorts a target into web address or local path, turns it into a QUrl and passes that to the
 * installed opener or, when none is set, to QDesktopServices.
 */
#include "platform/UT_ShellOpen.h"

#include "platform/UT_QtString.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <utility>

namespace {

UT_UrlOpener& installedOpener() {
    static UT_UrlOpener opener;
    return opener;
}

bool openUrl(const QUrl& url) {
    const UT_UrlOpener& opener = installedOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

}  // namespace

bool UT_IsWebAddress(const UT_String& text) {
    return text.starts_with(u"http://") || text.starts_with(u"https://");
}

bool UT_ShellOpen(const UT_String& target, const UT_String& /*workingFolder*/) {
    const QString text = UT_QStringFromWString(target);
    if (UT_IsWebAddress(target)) {
        const QUrl url(text, QUrl::StrictMode);
        return url.isValid() && openUrl(url);
    }
    // isFile is false for folders and missing paths, so neither reaches the opener;
    // UT_OpenLocalFile makes no such check.
    const QFileInfo file(text);
    if (text.isEmpty() || !file.isFile()) return false;
    // Made absolute so that the URL does not depend on the current folder.
    return openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool UT_OpenLocalFile(const UT_String& path) { return openUrl(QUrl::fromLocalFile(UT_QStringFromWString(path))); }

void UT_SetUrlOpener(UT_UrlOpener opener) { installedOpener() = std::move(opener); }
