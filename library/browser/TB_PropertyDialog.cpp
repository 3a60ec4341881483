/*
 * Fills a form-based window with the properties of a library item. The constructor loads the form,
 * makes it a window of its own, looks up its widgets by name and prepares the details table;
 * callers then push values in through the setters. The widgets are taken all or none: if one is
 * missing, the error is reported and the window deleted. The setters therefore check their widget
 * for null and do nothing without it.
 */
#include "library/browser/TB_PropertyDialog.h"

#include "library/detail/libraryConstants.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

#include <algorithm>

namespace {

constexpr char kDialogName[] = "Property Dialog";
constexpr int kDetailColumns = 2;
// Column 0 asks for three quarters of the table's width and column 1 for half of it; column 0
// then stretches, so that it takes the room beside column 1 and the pair fills the table.
constexpr double kKindColumnShare = 3 * 0.25;
constexpr double kFramesColumnShare = 0.5;

// Names the form, the widget's class and its object name in the message, so the text tells which
// widget the form lacks.
void reportMissingWidget(const char* className, const char* name) {
    (void)UT_ShowError(UT_FormatWString(UT_GetLocalizedString("IDS_TB_FORM_WIDGET_MISSING", kTB_StringTable),
                                        UT_WStringFromCString(TB_PropertyDialog::kFormPath),
                                        UT_WStringFromCString(className), UT_WStringFromCString(name)));
}

}  // namespace

TB_PropertyDialog::TB_PropertyDialog(QWidget* parent) : UI_DialogController(parent, kDialogName) {
    if (!LoadForm(kFormPath, parent, true)) return;
    QWidget* dialog = GetDialog();
    // The form loader makes a form loaded under a parent a plain child widget: the window is
    // a dialog of its own, over its parent rather than inside it.
    dialog->setParent(parent, (dialog->windowFlags() & ~Qt::WindowType_Mask & ~Qt::WindowContextHelpButtonHint) |
                                  Qt::Dialog);
    // On failure FindWidgets has already set the label pointers back to null, so none of them
    // points into the window deleted here.
    if (!FindWidgets()) {
        // A window whose setters would miss a widget is never shown.
        delete dialog;
        return;
    }
    SetUpDetailsTable();
}

TB_PropertyDialog::~TB_PropertyDialog() = default;

bool TB_PropertyDialog::FindWidgets() {
    // Each row holds a reference to a label member, so assigning to label in the loops below
    // writes the member itself, although the array is const. A new label needs a row here to be
    // found, checked and reset with the others.
    const struct {
        QLabel*& label;
        const char* name;
    } labels[] = {{m_pictureLabel, "m_pixmapLabel"},       {m_nameLabel, "m_filenameLabel"},
                  {m_kindLabel, "m_typeLabel"},            {m_versionLabel, "m_versionLabel"},
                  {m_authorLabel, "m_artistNameLabel"},    {m_copyrightLabel, "m_copyrightLabel"},
                  {m_sizeLabel, "m_sizeLabel"},            {m_modifiedLabel, "m_modifiedLabel"},
                  {m_sourceLabel, "m_sourceLabel"}};
    for (const auto& [label, name] : labels) label = FindWidget<QLabel>(name);
    QTableWidget* table = FindWidget<QTableWidget>("m_detailsListView");
    const char* missingClass = nullptr;
    const char* missingName = nullptr;
    // Only the first missing widget is reported, in the order of the rows above; the table is
    // named only when all labels were found.
    for (const auto& [label, name] : labels) {
        if (label != nullptr) continue;
        missingClass = "QLabel";
        missingName = name;
        break;
    }
    if (missingName == nullptr && table == nullptr) {
        missingClass = "QTableWidget";
        missingName = "m_detailsListView";
    }
    // The table member is set only here, once nothing is missing, while the labels were written
    // straight away and have to be reset on the failing path.
    if (missingName == nullptr) {
        m_detailsTable = table;
        return true;
    }
    for (const auto& [label, name] : labels) label = nullptr;
    reportMissingWidget(missingClass, missingName);
    return false;
}

void TB_PropertyDialog::SetUpDetailsTable() {
    QTableWidget& table = *m_detailsTable;
    table.setColumnCount(kDetailColumns);
    table.setRowCount(0);
    table.setHorizontalHeaderLabels(
        {UT_QStringFromWString(UT_GetLocalizedString("IDS_TB_ELEMENT_TYPE_STRING", kTB_StringTable)),
         UT_QStringFromWString(UT_GetLocalizedString("IDS_TB_ELEMENT_FRAME_STRING", kTB_StringTable))});
    const QRect area = table.rect();
    // QRect's right edge is the last pixel inside, hence the + 1. For a table 400 wide the columns
    // ask for 300 and 200; stretching then cuts column 0 to the 200 left beside column 1.
    const int width = area.right() - area.left() + 1;
    table.setColumnWidth(0, static_cast<int>(width * kKindColumnShare));
    table.setColumnWidth(1, static_cast<int>(width * kFramesColumnShare));
    QHeaderView* header = table.horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setDefaultAlignment(Qt::AlignLeft);
    // The hidden header still governs the row heights. With a default of 30 and a minimum of 21,
    // the minimum drops to 15, so that AddDetail can set rows of 15; a minimum already below half
    // is kept.
    QHeaderView* rows = table.verticalHeader();
    rows->hide();
    // Detail rows are half as high as a default row, which the header's minimum would forbid.
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), rows->defaultSectionSize() / 2));
}

void TB_PropertyDialog::SetLabelText(QLabel* label, const QString& text) {
    if (label != nullptr) label->setText(text);
}

void TB_PropertyDialog::SetPicture(const QPixmap& picture) {
    if (m_pictureLabel == nullptr) return;
    // A null pixmap empties the label, so no picture of an earlier item stays behind. Otherwise
    // the label gets a deep copy that shares no pixel data with the caller's pixmap.
    if (picture.isNull()) m_pictureLabel->clear();
    else m_pictureLabel->setPixmap(picture.copy());
}

void TB_PropertyDialog::SetName(const QString& name) { SetLabelText(m_nameLabel, name); }
void TB_PropertyDialog::SetType(const QString& type) { SetLabelText(m_kindLabel, type); }
void TB_PropertyDialog::SetVersion(const QString& version) { SetLabelText(m_versionLabel, version); }
void TB_PropertyDialog::SetArtist(const QString& artist) { SetLabelText(m_authorLabel, artist); }
void TB_PropertyDialog::SetCopyright(const QString& copyright) { SetLabelText(m_copyrightLabel, copyright); }
// Written as plain digits without a unit or separators: 1234567 shows as "1234567".
void TB_PropertyDialog::SetSize(std::int32_t size) { SetLabelText(m_sizeLabel, QString::number(size)); }
void TB_PropertyDialog::SetModified(const QString& modified) { SetLabelText(m_modifiedLabel, modified); }
void TB_PropertyDialog::SetSource(const QString& source) { SetLabelText(m_sourceLabel, source); }

void TB_PropertyDialog::ClearDetails() {
    // Dropping the rows also deletes their items, while the columns and their headings stay for
    // the next AddDetail.
    if (m_detailsTable != nullptr) m_detailsTable->setRowCount(0);
}

void TB_PropertyDialog::AddDetail(const QString& text, std::int32_t frames) {
    if (m_detailsTable == nullptr) return;
    QTableWidget& table = *m_detailsTable;
    const int row = table.rowCount();
    // The row has to exist before its items are set, as setItem needs an index inside the table.
    // With 3 rows present, the new one gets index 3 and the count becomes 4.
    table.setRowCount(row + 1);
    table.setItem(row, 0, new QTableWidgetItem(text));  // owned by the table
    table.setItem(row, 1, new QTableWidgetItem(QString::number(frames)));  // owned by the table
    // The height is set for each new row, since the header's default stays at full height: a
    // default of 30 gives a row of 15.
    table.setRowHeight(row, table.verticalHeader()->defaultSectionSize() / 2);
}
