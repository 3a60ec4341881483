/*
 * Closes a shown window from inside the running event loop, which must then return 0.
 */
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

TEST(MainWindow, ClosingTheOnlyWindowEndsTheEventLoop) {
    QMainWindow window;
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window.isVisible());
}
