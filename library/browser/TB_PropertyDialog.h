#pragma once
#include "gui/UI_DialogController.h"

#include <QtCore/QString>
#include <QtGui/QPixmap>

#include <cstdint>

class QLabel;
class QTableWidget;
class QWidget;

// The read-only property window of a library item: its picture, name, kind, version, author,
// copyright, size, modification date and source, and for a template a table of its elements
// with their frame counts. Built from "forms/TB_PropertiesDlg.ui" and shown without blocking;
// the item list that creates it fills it through the setters. A form that lacks one of the
// nine labels or the table is refused when it loads, with an error naming the missing widget:
// the dialog then has no window, shows nothing and its setters do nothing.
class TB_PropertyDialog : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/TB_PropertiesDlg.ui";

    explicit TB_PropertyDialog(QWidget* parent);
    ~TB_PropertyDialog() override;

    // A copy of the pixmap; an empty one clears the picture.
    void SetPicture(const QPixmap& picture);
    void SetName(const QString& name);
    void SetType(const QString& type);
    void SetVersion(const QString& version);
    void SetArtist(const QString& artist);
    void SetCopyright(const QString& copyright);
    // In decimal, without a unit.
    void SetSize(std::int32_t size);
    void SetModified(const QString& modified);
    void SetSource(const QString& source);
    void ClearDetails();
    // Appends a half-height row: the text, then the frame count in decimal.
    void AddDetail(const QString& text, std::int32_t frames);

    // The form loaded with all its widgets.
    [[nodiscard]] bool IsComplete() const noexcept { return m_detailsTable != nullptr; }
    [[nodiscard]] QTableWidget* GetDetailsTable() const noexcept { return m_detailsTable; }

private:
    // Finds the nine labels and the table; false, after an error naming the first one
    // missing, when the form lacks one.
    bool FindWidgets();
    void SetUpDetailsTable();
    static void SetLabelText(QLabel* label, const QString& text);

    QLabel* m_pictureLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_kindLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLabel* m_authorLabel = nullptr;
    QLabel* m_copyrightLabel = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLabel* m_modifiedLabel = nullptr;
    QLabel* m_sourceLabel = nullptr;
    QTableWidget* m_detailsTable = nullptr;
};
