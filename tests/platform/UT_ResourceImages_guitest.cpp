/*
 * Checks pixmap loading and the cursor position, which need a running Qt GUI application, against
 * a real PNG in a test resource tree and Qt's own pointer position.
 */
#include "platform/UT_ResourceImages.h"

#include "tests/platform/ResourceTestRoot.h"

#include <QBuffer>
#include <QCursor>

#include <gtest/gtest.h>

TEST(UT_ResourceImagesGui, PixmapsLoadFromTheResourceFolders) {
    ResourceTestRoot root;
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    root.Write("icons/red.png", bytes.toStdString());
    const QPixmap pixmap = UT_LoadResourcePixmap(u"icons/red.png");
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), QSize(8, 8));
    EXPECT_TRUE(UT_LoadResourcePixmap(u"icons/none.png").isNull());
}

TEST(UT_ResourceImagesGui, CursorPositionIsThePointersPosition) {
    // The position is read twice, here and in the call below, so the pointer must not move in
    // between.
    const QPoint p = QCursor::pos();
    EXPECT_EQ(UT_GetCursorPosition(), (UT_Point{p.x(), p.y()}));
}
