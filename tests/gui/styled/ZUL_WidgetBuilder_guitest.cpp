/*
 * Builds single XML elements through ZUL_WidgetBuilder::BuildElement and checks the type, the
 * attributes and the defaults of the widget that comes back. Each test parses a short text, hands
 * its root element to the registry and casts the result to the expected class. The widgets become
 * children of one container and pile up there during a test, so a palette or font set on the
 * container reaches those built from it. Styles come from a small sheet that the fixture writes
 * and offers through the global localizer, and both are reset after each test.
 */
#include "gui/styled/ZUL_WidgetBuilder.h"

#include "gui/styled/ZUL_ComboBox.h"
#include "gui/styled/ZUL_LineEdit.h"
#include "gui/styled/ZUL_QButtonGroup.h"
#include "gui/styled/ZUL_QFrame.h"
#include "gui/styled/ZUL_QListBox.h"
#include "gui/styled/ZUL_Style.h"
#include "tests/gui/styled/StyledTestFiles.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Builds single elements into a container, with a style sheet of two frame styles whose frame
// margins are 6 and 12.
class Builders : public ::testing::Test {
protected:
    void SetUp() override {
        ZUL_Style::ClearStyles();
        // A style's margin is one less than the width of its left picture: 7 pixels give 6 and 13
        // pixels give 12.
        WritePicture(folder, "m6.png", 7, 1, Qt::red);
        WritePicture(folder, "m12.png", 13, 1, Qt::red);
        const QString sheet = WriteText(folder, "styles.xml",
                                        R"(<styles><style name="m6" left="m6.png"/><style name="m12" left="m12.png"/>
                                           <style name="bar" fill_color="#00ff00"/></styles>)");
        ZUL_Localizer::SetInstance(new SheetLocalizer(sheet));
        // Relative pictures of the sheet resolve against its folder; those of elements here are absolute.
    }
    void TearDown() override {
        ZUL_Style::ClearStyles();
        ZUL_Localizer::SetInstance(nullptr);
    }
    QWidget* Build(const std::string& xml) {
        QDomDocument document;
        // Text that does not parse gives null, the same answer as an element that builds nothing.
        if (!document.setContent(QByteArray::fromStdString(xml))) return nullptr;
        // The document ends with this function while the widget lives on in the container, so a
        // widget must not depend on its element later.
        return ZUL_WidgetBuilder::BuildElement(document.documentElement(), &owner, &container);
    }
    template <class T>
    T* BuildAs(const std::string& xml) {
        // A null result and a wrong type both end as null here. The failure is only noted, because
        // gtest's ASSERT macros need a void function, so callers check the pointer before they go
        // on.
        QWidget* widget = Build(xml);
        T* typed = qobject_cast<T*>(widget);
        EXPECT_NE(typed, nullptr) << xml;
        return typed;
    }
    // Reads the left side only, and the widget must already have a layout.
    static int Margin(QWidget* widget) { return widget->layout()->contentsMargins().left(); }

    TestFolder folder;
    // A spin box, because the tab bar test needs an owner with an int slot whose effect can be
    // read back.
    QSpinBox owner;
    QWidget container;
};

// Makes a label where the standard builder makes a ZUL_QFrame, so the type of the result tells
// which of the two was used.
class SecondFrameBuilder : public ZUL_WidgetBuilder {
public:
    QWidget* CreateWidget(const QDomNode&, const QDomElement&, QWidget*, QWidget* container, const QString&,
                          ZUL_Style*) override {
        return new QLabel(container);
    }
};

TEST_F(Builders, AFrameMarginComesFromTheAttributeOrTheLargerOfGridAndStyle) {
    struct Case {
        std::string xml;
        int margin;
    };
    // A margin of -1 counts as not given, and the larger of grid and style wins: 9 against 6 gives
    // 9, 9 against 12 gives 12. A margin that is given stands even below the style's, so 4 stays
    // 4, and x reads as 0. M12 finds m12, so the case of a style name does not matter, and an
    // unknown style adds nothing.
    const Case cases[] = {
        {R"(<frame margin="-1" style="m6"/>)", 9},   // the grid's own 9 beats the style's 6
        {R"(<frame margin="-1" style="M12"/>)", 12},
        {R"(<frame style="m12"/>)", 12},
        {R"(<frame margin="x" style="m12"/>)", 0},
        {R"(<frame margin="4" style="m12"/>)", 4},
        {R"(<frame/>)", 9},
        {R"(<frame style="unknown"/>)", 9},
        {R"(<frame margin="5"><text/></frame>)", 5},  // not a layout: an empty grid, still a margin
    };
    for (const Case& c : cases) {
        ZUL_QFrame* frame = BuildAs<ZUL_QFrame>(c.xml);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(qobject_cast<QGridLayout*>(frame->layout()), nullptr) << c.xml;
        EXPECT_EQ(Margin(frame), c.margin) << c.xml;
        EXPECT_EQ(frame->parentWidget(), &container);
    }
}

TEST_F(Builders, AFrameBuildsItsLayoutAndTakesItsStyle) {
    // The comment before the layout is skipped, and the empty second layout does not replace the
    // grid of the first.
    ZUL_QFrame* frame = BuildAs<ZUL_QFrame>(
        R"(<frame name="f" style="m6"><!-- c --><layout margin="2"><row><col><text name="t" value="hi"/></col></row></layout><layout/></frame>)");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->objectName(), QStringLiteral("f"));
    // A widget without a style of its own reports the application's style, so the cast proves that
    // the frame was given one.
    EXPECT_NE(dynamic_cast<ZUL_Style*>(frame->style()), nullptr);
    EXPECT_EQ(frame->frameStyle(), QFrame::StyledPanel | QFrame::Raised);
    EXPECT_EQ(Margin(frame), 6);  // the parsed grid's 2, raised to the style's 6
    auto* text = frame->findChild<QLabel*>(QStringLiteral("t"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("hi"));
}

TEST_F(Builders, SliderAttributesAndTheirDefaults) {
    struct Case {
        std::string attributes;
        Qt::Orientation orientation;
        int minimum, maximum, position, step, tick, page;
    };
    // Tick interval and page step follow the step when they are missing, so a step of 3 gives 3
    // for all three. With only min at 5, maximum and position are 5 too, because QSlider keeps
    // maximum and value from falling below the minimum. Only the exact word hor makes a slider
    // horizontal, and empty or unreadable numbers count as 0.
    const Case cases[] = {
        {"", Qt::Vertical, 0, 0, 0, 1, 1, 1},
        {R"(min="5")", Qt::Vertical, 5, 5, 5, 1, 1, 1},
        {R"(step="3")", Qt::Vertical, 0, 0, 0, 3, 3, 3},
        {R"(orientation="horizontal")", Qt::Vertical, 0, 0, 0, 1, 1, 1},
        {R"(orientation="hor" min="-2" max="8" pos="4" step="2" tickInterval="5" pageStep="6")", Qt::Horizontal, -2, 8,
         4, 2, 5, 6},
        {R"(min="" max="x" pos="")", Qt::Vertical, 0, 0, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        QSlider* slider = BuildAs<QSlider>("<slider " + c.attributes + "/>");
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->orientation(), c.orientation) << c.attributes;
        EXPECT_EQ(slider->minimum(), c.minimum) << c.attributes;
        EXPECT_EQ(slider->maximum(), c.maximum) << c.attributes;
        EXPECT_EQ(slider->value(), c.position) << c.attributes;
        EXPECT_EQ(slider->singleStep(), c.step) << c.attributes;
        EXPECT_EQ(slider->tickInterval(), c.tick) << c.attributes;
        EXPECT_EQ(slider->pageStep(), c.page) << c.attributes;
    }
}

TEST_F(Builders, FlagsCompareExactly) {
    // A button group is exclusive unless the attribute is exactly false, so False with a capital
    // leaves it on.
    const auto* exclusive = BuildAs<ZUL_QButtonGroup>(R"(<buttongroup exclusive="False"/>)");
    const auto* open = BuildAs<ZUL_QButtonGroup>(R"(<buttongroup exclusive="false"/>)");
    ASSERT_TRUE(exclusive != nullptr && open != nullptr);
    EXPECT_TRUE(exclusive->Group()->exclusive());
    EXPECT_FALSE(open->Group()->exclusive());

    // The container is made bold so that a label which merely inherited its font would be bold as
    // well. Both a missing attribute and True with a capital must switch bold off explicitly.
    QFont bold = container.font();
    bold.setBold(true);
    container.setFont(bold);
    for (const char* attributes : {R"(bold="True")", ""}) {
        const auto* label = BuildAs<QLabel>(std::string("<text value=\"x\" ") + attributes + "/>");
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->font().bold()) << attributes;
    }
    const auto* label = BuildAs<QLabel>(R"(<text bold="true" italic="true" size="17"/>)");
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(label->font().italic());
    EXPECT_EQ(label->font().pointSize(), 17);
}

TEST_F(Builders, ElementsThatBuildNothing) {
    // An image without a src gives no widget at all, while one whose file cannot be read still
    // gives a label, only without a picture.
    EXPECT_EQ(Build(R"(<image name="i"/>)"), nullptr);
    EXPECT_EQ(Build(R"(<nosuchelement/>)"), nullptr);
    EXPECT_EQ(ZUL_WidgetBuilder::BuildElement(QDomNode(), &owner, &container), nullptr);
    // None of the three may leave a half-built widget in the container either.
    EXPECT_TRUE(container.findChildren<QWidget*>().isEmpty());

    const QString picture = WritePicture(folder, "pic.png", 3, 4, Qt::red);
    const auto* image = BuildAs<QLabel>("<image src=\"" + picture.toStdString() + "\"/>");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixmap().size(), QSize(3, 4));
    const auto* broken = BuildAs<QLabel>(R"(<image src="/no/such/picture.png"/>)");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->pixmap().isNull());
}

TEST_F(Builders, ACommentIsSkippedByTheDispatchAndBetweenStackPages) {
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QByteArrayLiteral("<root><!-- c --><text name=\"after\"/></root>")));
    // The node passed in is the comment itself, and the dispatch moves on to the next sibling that
    // is an element.
    QWidget* built = ZUL_WidgetBuilder::BuildElement(document.documentElement().firstChild(), &owner, &container);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->objectName(), QStringLiteral("after"));

    // Of the six children three become pages. The comment and the loose text are skipped, and the
    // image has no src and so builds nothing. The pages are still numbered 0 to 2 without a gap.
    const auto* stack = BuildAs<QStackedWidget>(
        R"(<stack name="s"><text name="p1"/><!-- between --><frame name="p2"/>loose text<image/><text name="p3"/></stack>)");
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 3);
    EXPECT_EQ(stack->widget(0)->objectName(), QStringLiteral("p1"));
    EXPECT_EQ(stack->widget(1)->objectName(), QStringLiteral("p2"));
    EXPECT_EQ(stack->widget(2)->objectName(), QStringLiteral("p3"));
}

TEST_F(Builders, ATabBarConnectsItsSlotBeforeAddingTheTabs) {
    owner.setRange(-5, 5);
    // Starts at 3 so that a change to 0 is visible. The counter is connected afterwards and does
    // not see this first change.
    owner.setValue(3);
    int calls = 0;
    QObject::connect(&owner, &QSpinBox::valueChanged, [&calls] { ++calls; });
    const auto* tabs =
        BuildAs<QTabBar>(R"x(<tabbar slot="setValue(int)"><tab text="one"/><other text="no"/><!-- c --><tab text="two"/></tabbar>)x");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("one"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("two"));
    EXPECT_EQ(owner.value(), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(Builders, TheFirstRegisteredBuilderOfANameStaysInUse) {
    // The standard builders must come first, so that the name frame is already taken when the
    // second builder is offered. Calling this again below must not change the choice.
    ZUL_WidgetBuilder::RegisterBuilders();
    ZUL_WidgetBuilder::RegisterBuilder(QStringLiteral("frame"), std::make_unique<SecondFrameBuilder>());
    ZUL_WidgetBuilder::RegisterBuilders();
    EXPECT_NE(BuildAs<ZUL_QFrame>("<frame/>"), nullptr);
}

TEST_F(Builders, LineEditLengthAndAlignment) {
    const auto* plain = BuildAs<ZUL_LineEdit>("<lineedit name=\"e\" minwidth=\"50\"/>");
    ASSERT_NE(plain, nullptr);
    // Compared with a fresh QLineEdit, so the test holds whatever Qt's defaults are.
    EXPECT_EQ(plain->maxLength(), QLineEdit().maxLength());
    EXPECT_EQ(plain->alignment(), QLineEdit().alignment());
    EXPECT_EQ(plain->minimumWidth(), 0);  // no common attributes

    // A limit of 0 is taken literally and lets no text in. An unreadable limit such as x3 also
    // becomes 0, unlike a missing one, which keeps Qt's default.
    auto* closed = BuildAs<ZUL_LineEdit>(R"(<lineedit maxlength="0"/>)");
    closed->setText(QStringLiteral("abc"));
    EXPECT_TRUE(closed->text().isEmpty());
    EXPECT_EQ(BuildAs<ZUL_LineEdit>(R"(<lineedit maxlength="x3"/>)")->maxLength(), 0);
    EXPECT_EQ(BuildAs<ZUL_LineEdit>(R"(<lineedit maxlength="7"/>)")->maxLength(), 7);

    struct Case {
        const char* align;
        Qt::Alignment alignment;
    };
    // Once the attribute is present, everything except the exact words left and center means
    // right, even an empty value. Without the attribute the default alignment checked above stays.
    for (const Case& c : {Case{"left", Qt::AlignLeft}, Case{"center", Qt::AlignCenter}, Case{"Left", Qt::AlignRight},
                          Case{"", Qt::AlignRight}})
        EXPECT_EQ(BuildAs<ZUL_LineEdit>(std::string("<lineedit align=\"") + c.align + "\"/>")->alignment(), c.alignment)
            << c.align;
}

TEST_F(Builders, CommonAttributesBackgroundSizesAndTooltip) {
    const QString picture = WritePicture(folder, "bg.png", 2, 2, Qt::blue);
    // When both are given, the picture wins and the colour is dropped.
    const auto* both = BuildAs<ZUL_ComboBox>("<combobox backgroundimage=\"" + picture.toStdString() +
                                             "\" backgroundcolor=\"#ff0000\"/>");
    ASSERT_NE(both, nullptr);
    EXPECT_TRUE(both->autoFillBackground());
    EXPECT_FALSE(both->palette().brush(QPalette::Window).texture().isNull());
    EXPECT_NE(both->palette().color(QPalette::Window), QColor(Qt::red));

    const auto* colored = BuildAs<ZUL_ComboBox>(R"(<combobox backgroundcolor="#ff0000"/>)");
    EXPECT_TRUE(colored->autoFillBackground());
    EXPECT_EQ(colored->palette().color(QPalette::Window), QColor(Qt::red));

    // The marker colour shows that a combo box without background attributes inherits from the
    // container and is not filled.
    QPalette palette = container.palette();
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    container.setPalette(palette);
    const auto* inherited = BuildAs<ZUL_ComboBox>(R"(<combobox name="c" tooltip="tip"/>)");
    EXPECT_FALSE(inherited->autoFillBackground());
    EXPECT_EQ(inherited->palette().color(QPalette::Window), QColor(1, 2, 3));
    EXPECT_EQ(inherited->toolTip(), QStringLiteral("tip"));
    EXPECT_EQ(inherited->objectName(), QStringLiteral("c"));
    // The object name is not used as a name for screen readers; that takes an attribute of its
    // own.
    EXPECT_TRUE(inherited->accessibleName().isEmpty());
    // A slider shows no text: the name a screen reader says comes from the layout.
    const auto* spoken = BuildAs<QSlider>(R"(<slider name="s" accessiblename="Brush Size"/>)");
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->accessibleName(), QStringLiteral("Brush Size"));

    const QWidget defaults;
    // Zero, a negative number and an unreadable one all leave the size limit as Qt sets it.
    const auto* zero = BuildAs<ZUL_ComboBox>(R"(<combobox minwidth="0" maxwidth="-3" minheight="x"/>)");
    EXPECT_EQ(zero->minimumWidth(), defaults.minimumWidth());
    EXPECT_EQ(zero->maximumWidth(), defaults.maximumWidth());
    EXPECT_EQ(zero->minimumHeight(), defaults.minimumHeight());
    // The fixed width replaces both other widths, so 10 and 200 each become 50, while the height
    // limit is independent of it.
    const auto* fixed = BuildAs<ZUL_ComboBox>(R"(<combobox minwidth="10" maxwidth="200" fixedwidth="50" maxheight="30"/>)");
    EXPECT_EQ(fixed->minimumWidth(), 50);
    EXPECT_EQ(fixed->maximumWidth(), 50);
    EXPECT_EQ(fixed->maximumHeight(), 30);
}

TEST_F(Builders, ScrollBarAttributesTurnBarsOffOrStyleThem) {
    // The value false switches a bar off, and another value is taken as the name of a style for
    // that bar.
    auto* view = BuildAs<QTreeWidget>(R"(<listview hscrollbar="false" vscrollbar="bar" style="m12"/>)");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    const auto* barStyle = dynamic_cast<ZUL_Style*>(view->verticalScrollBar()->style());
    ASSERT_NE(barStyle, nullptr);
    EXPECT_EQ(barStyle->GetFillColor(false), QColor(Qt::green));
    // The view has no grid to carry the style's margin, so it shows in the widget's own contents
    // margins instead.
    EXPECT_EQ(view->contentsMargins().left(), 12);

    // A style name that is not in the sheet leaves the bar in use with its ordinary style, so a
    // wrong name does not hide it.
    auto* list = BuildAs<ZUL_QListBox>(R"(<listbox hscrollbar="nosuchstyle"/>)");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(dynamic_cast<ZUL_Style*>(list->horizontalScrollBar()->style()), nullptr);
}

}  // namespace
