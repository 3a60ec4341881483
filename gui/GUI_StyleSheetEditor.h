#pragma once
#include <QtWidgets/QWidget>

class QComboBox;
class QPushButton;
class QTextEdit;

// A tool window for trying widget styles and style sheets on the running application: a box of
// the toolkit's styles, a box of the program's sheets ("Default", "Coffee", "Pagefold", read
// from "Styles/<name in lower case>.qss"), the sheet's text to edit, and Apply. A chosen sheet
// is applied at once; an edited text when Apply is pressed. The sheet "Coffee" is applied when
// the window is built. A sheet that cannot be read applies as the empty sheet.
class GUI_StyleSheetEditor : public QWidget {
    Q_OBJECT
public:
    GUI_StyleSheetEditor(QWidget* parent, const QString& name);

    [[nodiscard]] QComboBox* GetStyleBox() const noexcept { return m_styleBox; }
    [[nodiscard]] QComboBox* GetStyleSheetBox() const noexcept { return m_sheetBox; }
    [[nodiscard]] QTextEdit* GetSheetText() const noexcept { return m_sheetText; }
    [[nodiscard]] QPushButton* GetApplyButton() const noexcept { return m_applyButton; }

public slots:
    void OnStyleComboActivated(const QString& styleName);
    void OnStyleSheetComboActivated(const QString& sheetName);
    void OnStyleTextEditTextChanged();
    void OnApplyButtonClicked();

private:
    void LoadStyleSheet(const QString& sheetName);

    QComboBox* m_styleBox;
    QComboBox* m_sheetBox;
    QTextEdit* m_sheetText;
    QPushButton* m_applyButton;
};
