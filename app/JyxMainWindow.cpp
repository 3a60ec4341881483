/*
 * Keeps the window's place and size from one run to the next and lets its owner refuse a close. A
 * close that is allowed saves the geometry, and RestoreMainWindowGeometry reads it back from the
 * same preference key. When that yields nothing usable, a default size is computed from the screen
 * area and the height of the menu bar.
 */
#include "app/JyxMainWindow.h"

#include "platform/PR_Preferences.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <string>
#include <utility>

namespace {

constexpr char16_t kGroup[] = u"General";
constexpr char16_t kKey[] = u"mainWindowPos";

// The height the menu bar takes once its menus are in: before the first layout build it is
// still empty, and an empty bar asks for no height.
int filledMenuBarHeight(const QMainWindow& window) {
    const QMenuBar* bar = window.menuBar();
    if (bar == nullptr) return 0;
    if (!bar->actions().isEmpty()) return bar->sizeHint().height();
    // A throwaway bar with one menu, in the real bar's font and style, stands in for the height
    // the filled bar will have.
    QMenuBar sample;
    sample.setFont(bar->font());
    sample.setStyle(bar->style());
    sample.addMenu(QStringLiteral("File"));
    return sample.sizeHint().height();
}

}  // namespace

JyxMainWindow::JyxMainWindow(CloseQuestion mayClose) : m_mayClose(std::move(mayClose)) {}

QMenu* JyxMainWindow::createPopupMenu() { return new QMenu(this); }

void JyxMainWindow::closeEvent(QCloseEvent* event) {
    if (m_mayClose && !m_mayClose()) {
        event->ignore();
        return;
    }
    // Saved only once the close is certain; a refused close leaves the stored geometry as it was.
    SaveMainWindowGeometry(*this);
    event->accept();
}

void RestoreMainWindowGeometry(QMainWindow& window, const QRect& available) {
    const std::string saved = PR_Preferences::ReadHexString(kGroup, kKey, std::string());
    // Text that Qt rejects as geometry is treated like a first start.
    if (!saved.empty() && window.restoreGeometry(QByteArray::fromStdString(saved))) return;

    QRect area = available;
    if (area.isEmpty()) {
        const QScreen* screen = window.screen();
        area = screen != nullptr ? screen->availableGeometry() : QRect();
    }
    const int menuHeight = filledMenuBarHeight(window);
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const int decorationWidth = frame.width() - client.width();
    const int decorationHeight = frame.height() - client.height() + menuHeight;
    if (kMainWindowWidth + decorationWidth < area.width() && kMainWindowHeight + decorationHeight < area.height()) {
        // In an area of 1920 by 1040 at the origin, a menu bar of 22 gives a window of 1015 by
        // 692, moved to 452, 174.
        const int height = kMainWindowHeight + menuHeight;
        window.resize(kMainWindowWidth, height);
        window.move(area.left() + (area.width() - kMainWindowWidth) / 2, area.top() + (area.height() - height) / 2);
    } else {
        window.showMaximized();
    }
}

void SaveMainWindowGeometry(const QMainWindow& window) {
    (void)PR_Preferences::WriteHexString(kGroup, kKey, window.saveGeometry().toStdString());
}
