#include "tests/commands/ImportTestSupport.h"

#include "import/IM_GeneralFileImporter.h"

#include "commands/DC_CreateLevelCommand.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_SoundLevel.h"

#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

namespace {

TEST(IM_GeneralFileImporterCategories, ExtensionsAreTestedPerCategoryIgnoringCase) {
    IM_GeneralFileImporter importer;
    struct Case {
        const char16_t* extension;
        std::int32_t mask;
        bool importable;
    };
    const Case cases[] = {
        {u"png", 16, true},    {u"PNG", 16, true},   {u"Jpg", 16, true},  {u"png", 256, false},
        {u"wav", 256, true},   {u"WAVE", 256, true}, {u"aifc", 256, true}, {u"m4a", 256, true},
        {u"mp3", 16, false},   {u"swf", 1, true},    {u"SWF", 1, true},   {u"swf", 16 + 256, false},
        {u"wav", 4369, true},  {u"txt", 4369, false}, {u"", 4369, false}, {u"ai", 4096, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(importer.IsImportable(c.extension, c.mask), c.importable)
            << UT_CStringFromWString(c.extension) << " " << c.mask;
}

TEST(IM_GeneralFileImporterCategories, TheImageFilterListsTheReadableFormats) {
    IM_GeneralFileImporter importer;
    UT_String filter = u"old";
    importer.GetFileFilter(filter, DC_FileImporter::kImageCategory);
    const std::string text = UT_CStringFromWString(filter);
    EXPECT_NE(text.find("*.png"), std::string::npos) << text;
    EXPECT_NE(text.find("*.jpg"), std::string::npos) << text;
    importer.GetFileFilter(filter, DC_FileImporter::kSoundCategory);
    EXPECT_TRUE(filter.empty());
}

class IM_GeneralFileImporterTest : public ImportTest {
protected:
    IM_GeneralFileImporter plain;
};

TEST_F(IM_GeneralFileImporterTest, TheReportNumbersEveryFailureOnItsOwnLineOnceAndEmptiesTheList) {
    plain.ReportFailedFiles(u"Header");
    EXPECT_TRUE(messages.texts.empty());  // nothing to report
    UT_String expected = u"Header";
    for (int i = 1; i <= 10; ++i) {
        const UT_String text = u"file " + UT_WStringFromCString(std::to_string(i));
        plain.AddFailedFile(text);
        expected += u"\n" + UT_WStringFromCString(std::to_string(i)) + u"- " + text;
    }
    EXPECT_EQ(plain.FormatFailedFiles(u"Header"), expected);
    plain.ReportFailedFiles(u"Header");
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], expected);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    EXPECT_TRUE(plain.GetFailedFiles().empty());
    plain.ReportFailedFiles(u"Header");
    EXPECT_EQ(messages.texts.size(), 1u);
}

TEST_F(IM_GeneralFileImporterTest, ImagesGoOneAFrameAndUnreadableOnesAreListed) {
    const std::int32_t id = AddBitmapLevel(u"Scan", 1);
    const AS_CellIterator cell = CellAt(id, 1);
    UT_ComplexCommand group;
    const std::vector<PL_FileSpec> files = {PL_FileSpec(WriteImage("a.png")), PL_FileSpec(WriteText("bad.png")),
                                            PL_FileSpec(WriteImage("b.png"))};
    CancellingProgress progress(100);
    EXPECT_TRUE(plain.ImportImages(files, cell, group, true, &progress));
    EXPECT_EQ(group.GetCount(), 2u);
    EXPECT_EQ(ShownNames(Bitmap(id)), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(progress.steps, 3);
    ASSERT_EQ(plain.GetFailedFiles().size(), 1u);
    EXPECT_NE(UT_CStringFromWString(plain.GetFailedFiles()[0]).find("bad.png"), std::string::npos);

    // Nothing imported: false, each file listed.
    UT_ComplexCommand none;
    EXPECT_FALSE(plain.ImportImages({PL_FileSpec(WriteText("c.png"))}, cell, none, true, nullptr));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(plain.GetFailedFiles().size(), 2u);
}

TEST_F(IM_GeneralFileImporterTest, ACancelStopsAfterTheCurrentFileKeepingWhatWasImported) {
    const std::int32_t id = AddBitmapLevel(u"Scan", 0);
    UT_ComplexCommand group;
    CancellingProgress progress(1);
    EXPECT_TRUE(plain.ImportImages({PL_FileSpec(WriteImage("a.png")), PL_FileSpec(WriteImage("b.png"))}, CellAt(id, 0),
                                   group, false, &progress));
    EXPECT_EQ(group.GetCount(), 1u);
    EXPECT_EQ(ShownNames(Bitmap(id)).front(), "1");
}

TEST_F(IM_GeneralFileImporterTest, SoundsGoIntoTheSoundElementAndUndoRemovesTheClip) {
    std::vector<std::int32_t> before;
    for (std::int32_t i = 0; i < Scene(1).GetLevelCount(); ++i) before.push_back(Scene(1).GetEntry(i).level->GetId());
    ASSERT_TRUE(plain.CreateElement(1, u"Voice", kDC_SoundLevelKind, 10, false, nullptr));
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_TL_ADD_ELEMENT", "TL_Strings"));
    auto* sound = dynamic_cast<AS_SoundLevel*>(Global().GetCurrentLevel());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(std::ranges::find(before, sound->GetId()), before.end());  // the new element

    AS_CellIterator cell(Global());
    cell.SetCurrentFrame(3);
    UT_ComplexCommand group;
    EXPECT_TRUE(plain.ImportSounds({PL_FileSpec(WriteSound("a.wav")), PL_FileSpec(WriteText("b.wav"))}, cell, group,
                                   true, nullptr));
    ASSERT_EQ(sound->GetClips().size(), 1u);
    EXPECT_EQ(sound->GetClips()[0].GetStartFrame(), 3);
    EXPECT_EQ(plain.GetFailedFiles().size(), 1u);
    std::unique_ptr<UT_Command> redo = group.Execute();
    EXPECT_TRUE(sound->GetClips().empty());
    ASSERT_NE(redo, nullptr);
    (void)redo->Execute();
    ASSERT_EQ(sound->GetClips().size(), 1u);
    EXPECT_EQ(sound->GetClips()[0].GetStartFrame(), 3);
}

TEST_F(IM_GeneralFileImporterTest, FlashMoviesAreRefusedAndUnknownKindsCreateNothing) {
    UT_ComplexCommand group;
    EXPECT_FALSE(plain.ImportFlashMovies({PL_FileSpec(WriteText("movie.swf"))}, Global(), group, 0, nullptr));
    EXPECT_TRUE(group.IsEmpty());
    EXPECT_EQ(plain.GetFailedFiles().size(), 1u);
    const std::vector<std::uint8_t> before = State();
    EXPECT_FALSE(plain.CreateElement(1, u"Effect", 6, 0, true, &group));
    EXPECT_FALSE(plain.CreateElement(1, u"Odd", -1, 0, true, &group));
    EXPECT_EQ(State(), before);
}

}  // namespace
