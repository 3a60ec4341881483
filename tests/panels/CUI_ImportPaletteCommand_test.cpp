/*
 * Exports palettes to files in a test folder, imports them again and checks the names, ids,
 * notifications and undo steps that result. Export writes with the real file writer. Import runs
 * the command and puts the undo command it returns into the history, where a null result means
 * that nothing was imported. The recorder watches the list, so a failed import can be shown to
 * have left no trace.
 */
#include "tests/color/PaletteListRecorder.h"
#include "tests/panels/PaletteTestSupport.h"

#include "panels/palette/CUI_ImportPaletteCommand.h"
#include "panels/palette/CUI_PaletteFileWriter.h"

#include "color/CM_PaletteList.h"

#include "platform/UT_CommandHistory.h"

#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

constexpr std::int32_t kImportScene = 1;

}  // namespace

// A project's palette list with "Skin" (two colours) and "Line"; files go to a fresh folder.
class CUI_ImportPaletteCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        CM_RegisterColorTypes();
        m_list.OnSceneAdded(kImportScene);
        m_skin = m_list.CreatePalette(u"Skin", u"Day");
        AddSolid(*m_skin, u"face", {200, 150, 120, 255});
        AddSolid(*m_skin, u"hair", {40, 20, 10, 255});
        m_list.CreatePalette(u"Line", u"Day");
        // The observer is added last, so the palettes made above are not in its record.
        m_list.AddObserver(&m_recorder);
    }
    // The recorder is declared after the list and so destroyed before it; taking it off here keeps
    // the list from holding a pointer to a dead observer.
    void TearDown() override { m_list.RemoveObserver(&m_recorder); }

    [[nodiscard]] PL_FileSpec Export(const char* name, std::vector<UT_UniqueId> ids) {
        CUI_PaletteFileWriter writer(&m_list, std::move(ids), PL_FileSpec(W(m_folder.Path() / name)));
        EXPECT_TRUE(writer.Write());
        // Returns the path the writer reports, so callers open the file it names and not the bare
        // name they passed.
        return writer.GetPath();
    }
    // Executes an import as the panel does: records what it returns.
    bool Import(const PL_FileSpec& path) {
        CUI_ImportPaletteCommand command(&m_list, m_skin->GetId(), kImportScene, path);
        std::unique_ptr<UT_Command> undo = command.Execute();
        if (!undo) return false;
        m_history.Record(std::move(undo), u"Import palette");
        return true;
    }
    [[nodiscard]] std::vector<UT_String> Names() const {
        std::vector<UT_String> names;
        for (std::size_t i = 0; i < m_list.GetPaletteCount(); ++i) names.push_back(m_list.GetPalette(i)->GetName());
        return names;
    }

    CM_PaletteList m_list{true};
    CM_Palette* m_skin = nullptr;
    // Declared after the list, so the recorded commands, which were given the list's address, are
    // destroyed before it.
    UT_CommandHistory m_history;
    PaletteListRecorder m_recorder;
    TestFolder m_folder;
};


TEST_F(CUI_ImportPaletteCommandTest, ImportedPalettesGetFreeNamesAndFreshIdsEveryTime) {
    const PL_FileSpec file = Export("skin", {m_skin->GetId()});
    ASSERT_TRUE(Import(file));
    ASSERT_TRUE(Import(file));
    // "Skin" is taken, so the first import becomes "Skin 2" and the second, from the same file,
    // "Skin 3".
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"Skin", u"Line", u"Skin 2", u"Skin 3"}));
    EXPECT_EQ(m_history.GetUndoCount(), 2u);
    EXPECT_EQ(m_recorder.codes(), (std::vector<std::int32_t>{CM_PaletteListData::kPaletteAdded, CM_PaletteListData::kPaletteAdded}));
    EXPECT_EQ(m_recorder.seen.back().paletteId, m_list.GetPalette(3)->GetId());

    // Palette and colour ids share one set, so an id used twice anywhere in the list, even by a
    // palette and a colour, fails the insert.
    std::set<UT_UniqueId> ids;
    for (std::size_t p = 0; p < m_list.GetPaletteCount(); ++p) {
        const CM_Palette& palette = *m_list.GetPalette(p);
        EXPECT_TRUE(ids.insert(palette.GetId()).second);
        for (std::size_t c = 0; c < palette.GetColorCount(); ++c) EXPECT_TRUE(ids.insert(palette.GetColor(c)->GetId()).second);
    }
    // Editing the import leaves the original as it was.
    auto& imported = dynamic_cast<CM_Color&>(*m_list.GetPalette(2)->GetColor(0));
    imported.SetVersion(m_list.GetPalette(2)->GetCurrentFlavourVersion(), SolidStops({1, 1, 1, 255}));
    EXPECT_EQ(dynamic_cast<CM_Color&>(*m_skin->GetColor(0)).GetColorValue(m_skin->GetCurrentFlavourVersion()),
              (CM_ColorRGBA{200, 150, 120, 255}));

    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"Skin", u"Line", u"Skin 2"}));
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"Skin", u"Line", u"Skin 2", u"Skin 3"}));
}

TEST_F(CUI_ImportPaletteCommandTest, ANumberedNameCountsOnAndSeveralPalettesUndoAsOneStep) {
    m_skin->SetName(u"Skin 3");
    const PL_FileSpec file = Export("two", {m_skin->GetId(), m_list.GetPalette(1)->GetId()});
    ASSERT_TRUE(Import(file));
    // "Skin 3" counts on to "Skin 4", although "Skin" and "Skin 2" are free, and does not become
    // "Skin 3 2". Both palettes arrive in one import, so the single undo below removes both.
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"Skin 3", u"Line", u"Skin 4", u"Line 2"}));
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"Skin 3", u"Line"}));
}

TEST_F(CUI_ImportPaletteCommandTest, AFileWithoutPalettesOrWithADamagedBodyAddsNothingAndRecordsNothing) {
    const PL_FileSpec good = Export("skin", {m_skin->GetId()});
    const std::string bytes = ReadText(P(good.GetString()));
    // The length 2 is passed because the pattern holds a zero byte; read as a plain C string it
    // would end after its first byte. The search starts at offset 41, the text is cut where the
    // pattern begins, and the next line clears the last four bytes left.
    std::string empty = bytes.substr(0, bytes.find("\x7A\x00", 41, 2));
    empty.replace(empty.size() - 4, 4, std::string(4, '\0'));
    // The other two cases are the good file short of its last 9 bytes, and its first 20 bytes
    // alone.
    const std::string cases[] = {empty, bytes.substr(0, bytes.size() - 9), bytes.substr(0, 20)};
    for (const std::string& content : cases) {
        // The temporary stream closes at the end of this statement, so the content is on file
        // before the command reads it. Opening it also empties the file left by the previous case.
        std::ofstream(m_folder.Path() / "bad.qxpl", std::ios::binary) << content;
        CUI_ImportPaletteCommand command(&m_list, m_skin->GetId(), kImportScene, PL_FileSpec(W(m_folder.Path() / "bad.qxpl")));
        EXPECT_EQ(command.Execute(), nullptr);
    }
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"Skin", u"Line"}));
    // No notification at all: a damaged body must not add a palette and then take it away again.
    EXPECT_TRUE(m_recorder.seen.empty());
    EXPECT_FALSE(Import(PL_FileSpec(W(m_folder.Path() / "missing.qxpl"))));
    EXPECT_TRUE(m_history.IsUndoEmpty());
}
