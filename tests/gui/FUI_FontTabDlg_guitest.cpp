/*
 * Drives the font panel through its real widgets and checks both directions of its link to the
 * shared font properties. A change in a widget must reach the shared properties and be announced
 * to the other observers; a change announced by someone else must reach the widgets. The styles,
 * fonts and properties are global to the process, so the fixture resets them before and after each
 * test. The listener registers before the panel exists and so also hears what the panel announces
 * during setup.
 */
#include "gui/FUI_FontTabDlg.h"

#include "drawing/text/FUI_FontPropObservable.h"
#include "drawing/text/FontManagerWrap.h"
#include "gui/RUX_ViewParser.h"
#include "gui/styled/ZUL_Style.h"
#include "gui/styled/ZUL_WidgetBuilder.h"
#include "tests/gui/ProgramResources.h"
#include "tests/gui/styled/StyledTestFiles.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records the announcements other observers receive.
class Listener : public FUI_FontPropObserverInterface {
public:
    // Keeps the property codes in order of arrival, so tests can check the sequence as well as the
    // content.
    void Update(const OB_FontPropUpdateData& data) override { codes.push_back(data.property); }
    std::vector<std::int32_t> codes;
};

// A panel built from the shipped layout over four families: "Plain" (all faces), "Italics"
// (italic only), "Bolds" (bold only) and "Upright" (plain and bold, no italic).
class FontPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ZUL_Style::ClearStyles();
        ZUL_WidgetBuilder::RegisterBuilders();
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());
        FontManagerWrap& fonts = FontManagerWrap::instance();
        // Bit 1 stands for a bold face, 2 for an italic one and 4 for a plain one. Families are
        // numbered in the order added, which the tests use as combo indices: 1 is "Italics", 3 is
        // "Upright".
        fonts.addFamily(u"Plain", 1 | 2 | 4 | 8);
        fonts.addFamily(u"Italics", 2);
        fonts.addFamily(u"Bolds", 1);
        fonts.addFamily(u"Upright", 1 | 4);
        FUI_FontPropObservable::instance().GetProperties() = FUI_FontPropObservable::Properties();
        FUI_FontPropObservable::instance().AddObserver(&listener);
        // Taken after the listener is added and before the panel is built, so the difference later
        // is the panel's own registration.
        observersBefore = FUI_FontPropObservable::instance().GetObserverCount();
        panel = std::make_unique<FUI_FontTabDlg>(nullptr);
        RUX_ViewParser parser(panel.get(), panel.get());
        ASSERT_TRUE(parser.Load(ShippedStylesFolder() + QStringLiteral("/fontDialog.xml")));
        panel->InitPanel();
        font = panel->findChild<QComboBox*>(QStringLiteral("comboFont"));
        size = panel->findChild<QLineEdit*>(QStringLiteral("sizeValue"));
        bold = panel->findChild<QAbstractButton*>(QStringLiteral("boldButton"));
        italic = panel->findChild<QAbstractButton*>(QStringLiteral("italicButton"));
        up = panel->findChild<QAbstractButton*>(QStringLiteral("spinUp"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers unchecked. The panel owns the widgets, and the pointers dangle once it is
        // reset.
        ASSERT_TRUE(font && size && bold && italic && up);
    }
    void TearDown() override {
        // The panel goes first, while the observable and fonts it uses are still as it knew them.
        // The listener must be removed too, because the observable outlives this fixture.
        panel.reset();
        FUI_FontPropObservable::instance().RemoveObserver(&listener);
        FUI_FontPropObservable::instance().GetProperties() = FUI_FontPropObservable::Properties();
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());
        ZUL_Style::ClearStyles();
    }
    FUI_FontPropObservable::Properties& Shared() { return FUI_FontPropObservable::instance().GetProperties(); }

    Listener listener;
    std::size_t observersBefore = 0;
    std::unique_ptr<FUI_FontTabDlg> panel;
    QComboBox* font = nullptr;
    QLineEdit* size = nullptr;
    QAbstractButton* bold = nullptr;
    QAbstractButton* italic = nullptr;
    QAbstractButton* up = nullptr;
};

TEST_F(FontPanel, SetupListsTheFamiliesAnnouncesFontAndAlignmentAndRegisters) {
    EXPECT_EQ(panel->objectName(), QStringLiteral("FUI_FontDlgForm"));
    ASSERT_EQ(font->count(), 4);
    EXPECT_EQ(font->itemText(1), QStringLiteral("Italics"));
    // Code 1 announces the font and 6 the alignment. The size of 36 is in place without an
    // announcement.
    EXPECT_EQ(listener.codes, (std::vector<std::int32_t>{1, 6}));
    EXPECT_EQ(Shared().format.font, 0);
    EXPECT_EQ(Shared().alignment, 1);
    EXPECT_EQ(Shared().format.size, 36);
    EXPECT_EQ(size->text(), QStringLiteral("36"));
    EXPECT_EQ(FUI_FontPropObservable::instance().GetObserverCount(), observersBefore + 1);
    panel.reset();
    EXPECT_EQ(FUI_FontPropObservable::instance().GetObserverCount(), observersBefore);
}

TEST_F(FontPanel, AnItalicOnlyFamilyKeepsItalicOn) {
    listener.codes.clear();
    // Emitting the signal stands in for a user's choice, but does not move the combo's own index,
    // so the panel has to work from the index passed.
    emit font->activated(1);
    EXPECT_TRUE(italic->isChecked());
    EXPECT_FALSE(bold->isEnabled());
    EXPECT_TRUE(Shared().format.italic);
    italic->click();  // unchecking it checks it again
    EXPECT_TRUE(italic->isChecked());
    EXPECT_TRUE(Shared().format.italic);
    // Italic (4) is announced before the font (1). The click adds another 4 although italic ends
    // up as it was.
    EXPECT_EQ(listener.codes, (std::vector<std::int32_t>{4, 1, 4}));
}

TEST_F(FontPanel, AFamilyWithoutBoldTurnsBoldOff) {
    bold->click();
    ASSERT_TRUE(Shared().format.bold);
    listener.codes.clear();
    emit font->activated(1);  // italic only
    EXPECT_FALSE(bold->isChecked());
    EXPECT_FALSE(Shared().format.bold);
    ASSERT_FALSE(listener.codes.empty());
    EXPECT_EQ(listener.codes.front(), 3);
    // There are only four families, so index 9 is refused and the earlier choice stays.
    emit font->activated(9);  // no such family
    EXPECT_EQ(Shared().format.font, 1);
}

TEST_F(FontPanel, SizesStayWithinTheLimits) {
    size->setText(QStringLiteral("200"));
    // setText does not emit editingFinished, so the end of the edit is signalled by hand.
    emit size->editingFinished();
    EXPECT_EQ(panel->GetSize(), 200);
    up->click();
    EXPECT_EQ(panel->GetSize(), 200);
    EXPECT_EQ(Shared().format.size, 200);
    size->clear();
    QTest::keyClicks(size, QStringLiteral("250"));
    EXPECT_FALSE(size->hasAcceptableInput());
    panel->OnSizeChangedDown();
    // Stepping down from the unacceptable 250 gives 199, one below the limit of 200, and not 249.
    EXPECT_EQ(panel->GetSize(), 199);
    EXPECT_EQ(size->text(), QStringLiteral("199"));
}

TEST_F(FontPanel, AnnouncementsOfOthersUpdateThePanel) {
    Shared().format.font = 3;
    Shared().format.size = 48;
    Shared().format.bold = true;
    Shared().format.italic = false;
    Shared().SetVariant(2);
    // Writing to the shared properties tells nobody; the panel changes only on this call. The
    // listener is passed as the sender, and code 0 makes the panel take over font, size, styles
    // and variant together.
    FUI_FontPropObservable::instance().NotifyObservers(&listener, OB_FontPropUpdateData{0, false});
    EXPECT_EQ(font->currentIndex(), 3);
    EXPECT_EQ(size->text(), QStringLiteral("48"));
    EXPECT_TRUE(bold->isChecked());
    EXPECT_FALSE(italic->isChecked());
    EXPECT_FALSE(italic->isEnabled());
    EXPECT_EQ(panel->GetTextOption(), 2);
    Shared().SetVariant(0);
    FUI_FontPropObservable::instance().NotifyObservers(&listener, OB_FontPropUpdateData{5, false});
    EXPECT_EQ(panel->GetTextOption(), 0);
    Shared().format.size = 12;
    // The panel does not act on code 9, so it goes on showing 48 while the shared size is already
    // 12.
    FUI_FontPropObservable::instance().NotifyObservers(&listener, OB_FontPropUpdateData{9, false});  // ignored
    EXPECT_EQ(size->text(), QStringLiteral("48"));
}

TEST_F(FontPanel, TheWindowsFontFrameReceivesAPanelOfItsOwn) {
    // Declared before the window, so it is destroyed after it.
    const ProgramResources resources;
    QWidget window;
    EXPECT_EQ(FUI_FontTabDlg::CreateInFrame(&window), nullptr);  // no frame
    // The window owns the frame and the frame owns the new panel, so nothing is deleted by hand.
    auto* frame = new QFrame(&window);
    frame->setObjectName(QStringLiteral("fontFrame"));
    FUI_FontTabDlg* built = FUI_FontTabDlg::CreateInFrame(&window);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->parentWidget(), frame);
    // The frame was given no layout above, so the call has to create one and put the panel in it.
    ASSERT_NE(frame->layout(), nullptr);
    EXPECT_EQ(frame->layout()->indexOf(built), 0);
    EXPECT_EQ(built->findChild<QComboBox*>(QStringLiteral("comboFont"))->count(), 4);
    EXPECT_TRUE(built->IsRegistered());
}

}  // namespace
