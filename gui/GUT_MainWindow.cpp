/*
 * Searches Qt's top-level widgets afresh on each call, so no pointer is kept.
 */
#include "gui/GUT_MainWindow.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

QWidget* GUT_GetMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget) != nullptr) return widget;
    return nullptr;
}
