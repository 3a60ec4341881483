/*
 * Sets cursors on real widgets and compares their shapes, hot spots and pictures with a table of
 * ids. The managers fill their table on the first SetCursor and load pictures on demand, which the
 * tests follow through counters and logged warnings. Making a manager also installs it as the one
 * for the process, and its wait cursors act on the application's override cursor, so tests that
 * touch this shared state put it back.
 */
#include "editing/RM_CursorManager.h"

#include "gui/GUT_WaitCursor.h"
#include "tests/platform/ResourceTestRoot.h"

#include "platform/UT_ResourceImages.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
std::vector<std::string> g_warnings;

void keepWarning(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
    if (type == QtWarningMsg) g_warnings.push_back(text.toStdString());
}

TEST(RM_CursorManager, TheTableGivesQtShapesAndPicturesWithTheirHotSpots) {
    RM_CursorManager cursors;
    // Making the manager does not fill the table; the first SetCursor does.
    EXPECT_FALSE(cursors.IsTableFilled());
    struct Case {
        std::int32_t id;
        Qt::CursorShape shape;
        QPoint hotSpot;  // for pictures
        const char16_t* picture;
    };
    const std::vector<Case> cases = {
        {15, Qt::CrossCursor, {}, nullptr},
        {1, Qt::ArrowCursor, {}, nullptr},
        {68, Qt::PointingHandCursor, {}, nullptr},
        {2, Qt::BitmapCursor, {8, 3}, u"select.png"},
        {48, Qt::BitmapCursor, {8, 19}, u"select_lasso.png"},
        {63, Qt::BitmapCursor, {15, 14}, u"tl_left_right.png"},
    };
    QWidget widget;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A cursor that is not in the table is set first, so a SetCursor call without effect shows
        // up as a wrong shape.
        widget.setCursor(Qt::IBeamCursor);
        cursors.SetCursor(c.id, &widget);
        EXPECT_TRUE(cursors.IsTableFilled());
        EXPECT_EQ(widget.cursor().shape(), c.shape);
        if (c.picture == nullptr) continue;
        EXPECT_EQ(widget.cursor().hotSpot(), c.hotSpot);
        // The expected picture comes through the resource loader as well, so the test needs no
        // copy of the image data.
        const QImage expected =
            UT_LoadResourcePixmap(UT_String(u"cursors/win32/") + UT_String(std::u16string(c.picture))).toImage();
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(widget.cursor().pixmap().toImage(), expected);
    }
    // Ids without a cursor must leave the widget as it was, not reset it to the arrow.
    for (const std::int32_t id : {0, 10, 99}) {
        widget.setCursor(Qt::IBeamCursor);
        cursors.SetCursor(id, &widget);
        EXPECT_EQ(widget.cursor().shape(), Qt::IBeamCursor) << id;
    }
}

TEST(RM_CursorManager, APictureIsLoadedOnceAndOnlyWhenAskedFor) {
    RM_CursorManager cursors;
    // Without a widget the table is still filled, but no picture is read.
    cursors.SetCursor(15, nullptr);
    EXPECT_TRUE(cursors.IsTableFilled());
    EXPECT_EQ(cursors.GetPictureLoadCount(), 0);
    QWidget widget;
    cursors.SetCursor(2, &widget);
    cursors.SetCursor(2, &widget);
    // The second request for id 2 is served from the picture already loaded.
    EXPECT_EQ(cursors.GetPictureLoadCount(), 1);
    cursors.SetCursor(48, &widget);
    EXPECT_EQ(cursors.GetPictureLoadCount(), 2);
    EXPECT_EQ(widget.cursor().hotSpot(), QPoint(8, 19));
}

TEST(RM_CursorManager, APictureThatCannotBeLoadedGivesTheArrowAndIsLoggedOnce) {
    // Has to live for the whole test: while it stands, the cursor pictures cannot be found.
    const ResourceTestRoot emptyProgramFolder;
    RM_CursorManager cursors;
    QWidget widget;
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    // Both rounds must give the arrow, yet one warning is expected, so the failed load has to be
    // remembered.
    for (int i = 0; i < 2; ++i) {
        widget.setCursor(Qt::IBeamCursor);
        cursors.SetCursor(2, &widget);
        EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
    }
    // Qt's earlier handler is put back before the warnings are counted, so later tests do not
    // write to this list.
    qInstallMessageHandler(previous);
    const auto named = std::count_if(g_warnings.begin(), g_warnings.end(),
                                     [](const std::string& text) { return text.find("select.png") != std::string::npos; });
    EXPECT_EQ(named, 1);
}

TEST(RM_CursorManager, TheLastManagerMadeIsTheProcesssUntilItGoes) {
    // Remembered because the manager made below replaces it and leaves null on its way out; it is
    // installed again at the end.
    RM_CursorManagerInterface* const before = RM_CursorManagerInterface::Get();
    {
        RM_CursorManager cursors;
        EXPECT_EQ(RM_CursorManagerInterface::Get(), &cursors);
    }
    EXPECT_EQ(RM_CursorManagerInterface::Get(), nullptr);
    RM_CursorManagerInterface::Install(before);
}

TEST(RM_CursorManager, NestedWaitCursorsShowOneWaitCursorAndThenTheToolsCursorAgain) {
    RM_CursorManager cursors;
    QWidget widget;
    cursors.SetCursor(15, &widget);
    // The checks below read the application's override cursor, so none may be left from elsewhere.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    std::unique_ptr<GUT_WaitCursorInterface> outer;
    std::unique_ptr<GUT_WaitCursorInterface> inner;
    cursors.CreateWaitCursor(outer);
    cursors.CreateWaitCursor(inner);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // One override cursor only: taking one away leaves none.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Puts back what the check above took away, so that the wait cursors still find the one
    // override they count on.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));

    // The new wait cursor and the one it replaces must balance out: after the reset, the outer one
    // alone still holds the override.
    cursors.CreateWaitCursor(inner);  // replaces the inner one
    inner.reset();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    outer.reset();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The override lies above the widget's own cursor, which was never changed, so the cross shows
    // again.
    EXPECT_EQ(widget.cursor().shape(), Qt::CrossCursor);
}

TEST(RM_ResizeCursorForAngle, AnglesGiveTheResizeCursorOfTheirStep) {
    struct Case {
        double degrees;
        std::int32_t id;
    };
    // Ids go up by one per 15 degrees, from 51 at 0 to 57 at 90; -15 to -75 then run from 58 to
    // 62. Half a turn gives the same line, so 180 counts as 0 and 165 as -15.
    for (const Case& c : std::vector<Case>{{0, 51}, {15, 52}, {90, 57}, {-15, 58}, {-75, 62}, {180, 51}, {165, 58}})
        EXPECT_EQ(RM_ResizeCursorForAngle(c.degrees), c.id) << c.degrees;
}

}  // namespace
