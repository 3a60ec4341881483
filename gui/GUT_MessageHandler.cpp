#include "gui/GUT_MessageHandler.h"

#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {

constexpr std::int32_t kTitleString = 9;  // configuration: the product's title for messages
constexpr int kAnswerOk = 1;
constexpr int kAnswerThird = 2;
constexpr int kAnswerOther = 0;

QMessageBox::Icon IconOf(UT_MessageKind kind) {
    switch (kind) {
    case UT_MessageKind::Critical: return QMessageBox::Critical;
    case UT_MessageKind::Warning: return QMessageBox::Warning;
    default: return QMessageBox::Information;
    }
}

}  // namespace

int GUT_MessageHandler::ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text,
                                    const UT_String& firstButton, const UT_String& secondButton,
                                    const UT_String& thirdButton) {
    UT_String caption = title;
    if (caption.empty()) {
        const UT_Config* config = UT_Config::Instance();
        if (config) caption = config->GetString(kTitleString);
    }
    QMessageBox box(IconOf(kind), UT_QStringFromWString(caption), UT_QStringFromWString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    if (!firstButton.empty()) ok->setText(UT_QStringFromWString(firstButton));
    box.setDefaultButton(ok);
    if (!secondButton.empty()) box.addButton(QMessageBox::Cancel)->setText(UT_QStringFromWString(secondButton));
    QPushButton* third = nullptr;
    if (!thirdButton.empty()) {
        third = box.addButton(QMessageBox::Abort);
        third->setText(UT_QStringFromWString(thirdButton));
        box.setEscapeButton(third);
    }
    box.exec();
    const QAbstractButton* pressed = box.clickedButton();
    if (pressed == ok) return kAnswerOk;
    if (third != nullptr && pressed == third) return kAnswerThird;
    return kAnswerOther;
}
