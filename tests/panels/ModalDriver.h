#pragma once
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

// Runs the action on the modal dialog that the code under test opens next, as soon as it is
// up; gives up (closing nothing) after a number of tries. Call before the code that runs the
// dialog.
inline void WhenModal(std::function<void(QWidget*)> action, int tries = 200) {
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [action = std::move(action), attempt](int left) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            action(modal);
            return;
        }
        if (left > 0) QTimer::singleShot(5, [attempt, left] { (*attempt)(left - 1); });
    };
    QTimer::singleShot(0, [attempt, tries] { (*attempt)(tries); });
}
