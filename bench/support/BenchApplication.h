#pragma once
// The one application object of a benchmark program, made on first use: every benchmark file
// of the program asks here, since a second application object in one process (or two made and
// destroyed in turn) breaks Qt's state at exit. Without a display, Qt draws off screen.
#include <QtCore/QByteArray>
#include <QtWidgets/QApplication>

#include <cstdlib>

inline QApplication& BenchApplication() {
    static int argc = 1;
    static char name[] = "benchmark";
    static char* argv[] = {name, nullptr};
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}
