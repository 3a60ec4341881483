/*
 * Sends memory streams through the application's clipboard and checks both ends. SetData and
 * GetData make the round trip, while the helpers go straight to Qt's clipboard to plant raw bytes
 * or look at what was stored. The tests share that one clipboard, so what one leaves there is
 * still present when the next begins.
 */
#include "persistence/PL_Clipboard.h"

#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <cstring>
#include <memory>

namespace {

// Both constants must spell the same text: the format name serves unchanged as the mime type.
const UT_String kVector = u"Marblequiller Vector 1.0";
const QString kVectorMime = QStringLiteral("Marblequiller Vector 1.0");

// Puts an entry on the clipboard as another program would.
void putForeign(const QString& format, const QByteArray& bytes) {
    auto data = std::make_unique<QMimeData>();
    data->setData(format, bytes);
    // The clipboard takes ownership of the mime data, hence release() rather than a pointer freed
    // here.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

QByteArray entryOf(const QString& format) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // An absent format and an empty entry both come back as an empty array.
    return data ? data->data(format) : QByteArray();
}

void write(DB_MemFile& stream, const char* text) { stream.Write(text, std::strlen(text)); }

}  // namespace

TEST(PL_Clipboard, AnEmptyStreamGivesTheMarkAloneAndReadsBackAsNothing) {
    DB_MemFile empty;
    ASSERT_TRUE(PL_Clipboard::SetData(empty, kVector));
    EXPECT_EQ(entryOf(kVectorMime), QByteArray(1, '\1'));
    DB_MemFile read;
    EXPECT_TRUE(PL_Clipboard::GetData(read, kVector));
    EXPECT_EQ(read.GetSize(), 0);
}

TEST(PL_Clipboard, TheEntryHoldsTheStreamFromItsReadPosition) {
    DB_MemFile stream;
    write(stream, "abcdef");
    char skipped[2];
    stream.Read(skipped, 2);
    ASSERT_TRUE(PL_Clipboard::SetData(stream, kVector));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    // Reading two bytes left "cdef", so the entry is the mark byte 1 and those four.
    EXPECT_EQ(entryOf(kVectorMime), QByteArray("\1cdef"));

    DB_MemFile read;
    write(read, "xy");  // reading appends
    ASSERT_TRUE(PL_Clipboard::GetData(read, kVector));
    // Two bytes already there plus four from the entry; the mark is not passed on.
    ASSERT_EQ(read.GetSize(), 6);
    EXPECT_EQ(std::memcmp(read.GetData(), "xycdef", 6), 0);
}

TEST(PL_Clipboard, ForeignOrDamagedEntriesArePresentButWriteNothing) {
    // A wrong first byte, plain text and no bytes at all: none starts with the mark 1.
    for (const QByteArray& bytes : {QByteArray("\2\1\1\1"), QByteArray("plain text"), QByteArray()}) {
        putForeign(kVectorMime, bytes);
        DB_MemFile read;
        EXPECT_TRUE(PL_Clipboard::GetData(read, kVector));
        EXPECT_EQ(read.GetSize(), 0);
    }
}

TEST(PL_Clipboard, HasFormatComparesNamesExactly) {
    // Needed because earlier tests leave an entry under this very format.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(PL_Clipboard::HasFormat(kVector));
    DB_MemFile read;
    EXPECT_FALSE(PL_Clipboard::GetData(read, kVector));

    DB_MemFile stream;
    write(stream, "1");
    ASSERT_TRUE(PL_Clipboard::SetData(stream, kVector));
    EXPECT_TRUE(PL_Clipboard::HasFormat(kVector));
    EXPECT_FALSE(PL_Clipboard::HasFormat(u"marblequiller vector 1.0"));
    EXPECT_FALSE(PL_Clipboard::GetData(read, u"MARBLEQUILLER VECTOR 1.0"));
    EXPECT_FALSE(PL_Clipboard::HasFormat(PL_Clipboard::GetSplinePointFormat()));
    EXPECT_EQ(PL_Clipboard::GetSplinePointFormat(), u"Marblequiller Spline Point");
}

TEST(PL_Clipboard, SettingReplacesTheWholeClipboard) {
    DB_MemFile first;
    write(first, "vector");
    ASSERT_TRUE(PL_Clipboard::SetData(first, kVector));
    DB_MemFile second;
    write(second, "point");
    ASSERT_TRUE(PL_Clipboard::SetData(second, PL_Clipboard::GetSplinePointFormat()));
    EXPECT_TRUE(PL_Clipboard::HasFormat(PL_Clipboard::GetSplinePointFormat()));
    EXPECT_FALSE(PL_Clipboard::HasFormat(kVector));
}
