/*
 * Tests styles that are read from an XML sheet into a static registry, and the measuring and
 * drawing those styles do as a QStyle. A typical test writes a sheet and its pictures into a test
 * folder, points the localiser at the sheet and asks GetStyle for a style by name; the first
 * request reads the sheet, and later ones get copies from the registry. A second sheet is
 * therefore seen only after ClearStyles. Drawing is checked by painting on transparent images and
 * reading single pixels.
 */
#include "gui/styled/ZUL_Style.h"

#include "gui/styled/ZUL_Localizer.h"
#include "tests/gui/styled/StyledTestFiles.h"

#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtXml/QDomDocument>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyleOption>

#include <gtest/gtest.h>

namespace {

class StyleSheet : public ::testing::Test {
protected:
    // The registry outlives a test, so it is cleared on both sides: styles left by other code
    // would hide the sheet written here.
    void SetUp() override { ZUL_Style::ClearStyles(); }
    void TearDown() override {
        ZUL_Style::ClearStyles();
        ZUL_Localizer::SetInstance(nullptr);
    }
    // Writes the sheet with the given style elements and points the localiser at it.
    QString WriteSheet(const std::string& styles) {
        // Picture names in a sheet are relative to the sheet, so the tests put their pictures into
        // the same "skin" folder.
        const QString path = WriteText(folder, "skin/styles.xml", "<styles>" + styles + "</styles>");
        // SetInstance takes ownership and deletes the localiser of the previous sheet, so nothing
        // here has to be freed.
        ZUL_Localizer::SetInstance(new SheetLocalizer(path));
        return path;
    }
    std::unique_ptr<ZUL_Style> LoadOne(const std::string& attributes) {
        // The registry is not cleared here. A test that has already loaded a sheet must call
        // ClearStyles first, or it gets the old style "s" again.
        WriteSheet("<style name=\"s\" " + attributes + "/>");
        return ZUL_Style::GetStyle(QStringLiteral("s"));
    }
    TestFolder folder;
};

QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the fill is needed before anything can be compared
    // with "not painted".
    image.fill(Qt::transparent);
    return image;
}

bool isBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0) return false;
    return true;
}

TEST_F(StyleSheet, NamesIgnoreCaseAndTheFirstStyleOfANameWins) {
    // Three styles share one name in different case, and the first, red, must win. The comment,
    // the element of another kind and the style without a name have to be passed over without
    // ending the search.
    WriteSheet(R"(<style name="Button" fill_color="#ff0000"/><!-- c --><style name="button" fill_color="#00ff00"/>
                  <other name="x"/><style fill_color="#0000ff"/><style name="BUTTON" fill_color="#0000ff"/>)");
    for (const char* name : {"Button", "button", "BUTTON", "bUtToN"}) {
        const auto style = ZUL_Style::GetStyle(QString::fromLatin1(name));
        ASSERT_NE(style, nullptr) << name;
        EXPECT_EQ(style->GetFillColor(false), QColor(Qt::red)) << name;
    }
    // "x" is the name of an element that is not a style, so it must not be found.
    EXPECT_EQ(ZUL_Style::GetStyle(QStringLiteral("x")), nullptr);
    EXPECT_EQ(ZUL_Style::GetStyle(QString()), nullptr);
}

TEST_F(StyleSheet, AnAttributeIsAPictureWhenItNamesAReadablePictureAndAValueOtherwise) {
    WritePicture(folder, "skin/cell.png", 3, 2, Qt::blue);
    WriteText(folder, "skin/notapicture.png", "text");
    const auto style = LoadOne(R"(cellBkgImg="cell.png" missing="nothere.png" fake="notapicture.png" top_left="cell.png" backgroundMargin="4")");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetPixmap(QStringLiteral("cellBkgImg")).size(), QSize(3, 2));
    // An attribute is stored either as a picture or as text. This one was loaded as a picture, so
    // asking for its text gives the default.
    EXPECT_EQ(style->GetValue(QStringLiteral("cellBkgImg"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(style->GetPixmap(QStringLiteral("top_left")).size(), QSize(3, 2));
    EXPECT_EQ(style->GetFrameMargin(), 0);  // only the left and top edges count, and both are missing
    EXPECT_TRUE(style->GetPixmap(QStringLiteral("missing")).isNull());
    EXPECT_EQ(style->GetValue(QStringLiteral("missing"), {}), QStringLiteral("nothere.png"));
    // The file exists but does not decode, so the attribute stays text just like one whose file is
    // missing.
    EXPECT_EQ(style->GetValue(QStringLiteral("fake"), {}), QStringLiteral("notapicture.png"));
    EXPECT_EQ(style->GetValue(QStringLiteral("backgroundMargin"), {}), QStringLiteral("4"));
    EXPECT_EQ(style->GetValue(QStringLiteral("name"), {}), QStringLiteral("s"));
}

TEST_F(StyleSheet, AMissingOrMalformedSheetGivesNoStyleUntilTheRegistryIsCleared) {
    const std::string good = "<styles><style name=\"s\"/></styles>";
    // Three ways to fail: no file at all, an element left open, and bytes that are not valid XML.
    for (const std::string& bad : {std::string(), std::string("<styles><style name=\"s\">"), std::string("\xff\xfe<")}) {
        // Writes an empty sheet just to install the localiser for this path; the file is then
        // removed or replaced.
        const QString path = WriteSheet("");
        std::filesystem::remove(path.toStdString());
        if (!bad.empty()) WriteText(folder, "skin/styles.xml", bad);
        EXPECT_EQ(ZUL_Style::GetStyle(QStringLiteral("s")), nullptr);
        WriteText(folder, "skin/styles.xml", good);
        // A failed load is remembered: the good sheet now in place is ignored until the registry
        // is cleared.
        EXPECT_EQ(ZUL_Style::GetStyle(QStringLiteral("s")), nullptr);  // not read again
        ZUL_Style::ClearStyles();
        EXPECT_NE(ZUL_Style::GetStyle(QStringLiteral("s")), nullptr);
        ZUL_Style::ClearStyles();
    }
    EXPECT_FALSE(ZUL_Style::LoadStyles(QString()));
}

TEST_F(StyleSheet, CopiesHandedOutOutliveTheRegistryAndAreIndependent) {
    WritePicture(folder, "skin/p.png", 2, 2, Qt::red);
    auto first = LoadOne(R"(left="p.png" key="v")");
    ASSERT_NE(first, nullptr);
    // Setting a null string removes the value, so the later lookup returns its default, "gone".
    first->SetValue(QStringLiteral("key"), QString());
    first->SetPixmap(QStringLiteral("left"), QPixmap());  // keeps the picture already there
    // The copy must keep its picture and its own changes after the registry is gone and another
    // sheet with the same style name has been loaded.
    ZUL_Style::ClearStyles();
    WriteSheet("<style name=\"s\" key=\"w\"/>");
    const auto second = ZUL_Style::GetStyle(QStringLiteral("s"));
    EXPECT_EQ(first->GetValue(QStringLiteral("key"), QStringLiteral("gone")), QStringLiteral("gone"));
    EXPECT_EQ(first->GetPixmap(QStringLiteral("left")).size(), QSize(2, 2));
    EXPECT_EQ(second->GetValue(QStringLiteral("key"), {}), QStringLiteral("w"));
}

TEST_F(StyleSheet, TheAlternateFillColourFallsBackToTheFillColour) {
    struct Case {
        std::string attributes;
        QColor plain;
        QColor alternate;
    };
    // The fallback runs one way only. An alternate colour that is missing or unreadable, such as
    // "nocolour", gives way to the fill colour, but an alternate alone does not supply a fill
    // colour, which then stays invalid.
    const Case cases[] = {
        {R"(fill_color="#102030")", QColor(0x10, 0x20, 0x30), QColor(0x10, 0x20, 0x30)},
        {R"(fill_color="#102030" fill_color_alt="nocolour")", QColor(0x10, 0x20, 0x30), QColor(0x10, 0x20, 0x30)},
        {R"(fill_color="red" fill_color_alt="#00ff00")", QColor(Qt::red), QColor(Qt::green)},
        {R"(fill_color_alt="#00ff00")", QColor(), QColor(Qt::green)},
        {"", QColor(), QColor()},
    };
    for (const Case& c : cases) {
        // Without this, later rounds would get the style of the first round.
        ZUL_Style::ClearStyles();
        const auto style = LoadOne(c.attributes);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->GetFillColor(false), c.plain) << c.attributes;
        EXPECT_EQ(style->GetFillColor(true), c.alternate) << c.attributes;
    }
}

TEST_F(StyleSheet, FrameMarginAndMinimumSizesComeFromThePieces) {
    WritePicture(folder, "skin/tl.png", 2, 3, Qt::red);
    WritePicture(folder, "skin/t.png", 5, 4, Qt::red);
    WritePicture(folder, "skin/l.png", 7, 1, Qt::red);
    WritePicture(folder, "skin/r.png", 6, 1, Qt::red);
    WritePicture(folder, "skin/b.png", 1, 9, Qt::red);
    const auto style = LoadOne(R"(top_left="tl.png" top="t.png" left="l.png" right="r.png" bottom="b.png" offset="x")");
    ASSERT_NE(style, nullptr);
    // The right and bottom pieces play no part: the bottom one is 9 high and would give 8 if it
    // counted.
    EXPECT_EQ(style->GetFrameMargin(), 6);           // max(7 - 1, 4 - 1, 0)
    // False adds up the pieces along one edge, top left, top and top right, with 0 for a missing
    // one; true adds the two opposite edges. The heights below work the same way.
    EXPECT_EQ(style->GetMinimumWidth(false), 7);     // 2 + 5 + 0
    EXPECT_EQ(style->GetMinimumWidth(true), 13);     // 7 + 6
    EXPECT_EQ(style->GetMinimumHeight(false), 4);    // 3 + 1 + 0
    EXPECT_EQ(style->GetMinimumHeight(true), 13);    // 4 + 9
    // An offset that is not a number counts as 0.
    EXPECT_EQ(style->GetOffset(), 0);
    EXPECT_EQ(ZUL_Style().GetFrameMargin(), 0);
}

TEST_F(StyleSheet, DrawFrameFillsTheInsideWithTheColourAndDrawsTheCorners) {
    const auto filled = LoadOne(R"(fill_color="#ff0000")");
    QImage image = blank(10, 8);
    {
        // The painter has a block of its own so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        filled->DrawFrame(&painter, QRect(1, 1, 8, 6), filled->GetFillColor(false));
    }
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));
    // A rectangle at (1, 1) of 8 by 6 ends at (8, 6), so this is its last pixel and (9, 7) below
    // is just outside.
    EXPECT_EQ(image.pixelColor(8, 6), QColor(Qt::red));
    EXPECT_EQ(image.pixel(0, 0), 0u);
    EXPECT_EQ(image.pixel(9, 7), 0u);

    QImage untouched = blank(10, 8);
    {
        QPainter painter(&untouched);
        // With no pieces and an invalid colour there is nothing to draw, so the image must stay as
        // it was.
        ZUL_Style().DrawFrame(&painter, QRect(0, 0, 10, 8), QColor());
    }
    EXPECT_TRUE(isBlank(untouched));

    ZUL_Style::ClearStyles();
    WritePicture(folder, "skin/c.png", 2, 2, Qt::blue);
    const auto cornered = LoadOne(R"(top_left="c.png" bottom_right="c.png" fill_color="#00ff00")");
    QImage framed = blank(10, 8);
    {
        QPainter painter(&framed);
        cornered->DrawFrame(&painter, QRect(0, 0, 10, 8), cornered->GetFillColor(false));
    }
    EXPECT_EQ(framed.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(framed.pixelColor(9, 7), QColor(Qt::blue));
    // The 2 by 2 corner is aligned to the far end of the 10 by 8 frame and covers (8, 6) to (9,
    // 7).
    EXPECT_EQ(framed.pixelColor(8, 6), QColor(Qt::blue));
    EXPECT_EQ(framed.pixelColor(5, 4), QColor(Qt::green));
}

TEST_F(StyleSheet, APressedPushButtonIsDrawnOnePixelRightAndDown) {
    WritePicture(folder, "skin/c.png", 2, 2, Qt::blue);
    const auto style = LoadOne(R"(top_left="c.png")");
    for (const bool pressed : {false, true}) {
        QStyleOptionButton option;
        option.rect = QRect(0, 0, 10, 10);
        option.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_None);
        QImage image = blank(10, 10);
        {
            QPainter painter(&image);
            style->drawControl(QStyle::CE_PushButton, &option, &painter);
        }
        // The blue corner covers pixels 0 to 1 at rest and 1 to 2 when pressed. So (0, 0) is
        // painted only at rest, (2, 2) is blue only when pressed, and (1, 1) is blue both times.
        EXPECT_EQ(image.pixel(0, 0) != 0, !pressed) << pressed;
        EXPECT_EQ(image.pixelColor(2, 2) == QColor(Qt::blue), pressed) << pressed;
        EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::blue)) << pressed;
    }
}

TEST_F(StyleSheet, AScrollBarGetsACentredGrooveWithItsArrowsInsideTheEnds) {
    for (const char* name : {"tl", "t", "tr"}) WritePicture(folder, std::string("skin/") + name + ".png", 4, 6, Qt::red);
    WritePicture(folder, "skin/up.png", 3, 4, Qt::blue);
    WritePicture(folder, "skin/down.png", 3, 4, Qt::green);
    // Three pieces 4 wide make a groove of 12, centred in 100 at (100 - 12) / 2 = 44. The up arrow
    // starts one offset inside, at 44 + 2 = 46, and the down arrow ends one offset before the far
    // end, at 56 - 2 - 3 = 51. Both are 4 high in a bar of 6, so they start at row 1.
    const auto style =
        LoadOne(R"(top_left="tl.png" top="t.png" top_right="tr.png" up="up.png" down="down.png" offset="2")");
    QScrollBar bar(Qt::Horizontal);
    bar.resize(100, 6);
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = Qt::Horizontal;
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, &option, &bar), 6);
    EXPECT_EQ(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar),
              QRect(44, 0, 12, 6));
    EXPECT_EQ(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, &bar),
              QRect(46, 1, 3, 4));
    EXPECT_EQ(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar),
              QRect(51, 1, 3, 4));
    // The bar has only a groove and two arrows, so the slider part is empty.
    EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar).isEmpty());

    for (const bool pressed : {false, true}) {
        option.activeSubControls = pressed ? QStyle::SC_ScrollBarSubLine : QStyle::SC_None;
        QImage image = blank(100, 6);
        {
            QPainter painter(&image);
            style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
        }
        EXPECT_EQ(image.pixelColor(44, 0), QColor(Qt::red)) << pressed;  // the groove's corner
        EXPECT_EQ(image.pixelColor(46 + (pressed ? 2 : 0), 1 + (pressed ? 2 : 0)), QColor(Qt::blue)) << pressed;
        // The down arrow covers columns 51 to 53 and rows 1 to 4. Its last pixel stays green while
        // the up arrow is the active part.
        EXPECT_EQ(image.pixelColor(53, 4), QColor(Qt::green)) << pressed;
    }

    // The option still holds the old rectangle of 100 by 6, so the result also shows that the size
    // comes from the widget that is passed along.
    bar.resize(8, 6);  // shorter than the pieces: the groove is the whole bar
    EXPECT_EQ(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar),
              QRect(0, 0, 8, 6));
}

TEST_F(StyleSheet, ASliderIsDrawnOnlyWithAHandleWhichStartsAtTheGrooveStartForAnEmptyRange) {
    WritePicture(folder, "skin/h.png", 10, 10, Qt::blue);
    const auto withHandle = LoadOne(R"(handle="h.png")");
    // The first style is a copy and stays usable; clearing is needed only so that the next sheet
    // is read.
    ZUL_Style::ClearStyles();
    const auto withoutHandle = LoadOne(R"(fill_color="#ff0000")");
    struct Case {
        ZUL_Style* style;
        int minimum, maximum, value;
        int handleLeft;  // -1: nothing drawn
    };
    // The handle is 10 wide in a slider of 100, so it travels 90 pixels: value 50 of 0 to 100 puts
    // it at 45 and 100 puts it at 90. In the range 7 to 7 there is nothing to divide by, and the
    // handle stays at the start. Without a handle the fill colour alone draws nothing.
    const Case cases[] = {
        {withoutHandle.get(), 0, 100, 50, -1},
        {withHandle.get(), 0, 100, 50, 45},
        {withHandle.get(), 0, 100, 0, 0},
        {withHandle.get(), 0, 100, 100, 90},
        {withHandle.get(), 7, 7, 7, 0},
    };
    for (const Case& c : cases) {
        QSlider slider(Qt::Horizontal);
        slider.setRange(c.minimum, c.maximum);
        slider.setValue(c.value);
        slider.resize(100, 20);
        QStyleOptionSlider option;
        option.initFrom(&slider);
        option.rect = QRect(0, 0, 100, 20);
        QImage image = blank(100, 20);
        {
            QPainter painter(&image);
            c.style->drawComplexControl(QStyle::CC_Slider, &option, &painter, &slider);
        }
        if (c.handleLeft < 0) {
            EXPECT_TRUE(isBlank(image));
            continue;
        }
        EXPECT_EQ(image.pixelColor(c.handleLeft, 5), QColor(Qt::blue)) << c.value;
        // The handle is 10 high in 20, so it covers rows 5 to 14; this is its last pixel, and row
        // 4 checked below lies just above it.
        EXPECT_EQ(image.pixelColor(c.handleLeft + 9, 14), QColor(Qt::blue)) << c.value;
        EXPECT_EQ(image.pixel(c.handleLeft, 4), 0u) << c.value;
        if (c.handleLeft > 0) {
            EXPECT_EQ(image.pixel(c.handleLeft - 1, 5), 0u) << c.value;
        }
    }
    // The slider length is the width of the handle picture.
    EXPECT_EQ(withHandle->pixelMetric(QStyle::PM_SliderLength), 10);
}

// A slider as the toolbox's brush size slider has it (1..100, page 10, 74 by 16 pixels, a
// handle of 14), and upright: a click beside the handle pages towards the click, a drag of the
// handle follows the pointer to the end.
TEST_F(StyleSheet, AStyledSliderMovesWhenClickedBesideItsHandleOrDragged) {
    WritePicture(folder, "skin/h.png", 14, 14, Qt::blue);
    WritePicture(folder, "skin/g.png", 32, 14, Qt::gray);
    std::unique_ptr<ZUL_Style> style = LoadOne(R"(handle="h.png" mask="g.png")");
    ASSERT_NE(style, nullptr);
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        SCOPED_TRACE(orientation == Qt::Horizontal ? "horizontal" : "vertical");
        const bool across = orientation == Qt::Horizontal;
        // Turns a distance along the slider into a point. An upright slider grows from the bottom,
        // so distance 0 is the lowest of its 74 pixels, y = 73.
        const auto at = [across](int along) { return across ? QPoint(along, 8) : QPoint(8, 73 - along); };
        QSlider slider(orientation);
        // setStyle does not take ownership, so the style has to outlive the slider; it is declared
        // outside the loop for that.
        slider.setStyle(style.get());
        slider.setRange(1, 100);
        slider.setPageStep(10);
        slider.setValue(10);
        slider.resize(across ? QSize(74, 16) : QSize(16, 74));
        slider.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));

        // The handle travels 74 - 14 = 60 pixels over 99 steps. At value 10 it starts near 9 * 60
        // / 99, about 5, and ends near 19, so 60 is well beyond it and 1 is before it.
        QTest::mouseClick(&slider, Qt::LeftButton, {}, at(60));
        EXPECT_EQ(slider.value(), 20) << "a click beyond the handle pages up";
        QTest::mouseClick(&slider, Qt::LeftButton, {}, at(1));
        EXPECT_EQ(slider.value(), 10) << "a click before the handle pages down";

        slider.setValue(1);
        // At value 1 the handle covers 0 to 13, so 7 grips it in the middle and the press does not
        // page.
        QTest::mousePress(&slider, Qt::LeftButton, {}, at(7));
        // The last move goes to 68, which is 61 pixels from the grip and past the 60 the handle
        // can travel, so the value must reach 100.
        for (int along = 8; along <= 70; along += 3) QTest::mouseMove(&slider, at(along));
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, at(70));
        EXPECT_EQ(slider.value(), 100) << "the handle dragged to the end";
    }
}

TEST_F(StyleSheet, TheShippedSheetNamesOnlyPicturesThatLoad) {
    const QString path = ShippedStylesFolder() + QStringLiteral("/styles.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(file.readAll()));
    // The sheet is read twice: as plain XML to learn what it names, and through the registry to
    // see what was loaded.
    ASSERT_TRUE(ZUL_Style::LoadStyles(path));
    int styles = 0;
    for (QDomElement entry = document.documentElement().firstChildElement(QStringLiteral("style")); !entry.isNull();
         entry = entry.nextSiblingElement(QStringLiteral("style"))) {
        const auto style = ZUL_Style::GetStyle(entry.attribute(QStringLiteral("name")));
        ASSERT_NE(style, nullptr) << entry.attribute(QStringLiteral("name")).toStdString();
        ++styles;
        const QDomNamedNodeMap attributes = entry.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            // Only values under "images/" are meant as pictures; colours, numbers and names are
            // skipped.
            if (!attribute.value().startsWith(QLatin1String("images/"))) continue;
            // A picture that fails to load is kept as text, so its pixmap is null and the message
            // names the style and the attribute.
            EXPECT_FALSE(style->GetPixmap(attribute.name()).isNull())
                << entry.attribute(QStringLiteral("name")).toStdString() << " " << attribute.name().toStdString();
        }
    }
    // Guards against a pass in which the loop found no style to check.
    EXPECT_GE(styles, 1);
    EXPECT_NE(ZUL_Style::GetStyle(QStringLiteral("xsheet_grid")), nullptr);
}

}  // namespace
