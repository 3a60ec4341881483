#pragma once
#include "gui/UI_DialogController.h"

#include "platform/UT_String.h"

class QPlainTextEdit;

// Asks for the note of an element or a cell, several lines long.
class DS_AnnotationDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/DS_AnnotationDlg.ui";

    explicit DS_AnnotationDlg(QWidget* parent);

    void SetText(const UT_String& text);
    [[nodiscard]] UT_String GetText() const;

private:
    QPlainTextEdit* m_annotationEdit = nullptr;  // the form's
};
