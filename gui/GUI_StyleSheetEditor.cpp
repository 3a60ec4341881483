/*
 * Lets the user switch the running application's widget style and style sheet. Choosing a sheet
 * goes through LoadStyleSheet, which fills the editor and applies the text at once, while typed
 * changes wait for Apply. The Apply button is enabled by any change of the text and disabled again
 * once a sheet or style has been set.
 */
#include "gui/GUI_StyleSheetEditor.h"

#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QTextEdit>

GUI_StyleSheetEditor::GUI_StyleSheetEditor(QWidget* parent, const QString& name)
    : QWidget(parent, Qt::Window),
      m_styleBox(new QComboBox(this)),
      m_sheetBox(new QComboBox(this)),
      m_sheetText(new QTextEdit(this)),
      m_applyButton(new QPushButton(QStringLiteral("Apply"), this)) {
    setObjectName(name);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Style:"), this), 0, 0);
    grid->addWidget(m_styleBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Style Sheet:"), this), 0, 2);
    grid->addWidget(m_sheetBox, 0, 3);
    // The text covers rows 1 and 2 across all four columns, which puts Apply in row 3.
    grid->addWidget(m_sheetText, 1, 0, 2, 4);
    grid->addWidget(m_applyButton, 3, 3);
    m_sheetBox->addItems({QStringLiteral("Default"), QStringLiteral("Coffee"), QStringLiteral("Pagefold")});

    connect(m_styleBox, &QComboBox::textActivated, this, &GUI_StyleSheetEditor::OnStyleComboActivated);
    connect(m_sheetBox, &QComboBox::textActivated, this, &GUI_StyleSheetEditor::OnStyleSheetComboActivated);
    connect(m_applyButton, &QPushButton::clicked, this, &GUI_StyleSheetEditor::OnApplyButtonClicked);
    connect(m_sheetText, &QTextEdit::textChanged, this, &GUI_StyleSheetEditor::OnStyleTextEditTextChanged);

    m_styleBox->addItems(QStyleFactory::keys());
    // The current style's short name, from its class name, selects its entry exactly.
    m_styleBox->setCurrentIndex(-1);
    // The pattern must match the whole class name: QFusionStyle gives "Fusion". If the name does
    // not match or is not among the entries, the box shows no selection.
    static const QRegularExpression kStyleClass(QRegularExpression::anchoredPattern(QStringLiteral("Q(.*)Style")));
    const QRegularExpressionMatch match =
        kStyleClass.match(QString::fromLatin1(QApplication::style()->metaObject()->className()));
    if (match.hasMatch()) m_styleBox->setCurrentIndex(m_styleBox->findText(match.captured(1), Qt::MatchExactly | Qt::MatchCaseSensitive));

    m_sheetBox->setCurrentIndex(m_sheetBox->findText(QStringLiteral("Coffee")));
    // Selecting an entry from code does not emit textActivated, so the sheet is loaded explicitly.
    LoadStyleSheet(QStringLiteral("Coffee"));
}

void GUI_StyleSheetEditor::OnStyleComboActivated(const QString& styleName) {
    QApplication::setStyle(styleName);
    m_applyButton->setEnabled(false);
}

void GUI_StyleSheetEditor::OnStyleSheetComboActivated(const QString& sheetName) { LoadStyleSheet(sheetName); }

void GUI_StyleSheetEditor::OnStyleTextEditTextChanged() { m_applyButton->setEnabled(true); }

void GUI_StyleSheetEditor::OnApplyButtonClicked() {
    qApp->setStyleSheet(m_sheetText->toPlainText());
    m_applyButton->setEnabled(false);
}

// "Coffee" becomes "Styles/coffee.qss". An empty path or a failed open leaves the text empty, and
// applying that removes the sheet in force.
void GUI_StyleSheetEditor::LoadStyleSheet(const QString& sheetName) {
    const UT_String relative = UT_WStringFromQString(QStringLiteral("Styles/") + sheetName.toLower() + QStringLiteral(".qss"));
    QString sheet;
    const UT_String path = UT_GetResourcePath(relative);
    QFile file(UT_QStringFromWString(path));
    // Bytes are read as Latin-1, so the sheet files have to keep to that encoding.
    if (!path.empty() && file.open(QIODevice::ReadOnly)) sheet = QString::fromLatin1(file.readAll());
    m_sheetText->setPlainText(sheet);
    qApp->setStyleSheet(sheet);
    // This must follow setPlainText, whose textChanged signal has just enabled the button although
    // the text shown is already applied.
    m_applyButton->setEnabled(false);
}
