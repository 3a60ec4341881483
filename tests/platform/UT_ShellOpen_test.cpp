/*
 * Checks which strings reach the desktop and which are turned down first. An opener that records
 * URLs replaces the real one, so nothing is opened. The tests compare both the returned value and
 * the list of recorded URLs, because false can mean a refused string or a refusal by the opener.
 */
#include "platform/UT_ShellOpen.h"

#include "tests/support/TestFolder.h"

#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records every URL handed to the desktop and answers with a fixed reply.
class RecordingOpener : public ::testing::Test {
protected:
    void SetUp() override {
        UT_SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return reply;
        });
    }
    // The opener is shared state and captures this fixture, so it has to be taken out before the
    // fixture is destroyed.
    void TearDown() override { UT_SetUrlOpener({}); }

    std::vector<QUrl> opened;
    bool reply = true;
    TestFolder folder;
};

TEST_F(RecordingOpener, WebAddressesOpenAsThemselvesAndPathsOnlyAsExistingFiles) {
    const std::u16string file = folder.WriteFile("guide.html", "<html/>").u16string();
    EXPECT_TRUE(UT_ShellOpen(u"https://example.org/a%20b?x=1"));
    EXPECT_TRUE(UT_ShellOpen(u"http://example.org/"));
    EXPECT_TRUE(UT_ShellOpen(file));
    EXPECT_FALSE(UT_ShellOpen(folder.Path().u16string()));       // a folder
    EXPECT_FALSE(UT_ShellOpen(file + u".missing"));               // nothing there
    EXPECT_FALSE(UT_ShellOpen(u"HTTP://example.org/"));           // not a web address, no such file
    EXPECT_FALSE(UT_ShellOpen(u"notepad.exe; rm -rf /"));
    EXPECT_FALSE(UT_ShellOpen(u""));
    EXPECT_FALSE(UT_ShellOpen(u"http://exa mple.org/"));  // not a valid address
    // Only the three accepted strings were handed over; the six rejected ones did not reach the
    // opener.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened[1].toString(), QStringLiteral("http://example.org/"));
    EXPECT_TRUE(opened[2].isLocalFile());
    EXPECT_EQ(opened[2].toLocalFile().toStdU16String(), file);

    reply = false;
    EXPECT_FALSE(UT_ShellOpen(u"https://example.org/"));
    EXPECT_FALSE(UT_OpenLocalFile(file));
    reply = true;
    EXPECT_TRUE(UT_OpenLocalFile(file));
    // A false reply still counts as a handover: two calls before reply changed back and one after
    // it make 3 + 2 + 1 = 6.
    ASSERT_EQ(opened.size(), 6u);
    EXPECT_TRUE(opened[4].isLocalFile());
}

TEST(UT_ShellOpen, WebAddressTestIsCaseSensitive) {
    EXPECT_TRUE(UT_IsWebAddress(u"http://a"));
    EXPECT_TRUE(UT_IsWebAddress(u"https://a"));
    EXPECT_FALSE(UT_IsWebAddress(u"HTTP://a"));
    EXPECT_FALSE(UT_IsWebAddress(u"Https://a"));
    EXPECT_FALSE(UT_IsWebAddress(u"ftp://a"));
    EXPECT_FALSE(UT_IsWebAddress(u" http://a"));
}

}  // namespace
