/*
 * Builds the property dialog from a form file and checks its labels, its details table and the
 * texts written into them. A Resources object directs the program to a folder and empties the
 * lookup caches, so each test makes it before the dialog and it is destroyed after it. Some tests
 * load the program's own form, others an edited copy in the test's folder that changes a width or
 * drops a widget. The functions that produce the texts are also checked alone, and the last test
 * fills a whole dialog from a template node and then empties it.
 */
#include "library/browser/TB_PropertyDialog.h"

#include "library/browser/TB_PropertyTexts.h"
#include "tests/library/browser/BrowserTestSupport.h"

#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

#include <filesystem>
#include <fstream>

namespace tb_property_dialog_test {

using library_test::LibraryTest;

// Object names the dialog's labels must have in the form file; lookup is by string, so a rename
// there must be repeated here. The details table is no label and is handled apart. The first entry
// shows a picture, the others text.
constexpr const char* kValueLabels[] = {"m_pixmapLabel",    "m_filenameLabel",  "m_typeLabel",
                                        "m_versionLabel",   "m_artistNameLabel", "m_copyrightLabel",
                                        "m_sizeLabel",      "m_modifiedLabel",  "m_sourceLabel"};

// Steps up from the test data folder by text alone, without asking the disk: a data folder
// /a/b/c/d gives /a/resources/Resources.
std::filesystem::path SourceResources() {
    return (std::filesystem::path(PV_TEST_DATA_DIR) / "../../../resources/Resources").lexically_normal();
}

// A form that cannot be opened fails the test but does not stop it; the caller then gets an empty
// string.
QString RealForm() {
    QFile file(QString::fromStdU16String((SourceResources() / "forms/TB_PropertiesDlg.ui").u16string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// The resources of one test: the program's own, or a folder holding a form of the test's
// making beside the library's string table; the run-wide lookup caches emptied around it.
class Resources {
public:
    // The caches are emptied before the folder is set, otherwise the dialog could be built from
    // what an earlier test looked up. The folder passed on is the one that contains Resources,
    // which is why the default steps up one level.
    explicit Resources(const std::filesystem::path& folder = {}) {
        Reset();
        UT_SetApplicationFolder(folder.empty() ? (SourceResources() / "..").lexically_normal().u16string()
                                               : folder.u16string());
    }
    // Empties the caches once more, so that the next test finds nothing from this folder, which
    // may hold an altered form.
    ~Resources() {
        Reset();
        UT_SetApplicationFolder(UT_String());
    }
    // A copy would run the destructor a second time and reset the folder while the other object is
    // still in use.
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

private:
    static void Reset() {
        UT_ResetResourceFolderCaches();
        UT_LanguageManager::ResetInstance();
        UT_ResetStringTableCaches();
    }
};

class PropertyDialogTest : public LibraryTest {
protected:
    // A program folder whose property form is the given text.
    std::filesystem::path FormFolder(const QString& form) {
        const std::filesystem::path program = folder.Path() / "program";
        const QByteArray bytes = form.toUtf8();
        (void)folder.WriteFile("program/Resources/forms/TB_PropertiesDlg.ui", bytes.toStdString());
        // The folder replaces the program's resources, so the string table has to be in it as
        // well. copy_file does not create missing parent folders, hence this line first.
        // Overwriting is allowed because the test of missing widgets comes here ten times with the
        // same path.
        std::filesystem::create_directories(program / "Resources/English.lproj");
        std::filesystem::copy_file(SourceResources() / "English.lproj/TB_Strings.strings",
                                   program / "Resources/English.lproj/TB_Strings.strings",
                                   std::filesystem::copy_options::overwrite_existing);
        // Returns the parent of Resources, the level that the Resources class hands on as
        // application folder.
        return program;
    }

    // Callers use the result without a null check, so they assert IsComplete first.
    static QLabel* Label(const TB_PropertyDialog& dialog, const char* name) { return dialog.FindWidget<QLabel>(name); }
};

TEST_F(PropertyDialogTest, ItIsBuiltFromItsFormWithoutAHelpButton) {
    const Resources resources;
    TB_PropertyDialog dialog(nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Property Dialog"));
    ASSERT_NE(dialog.GetDialog(), nullptr);
    ASSERT_TRUE(dialog.IsComplete());
    EXPECT_FALSE(dialog.GetDialog()->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    for (const char* name : kValueLabels) EXPECT_NE(Label(dialog, name), nullptr) << name;

    const QTableWidget& table = *dialog.GetDetailsTable();
    EXPECT_EQ(table.columnCount(), 2);
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.horizontalHeaderItem(0)->text(), QStringLiteral("Element"));
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), QStringLiteral("Frames"));
    EXPECT_EQ(table.horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    EXPECT_EQ(table.horizontalHeader()->defaultAlignment(), Qt::AlignLeft);
    EXPECT_TRUE(table.verticalHeader()->isHidden());
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(PropertyDialogTest, ATableTwoHundredPixelsWideGetsAColumnOf100BesideTheStretchingOne) {
    QString form = RealForm();
    const QString wide = QStringLiteral("<x>12</x><y>218</y><width>376</width>");
    // Replacing a text that does not occur changes nothing and reports nothing; without this check
    // an altered form would leave the table at 376 and the test would fail further down for an
    // unclear reason.
    ASSERT_TRUE(form.contains(wide));
    form.replace(wide, QStringLiteral("<x>12</x><y>218</y><width>200</width>"));
    const Resources resources(FormFolder(form));
    TB_PropertyDialog dialog(nullptr);
    ASSERT_TRUE(dialog.IsComplete());
    const QTableWidget& table = *dialog.GetDetailsTable();
    ASSERT_EQ(table.width(), 200);
    // Column 1 keeps half the width; column 0, stretching, takes the room left beside it.
    EXPECT_EQ(table.columnWidth(1), 100);
    // The viewport is measured, not the table, because a frame takes part of the 200 pixels: a
    // viewport of 198 would leave 98 for this column.
    EXPECT_EQ(table.columnWidth(0), table.viewport()->width() - 100);
    EXPECT_EQ(table.horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
}

TEST_F(PropertyDialogTest, AFormMissingAWidgetIsRefusedWithAnErrorNamingIt) {
    std::vector<const char*> names(std::begin(kValueLabels), std::end(kValueLabels));
    names.push_back("m_detailsListView");
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Messages of the previous round are dropped, so that the single error expected below
        // belongs to this widget.
        messages.texts.clear();
        QString form = RealForm();
        // The lazy match ends at the first closing widget tag, which suits widgets without child
        // widgets. The dot has to match line breaks because an element spans several lines.
        const QRegularExpression widget(
            QStringLiteral(R"(<widget class="[A-Za-z]+" name="%1">.*?</widget>)").arg(QString::fromLatin1(name)),
            QRegularExpression::DotMatchesEverythingOption);
        // Exactly one match shows that the name is really in the form and that only this widget is
        // removed.
        ASSERT_EQ(form.count(widget), 1);
        form.remove(widget);
        // Made anew in every round: the form is rewritten at the same path, and a cached lookup
        // could outlive the change.
        const Resources resources(FormFolder(form));
        TB_PropertyDialog dialog(nullptr);
        EXPECT_FALSE(dialog.IsComplete());
        EXPECT_EQ(dialog.GetDialog(), nullptr);
        ASSERT_EQ(messages.texts.size(), 1U);
        EXPECT_EQ(messages.kinds.front(), UT_MessageKind::Critical);
        // The error has to name both the missing widget and the form file, so that a broken form
        // can be traced from the message alone.
        EXPECT_NE(messages.texts.front().find(UT_WStringFromCString(name)), UT_String::npos);
        EXPECT_NE(messages.texts.front().find(u"forms/TB_PropertiesDlg.ui"), UT_String::npos);

        // The refused dialog shows nothing and its setters touch nothing.
        dialog.Show();
        EXPECT_FALSE(dialog.IsVisible());
        // Nothing is asserted for these calls; the check is that they return although there is no
        // dialog behind them.
        dialog.SetName(QStringLiteral("Oak.kwy"));
        dialog.SetSize(12);
        dialog.SetPicture(QPixmap(8, 8));
        dialog.ClearDetails();
        dialog.AddDetail(QStringLiteral("Vector"), 3);
    }
}

TEST_F(PropertyDialogTest, TheSettersFillTheirLabelsAndDetailsAreHalfHeightRowsInCallOrder) {
    const Resources resources;
    TB_PropertyDialog dialog(nullptr);
    ASSERT_TRUE(dialog.IsComplete());
    // A size of zero is shown as 0 and not as a blank label.
    dialog.SetSize(0);
    EXPECT_EQ(Label(dialog, "m_sizeLabel")->text(), QStringLiteral("0"));
    dialog.SetSize(123456);
    EXPECT_EQ(Label(dialog, "m_sizeLabel")->text(), QStringLiteral("123456"));

    QPixmap picture(16, 12);
    picture.fill(Qt::red);
    dialog.SetPicture(picture);
    EXPECT_EQ(Label(dialog, "m_pixmapLabel")->pixmap().size(), QSize(16, 12));
    // A null pixmap clears the label, so no picture of an earlier item stays behind.
    dialog.SetPicture(QPixmap());
    EXPECT_TRUE(Label(dialog, "m_pixmapLabel")->pixmap().isNull());

    QTableWidget& table = *dialog.GetDetailsTable();
    // This row exists only to be cleared, so that the three rows below are known to start from an
    // empty table.
    dialog.AddDetail(QStringLiteral("stale"), 9);
    dialog.ClearDetails();
    EXPECT_EQ(table.rowCount(), 0);
    // Taken from the table's own default and halved as an integer, so a default of 30 gives rows
    // of 15.
    const int half = table.verticalHeader()->defaultSectionSize() / 2;
    dialog.AddDetail(QStringLiteral("Vector"), 12);
    // The leading spaces are the indentation and must arrive in the cell untrimmed.
    dialog.AddDetail(QStringLiteral("  Peg"), 0);
    dialog.AddDetail(QStringLiteral("    Sound"), 7);
    ASSERT_EQ(table.rowCount(), 3);
    const QStringList texts{QStringLiteral("Vector"), QStringLiteral("  Peg"), QStringLiteral("    Sound")};
    const QStringList frames{QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("7")};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(table.item(row, 0)->text(), texts[row]);
        EXPECT_EQ(table.item(row, 1)->text(), frames[row]);
        EXPECT_EQ(table.rowHeight(row), half);
    }
}

TEST(TB_PropertyTexts, DatesDepthsAndRunsReadAsTheDialogShowsThem) {
    EXPECT_EQ(TB_GetPropertyModifiedText(TB_TemplateNode::kUnknownTime), QString());
    // The day comes before the month: 5 March 2024. Noon in UTC falls on the same date in every
    // zone less than twelve hours away, so the result does not depend on the machine's time zone
    // there.
    const QDateTime noon(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(TB_GetPropertyModifiedText(noon.toSecsSinceEpoch()), QStringLiteral("05/03/2024"));

    // Depths 0 and 1 are not indented; from there each level adds two spaces, so depth 3 gets (3 -
    // 1) * 2 = 4.
    const std::pair<std::int32_t, const char*> depths[] = {{0, "Peg"}, {1, "Peg"}, {2, "  Peg"}, {3, "    Peg"}};
    for (const auto& [depth, text] : depths)
        EXPECT_EQ(TB_GetPropertyDetailText(QStringLiteral("Peg"), depth), QString::fromLatin1(text)) << depth;

    DD_DragVectorLevelDescriptor runs(1);
    EXPECT_EQ(TB_GetPropertyDetailFrames(runs), 0);
    // Only the second arguments are added up: 2 + 4 = 6.
    runs.AddRun(0, 2);
    runs.AddRun(3, 4);
    EXPECT_EQ(TB_GetPropertyDetailFrames(runs), 6);
}

TEST_F(PropertyDialogTest, TheSourceIsTheCopiedNodesPathOrAnUnknownLink) {
    auto root = NewRoot();
    TB_PlumvaleTemplate& original = browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
    TB_PlumvaleTemplate& copy = browser_test::AddTwoLevelTemplate(*root, u"Copy.kwy");
    EXPECT_EQ(TB_GetPropertySourceText(copy, &project), QString()) << "copied from nothing";
    copy.SetSourceId(original.GetId());
    EXPECT_EQ(TB_GetPropertySourceText(copy, &project), QStringLiteral("Props/Trees.kwy"));
    // A fresh id belongs to no node, so the search finds nothing. Without a project the answer is
    // the same text, whereas a copy without a source id gives an empty one.
    copy.SetSourceId(UT_UniqueId::New());
    EXPECT_EQ(TB_GetPropertySourceText(copy, &project), QStringLiteral("unknown link"));
    EXPECT_EQ(TB_GetPropertySourceText(copy, nullptr), QStringLiteral("unknown link"));
}

TEST_F(PropertyDialogTest, ATemplateOfTwoLevelsShowsItsNineFieldsAndTwoDetailRows) {
    const Resources resources;
    auto root = NewRoot();
    TB_PlumvaleTemplate& tree = browser_test::AddTwoLevelTemplate(*root, u"Trees.kwy");
    // Gives the source label a text to show; without a source id it would stay empty and the
    // clearing at the end would prove nothing for it.
    tree.SetSourceId(UT_UniqueId::New());
    TB_PropertyDialog dialog(nullptr);
    ASSERT_TRUE(dialog.IsComplete());
    dialog.Show();
    QPixmap picture(64, 64);
    picture.fill(QColor(90, 140, 60));
    TB_FillPropertyDialog(dialog, &tree, &project, picture);
    ASSERT_TRUE(dialog.IsVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.GetDialog()));

    const std::int32_t size = tree.GetDataSize();
    // Zero is also what an emptied dialog shows, so the size must be positive for the label check
    // to mean something.
    EXPECT_GT(size, 0);
    EXPECT_EQ(Label(dialog, "m_pixmapLabel")->pixmap().size(), QSize(64, 64));
    EXPECT_EQ(Label(dialog, "m_filenameLabel")->text(), QStringLiteral("Trees.kwy"));
    EXPECT_EQ(Label(dialog, "m_typeLabel")->text(), QStringLiteral("Template"));
    EXPECT_EQ(Label(dialog, "m_versionLabel")->text(), QString::fromStdString(tree.GetVersionText()));
    EXPECT_FALSE(Label(dialog, "m_versionLabel")->text().isEmpty());
    EXPECT_EQ(Label(dialog, "m_artistNameLabel")->text(), QString::fromStdU16String(tree.GetAuthor()));
    EXPECT_EQ(Label(dialog, "m_copyrightLabel")->text(), QString::fromStdU16String(tree.GetCopyright()));
    EXPECT_EQ(Label(dialog, "m_sizeLabel")->text(), QString::number(size));
    EXPECT_EQ(Label(dialog, "m_modifiedLabel")->text(), TB_GetPropertyModifiedText(tree.GetModificationTime()));
    EXPECT_EQ(Label(dialog, "m_sourceLabel")->text(), QStringLiteral("unknown link"));

    const QTableWidget& table = *dialog.GetDetailsTable();
    ASSERT_EQ(table.rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(table.item(row, 0)->text(), QStringLiteral("Vector"));
        // Each level is exposed for 4 frames, and the rows show that number per level, not the sum
        // of 8.
        EXPECT_EQ(table.item(row, 1)->text(), QStringLiteral("4"));
    }

    // The picture is grabbed from the screen, which is why the test waited for the window to be
    // exposed. It is saved in the current folder and its path recorded with the test result; a
    // failed save is reported but does not end the test.
    QWidget* window = dialog.GetDialog();
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    const QString kept = QDir::current().absoluteFilePath(QStringLiteral("TB_PropertyDialog.png"));
    EXPECT_TRUE(shot.save(kept));
    ::testing::Test::RecordProperty("screenshot", kept.toStdString());

    // Without a node every field is emptied.
    TB_FillPropertyDialog(dialog, nullptr, &project, picture);
    // The picture passed in is not null, yet without a node its label is cleared too. The size
    // label reads 0 instead of blank, as SetSize writes a number.
    for (const char* name : kValueLabels) {
        const std::string_view label(name);
        if (label == "m_pixmapLabel") {
            EXPECT_TRUE(Label(dialog, name)->pixmap().isNull());
        } else {
            EXPECT_EQ(Label(dialog, name)->text(), label == "m_sizeLabel" ? QStringLiteral("0") : QString()) << name;
        }
    }
    EXPECT_EQ(table.rowCount(), 0);
}

}  // namespace tb_property_dialog_test
