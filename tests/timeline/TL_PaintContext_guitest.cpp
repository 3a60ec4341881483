// The timeline's pictures and paint context on real pixmaps: the picture cache and its
// loading kinds over the program's picture files, the skin colours with and without a skin,
// bars, clamped lines and the measuring of italic texts.
#include "timeline/TL_Bitmap.h"
#include "timeline/TL_PaintContext.h"

#include "gui/styled/ZUL_Style.h"

#include "tests/platform/ResourceTestRoot.h"
#include "tests/timeline/TimelineTestResources.h"

#include <QtGui/QBitmap>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class TimelinePicturesTest : public ::testing::Test {
protected:
    TimelinePicturesTest() {
        TL_BitmapQT::ResetCache();
        std::set<std::string> files;
        for (std::int32_t number = 0; number < TL_BitmapQT::kIdCount; ++number) {
            const TL_BitmapQT::Source source = TL_BitmapQT::GetSource(static_cast<TL_PictureId>(number));
            if (source.file != nullptr) files.insert(source.file);
            if (source.mask != nullptr) files.insert(source.mask);
        }
        for (const std::string& file : files) CopyTimelineResources(root, {file.c_str()});
    }
    ~TimelinePicturesTest() override { TL_BitmapQT::ResetCache(); }

    ResourceTestRoot root;
};

TEST_F(TimelinePicturesTest, EveryPictureOfTheTableLoadsOnceAndIsShared) {
    for (std::int32_t number = 0; number < TL_BitmapQT::kIdCount; ++number) {
        const auto id = static_cast<TL_PictureId>(number);
        const TL_BitmapQT::Source source = TL_BitmapQT::GetSource(id);
        const TL_BitmapQT first(id);
        const int loads = TL_BitmapQT::GetLoadCount();
        const TL_BitmapQT second(id);  // another window asking for the same id
        EXPECT_EQ(TL_BitmapQT::GetLoadCount(), loads) << number;
        if (source.file == nullptr) {
            EXPECT_EQ(first.GetWidth(), 0) << number;
            EXPECT_TRUE(first.GetPixmap().isNull()) << number;
            continue;
        }
        EXPECT_GT(first.GetWidth(), 0) << number;
        EXPECT_GT(first.GetHeight(), 0) << number;
        EXPECT_EQ(first.GetPixmap().cacheKey(), second.GetPixmap().cacheKey()) << number;
        if (source.loading == TL_BitmapQT::Loading::Masked) {
            EXPECT_TRUE(first.GetPixmap().hasAlpha()) << number;
        }
    }
    EXPECT_EQ(TL_BitmapQT::GetLoadCount(), 32);
}

TEST_F(TimelinePicturesTest, OneFileInOtherTintsGivesOtherPictures) {
    const QImage off = TL_BitmapQT(TL_PictureId::kSoloOff).GetPixmap().toImage();
    const QImage offTint2 = TL_BitmapQT(TL_PictureId::kSoloOffDark).GetPixmap().toImage();
    EXPECT_EQ(off.size(), offTint2.size());
    const QImage key1 = TL_BitmapQT(TL_PictureId::kPegKeyRowSelected).GetPixmap().toImage();
    const QImage key0 = TL_BitmapQT(TL_PictureId::kPegKeyHighlighted).GetPixmap().toImage();
    const QImage key2 = TL_BitmapQT(TL_PictureId::kPegKeyRowNotSelected).GetPixmap().toImage();
    EXPECT_EQ(key1.size(), key0.size());
    EXPECT_EQ(key1.size(), key2.size());
    EXPECT_NE(key1, key2);
    EXPECT_NE(key0, key2);
}

TEST_F(TimelinePicturesTest, AMaskedPictureIsClearOutsideItsMask) {
    const QImage radio = TL_BitmapQT(TL_PictureId::kRadioUp).GetPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(radio.size(), QSize(13, 13));
    EXPECT_EQ(qAlpha(radio.pixel(0, 0)), 0);      // a corner outside the circle
    EXPECT_EQ(qAlpha(radio.pixel(6, 6)), 255);    // its middle
    EXPECT_EQ(radio.pixelColor(6, 6), QColor(Qt::white));
}

TEST(TL_BitmapQT, AMissingPictureFileGivesAnEmptyPicture) {
    ResourceTestRoot empty;
    TL_BitmapQT::ResetCache();
    const TL_BitmapQT missing(TL_PictureId::kPegElement);
    EXPECT_EQ(missing.GetWidth(), 0);
    EXPECT_EQ(missing.GetHeight(), 0);
    TL_BitmapQT::ResetCache();
}

// A pixmap to paint on with a context over a widget of the given style.
class PaintContextTest : public ::testing::Test {
protected:
    PaintContextTest() : image(64, 32, QImage::Format_RGB32) { image.fill(Qt::white); }

    QImage image;
    QWidget widget;
};

TEST_F(PaintContextTest, WithoutASkinTheDefaultColoursHold) {
    QPainter painter(&image);
    const TL_PaintContext context(&painter, &widget);
    EXPECT_EQ(context.GetStyle(), nullptr);
    struct Case {
        TL_Colour actual;
        TL_Colour expected;
    };
    const Case cases[] = {{context.FillColor(), TL_MakeColour(255, 255, 255)},
                          {context.FillColorAlt(), TL_MakeColour(128, 128, 128)},
                          {context.ExposureColor(), TL_MakeColour(0, 128, 0)},
                          {context.ExposureColorAlt(), TL_MakeColour(128, 128, 0)},
                          {context.KeyframeColor(), TL_MakeColour(0, 0, 0)},
                          {context.MarkerColor(), TL_MakeColour(255, 0, 0)},
                          {context.LineColor(), TL_MakeColour(0, 0, 0)},
                          {context.SelectedColor(), TL_MakeColour(100, 100, 100)},
                          {context.SelectedColorAlt(), TL_MakeColour(255, 255, 255)},
                          {context.TextColorOnSelection(), TL_MakeColour(255, 255, 255)},
                          {context.TextColor(), TL_MakeColour(0, 0, 0)}};
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].actual, cases[i].expected) << i;
}

TEST_F(PaintContextTest, ASkinGivesItsColoursAndBlackForAKeyItLacks) {
    ZUL_Style style;
    style.SetValue(QStringLiteral("exposure_color"), QStringLiteral("#102030"));
    style.SetValue(QStringLiteral("text_color"), QStringLiteral("blue"));
    widget.setStyle(&style);
    QPainter painter(&image);
    const TL_PaintContext context(&painter, &widget);
    EXPECT_EQ(context.GetStyle(), &style);
    EXPECT_EQ(context.ExposureColor(), TL_MakeColour(0x10, 0x20, 0x30));
    EXPECT_EQ(context.MarkerColor(), TL_MakeColour(0, 0, 0));
    EXPECT_EQ(context.TextColor(), TL_MakeColour(0, 0, 255));
    EXPECT_EQ(context.TextColorOnSelection(), TL_MakeColour(0, 0, 255));
    painter.end();
    widget.setStyle(nullptr);
}

TEST_F(PaintContextTest, ABarOfTwoPixelsDrawsNothingAndOneOfThreeDrawsItsEdges) {
    const QImage blank = image;
    {
        QPainter painter(&image);
        TL_PaintContext context(&painter, &widget);
        context.DrawBar(4, 4, 40, 2, TL_MakeColour(0, 255, 0), TL_MakeColour(0, 0, 255), TL_MakeColour(255, 0, 0),
                        true, true, true, true, 0);
        context.DrawBar(4, 4, 2, 20, TL_MakeColour(0, 255, 0), TL_MakeColour(0, 0, 255), TL_MakeColour(255, 0, 0),
                        true, true, true, true, 0);
    }
    EXPECT_EQ(image, blank);
    {
        QPainter painter(&image);
        TL_PaintContext context(&painter, &widget);
        context.DrawBar(4, 4, 40, 3, TL_MakeColour(0, 255, 0), TL_MakeColour(0, 0, 255), TL_MakeColour(255, 0, 0),
                        true, true, true, true, 0);
    }
    EXPECT_EQ(image.pixelColor(20, 4), QColor(0, 255, 0));  // top in the light colour
    EXPECT_EQ(image.pixelColor(20, 5), QColor(0, 0, 255));  // the fill
    EXPECT_EQ(image.pixelColor(20, 6), QColor(255, 0, 0));  // bottom in the dark colour
    EXPECT_EQ(image.pixelColor(43, 5), QColor(255, 0, 0));  // right edge
    EXPECT_EQ(image.pixelColor(44, 5), QColor(Qt::white));
}

TEST_F(PaintContextTest, TicksMarkEveryStepInsideTheBar) {
    {
        QPainter painter(&image);
        TL_PaintContext context(&painter, &widget);
        context.DrawBar(0, 0, 40, 10, TL_MakeColour(255, 255, 255), TL_MakeColour(0, 0, 255),
                        TL_MakeColour(255, 0, 0), true, false, true, true, 10);
    }
    for (const int x : {10, 20, 30}) EXPECT_EQ(image.pixelColor(x, 7), QColor(255, 0, 0)) << x;
    EXPECT_EQ(image.pixelColor(15, 7), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(0, 7), QColor(255, 255, 255));  // the left edge, no tick at 0
}

TEST_F(PaintContextTest, ALineFarBeyondTheToolkitsRangeIsDrawnToItsEdge) {
    {
        QPainter painter(&image);
        TL_PaintContext context(&painter, &widget);
        context.DrawLine(0, 10, 100000, 10, TL_MakeColour(255, 0, 0));
        context.FillRect(-100000, 20, 100010, 3, TL_MakeColour(0, 0, 255));  // ends at x = 9
    }
    EXPECT_EQ(image.pixelColor(63, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(9, 21), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(10, 21), QColor(Qt::white));
}

TEST_F(PaintContextTest, AnItalicTextIsMeasuredWithASpaceAppended) {
    QPainter painter(&image);
    TL_PaintContext context(&painter, &widget);
    const auto bounds = [](const QFont& font, const char* text) {
        return QFontMetrics(font).boundingRect(QRect(), Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces,
                                               QString::fromLatin1(text));
    };
    std::int32_t width = 0;
    std::int32_t height = 0;
    context.MeasureText(14, u"Peg 1", width, height, 0);
    const QFont upright = painter.font();
    EXPECT_EQ(upright.pixelSize(), 14);
    EXPECT_FALSE(upright.italic());
    EXPECT_EQ(width, bounds(upright, "Peg 1").width());
    EXPECT_EQ(height, bounds(upright, "Peg 1").height());

    context.MeasureText(14, u"Peg 1", width, height, TL_PaintContext::kItalic | TL_PaintContext::kBold);
    const QFont slanted = painter.font();
    EXPECT_TRUE(slanted.italic());
    EXPECT_EQ(slanted.weight(), QFont::Bold);
    EXPECT_EQ(width, bounds(slanted, "Peg 1 ").width());
    EXPECT_GT(width, bounds(slanted, "Peg 1").width());
}

TEST_F(PaintContextTest, APictureIsDrawnAtItsTopLeftCorner) {
    ResourceTestRoot root;
    CopyTimelineResources(root, {"icons/element/peg_element.png"});
    TL_BitmapQT::ResetCache();
    TL_Bitmap picture;
    picture.SetImplementation(std::make_unique<TL_BitmapQT>(TL_PictureId::kPegElement));
    ASSERT_EQ(picture.GetWidth(), 16);
    {
        QPainter painter(&image);
        TL_PaintContext context(&painter, &widget);
        context.DrawBitmap(10, 8, picture);
        context.DrawBitmap(0, 0, TL_Bitmap());  // an empty picture draws nothing
    }
    EXPECT_EQ(image.pixelColor(10 + 1, 8 + 1), QColor(40, 40, 40));  // the tile's dark edge
    EXPECT_EQ(image.pixelColor(9, 7), QColor(Qt::white));
    TL_BitmapQT::ResetCache();
}

}  // namespace
