#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    try {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Plumvale Animation"));
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Plumvale Animation"));
        window.resize(1280, 800);
        window.show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return -1;
    }
}
