/*
 * Tests cover four small GUI helpers: the modal value dialogs, the wait cursor, elided text and
 * the pen preview. The dialog functions block until they are answered, so an answer is queued
 * beforehand and runs inside the dialog's own event loop. The cursor test works on the
 * application-wide stack of override cursors and has to leave it empty. The two drawing helpers
 * are judged by pixels: elided text against the same text drawn by hand, the pen preview by
 * counting colours.
 */
#include "gui/GUT_ElidedText.h"
#include "gui/GUT_PenPreviewPainter.h"
#include "gui/GUT_ValueDialog.h"
#include "gui/GUT_WaitCursor.h"

#include "drawing/CPenStyle.h"

#include <QtCore/QTimer>
#include <QtGui/QIntValidator>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Acts on the value dialog once it runs modally: sets the field's text (unless null) and
// presses the named button.
void AnswerDialog(std::function<void(QDialog&)> act) {
    // A zero timer fires when an event loop next runs, here the modal dialog's, so AnswerDialog
    // must come before the blocking call. That call lasts until the dialog closes, which keeps
    // strings captured by reference alive.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

void Press(QDialog& dialog, const char* button, const QString* text = nullptr) {
    // The text goes in first because the click ends the dialog. setText does not consult a
    // validator, so an out-of-range number such as 3 can be entered.
    if (text != nullptr) dialog.findChild<QLineEdit*>(QStringLiteral("value"))->setText(*text);
    dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

QImage Blank(int width, int height) {
    // A new QImage has undefined pixels; without the fill, two equal drawings could compare as
    // different.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

}  // namespace

TEST(GUT_ValueDialog, CancelKeepsTheValueAndOkTakesTheFieldRaisedToTheMinimum) {
    int value = 42;
    const QIntValidator validator(10, 99);
    AnswerDialog([](QDialog& d) { Press(d, "cancel"); });
    EXPECT_FALSE(GUT_GetIntValue(nullptr, QStringLiteral("T"), QStringLiteral("L"), value, validator));
    EXPECT_EQ(value, 42);

    const QString low = QStringLiteral("3");
    AnswerDialog([&low](QDialog& d) { Press(d, "default", &low); });
    EXPECT_TRUE(GUT_GetIntValue(nullptr, QStringLiteral("T"), QStringLiteral("L"), value, validator));
    // 3 lies below the validator's bottom of 10, so OK stores 10.
    EXPECT_EQ(value, 10);

    QString text = QStringLiteral("old");
    const QString typed = QStringLiteral("new name");
    // Text entered before a cancel must not reach the caller's string.
    AnswerDialog([&typed](QDialog& d) { Press(d, "cancel", &typed); });
    EXPECT_FALSE(GUT_GetTextValue(nullptr, QStringLiteral("T"), QStringLiteral("L"), text));
    EXPECT_EQ(text, QStringLiteral("old"));
    AnswerDialog([&typed](QDialog& d) { Press(d, "default", &typed); });
    EXPECT_TRUE(GUT_GetTextValue(nullptr, QStringLiteral("T"), QStringLiteral("L"), text));
    EXPECT_EQ(text, typed);
}

TEST(GUT_ValueDialog, TheFieldStartsWithItsTextSelectedAndOkIsTheDefault) {
    // Without a parent the dialog belongs to the test, which has to delete it.
    std::unique_ptr<QDialog> dialog(
        GUT_CreateValueDialog(nullptr, QStringLiteral("Title"), QStringLiteral("Name:"), QStringLiteral("abc")));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Title"));
    EXPECT_TRUE(dialog->isModal());
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("value"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->selectedText(), QStringLiteral("abc"));
    EXPECT_GE(field->minimumWidth(), 128);
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("default"));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cancel"));
    ASSERT_TRUE(ok != nullptr && cancel != nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(GUT_GetDialogValue(dialog.get()), QStringLiteral("abc"));
}

TEST(GUT_WaitCursor, RestoringTwiceRestoresThePreviousCursorOnce) {
    // A cursor already on the stack shows whether GUT_WaitCursor pops more than it pushed: a
    // second pop would remove the cross.
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        GUT_WaitCursor wait;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        wait.Restore();
        wait.Restore();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
        wait.Resume();
        // If this pushed again, a single pop at the end would leave a wait cursor on top of the
        // cross.
        wait.Resume();
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // The destructor took away its own cursor only.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(GUT_ElidedText, FittingTextIsCentredAndLongerTextEndsInAnEllipsis) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels does not vary with the screen's resolution.
    font.setPixelSize(12);
    const QString text = QStringLiteral("Background layer");
    // Draws through the function under test and, for comparison, by hand.
    const auto draw = [&font](const QRect& cell, const std::function<void(QPainter&)>& paint) {
        // Cells start at (10, 10), so the extra 20 pixels leave a 10-pixel margin on each side,
        // where text drawn outside the cell would show up.
        QImage image = Blank(cell.width() + 20, cell.height() + 20);
        QPainter painter(&image);
        painter.setFont(font);
        paint(painter);
        return image;
    };

    const QRect cell(10, 10, 200, 20);
    const QImage empty = draw(cell, [&](QPainter& p) { GUT_DrawElidedText(p, cell, QString()); });
    EXPECT_EQ(empty, Blank(cell.width() + 20, cell.height() + 20));

    // Exactly as wide as the text: centred, no ellipsis.
    QImage probe = Blank(1, 1);
    // The one-pixel image merely gives the painter a device to measure on.
    QPainter measure(&probe);
    measure.setFont(font);
    const int width = measure.boundingRect(cell, Qt::AlignCenter, text).width();
    measure.end();
    const QRect exact(10, 10, width, 20);
    EXPECT_EQ(draw(exact, [&](QPainter& p) { GUT_DrawElidedText(p, exact, text); }),
              draw(exact, [&](QPainter& p) { p.drawText(exact, Qt::AlignCenter, text); }));

    // Narrower: "..." on the right, the text from the left edge in what remains.
    const QRect narrow(10, 10, width / 2, 20);
    const QImage elided = draw(narrow, [&](QPainter& p) { GUT_DrawElidedText(p, narrow, text); });
    const QImage expected = draw(narrow, [&](QPainter& p) {
        p.drawText(narrow, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("..."));
        QRect rest = narrow;
        // The text keeps what the dots leave: a cell 50 wide ends at x = 59, and dots 9 wide move
        // the right edge to 50, leaving 41.
        rest.setRight(narrow.right() - p.boundingRect(narrow, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("...")).width());
        p.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter, text);
    });
    EXPECT_EQ(elided, expected);
    // Guards against a match by accident: the same cell without elision must look different.
    EXPECT_NE(elided, draw(narrow, [&](QPainter& p) { p.drawText(narrow, Qt::AlignCenter, text); }));
}

TEST(GUT_PenPreviewPainter, DiscSizesFollowThePenAndStayWithinTheCell) {
    struct Case {
        std::int32_t minimum;
        std::int32_t maximum;
        bool pressure;
        std::int32_t inner;
        std::int32_t outer;
    };
    // The expected pair is inner and outer size. Without pressure the minimum drops out and the
    // maximum serves for both. An outer size above 100 becomes 100 and takes the inner down in
    // proportion, so 50-200 gives 25 and 100. An outer size below 8 becomes 8 while the inner
    // keeps its own, so 1-4 without pressure gives 4 and 8.
    const Case cases[] = {
        {3, 12, true, 3, 12},     {3, 12, false, 12, 12},  {1, 4, false, 4, 8},
        {50, 200, true, 25, 100}, {50, 200, false, 100, 100}, {0, 0, true, 0, 8},
    };
    for (const Case& c : cases) {
        CPenStyle pen;
        pen.SetSizes(c.minimum, c.maximum);
        pen.SetPressureApplies(c.pressure);
        EXPECT_EQ(GUT_PenPreviewPainter::DiscSizes(pen), std::make_pair(c.inner, c.outer))
            << c.minimum << "-" << c.maximum << (c.pressure ? " pressure" : "");
    }
    EXPECT_EQ(GUT_PenPreviewPainter::DiscRect(QRect(0, 0, 41, 21), 100), QRect(0, 0, 41, 21));
    // The size is a percentage of the cell in both directions, and the disc is centred: 10 + 21 +
    // 10 = 41 across and 5 + 11 + 5 = 21 down.
    EXPECT_EQ(GUT_PenPreviewPainter::DiscRect(QRect(0, 0, 41, 21), 50), QRect(10, 5, 21, 11));
}

TEST(GUT_PenPreviewPainter, AnEvenPenIsOneDiscInTheInnerColourWithoutTheOutline) {
    const std::uint32_t outer = 0x0000ff;  // red, packed red-first
    const std::uint32_t inner = 0x00ff00;  // green
    const QRect cell(0, 0, 40, 40);
    const auto paint = [&](const CPenStyle& pen) {
        QImage image = Blank(40, 40);
        QPainter painter(&image);
        GUT_PenPreviewPainter(&pen).Draw(painter, cell, outer, inner);
        return image;
    };
    const auto count = [](const QImage& image, auto&& test) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += test(QColor(image.pixel(x, y))) ? 1 : 0;
        return n;
    };
    // The limits leave room for smoothed edges. Pure green and pure red fail the dark test, and
    // white fails the reddish one through its green of 255.
    const auto dark = [](const QColor& c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    const auto reddish = [](const QColor& c) { return c.red() > 200 && c.green() < 60; };

    CPenStyle even;
    even.SetSizes(10, 60);
    even.SetPressureApplies(false);
    const QImage one = paint(even);
    EXPECT_EQ(QColor(one.pixel(20, 20)), QColor(0, 255, 0));
    EXPECT_EQ(count(one, dark), 0);
    EXPECT_EQ(count(one, reddish), 0);

    CPenStyle varying = even;
    // The sizes stay at 10 and 60, so pressure is the one difference. The inner disc shrinks to 10
    // percent and uncovers a ring of the outer one, while the centre stays green and the corner
    // lies outside both.
    varying.SetPressureApplies(true);
    const QImage two = paint(varying);
    EXPECT_EQ(QColor(two.pixel(20, 20)), QColor(0, 255, 0));
    EXPECT_GT(count(two, dark), 0);     // the outer disc's outline
    EXPECT_GT(count(two, reddish), 0);  // the ring between the discs
    EXPECT_EQ(QColor(two.pixel(0, 0)), QColor(Qt::white));
}
