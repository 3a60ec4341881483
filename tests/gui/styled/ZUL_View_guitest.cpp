/*
 * Writes small XML layout files into a temporary folder, loads them through ZUL_View and checks
 * the grid, widgets, palettes and fonts that result. A view gets two widgets: the container
 * receives the grid and the built children, while the owner takes the font and the background
 * colour. Results are read back from the container by object name, so elements under test carry a
 * name attribute that can be searched for. Styles, the builder registry and the localizer are
 * static and outlive a single test, so tests clear, register or reset what they depend on.
 */
#include "gui/styled/ZUL_View.h"

#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_Layout.h"
#include "gui/styled/ZUL_Style.h"
#include "gui/styled/ZUL_WidgetBuilder.h"
#include "tests/gui/styled/StyledTestFiles.h"

#include <QtCore/QDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Loads layout files written into a test folder into a fresh window (owner and container).
class Layouts : public ::testing::Test {
protected:
    // The styles are static and shared by the tests of the process. Clearing them on both sides
    // keeps a test from seeing earlier styles and from leaving its own behind.
    void SetUp() override { ZUL_Style::ClearStyles(); }
    void TearDown() override { ZUL_Style::ClearStyles(); }
    // The view is a temporary that is gone when this returns, so the tests look only at what it
    // left in the owner and the container. Repeated calls within one test load into the same
    // container.
    bool Load(const std::string& body, const std::string& name = "layout.xml") {
        return ZUL_View(&owner, &container).Load(WriteText(folder, name, body));
    }
    // A layout of one grid under a root element.
    bool LoadGrid(const std::string& attributes, const std::string& rows) {
        // The attributes are pasted unescaped into the layout tag, and the rows must bring their
        // own row elements. Passing a bare col is therefore a way to test a grid without a row.
        return Load("<window><layout " + attributes + ">" + rows + "</layout></window>");
    }
    // Gives null both when the container has no layout and when its layout is not a grid.
    QGridLayout* Grid() const { return qobject_cast<QGridLayout*>(container.layout()); }
    // Row, column, row span and column span of the named widget in the top grid.
    std::vector<int> Cell(const char* name) const {
        auto* widget = container.findChild<QWidget*>(QString::fromLatin1(name));
        if (widget == nullptr || Grid() == nullptr) return {};
        int r = -1, c = -1, rs = -1, cs = -1;
        const int index = Grid()->indexOf(widget);
        if (index < 0) return {};
        Grid()->getItemPosition(index, &r, &c, &rs, &cs);
        return {r, c, rs, cs};
    }
    // findChildren searches all depths, so a widget left behind in a nested frame counts too. The
    // layout is checked on its own because it is no widget.
    bool NothingBuilt() const { return container.findChildren<QWidget*>().isEmpty() && container.layout() == nullptr; }

    // Members are destroyed in reverse order, so both widgets go before the folder that holds
    // their files.
    TestFolder folder;
    QWidget owner;
    QWidget container;
};

// Collects the debug output while alive.
class DebugCapture {
public:
    // The lines are static, so they are emptied here to drop those of an earlier capture. The old
    // handler is kept and put back by the destructor, which limits the capture to one scope.
    DebugCapture() { s_lines.clear(); m_previous = qInstallMessageHandler(&DebugCapture::Handle); }
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    static std::vector<std::string> s_lines;

private:
    // Qt takes a plain function pointer as handler, hence a static function and a static list.
    // Messages of every type are noted, and none is passed on to the previous handler.
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& text) { s_lines.push_back(text.toStdString()); }
    QtMessageHandler m_previous = nullptr;
};
std::vector<std::string> DebugCapture::s_lines;

// Notes the folders seen while an element is built.
class ProbeBuilder : public ZUL_WidgetBuilder {
public:
    // Static because the registry takes ownership of the builder, so the test holds no object it
    // could ask afterwards.
    static QString s_currentPath;
    static QString s_baseFolder;
    QWidget* CreateWidget(const QDomNode&, const QDomElement&, QWidget*, QWidget* container, const QString& name,
                          ZUL_Style*) override {
        // Both folders are read during the build. After the load the base folder is already reset,
        // and the test could no longer tell what a builder sees.
        s_currentPath = QDir::currentPath();
        s_baseFolder = ZUL_BaseFolderScope::Current();
        auto* label = new QLabel(container);
        label->setObjectName(name);
        return label;
    }
};
QString ProbeBuilder::s_currentPath;
QString ProbeBuilder::s_baseFolder;


// One grid cell holding a text element. The name becomes the label's object name, by which the
// tests find it again, and the attributes belong to the col rather than to the text.
std::string cell(const std::string& name, const std::string& attributes = "") {
    return "<col " + attributes + "><text name=\"" + name + "\"/></col>";
}

TEST_F(Layouts, FilesThatHoldNoLayoutLoadNothing) {
    EXPECT_FALSE(ZUL_View(&owner, &container).Load(QString()));
    EXPECT_FALSE(ZUL_View(&owner, &container).Load(ToQString(folder.Path() / "missing.xml")));
    // The file itself is a loadable layout, so the missing owner is the only reason left for the
    // failure.
    EXPECT_FALSE(ZUL_View(nullptr, &container).Load(WriteText(folder, "ok.xml", "<w><layout/></w>")));
    // The bodies range from text that does not parse, through roots with no child or only
    // comments, to well-formed roots whose first child that is no comment is a frame or loose text
    // instead of a layout. In the last one a layout does follow, but too late.
    for (const char* body : {"", "not xml at all", "<window>", "<window/>", "<window><!-- a --><!-- b --></window>",
                             "<window><frame/></window>", "<window>text<layout/></window>"}) {
        // All bodies go into the same container, so anything an earlier one left would also show
        // in the later checks.
        EXPECT_FALSE(Load(body)) << body;
        EXPECT_TRUE(NothingBuilt()) << body;
    }
}

TEST_F(Layouts, CommentsBeforeTheLayoutAreSkippedAndLaterElementsIgnored) {
    // The unknown junk element does no harm here because reading stops after the first layout.
    // Inside a cell an unknown element would fail the load.
    ASSERT_TRUE(Load("<window><!-- first --><layout><row>" + cell("a") + "</row></layout><layout><row>" + cell("b") +
                     "</row></layout><junk/></window>"));
    EXPECT_NE(container.findChild<QLabel*>(QStringLiteral("a")), nullptr);
    EXPECT_EQ(container.findChild<QLabel*>(QStringLiteral("b")), nullptr);
}

TEST_F(Layouts, CellsSkipColumnsThatSpanningCellsAlreadyUse) {
    struct Case {
        std::string rows;
        const char* name;
        std::vector<int> cell;  // row, column, row span, column span
    };
    // In the first three cases a takes column 0 of rows 0 and 1 and b takes column 1 of row 0. Row
    // 1 then starts at column 1, which puts c at 1 and d at 2. With colspan 3, a covers columns 0
    // to 2 and b lands at 3. Spans of 0, -4 or x act as 1, so column 0 of the next row stays free.
    // Comments between cells use up no column.
    const Case cases[] = {
        {"<row>" + cell("a", "rowspan=\"2\"") + cell("b") + "</row><row>" + cell("c") + cell("d") + "</row>", "c",
         {1, 1, 1, 1}},
        {"<row>" + cell("a", "rowspan=\"2\"") + cell("b") + "</row><row>" + cell("c") + cell("d") + "</row>", "d",
         {1, 2, 1, 1}},
        {"<row>" + cell("a", "rowspan=\"2\"") + cell("b") + "</row><row>" + cell("c") + cell("d") + "</row>", "a",
         {0, 0, 2, 1}},
        {"<row>" + cell("a", "colspan=\"3\"") + cell("b") + "</row>", "b", {0, 3, 1, 1}},
        {"<row>" + cell("a", "colspan=\"3\"") + cell("b") + "</row>", "a", {0, 0, 1, 3}},
        {"<row>" + cell("a", "rowspan=\"0\"") + "</row><row>" + cell("b") + "</row>", "b", {1, 0, 1, 1}},
        {"<row>" + cell("a", "rowspan=\"-4\"") + "</row><row>" + cell("b") + "</row>", "b", {1, 0, 1, 1}},
        {"<row>" + cell("a", "rowspan=\"x\" colspan=\"0\"") + cell("b") + "</row><row>" + cell("c") + "</row>", "c",
         {1, 0, 1, 1}},
        {"<row><!-- c -->" + cell("a") + "<!-- d -->" + cell("b") + "</row>", "b", {0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Each case needs its own container, since a widget holds one layout at a time and the
        // same names return in several cases.
        QWidget fresh;
        ASSERT_TRUE(ZUL_View(&owner, &fresh).Load(WriteText(folder, "grid.xml", "<w><layout>" + c.rows + "</layout></w>")))
            << c.rows;
        auto* widget = fresh.findChild<QWidget*>(QString::fromLatin1(c.name));
        auto* grid = qobject_cast<QGridLayout*>(fresh.layout());
        ASSERT_TRUE(widget != nullptr && grid != nullptr) << c.rows;
        // The start values of -1 match no expected cell, so a position that was not filled in
        // cannot pass for a right one.
        int r = -1, col = -1, rs = -1, cs = -1;
        grid->getItemPosition(grid->indexOf(widget), &r, &col, &rs, &cs);
        EXPECT_EQ((std::vector<int>{r, col, rs, cs}), c.cell) << c.rows << " " << c.name;
    }
}

TEST_F(Layouts, MarginSpacingAndAlignment) {
    // The negative margin ends up as 0 on all four sides. Alignment words must match in lower
    // case: Left with a capital is ignored and leaves the cell without an alignment.
    ASSERT_TRUE(LoadGrid(R"(margin="-5" spacing="3")",
                         "<row>" + cell("a", R"(align="left" valign="bottom")") + cell("b", R"(align="Left")") +
                             cell("c", R"(align="center" valign="middle")") + "</row>"));
    EXPECT_EQ(Grid()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(Grid()->spacing(), 3);
    // The item is used without a null check, so the name must belong to a widget placed directly
    // in the top grid.
    const auto alignment = [this](const char* name) {
        return Grid()->itemAt(Grid()->indexOf(container.findChild<QWidget*>(QString::fromLatin1(name))))->alignment();
    };
    EXPECT_EQ(alignment("a"), Qt::AlignLeft | Qt::AlignBottom);
    // An empty alignment is Qt's default, where the widget fills its cell.
    EXPECT_EQ(alignment("b"), Qt::Alignment());
    EXPECT_EQ(alignment("c"), Qt::AlignHCenter | Qt::AlignVCenter);
    // Calls the parser directly for the two words that the layout above does not use.
    EXPECT_EQ(ZUL_ParseAlignment(QStringLiteral("right"), QStringLiteral("top")), Qt::AlignRight | Qt::AlignTop);
}

TEST_F(Layouts, OnlyTheExactFalseMakesARowOrTheStartColumnFixed) {
    // Cell a covers columns 0 to 2, yet its false reaches only column 0, where it starts; columns
    // 1 and 2 keep a stretch of 1. Cell b starts at column 3, and its FALSE is not the exact word.
    // Cell c has no attribute and sits in column 0 too, but does not turn that column stretchable
    // again.
    ASSERT_TRUE(LoadGrid("", R"(<row stretchable="False">)" + cell("a", R"(colspan="3" stretchable="false")") +
                                 cell("b", R"(stretchable="FALSE")") + R"(</row><row stretchable="false">)" +
                                 cell("c") + "</row>"));
    EXPECT_EQ(Grid()->rowStretch(0), 1);
    EXPECT_EQ(Grid()->rowStretch(1), 0);
    EXPECT_EQ(Grid()->columnStretch(0), 0);
    EXPECT_EQ(Grid()->columnStretch(1), 1);
    EXPECT_EQ(Grid()->columnStretch(2), 1);
    EXPECT_EQ(Grid()->columnStretch(3), 1);
}

TEST_F(Layouts, ACellWithoutContentOrWithAnUnknownElementFailsTheLoad) {
    // An empty col, a col holding only a comment, and an element in a row that is not a col.
    for (const char* content : {"<col/>", "<col><!-- only --></col>", "<cell/>"}) {
        QWidget fresh;
        EXPECT_FALSE(ZUL_View(&owner, &fresh)
                         .Load(WriteText(folder, "bad.xml", std::string("<w><layout><row>") + content + "</row></layout></w>")))
            << content;
    }
    // Here the col stands directly under the layout, without a row around it.
    EXPECT_FALSE(LoadGrid("", "<col/>"));

    // The capture starts after the failures above, so their output does not count towards the
    // single line expected below.
    DebugCapture capture;
    // The build goes in document order and stops at the first failure. What was made before it
    // stays in the container, so a failed load does not mean an empty one.
    EXPECT_FALSE(LoadGrid("", "<row>" + cell("before") + "<col><gadget/></col>" + cell("after") + "</row>"));
    EXPECT_EQ(DebugCapture::s_lines, std::vector<std::string>{"gadget failed"});
    EXPECT_NE(container.findChild<QLabel*>(QStringLiteral("before")), nullptr);
    EXPECT_EQ(container.findChild<QLabel*>(QStringLiteral("after")), nullptr);
}

TEST_F(Layouts, SpacersTakeTheirSizeAndOnlyTwoPolicyWords) {
    // The first spacer asks for expanding, which is not among the known words, and falls back to
    // Fixed. The second gives no size and gets 1 by 1, and its missing vertical policy is Fixed as
    // well.
    ASSERT_TRUE(LoadGrid("", R"(<row><col><spacer width="7" height="9" hpolicy="expanding" vpolicy="maximum"/></col>)"
                             R"(<col><spacer hpolicy="minimum"/></col></row>)"));
    // spacerItem gives null for an item that holds a widget or a layout, so the check below also
    // proves the kind of the item.
    QSpacerItem* first = Grid()->itemAtPosition(0, 0)->spacerItem();
    QSpacerItem* second = Grid()->itemAtPosition(0, 1)->spacerItem();
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(first->sizeHint(), QSize(7, 9));
    EXPECT_EQ(first->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(first->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(second->sizeHint(), QSize(1, 1));
    EXPECT_EQ(second->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(second->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

TEST_F(Layouts, BackgroundsGoToTheOwnerOrTheContainer) {
    // An unusual window colour on the container works as a marker: a child that shows it has
    // inherited its palette and was given no colour of its own.
    QPalette palette = container.palette();
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    container.setPalette(palette);
    // The colour stands on the nested layout, yet it reaches the owner of the whole view. The
    // nested frame still shows the marker colour.
    ASSERT_TRUE(LoadGrid("", R"(<row><col><layout backgroundcolor="#ff0000"><row>)" + cell("inner") +
                                 "</row></layout></col></row>"));
    EXPECT_EQ(owner.palette().color(QPalette::Window), QColor(Qt::red));
    auto* inner = container.findChild<QLabel*>(QStringLiteral("inner"));
    ASSERT_NE(inner, nullptr);
    // A nested layout gets a QFrame of its own as a child of the container, and its cells are
    // children of that frame.
    auto* nestedFrame = qobject_cast<QFrame*>(inner->parentWidget());
    ASSERT_NE(nestedFrame, nullptr);
    EXPECT_EQ(nestedFrame->parentWidget(), &container);
    EXPECT_EQ(nestedFrame->palette().color(QPalette::Window), QColor(1, 2, 3));

    QWidget otherOwner;
    QWidget otherContainer;
    const QColor before = otherOwner.palette().color(QPalette::Window);
    // The image attribute counts as soon as it is present, even when empty. The colour beside it
    // is then not applied, and with no picture to draw the container is not filled either.
    ASSERT_TRUE(ZUL_View(&otherOwner, &otherContainer)
                    .Load(WriteText(folder, "empty.xml", R"(<w><layout backgroundimage="" backgroundcolor="#ff0000"/></w>)")));
    EXPECT_EQ(otherOwner.palette().color(QPalette::Window), before);
    EXPECT_FALSE(otherContainer.autoFillBackground());

    // The picture's path is relative to the folder of the layout file.
    WritePicture(folder, "pictures/bg.png", 2, 2, Qt::blue);
    QWidget pictured;
    ASSERT_TRUE(ZUL_View(&owner, &pictured)
                    .Load(WriteText(folder, "pictured.xml", R"(<w><layout backgroundimage="pictures/bg.png"/></w>)")));
    EXPECT_TRUE(pictured.autoFillBackground());
    // The brush is read from the Inactive group, so the picture must be set for windows without
    // focus too. The size of 2 by 2 identifies it as the file written above.
    EXPECT_EQ(pictured.palette().brush(QPalette::Inactive, pictured.backgroundRole()).texture().size(), QSize(2, 2));
}

TEST_F(Layouts, RelativeNamesResolveAgainstTheLayoutFolderWithoutChangingTheCurrentFolder) {
    // Registering the standard builders first makes image available beside the probe, since the
    // layout below uses both.
    ZUL_WidgetBuilder::RegisterBuilders();
    ZUL_WidgetBuilder::RegisterBuilder(QStringLiteral("probe"), std::make_unique<ProbeBuilder>());
    WritePicture(folder, "Styles/pic.png", 3, 5, Qt::blue);
    const QString before = QDir::currentPath();
    // The layout lies in the Styles subfolder and names its picture without a folder, so pic.png
    // is found only if the name is resolved against Styles.
    ASSERT_TRUE(Load(R"(<w><layout><row><col><probe name="p"/></col><col><image name="i" src="pic.png"/></col></row></layout></w>)",
                     "Styles/window.xml"));
    EXPECT_EQ(ProbeBuilder::s_currentPath, before);
    EXPECT_EQ(QDir::currentPath(), before);
    // Both sides are made canonical, because a temporary folder may be reached through a symbolic
    // link and the plain paths could then differ.
    EXPECT_EQ(QDir(ProbeBuilder::s_baseFolder).canonicalPath(), QDir(ToQString(folder.Path() / "Styles")).canonicalPath());
    // The base folder holds only during the load; afterwards none is set.
    EXPECT_TRUE(ZUL_BaseFolderScope::Current().isNull());
    auto* image = container.findChild<QLabel*>(QStringLiteral("i"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixmap().size(), QSize(3, 5));
}

TEST_F(Layouts, TheTopLayoutSetsTheOwnersFontAndNestingHasALimit) {
    // The font attributes of the top layout are read back from the owner, not from the container.
    ASSERT_TRUE(LoadGrid(R"(bold="true" size="15")", "<row>" + cell("a") + "</row>"));
    EXPECT_TRUE(owner.font().bold());
    EXPECT_EQ(owner.font().pointSize(), 15);

    std::string deep;
    // With the outer one this makes 201 layouts inside each other. The load must be refused at
    // some depth before the innermost label is built, which guards the recursion against running
    // out of stack.
    for (int i = 0; i < 200; ++i) deep += "<row><col><layout>";
    deep += "<row>" + cell("bottom") + "</row>";
    for (int i = 0; i < 200; ++i) deep += "</layout></col></row>";
    QWidget fresh;
    EXPECT_FALSE(ZUL_View(&owner, &fresh).Load(WriteText(folder, "deep.xml", "<w><layout>" + deep + "</layout></w>")));
    EXPECT_EQ(fresh.findChild<QLabel*>(QStringLiteral("bottom")), nullptr);

    QWidget wide;
    // The number still fits a 32-bit int, whose largest value is 2147483647, so it is read
    // correctly and refused for its size.
    EXPECT_FALSE(ZUL_View(&owner, &wide)
                     .Load(WriteText(folder, "wide.xml", "<w><layout><row>" + cell("a", R"(rowspan="2000000000")") +
                                                             "</row></layout></w>")));
}

// Stands in for the builders other panels register (colour pots), so that a shipped layout
// naming them still loads here.
class PlaceholderBuilder : public ZUL_WidgetBuilder {
public:
    QWidget* CreateWidget(const QDomNode&, const QDomElement&, QWidget*, QWidget* container, const QString& name,
                          ZUL_Style*) override {
        // Only the name and the parent matter, since the test does no more than search for the
        // widget.
        auto* widget = new QWidget(container);
        widget->setObjectName(name);
        return widget;
    }
};

TEST_F(Layouts, ASplitterMakesOnePanePerChildWithItsStretchAndHandleAndFailsOnABadPane) {
    // The two panes cover both kinds of child: a layout, which needs a widget of its own to hold
    // its grid, and a plain element, which becomes the pane itself.
    ASSERT_TRUE(LoadGrid("", "<row><col><splitter name=\"split\">"
                             "<layout stretch=\"2\"><row>" + cell("left") + "</row></layout>"
                             "<text name=\"right\" value=\"R\" stretch=\"1\" handletip=\"Share\"/>"
                             "</splitter></col></row>"));
    auto* splitter = container.findChild<QSplitter*>(QStringLiteral("split"));
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_FALSE(splitter->childrenCollapsible());
    auto* left = container.findChild<QLabel*>(QStringLiteral("left"));
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(splitter->widget(0)->isAncestorOf(left));  // the layout's grid in a pane of its own
    EXPECT_EQ(splitter->widget(1), container.findChild<QLabel*>(QStringLiteral("right")));
    // QSplitter keeps handle 0 hidden, and the handle with index 1 lies between panes 0 and 1. The
    // tip therefore comes from the pane on the right of the handle.
    EXPECT_EQ(splitter->handle(1)->accessibleName(), QStringLiteral("Share"));
    EXPECT_EQ(splitter->handle(1)->toolTip(), QStringLiteral("Share"));
    // The stretch factors share the growth: both panes grow, the one of the larger factor more.
    container.resize(600, 100);
    // The panes get their real sizes once the widget is shown and the pending events are handled,
    // so sizes read earlier would say nothing about the stretch.
    container.show();
    QApplication::processEvents();
    const QList<int> before = splitter->sizes();
    container.resize(900, 100);
    QApplication::processEvents();
    const QList<int> after = splitter->sizes();
    ASSERT_EQ(after.size(), 2);
    EXPECT_GT(after[1], before[1]);
    // The width grows by 300, of which factors 2 and 1 give roughly 200 and 100. Only the order is
    // compared, because handle and rounding shift the exact values.
    EXPECT_GT(after[0] - before[0], after[1] - before[1]);

    QWidget vertical;
    ASSERT_TRUE(ZUL_View(&owner, &vertical)
                    .Load(WriteText(folder, "ver.xml",
                                    "<w><layout><row><col><splitter name=\"v\" orientation=\"ver\">"
                                    "<text name=\"a\" value=\"A\"/><text name=\"b\" value=\"B\"/>"
                                    "</splitter></col></row></layout></w>")));
    auto* upright = vertical.findChild<QSplitter*>(QStringLiteral("v"));
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(upright->orientation(), Qt::Vertical);
    EXPECT_EQ(upright->count(), 2);
    // A child that no builder makes fails the splitter and the load, and leaves no splitter.
    QWidget broken;
    EXPECT_FALSE(ZUL_View(&owner, &broken)
                     .Load(WriteText(folder, "bad.xml",
                                     "<w><layout><row><col><splitter><gadget/></splitter></col></row></layout></w>")));
    EXPECT_EQ(broken.findChild<QSplitter*>(), nullptr);
}

TEST_F(Layouts, TheShippedLayoutsLoadWithTheirNamedPlaces) {
    ZUL_WidgetBuilder::RegisterBuilders();
    for (const char* name : {"colorSampling", "colorPreview", "favoriteColor"})
        ZUL_WidgetBuilder::RegisterBuilder(QString::fromLatin1(name), std::make_unique<PlaceholderBuilder>());
    // The shipped layouts refer to styles, so the localizer must be in place before the first
    // load. It is global and is set back to null at the end.
    ZUL_Localizer::SetInstance(new SheetLocalizer(ShippedStylesFolder() + QStringLiteral("/styles.xml")));
    struct Case {
        const char* file;
        std::vector<const char*> places;
    };
    // The lists build on each other: 14 names for level one, 6 more for level two, 3 more for
    // level three. A name added here is thus required in all three level layouts.
    const std::vector<const char*> views = {"drawingViewFrame", "drawingView", "cameraViewFrame", "cameraView",
                                            "timelineview", "SidePanelStack", "DrawingToolsFrame", "colorFrame",
                                            "brushSizeSlider", "brushSizeIndicator", "frameRateSlider",
                                            "tabletButton", "zuvezavIdButton", "brushTool"};
    std::vector<const char*> levelTwo = views;
    levelTwo.insert(levelTwo.end(),
                    {"xsheet", "fontFrame", "ArtLibraryFrame", "artLib", "artLibCatSelector", "selectionLabel"});
    std::vector<const char*> levelThree = levelTwo;
    levelThree.insert(levelThree.end(), {"sendSelToFront", "sendSelToBack", "drawBehindLayer"});
    const Case cases[] = {
        {"layoutLevelOne.xml", views},
        {"layoutLevelTwo.xml", levelTwo},
        {"layoutLevelThree.xml", levelThree},
        {"fontDialog.xml", {"comboFont", "spinUp", "spinDown", "sizeValue", "boldButton", "italicButton"}},
        {"IntroDlgLayout.xml", {"OnBtnQuickStartVideo", "OnBtnOpenSampleProject", "OnBtnStartNew", "OnBtnUserGuide"}},
    };
    for (const Case& c : cases) {
        QWidget window;
        // Here the container is a child of the owner, unlike in the fixture, where the two are
        // unrelated.
        auto* inner = new QWidget(&window);
        ASSERT_TRUE(ZUL_View(&window, inner).Load(ShippedStylesFolder() + QLatin1Char('/') + QString::fromLatin1(c.file)))
            << c.file;
        for (const char* place : c.places)
            EXPECT_NE(inner->findChild<QWidget*>(QString::fromLatin1(place)), nullptr) << c.file << " " << place;
        // Files without this button skip the check. Where it exists, an icon that is not null
        // shows that its picture was found from the shipped folder.
        if (auto* tool = inner->findChild<QAbstractButton*>(QStringLiteral("brushTool"))) {
            EXPECT_FALSE(tool->icon().isNull()) << c.file;
        }
    }
    ZUL_Localizer::SetInstance(nullptr);
}

}  // namespace
