// Saves what the display shows as a PNG: `app_screen_grabber <file>`, run with DISPLAY set
// to the display to look at. A second program, so that the test can look at a display of
// its own without connecting to it.
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QGuiApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 3;
    return screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 4;
}
