#include "gui/FUI_FontTabDlg.h"

#include "tests/gui/ProgramResources.h"

#include "drawing/text/FM_Style.h"
#include "drawing/text/FUI_FontPropObservable.h"
#include "drawing/text/FontManagerWrap.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Codes = std::vector<std::int32_t>;

class Recorder : public FUI_FontPropObserverInterface {
public:
    void Update(const OB_FontPropUpdateData& data) override { codes.push_back(data.property); }
    Codes codes;
};

// The panel over four families: every face, italic only, plain and italic, bold only.
class FontPanel : public ::testing::Test {
protected:
    void SetUp() override {
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());
        FontManagerWrap& fonts = FontManagerWrap::instance();
        ASSERT_TRUE(fonts.addFamily(u"Every", FM_Style::kAllStyles));
        ASSERT_TRUE(fonts.addFamily(u"Slanted", FM_Style::kItalic));
        ASSERT_TRUE(fonts.addFamily(u"Upright", FM_Style::kPlain | FM_Style::kItalic));
        ASSERT_TRUE(fonts.addFamily(u"Heavy", FM_Style::kBold));
        FUI_FontPropObservable::instance().GetProperties() = {};
        FUI_FontPropObservable::instance().AddObserver(&tool);
        panel = FUI_FontTabDlg::CreateInFrame(&frame, UT_QStringFromWString(UT_GetResourcePath(u"Styles/fontDialog.xml")));
        ASSERT_NE(panel, nullptr);
        bold = panel->findChild<QAbstractButton*>(QStringLiteral("boldButton"));
        italic = panel->findChild<QAbstractButton*>(QStringLiteral("italicButton"));
        size = panel->findChild<QLineEdit*>(QStringLiteral("sizeValue"));
        box = panel->findChild<QComboBox*>(QStringLiteral("comboFont"));
        ASSERT_TRUE(bold != nullptr && italic != nullptr && size != nullptr && box != nullptr);
        tool.codes.clear();
    }
    void TearDown() override {
        delete panel;
        FUI_FontPropObservable::instance().RemoveObserver(&tool);
        FUI_FontPropObservable::instance().GetProperties() = {};
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());
    }
    static const FUI_FontPropObservable::Properties& Record() { return FUI_FontPropObservable::instance().GetProperties(); }

    ProgramResources resources;
    QWidget frame;
    Recorder tool;
    FUI_FontTabDlg* panel = nullptr;
    QAbstractButton* bold = nullptr;
    QAbstractButton* italic = nullptr;
    QLineEdit* size = nullptr;
    QComboBox* box = nullptr;
};

}  // namespace

TEST_F(FontPanel, SetupListsTheFamiliesAnnouncesFontAndAlignmentAndRegisters) {
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(1), QStringLiteral("Slanted"));
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(panel->objectName(), QStringLiteral("FUI_FontDlgForm"));
    EXPECT_EQ(panel->parentWidget(), &frame);
    EXPECT_EQ(Record().format.size, 36);
    EXPECT_EQ(Record().alignment, 1);
    EXPECT_TRUE(Record().format.kerning);
    EXPECT_EQ(size->text(), QStringLiteral("36"));

    // A second panel's setup announces font 0 (code 1) and the alignment (code 6) to the others.
    FUI_FontPropObservable& observable = FUI_FontPropObservable::instance();
    const std::size_t observers = observable.GetObserverCount();
    auto* second = FUI_FontTabDlg::CreateInFrame(&frame, UT_QStringFromWString(UT_GetResourcePath(u"Styles/fontDialog.xml")));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tool.codes, (Codes{1, 6}));
    EXPECT_EQ(observable.GetObserverCount(), observers + 1);
    delete second;
    EXPECT_EQ(observable.GetObserverCount(), observers);

    // A layout without the panel's widgets gives no panel.
    EXPECT_EQ(FUI_FontTabDlg::CreateInFrame(&frame, QStringLiteral("/no/such/layout.xml")), nullptr);
    EXPECT_EQ(observable.GetObserverCount(), observers);
}

TEST_F(FontPanel, AFamilyWithoutAPlainFaceKeepsOneStyleOn) {
    panel->OnFontSelChanged(1);  // italic only
    EXPECT_FALSE(bold->isEnabled());
    EXPECT_TRUE(italic->isChecked());
    EXPECT_TRUE(Record().format.italic);
    EXPECT_EQ(Record().format.font, 1);
    EXPECT_EQ(tool.codes, (Codes{4, 1}));

    italic->click();  // unchecking it checks it again
    EXPECT_TRUE(italic->isChecked());
    EXPECT_TRUE(Record().format.italic);

    panel->OnFontSelChanged(3);  // bold only: italic goes, bold comes on
    EXPECT_FALSE(italic->isChecked());
    EXPECT_TRUE(bold->isChecked());
    EXPECT_TRUE(Record().format.bold);
    EXPECT_FALSE(Record().format.italic);

    panel->OnFontSelChanged(7);  // no such family: nothing
    EXPECT_EQ(Record().format.font, 3);
}

TEST_F(FontPanel, ChoosingAFamilyWithoutBoldTurnsBoldOffAndAnnouncesIt) {
    bold->click();
    EXPECT_TRUE(Record().format.bold);
    EXPECT_EQ(tool.codes, (Codes{3}));
    tool.codes.clear();
    panel->OnFontSelChanged(2);
    EXPECT_FALSE(bold->isChecked());
    EXPECT_FALSE(bold->isEnabled());
    EXPECT_FALSE(Record().format.bold);
    EXPECT_EQ(tool.codes, (Codes{3, 1}));
}

TEST_F(FontPanel, SizesStayWithinTenToTwoHundred) {
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("200"));
    QTest::keyClick(size, Qt::Key_Return);
    EXPECT_EQ(panel->GetSize(), 200);
    EXPECT_EQ(Record().format.size, 200);
    EXPECT_EQ(tool.codes, (Codes{2}));
    panel->OnSizeChangedUp();
    EXPECT_EQ(panel->GetSize(), 200);
    EXPECT_EQ(tool.codes, (Codes{2}));

    // 250 is outside the validator's range: the edit cannot finish.
    tool.codes.clear();
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("250"));
    QTest::keyClick(size, Qt::Key_Return);
    EXPECT_EQ(panel->GetSize(), 200);
    EXPECT_EQ(Record().format.size, 200);
    EXPECT_TRUE(tool.codes.empty());

    panel->OnSizeChangedDown();
    EXPECT_EQ(Record().format.size, panel->GetSize());
    for (int i = 0; i < 300; ++i) panel->OnSizeChangedDown();
    EXPECT_EQ(panel->GetSize(), 10);
    EXPECT_EQ(size->text(), QStringLiteral("10"));
}

TEST_F(FontPanel, NotificationsFromOthersRefreshTheWidgets) {
    FUI_FontPropObservable::Properties record = Record();
    record.format.font = 0;
    record.format.size = 48;
    record.format.bold = true;
    record.format.italic = true;
    record.SetVariant(2);
    FUI_FontPropObservable::instance().Change(record, &tool, {OB_FontPropUpdateData::kAll, false});
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(size->text(), QStringLiteral("48"));
    EXPECT_EQ(panel->GetSize(), 48);
    EXPECT_TRUE(bold->isChecked());
    EXPECT_TRUE(italic->isChecked());
    EXPECT_EQ(panel->GetTextOption(), 2);

    // One code refreshes one field.
    record.format.size = 20;
    record.format.bold = false;
    FUI_FontPropObservable::instance().Change(record, &tool, {OB_FontPropUpdateData::kBold, false});
    EXPECT_FALSE(bold->isChecked());
    EXPECT_EQ(size->text(), QStringLiteral("48"));
    record.format.font = 2;
    FUI_FontPropObservable::instance().Change(record, &tool, {OB_FontPropUpdateData::kFont, false});
    EXPECT_EQ(box->currentIndex(), 2);
}
