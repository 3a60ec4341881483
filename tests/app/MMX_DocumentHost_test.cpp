#include "app/MMX_DocumentHost.h"

#include "tests/scene/document/DocumentTestSupport.h"
#include "tests/scene/SquareLevelSupport.h"

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The drawing application's host, answering the save dialog with a chosen path.
class ThumbnailHost : public MMX_DocumentHost {
public:
    PL_FileSpec GetSaveFileName(const UT_String&, const UT_String&, const UT_String&, const UT_String&,
                                const UT_String&, const UT_String&) override {
        return answer;
    }
    void SetWaitCursor(bool shown) override {
        MMX_DocumentHost::SetWaitCursor(shown);
        waitCursor.push_back(IsWaitCursorShown());
    }
    PL_FileSpec answer;
    std::vector<bool> waitCursor;  // shown after each call
};

}  // namespace

TEST_F(DocumentTest, TheThumbnailOfASavedProjectShowsItsFirstFrame) {
    ThumbnailHost drawingHost;
    JyxDocument document(&drawingHost);
    document.NewProject();
    CAnimationSetObj& project = *document.GetAnimationSet();
    const UT_UniqueId red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
    AddSquareLevel(*project.GetCurrentScene(), red, 300.0, 3);
    project.SetModified(true);
    const std::filesystem::path path = folder.Path() / "Thumb.zvp";
    drawingHost.answer = PL_FileSpec(W(path));
    ASSERT_TRUE(document.saveAs());
    // The save (inside the save-as) ran under the wait cursor, gone once both ended.
    EXPECT_EQ(drawingHost.waitCursor, (std::vector<bool>{true, true, true, false}));

    const auto entries = ZipEntries(path);
    ASSERT_EQ(entries.count("AddedFiles/thumbnailFile.png"), 1u);
    QImage thumbnail;
    ASSERT_TRUE(thumbnail.loadFromData(entries.at("AddedFiles/thumbnailFile.png"), "PNG"));
    EXPECT_EQ(thumbnail.size(), QSize(100, 100));
    EXPECT_EQ(thumbnail.pixelColor(50, 50), QColor(255, 0, 0));
    // the scene's white background, opaque
    EXPECT_EQ(thumbnail.pixelColor(2, 2), QColor(255, 255, 255));
}
