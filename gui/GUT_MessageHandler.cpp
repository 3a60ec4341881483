/*
 * Builds modal message boxes, runs them and turns the pressed button into a number. ShowMessage
 * and AskSaveChanges differ in what they hand to RunBox, which creates the box, adds the buttons,
 * waits in exec() and maps the answer. ShowMessageWithCheckBox goes through the same steps itself,
 * because it needs another box class and reads the check box afterwards. No state is kept between
 * calls.
 */
#include "gui/GUT_MessageHandler.h"

#include "gui/AnnoyingMessageBox.h"
#include "gui/GUT_MainWindow.h"

#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QCheckBox>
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

// A given title wins. With neither a title nor a configuration the caption is empty.
UT_String CaptionOf(const UT_String& title) {
    if (!title.empty()) return title;
    const UT_Config* config = UT_Config::Instance();
    return config ? config->GetString(kTitleString) : UT_String();
}

// Standard labels are looked up as string keys; any other label is shown as it was given.
UT_String Localized(const UT_String& label) {
    return UT_IsStandardButtonLabel(label) ? UT_GetLocalizedString(label) : label;
}

// Which button Escape and the window's close button press.
enum class EscapeTo { Third, Second };

// The buttons of a box, in the order of its labels; absent ones are null.
struct Buttons {
    QAbstractButton* first = nullptr;
    QAbstractButton* second = nullptr;
    QAbstractButton* third = nullptr;
};

Buttons AddButtons(QMessageBox& box, const UT_String& first, const UT_String& second, const UT_String& third,
                   EscapeTo escape) {
    Buttons buttons;
    buttons.first = box.addButton(QMessageBox::Ok);
    // Adding a standard button returns a QPushButton, so the cast back from the base pointer
    // holds.
    box.setDefaultButton(static_cast<QPushButton*>(buttons.first));
    if (!second.empty()) buttons.second = box.addButton(QMessageBox::Cancel);
    if (!third.empty()) buttons.third = box.addButton(QMessageBox::Abort);
    // When neither branch applies, Qt chooses the escape button itself: the only button, or Cancel
    // beside OK. Escape in a box with OK alone therefore answers 1.
    if (escape == EscapeTo::Second && buttons.second != nullptr) box.setEscapeButton(buttons.second);
    else if (buttons.third != nullptr) box.setEscapeButton(buttons.third);
    // Only the text changes. The button keeps its standard role, which lets AskSaveChanges show
    // "No" on the Abort button.
    if (!first.empty()) buttons.first->setText(UT_QStringFromWString(first));
    if (buttons.second != nullptr) buttons.second->setText(UT_QStringFromWString(second));
    if (buttons.third != nullptr) buttons.third->setText(UT_QStringFromWString(third));
    return buttons;
}

void PrepareBox(QMessageBox& box) {
    // Done before exec(), since changing the window flags hides a widget that is already visible.
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
}

int AnswerOf(const QMessageBox& box, const Buttons& buttons) {
    const QAbstractButton* pressed = box.clickedButton();
    // Has to come before the comparisons: absent buttons are null, so a null pressed would match a
    // missing third button and answer 2.
    if (pressed == nullptr) return kAnswerOther;
    if (pressed == buttons.first) return kAnswerOk;
    if (pressed == buttons.third) return kAnswerThird;
    return kAnswerOther;
}

int RunBox(QWidget* parent, UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& first,
           const UT_String& second, const UT_String& third, EscapeTo escape) {
    QMessageBox box(IconOf(kind), UT_QStringFromWString(CaptionOf(title)), UT_QStringFromWString(text),
                    QMessageBox::NoButton, parent);
    PrepareBox(box);
    const Buttons buttons = AddButtons(box, first, second, third, escape);
    box.exec();
    // The buttons belong to the box, so the answer is worked out while the box still exists.
    return AnswerOf(box, buttons);
}

}  // namespace

int GUT_MessageHandler::ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text,
                                    const UT_String& firstButton, const UT_String& secondButton,
                                    const UT_String& thirdButton) {
    return RunBox(GUT_GetMainWindow(), kind, title, text, firstButton, secondButton, thirdButton, EscapeTo::Third);
}

int GUT_MessageHandler::AskSaveChanges(QWidget* parent, const UT_String& documentName, const UT_String& furtherText) {
    const UT_String text = !furtherText.empty()
                               ? furtherText
                               : UT_FormatWString(UT_GetLocalizedString("IDS_KWY_SAVE_CHANGES"), documentName);
    // The label order matters: Cancel is second, so EscapeTo::Second ties Escape to it and
    // AnswerOf gives 0, while No is third and gives 2.
    return RunBox(parent != nullptr ? parent : GUT_GetMainWindow(), UT_MessageKind::Information, UT_String(), text,
                  Localized(u"Yes"), Localized(u"Cancel"), Localized(u"No"), EscapeTo::Second);
}

int GUT_MessageHandler::ShowMessageWithCheckBox(UT_MessageKind kind, const UT_String& text, bool& checked) {
    checked = false;
    AnnoyingMessageBox box(UT_QStringFromWString(CaptionOf(UT_String())), UT_QStringFromWString(text), IconOf(kind),
                           QMessageBox::NoButton, QMessageBox::NoButton, QMessageBox::NoButton, GUT_GetMainWindow());
    PrepareBox(box);
    // Three empty labels leave just the OK button with Qt's own text.
    const Buttons buttons = AddButtons(box, UT_String(), UT_String(), UT_String(), EscapeTo::Third);
    box.PlaceCheckBox();
    box.exec();
    checked = box.GetCheckBox()->isChecked();
    return AnswerOf(box, buttons);
}
