#include "tests/bitmap/BitmapCacheFixture.h"
#include "tests/gui/ProgramResources.h"
#include "tests/panels/PaletteTestSupport.h"

#include "panels/CUI_ColorListBox.h"
#include "panels/CUI_ExportPaletteList.h"
#include "panels/CUI_SwatchPainter.h"
#include "panels/PaletteListBoxItem.h"

#include "gui/GUT_LineEdit.h"

#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_PixelMap.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtGui/QPainter>
#include <QtGui/QEnterEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::int32_t kListScene = 1;

QImage LoadSwatchGolden(const char* name) {
    QImage image(QString::fromUtf8(PV_TEST_DATA_DIR) + QStringLiteral("/swatch/") + QString::fromLatin1(name));
    return image.convertToFormat(QImage::Format_RGB32);
}

// The first pixel where the images differ, or "" when they are the same size and equal.
std::string FirstDifference(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) return "sizes differ";
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                       QColor(actual.pixel(x, y)).name().toStdString() + " instead of " +
                       QColor(expected.pixel(x, y)).name().toStdString();
    return {};
}

CM_Color::Stops ThreeStops() {
    CM_GradientData first(0.0, {255, 0, 0, 255});
    CM_GradientData middle(0.5, {0, 255, 0, 200});
    CM_GradientData last(1.0, {0, 0, 255, 255});
    middle.key = 1;
    last.key = 2;
    return {first, middle, last};
}

}  // namespace

// A palette list with one palette "Swatches" of six entries under one style, shown by scene 1.
class ColorListTest : public ::testing::Test {
protected:
    ColorListTest() {
        CM_RegisterColorTypes();
        list.OnSceneAdded(kListScene);
        palette = list.CreatePalette(u"Swatches", u"Day");
        for (int i = 0; i < 6; ++i)
            AddSolid(*palette, UT_String(1, static_cast<char16_t>(u'a' + i)),
                     {static_cast<std::uint8_t>(40 * i), 100, 200, 255});
        list.AddPaletteToSceneFlavours(*palette);
        box.SetSceneNumber(kListScene);
        box.SetCommandHistory(&history);
        box.resize(160, 120);
    }

    [[nodiscard]] std::vector<UT_String> Names() const {
        std::vector<UT_String> names;
        for (std::size_t i = 0; i < palette->GetColorCount(); ++i) names.push_back(palette->GetColor(i)->GetName());
        return names;
    }
    [[nodiscard]] QImage Grab() {
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        return box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    ProgramResources resources;
    CM_PaletteList list{true};
    CM_Palette* palette = nullptr;
    UT_CommandHistory history;
    CUI_ColorListBox box{nullptr, QStringLiteral("colorList")};
};

TEST(CUI_SwatchPainter, SwatchesMatchTheirGoldenPicturesPixelForPixel) {
    CM_RegisterColorTypes();
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Color radial(version, u"r", CM_Color::kRadial, UT_UniqueId::New(), false);
    radial.SetVersion(version, ThreeStops());
    CM_Color clear(version, u"c", CM_Color::kLinear, UT_UniqueId::New(), false);
    clear.SetVersion(version, {CM_GradientData(0.0, {9, 9, 9, 0}), CM_GradientData(1.0, {9, 9, 9, 0})});
    CM_Color ramp(version, u"l", CM_Color::kLinear, UT_UniqueId::New(), false);
    ramp.SetVersion(version, {CM_GradientData(0.0, {30, 60, 90, 255}), CM_GradientData(1.0, {250, 250, 250, 255})});

    const struct {
        const char* golden;
        QImage actual;
    } cases[] = {
        {"solid_alpha128.png", CUI_PaintSolidSwatch(QSize(10, 9), {200, 40, 60, 128})},
        {"checks_transparent.png", CUI_MakeSwatchImage(QSize(12, 12), clear, version, false)},
        {"radial_three_stops.png", CUI_MakeSwatchImage(QSize(9, 7), radial, version, false)},
        {"linear_three_stops.png", CUI_MakeSwatchImage(QSize(9, 7), radial, version, true)},
        // One pixel wide leaves no span to divide: the first stop shows.
        {"linear_one_pixel.png", CUI_MakeSwatchImage(QSize(1, 6), ramp, version, false)},
    };
    for (const auto& c : cases) {
        const QImage golden = LoadSwatchGolden(c.golden);
        ASSERT_FALSE(golden.isNull()) << c.golden;
        EXPECT_EQ(FirstDifference(c.actual, golden), "") << c.golden;
    }
    const QImage radialImage = CUI_MakeSwatchImage(QSize(9, 7), radial, version, false);
    EXPECT_EQ(radialImage.pixel(4, 3), qRgb(255, 0, 0));  // the centre: the first stop
    EXPECT_EQ(radialImage.pixel(0, 0), qRgb(0, 0, 255));  // a corner: the last stop
    EXPECT_TRUE(CUI_MakeSwatchImage(QSize(1, 1), radial, version, false).pixel(0, 0) == qRgb(255, 0, 0));
    EXPECT_TRUE(CUI_PaintSolidSwatch(QSize(0, 4), {1, 2, 3, 4}).isNull());
}

TEST_F(ColorListTest, GridCellsShowTheSwatchInsideBlackLinesAndShrinkWhenSelected) {
    box.SetShowNames(false);
    box.Fill(&list, palette->GetId());
    ASSERT_EQ(box.count(), 6);
    box.setCurrentRow(1);
    const QImage shown = Grab();
    const QRect first = box.visualItemRect(box.item(0));
    const QRect second = box.visualItemRect(box.item(1));
    ASSERT_EQ(first.size(), QSize(16, 16));
    const QRgb swatch0 = qRgb(0, 100, 200);
    for (int i = 0; i <= 14; ++i) {
        EXPECT_EQ(shown.pixel(first.left() + i, first.top() + 7), swatch0) << i;
        EXPECT_EQ(shown.pixel(first.left() + 7, first.top() + i), swatch0) << i;
    }
    for (int i = 0; i <= 15; ++i) {
        EXPECT_EQ(shown.pixel(first.left() + 15, first.top() + i), qRgb(0, 0, 0)) << i;
        EXPECT_EQ(shown.pixel(first.left() + i, first.top() + 15), qRgb(0, 0, 0)) << i;
    }
    const QRgb highlight = box.palette().color(QPalette::Highlight).rgb();
    const QRgb swatch1 = qRgb(40, 100, 200);
    EXPECT_EQ(shown.pixel(second.left() + 2, second.top() + 2), highlight);
    EXPECT_EQ(shown.pixel(second.left() + 3, second.top() + 3), swatch1);
    EXPECT_EQ(shown.pixel(second.left() + 12, second.top() + 11), swatch1);
    EXPECT_EQ(shown.pixel(second.left() + 13, second.top() + 7), highlight);
    EXPECT_EQ(shown.pixel(second.left() + 7, second.top() + 12), highlight);
}

TEST_F(ColorListTest, NamedRowsShowSwatchSeparatorAndName) {
    box.Fill(&list, palette->GetId());
    box.clearSelection();
    box.setCurrentRow(-1);
    const QImage shown = Grab();
    const QRect row = box.visualItemRect(box.item(2));
    EXPECT_EQ(row.height(), 16);
    EXPECT_EQ(row.width(), box.viewport()->width());
    for (int x = 0; x <= 14; ++x) EXPECT_EQ(shown.pixel(row.left() + x, row.top() + 5), qRgb(80, 100, 200)) << x;
    EXPECT_EQ(shown.pixel(row.left() + 15, row.top() + 5), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(row.left() + 40, row.top() + 15), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(row.right(), row.top() + 5), qRgb(0, 0, 0));
    // The name "c" is drawn from column 18 on, and nothing between the separator and it.
    const auto inked = [&](int from, int to) {
        for (int y = row.top(); y < row.bottom(); ++y)
            for (int x = row.left() + from; x <= row.left() + to; ++x)
                if (shown.pixel(x, y) != box.palette().color(QPalette::Base).rgb()) return true;
        return false;
    };
    EXPECT_FALSE(inked(16, 17));
    EXPECT_TRUE(inked(18, 30));
}

TEST_F(ColorListTest, RenamingRecordsOnlyARealChangeAndAcceptsAnEmptyName) {
    box.Fill(&list, palette->GetId());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const struct {
        QString text;
        bool recorded;
    } cases[] = {{QStringLiteral("b"), false}, {QStringLiteral("blue sky"), true}, {QString(), true}};
    std::size_t expectedSteps = 0;
    for (const auto& c : cases) {
        box.setCurrentRow(1);
        const QRect row = box.visualItemRect(box.item(1));
        QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, QPoint(row.left() + 30, row.center().y()));
        ASSERT_EQ(box.GetEditingRow(), 1);
        ASSERT_NE(box.GetNameEditor(), nullptr);
        EXPECT_TRUE(box.GetNameEditor()->isVisible());
        EXPECT_EQ(box.GetNameEditor()->geometry().left(), row.left() + 18);
        box.GetNameEditor()->setText(c.text);
        QTest::keyClick(box.GetNameEditor(), Qt::Key_Return);
        EXPECT_EQ(box.GetEditingRow(), -1);
        EXPECT_FALSE(box.GetNameEditor()->isVisible());
        if (c.recorded) ++expectedSteps;
        EXPECT_EQ(history.GetUndoCount(), expectedSteps) << c.text.toStdString();
        EXPECT_EQ(palette->GetColor(1)->GetName(), UT_WStringFromQString(c.text));
    }
    EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString("IDS_CUI_EDIT_COLOR", "CUI_Strings"));
    EXPECT_EQ(history.GetUndoLabel(), u"Edit Colour");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(palette->GetColor(1)->GetName(), u"blue sky");
}

TEST_F(ColorListTest, DoubleClickingTheSwatchOrAGridCellOpensNoEditorButReportsTheItem) {
    box.Fill(&list, palette->GetId());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QSignalSpy doubleClicks(&box, &QListWidget::itemDoubleClicked);
    const QRect row = box.visualItemRect(box.item(0));
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(row.left() + 5, row.center().y()));
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, QPoint(row.left() + 5, row.center().y()));
    EXPECT_EQ(box.GetEditingRow(), -1);
    EXPECT_EQ(doubleClicks.count(), 1);
    box.SetShowNames(false);
    const QRect cell = box.visualItemRect(box.item(2));
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(box.GetEditingRow(), -1);
    EXPECT_EQ(doubleClicks.count(), 2);
}

TEST_F(ColorListTest, DropsMoveEntriesAsOneUndoStepAndDropsInPlaceDoNothing) {
    const struct {
        int from;
        int insertion;
        int landed;  // -1: nothing moves
    } cases[] = {{4, 1, 1}, {1, 4, 3}, {2, 2, -1}, {2, 3, -1}, {0, 6, 5}};
    for (const auto& c : cases) {
        history.Init();
        box.Fill(&list, palette->GetId());
        const std::vector<UT_String> before = Names();
        emit box.ItemMoved(c.from, c.insertion);
        if (c.landed < 0) {
            EXPECT_EQ(Names(), before);
            EXPECT_EQ(history.GetUndoCount(), 0u);
            continue;
        }
        const auto landed = static_cast<std::size_t>(c.landed);
        EXPECT_EQ(palette->GetColor(landed)->GetName(), before[static_cast<std::size_t>(c.from)]);
        EXPECT_EQ(box.currentRow(), c.landed);
        EXPECT_TRUE(box.item(c.landed)->isSelected());
        ASSERT_EQ(history.GetUndoCount(), 1u);
        EXPECT_EQ(history.GetUndoLabel(), u"Move Colour");
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(Names(), before);
    }
}

TEST_F(ColorListTest, BothLayoutsTakeASwatchDroppedOnThem) {
    // The toolkit offers a drag only to a widget that accepts drops: a list that turned them
    // away could never be reordered by hand.
    for (const bool names : {false, true, false}) {
        box.SetShowNames(names);
        EXPECT_TRUE(box.acceptDrops()) << names;
        EXPECT_TRUE(box.viewport()->acceptDrops()) << names;
    }
}

TEST_F(ColorListTest, TheExportListStartsAllCheckedAndReportsItsBoxes) {
    CM_Palette* second = list.CreatePalette(u"Second", u"Day");
    CM_Palette* third = list.CreatePalette(u"Third", u"Day");
    CUI_ExportPaletteList exports;
    exports.Fill(&list);
    ASSERT_EQ(exports.count(), 3);
    std::vector<UT_UniqueId> ids;
    exports.GetCheckedPaletteIds(ids);
    EXPECT_EQ(ids, (std::vector<UT_UniqueId>{palette->GetId(), second->GetId(), third->GetId()}));
    EXPECT_TRUE(exports.GetRow(0)->GetCheckBox()->isChecked());

    exports.CheckPalette(second->GetId(), true);
    exports.GetCheckedPaletteIds(ids);
    EXPECT_EQ(ids, (std::vector<UT_UniqueId>{second->GetId()}));
    exports.GetRow(2)->GetCheckBox()->click();
    exports.GetCheckedPaletteIds(ids);
    EXPECT_EQ(ids, (std::vector<UT_UniqueId>{second->GetId(), third->GetId()}));
    exports.SetAllChecked(false);
    exports.GetCheckedPaletteIds(ids);
    EXPECT_TRUE(ids.empty());
    exports.Fill(nullptr);
    EXPECT_EQ(exports.count(), 0);
}

TEST_F(ColorListTest, AnExportRowTogglesOnAPressBesideItsBoxAndOutlinesWhileHovered) {
    CUI_ExportPaletteList exports;
    exports.resize(200, 100);
    exports.Fill(&list);
    exports.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&exports));
    PaletteListBoxItem* row = exports.GetRow(0);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 5, row->height() / 2));
    QTest::qWait(250);  // the box's click animation
    EXPECT_FALSE(row->IsChecked());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    EXPECT_TRUE(row->IsHovered());
    EXPECT_TRUE(row->GetCheckBox()->isDown());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_FALSE(row->IsHovered());
    EXPECT_FALSE(row->GetCheckBox()->isDown());
}

class SwatchTextureTest : public BitmapCacheFixture {};

TEST_F(SwatchTextureTest, ATextureEntryShowsItsPictureScaledIntoTheRectangle) {
    CM_RegisterColorTypes();
    auto pixels = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(2, 2);
    const std::uint8_t teal[4] = {0, 128, 128, 255};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) pixels->SetPixelBytes(x, y, teal);
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Texture texture(version, u"teal", std::move(pixels), false);
    QImage target(20, 12, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        CUI_SwatchPainter(QRect(2, 2, 16, 8), painter, CM_FoundColor{&texture, version}, false);
        CUI_SwatchPainter(QRect(2, 2, 16, 8), painter, CM_FoundColor{}, false);  // nothing to paint
    }
    EXPECT_EQ(target.pixel(2, 2), qRgb(0, 128, 128));
    EXPECT_EQ(target.pixel(17, 9), qRgb(0, 128, 128));
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(18, 10), qRgb(255, 255, 255));
}
