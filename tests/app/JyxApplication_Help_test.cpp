/*
 * Checks which file OpenLocalPage hands to the desktop when French is the current language: the
 * French page, the English one in its absence, or none. The pages are written into a test resource
 * folder, and a replaced URL opener records each request.
 */
#include "app/JyxApplication.h"

#include "platform/UT_ShellOpen.h"
#include "tests/platform/ResourceTestRoot.h"

#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Resources with English and French, French current; the desktop's opener records the URLs.
class LocalPages : public ::testing::Test {
protected:
    void SetUp() override {
        root.AddLanguage("English.lproj", "en", "English");
        root.AddLanguage("French.lproj", "fr", "Francais");
        UT_LanguageManager::Instance().SetCurrentLanguage(u"fr");
        // The lambda captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        UT_SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { UT_SetUrlOpener({}); }
    // The relative path must begin with a slash, because it is appended directly to the resource
    // folder.
    [[nodiscard]] QUrl File(const char* relative) const {
        return QUrl::fromLocalFile(QString::fromStdU16String(root.Resources()) + QLatin1String(relative));
    }

    ResourceTestRoot root;
    std::vector<QUrl> opened;
};

}  // namespace

TEST_F(LocalPages, ThePageOfTheLanguageComesFirstThenTheEnglishOne) {
    const struct {
        const char* written;  // below Resources, null for none
        const char* expected;  // the opened file, null for nothing opened
    } cases[] = {
        {"/English.lproj/MoreClipArt/more_clips.html", "/English.lproj/MoreClipArt/more_clips.html"},
        {"/French.lproj/MoreClipArt/more_clips.html", "/French.lproj/MoreClipArt/more_clips.html"},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Both page folders are removed first, so a page written by an earlier case cannot satisfy
        // this one.
        std::filesystem::remove_all(root.Folder().Path() / "Resources/English.lproj/MoreClipArt");
        std::filesystem::remove_all(root.Folder().Path() / "Resources/French.lproj/MoreClipArt");
        if (c.written != nullptr) root.Folder().WriteFile(std::string("Resources") + c.written, "<html/>");
        ResourceTestRoot::ResetRun();
        // Set again after the reset, because the English fallback is only tested while French is
        // current.
        UT_LanguageManager::Instance().SetCurrentLanguage(u"fr");
        opened.clear();
        JyxApplication::OpenLocalPage(u"MoreClipArt/more_clips.html");
        if (c.expected == nullptr) {
            EXPECT_TRUE(opened.empty());
        } else {
            // Stops the test here if nothing was opened, before the first element is read.
            ASSERT_EQ(opened.size(), 1u) << c.expected;
            EXPECT_EQ(opened[0], File(c.expected));
        }
    }
}
