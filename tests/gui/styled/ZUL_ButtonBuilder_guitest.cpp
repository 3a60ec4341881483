#include "gui/styled/ZUL_ButtonBuilder.h"

#include "gui/styled/ZUL_Button.h"
#include "gui/styled/ZUL_NamedActions.h"
#include "gui/styled/ZUL_SVGButton.h"
#include "gui/styled/ZUL_Style.h"
#include "gui/styled/ZUL_ToolButton.h"
#include "gui/styled/ZUL_View.h"
#include "tests/gui/styled/StyledTestFiles.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTranslator>
#include <QtGui/QAction>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kSide = 4;

QColor shown(const QIcon& icon, QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off) {
    if (icon.isNull()) return {};
    const QPixmap picture = icon.pixmap(QSize(kSide, kSide), mode, state);
    return picture.isNull() ? QColor() : picture.toImage().pixelColor(0, 0);
}

// Loads one-cell layouts of buttons from a folder that holds red, green and blue pictures, with
// three named actions: "open" (plain, text "&Open", no icon), "grid" (checkable) and "play"
// (with a yellow icon).
class ButtonLayouts : public ::testing::Test {
protected:
    void SetUp() override {
        ZUL_Style::ClearStyles();
        WritePicture(folder, "red.png", kSide, kSide, Qt::red);
        WritePicture(folder, "green.png", kSide, kSide, Qt::green);
        WritePicture(folder, "blue.png", kSide, kSide, Qt::blue);
        open.setText(QStringLiteral("&Open"));
        grid.setCheckable(true);
        QPixmap yellow(kSide, kSide);
        yellow.fill(Qt::yellow);
        play.setIcon(QIcon(yellow));
        ZUL_SetNamedActions({{QStringLiteral("open"), &open}, {QStringLiteral("grid"), &grid}, {QStringLiteral("play"), &play}});
        ZUL_ClearActionWidgets();
    }
    void TearDown() override {
        ZUL_SetNamedActions({});
        ZUL_ClearActionWidgets();
        ZUL_Style::ClearStyles();
    }
    bool LoadCells(const std::string& elements, QWidget* into = nullptr) {
        return ZUL_View(&owner, into != nullptr ? into : &container)
            .Load(WriteText(folder, "buttons.xml", "<w><layout><row>" + elements + "</row></layout></w>"));
    }
    // Builds one element in a cell of its own and returns the widget of that name.
    template <class T = ZUL_Button>
    T* One(const std::string& element) {
        QWidget* box = boxes.emplace_back(std::make_unique<QWidget>()).get();
        if (!LoadCells("<col>" + element + "</col>", box)) return nullptr;
        return box->findChild<T*>(QStringLiteral("b"));
    }

    TestFolder folder;
    QSpinBox owner;
    QWidget container;
    std::vector<std::unique_ptr<QWidget>> boxes;
    QAction open;
    QAction grid;
    QAction play;
};

TEST_F(ButtonLayouts, OnlyTheExactTrueOrACheckableActionMakesAButtonCheckable) {
    struct Case {
        std::string element;
        bool checkable;
    };
    const Case cases[] = {
        {R"(<button name="b" text="t" toggle="TRUE"/>)", false},
        {R"(<button name="b" text="t" toggle="true"/>)", true},
        {R"(<button name="b" action="grid"/>)", true},
        {R"(<button name="b" action="open"/>)", false},
        {R"(<button name="b" action="open" toggle="true"/>)", true},
    };
    for (const Case& c : cases) {
        ZUL_Button* button = One(c.element);
        ASSERT_NE(button, nullptr) << c.element;
        EXPECT_EQ(button->isCheckable(), c.checkable) << c.element;
    }
    EXPECT_TRUE(One(R"(<button name="b" text="t" autorepeat="true"/>)")->autoRepeat());
    EXPECT_FALSE(One(R"(<button name="b" text="t" autorepeat="1"/>)")->autoRepeat());
}

// Answers "wahr" and "falsch" for the flag texts.
class FlagTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QByteArray(context) != "ZUL_WidgetBuilder") return {};
        if (QByteArray(source) == "true") return QStringLiteral("wahr");
        if (QByteArray(source) == "false") return QStringLiteral("falsch");
        return {};
    }
    [[nodiscard]] bool isEmpty() const override { return false; }
};

TEST_F(ButtonLayouts, FlagsAlsoAcceptTheTranslatedTextsOnceTheyAreLookedUp) {
    FlagTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    EXPECT_FALSE(One(R"(<button name="b" text="t" toggle="wahr"/>)")->isCheckable());  // not looked up yet
    ZUL_TranslateBoolTexts();
    EXPECT_TRUE(One(R"(<button name="b" text="t" toggle="wahr"/>)")->isCheckable());
    EXPECT_TRUE(One(R"(<button name="b" text="t" toggle="true"/>)")->isCheckable());
    EXPECT_TRUE(ZUL_IsFalseText(QStringLiteral("falsch")));
    EXPECT_TRUE(ZUL_IsFalseText(QStringLiteral("false")));
    EXPECT_FALSE(ZUL_IsFalseText(QStringLiteral("wahr")));
    QCoreApplication::removeTranslator(&translator);
    ZUL_TranslateBoolTexts();
    EXPECT_FALSE(One(R"(<button name="b" text="t" toggle="wahr"/>)")->isCheckable());
}

TEST_F(ButtonLayouts, APictureThatLoadsReplacesTheCaptionAndItsFont) {
    ZUL_Button* pictured = One(R"(<button name="b" image="red.png" text="Go" bold="true"/>)");
    ASSERT_NE(pictured, nullptr);
    EXPECT_TRUE(pictured->text().isEmpty());
    EXPECT_FALSE(pictured->font().bold());
    EXPECT_EQ(shown(pictured->icon()), QColor(Qt::red));

    ZUL_Button* fallback = One(R"(<button name="b" image="missing.png" text="Go" bold="true"/>)");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->text(), QStringLiteral("Go"));
    EXPECT_TRUE(fallback->font().bold());
}

TEST_F(ButtonLayouts, AnActionWithoutIconGivesItsTextAndAnActionIconGivesThePictures) {
    EXPECT_EQ(One(R"(<button name="b" action="open"/>)")->text(), QStringLiteral("Open"));
    EXPECT_EQ(One(R"(<button name="b" action="open" text="Mine"/>)")->text(), QStringLiteral("Mine"));
    ZUL_Button* iconic = One(R"(<button name="b" action="play"/>)");
    ASSERT_NE(iconic, nullptr);
    EXPECT_EQ(shown(iconic->icon()), QColor(Qt::yellow));
    EXPECT_TRUE(iconic->text().isEmpty());

    int triggered = 0;
    QObject::connect(&play, &QAction::triggered, [&triggered] { ++triggered; });
    iconic->click();
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonLayouts, ActiveAndOverPicturesNeedAnImageAndActiveACheckableButton) {
    ZUL_Button* plain = One(R"(<button name="b" image="red.png" active="green.png" over="blue.png"/>)");
    ASSERT_NE(plain, nullptr);
    plain->toggled(true);  // no on picture was read
    EXPECT_EQ(shown(plain->icon()), QColor(Qt::red));

    ZUL_Button* toggle = One(R"(<button name="b" image="red.png" active="green.png" over="blue.png" toggle="true"/>)");
    ASSERT_NE(toggle, nullptr);
    toggle->setChecked(true);  // the builder connected toggled to the picture switch
    EXPECT_EQ(shown(toggle->icon()), QColor(Qt::green));
    toggle->setChecked(false);
    EXPECT_EQ(shown(toggle->icon()), QColor(Qt::red));

    ZUL_Button* textOnly = One(R"(<button name="b" text="t" active="green.png" over="blue.png" toggle="true"/>)");
    ASSERT_NE(textOnly, nullptr);
    textOnly->setChecked(true);
    textOnly->toggled(true);
    EXPECT_FALSE(shown(textOnly->icon()).isValid());
}

TEST_F(ButtonLayouts, SvgOneBuildsAnSvgButtonAndSlotConnectsToTheOwner) {
    EXPECT_NE(One<ZUL_SVGButton>(R"(<button name="b" text="t" svg="1"/>)"), nullptr);
    EXPECT_EQ(One<ZUL_SVGButton>(R"(<button name="b" text="t" svg="true"/>)"), nullptr);
    owner.setRange(0, 10);
    owner.setValue(2);
    ZUL_Button* button = One(R"x(<button name="b" text="t" slot="stepUp()"/>)x");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(owner.value(), 3);
}

TEST_F(ButtonLayouts, AButtonWithNothingToShowFailsTheLoad) {
    for (const char* element : {R"(<button name="b"/>)", R"(<button name="b" action="unknown"/>)",
                                R"(<toolbutton name="b" active="red.png" over="red.png"/>)",
                                R"(<toolbutton name="b" action="unknown"/>)"}) {
        QWidget box;
        EXPECT_FALSE(LoadCells(std::string("<col>") + element + "</col>", &box)) << element;
        EXPECT_EQ(box.findChild<QAbstractButton*>(), nullptr) << element;
    }
}

TEST_F(ButtonLayouts, RecordsKeepTheLastWidgetOfAnActionAndCollectAcrossLoads) {
    ASSERT_TRUE(LoadCells(R"(<col><button name="first" action="open"/></col><col><button name="second" action="open"/></col>)"
                          R"(<col><button name="none" text="x" action="unknown"/></col>)"));
    QWidget other;
    ASSERT_TRUE(LoadCells(R"(<col><toolbutton name="tool" action="play"/></col>)", &other));
    ZUL_ActionWidgetRecords records;
    records[QStringLiteral("stale")] = {};
    ZUL_TakeActionWidgets(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[QStringLiteral("open")].action, &open);
    EXPECT_EQ(records[QStringLiteral("open")].widget->objectName(), QStringLiteral("second"));
    EXPECT_EQ(records[QStringLiteral("play")].widget->objectName(), QStringLiteral("tool"));
    ZUL_ActionWidgetRecords again;
    ZUL_TakeActionWidgets(again);
    EXPECT_TRUE(again.empty());
}

TEST_F(ButtonLayouts, ARecordWhoseWidgetIsGoneIsNeverHandedOut) {
    {
        QWidget window;
        ASSERT_TRUE(LoadCells(R"(<col><button name="b" action="open"/></col><col><button name="c" action="grid"/></col>)",
                              &window));
        delete window.findChild<QWidget*>(QStringLiteral("c"));
    }
    ZUL_ActionWidgetRecords records;
    ZUL_TakeActionWidgets(records);
    EXPECT_TRUE(records.empty());

    auto doomed = std::make_unique<QAction>();
    ZUL_SetNamedActions({{QStringLiteral("doomed"), doomed.get()}});
    doomed.reset();
    EXPECT_EQ(ZUL_FindNamedAction(QStringLiteral("doomed")), nullptr);
    EXPECT_EQ(ZUL_FindNamedAction(QString()), nullptr);
}

TEST_F(ButtonLayouts, AToolButtonGivesItsPicturesToItsAction) {
    auto* tool = One<ZUL_ToolButton>(R"(<toolbutton name="b" image="red.png" active="green.png" action="play" autorepeat="true"/>)");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(shown(play.icon()), QColor(Qt::red));
    EXPECT_EQ(shown(play.icon(), QIcon::Normal, QIcon::On), QColor(Qt::green));
    EXPECT_EQ(tool->defaultAction(), &play);
    EXPECT_TRUE(tool->autoRepeat());
    EXPECT_EQ(tool->iconSize(), tool->size());

    auto* over = One<ZUL_ToolButton>(R"(<toolbutton name="b" over="blue.png" text="t"/>)");
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->icon().availableSizes(QIcon::Normal, QIcon::Off).isEmpty());
    EXPECT_TRUE(over->icon().availableSizes(QIcon::Normal, QIcon::On).isEmpty());
    EXPECT_FALSE(over->icon().availableSizes(QIcon::Active, QIcon::Off).isEmpty());
    EXPECT_FALSE(over->icon().availableSizes(QIcon::Active, QIcon::On).isEmpty());
}

TEST_F(ButtonLayouts, AToolButtonWithOnlyAnActionKeepsTheActionsIconAfterTheMouseLeaves) {
    auto* tool = One<ZUL_ToolButton>(R"(<toolbutton name="b" action="play"/>)");
    ASSERT_NE(tool, nullptr);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tool, &leave);
    EXPECT_EQ(shown(tool->icon()), QColor(Qt::yellow));
}

}  // namespace
