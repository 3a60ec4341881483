#pragma once
#include <QtCore/QString>

class QLineEdit;

// The typing rule of element and cell names: 2 to 20 characters, none of . * / \ < > : ? "
// or |, neither the first nor the last a white-space character. It only shapes typing; the
// dialogs check the name again when accepted.
class DS_NameValidator {
public:
    [[nodiscard]] static QString Pattern();
    // Gives the edit a validator of the pattern (owned by the edit); nothing for null.
    static void Install(QLineEdit* edit);
};
