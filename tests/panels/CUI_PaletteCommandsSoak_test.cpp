/*
 * Runs 300 random steps on a small palette list for each of three seeds, then walks the whole undo
 * history back and forward. Step picks a palette and one of ten kinds of edit, makes the change
 * and records a command that can reverse it. listBytes turns the list into bytes, and the test
 * compares those taken before the steps, after them, after the undos and after the redos. Where a
 * command reads the old state from the list, it has to be built before the change.
 */
#include "tests/panels/PaletteTestSupport.h"

#include "panels/palette/CUI_AddColorCommand.h"
#include "panels/palette/CUI_AddPaletteCommand.h"
#include "panels/palette/CUI_ClonePaletteCommand.h"
#include "panels/palette/CUI_DragColorCommand.h"
#include "panels/palette/CUI_EditColorCommand.h"
#include "panels/palette/CUI_RemoveColorCommand.h"
#include "panels/palette/CUI_RemovePaletteCommand.h"
#include "panels/palette/CUI_RenameFlavourCommand.h"
#include "panels/palette/CUI_RenamePaletteCommand.h"
#include "panels/palette/CUI_TintOperations.h"
#include "panels/palette/CUI_TintPaletteCommand.h"
#include "panels/palette/CUI_TypeChangePaletteCommand.h"

#include "color/CM_PaletteList.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_CommandHistory.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// A seeded soak: random palette, colour and style edits made the way the colour panel makes
// them (change first, then record the command built before it), then every step undone and
// redone. The palette list's stored bytes must come back exactly at both ends.

namespace {

constexpr std::int32_t kSoakScene = 1;
// Every edit names the first scene; this one is merely present, so its stored state must come
// through unchanged as well.
constexpr std::int32_t kSoakOtherScene = 2;
constexpr int kSoakSteps = 300;

// Storing leaves the file position at the end, so the file is rewound before its content is read
// back.
std::vector<std::uint8_t> listBytes(CM_PaletteList& list) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    list.Store(archive);
    file.Rewind();
    std::vector<std::uint8_t> bytes(file.GetSize());
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

class PaletteSoak {
public:
    explicit PaletteSoak(unsigned seed) : m_random(seed) {
        CM_RegisterColorTypes();
        m_list.OnSceneAdded(kSoakScene);
        m_list.OnSceneAdded(kSoakOtherScene);
        for (const char16_t* name : {u"Skin", u"Line"}) {
            CM_Palette* palette = m_list.CreatePalette(name, u"Day");
            // The reds are 0, 30, 60 and 90. The cast is needed because braces do not allow an int
            // to narrow to a byte.
            for (int i = 0; i < 4; ++i) AddSolid(*palette, u"c", {static_cast<std::uint8_t>(30 * i), 9, 9, 255});
        }
    }

    void Step() {
        CM_Palette& palette = *m_list.GetPalette(Pick(m_list.GetPaletteCount()));
        // The id is copied out because the commands look the palette up by it, and because the
        // last case destroys the palette that the reference names.
        const UT_UniqueId pid = palette.GetId();
        const std::size_t count = palette.GetColorCount();
        switch (Pick(10)) {
        case 0: {
            const UT_UniqueId id = AddSolid(palette, u"new", {1, 2, 3, 255}).GetId();
            // The way back from adding is a removal, which needs the id of the new colour, so this
            // command can only be built after the change.
            Record(std::make_unique<CUI_RemoveColorCommand>(&m_list, pid, id, kSoakScene));
            break;
        }
        case 1:
            // A palette keeps at least one colour, so the picks from count in the later cases have
            // something to choose from.
            if (count < 2) break;
            {
                const std::size_t at = Pick(count);
                // The command is built from the colour while it still exists; EraseColor then ends
                // the reference.
                Record(std::make_unique<CUI_AddColorCommand>(&m_list, pid, *palette.GetColor(at), kSoakScene));
                palette.EraseColor(at);
            }
            break;
        case 2: {
            const auto from = static_cast<std::int32_t>(Pick(count));
            // An insertion place is a gap between colours, so with 4 colours it runs from 0 to 4,
            // one more than the indexes. When ForDrop gives no command, the move is skipped too,
            // and list and history stay in step.
            const auto insertion = static_cast<std::int32_t>(Pick(count + 1));
            if (auto command = CUI_DragColorCommand::ForDrop(&m_list, pid, from, insertion, kSoakScene)) {
                palette.MoveColor(static_cast<std::size_t>(from), static_cast<std::size_t>(insertion));
                Record(std::move(command));
            }
            break;
        }
        case 3: {
            auto* color = dynamic_cast<CM_Color*>(palette.GetColor(Pick(count)));
            if (color == nullptr) break;
            const CM_FoundColor found = m_list.FindColor(kSoakScene, color->GetId());
            Record(std::make_unique<CUI_EditColorCommand>(&m_list, pid, found, kSoakScene));
            color->SetVersion(found.version, SolidStops({static_cast<std::uint8_t>(Pick(256)), 0, 0, 255}));
            color->SetName(u"edited");
            break;
        }
        case 4:
            Record(std::make_unique<CUI_RenamePaletteCommand>(&m_list, pid, kSoakScene));
            palette.SetName(m_list.MakeUniquePaletteName(u"Renamed"));
            break;
        case 5: {
            // Built before the style is duplicated but recorded after the scene has been switched
            // to the copy.
            auto undo = std::make_unique<CUI_RemovePaletteCommand>(&m_list, pid, true, kSoakScene);
            palette.DuplicateFlavour(u"Copy");
            m_list.SetSceneFlavour(kSoakScene, pid, palette.GetCurrentFlavourVersion());
            Record(std::move(undo));
            break;
        }
        case 6:
            // The last style of a palette is never removed.
            if (palette.GetFlavours().size() < 2) break;
            Record(std::make_unique<CUI_ClonePaletteCommand>(&m_list, pid, kSoakScene));
            m_list.RemoveFlavour(palette, palette.GetCurrentFlavourVersion());
            break;
        case 7: {
            Record(std::make_unique<CUI_TypeChangePaletteCommand>(&m_list, pid, kSoakScene));
            const auto chosen = static_cast<std::int32_t>(Pick(palette.GetFlavours().size()));
            palette.SetCurrentFlavourIndex(chosen);
            m_list.SetSceneFlavour(kSoakScene, pid, palette.GetCurrentFlavourVersion());
            // A second record in the same step. It is built after the switch, so the style that is
            // current now is the one whose name it covers.
            Record(std::make_unique<CUI_RenameFlavourCommand>(&m_list, pid, kSoakScene));
            palette.SetCurrentFlavourName(u"Renamed style");
            break;
        }
        case 8: {
            // The copy is taken before the tint and keeps the untinted colours; the tint is worked
            // out from it, and the command gets it as the state to return to.
            auto copy = CopyThroughArchive(palette);
            CUI_TintParameters tint;
            tint.redOffset = static_cast<std::int32_t>(Pick(100));
            CUI_ApplyTintOffset(palette, *copy, tint);
            Record(std::make_unique<CUI_TintPaletteCommand>(&m_list, pid, *copy, kSoakScene));
            break;
        }
        default:
            // One palette has to remain, since each step begins by picking one.
            if (m_list.GetPaletteCount() < 2) break;
            Record(std::make_unique<CUI_AddPaletteCommand>(&m_list, pid, kSoakScene));
            m_list.RemovePalette(pid);
            break;
        }
    }

    // The list comes before the history, so the commands that point to it are destroyed first.
    CM_PaletteList m_list{true};
    UT_CommandHistory m_history;

private:
    // With n at 0, n - 1 would wrap round to the largest size_t, so 0 is returned instead.
    // Otherwise the result runs from 0 to n - 1.
    std::size_t Pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }
    void Record(std::unique_ptr<UT_Command> command) { m_history.Record(std::move(command), u"step"); }

    std::mt19937 m_random;
};

}  // namespace

TEST(CUI_PaletteCommandsSoak, EveryRandomEditUndoesAndRedoesToTheSameBytes) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        PaletteSoak soak(seed);
        const std::vector<std::uint8_t> start = listBytes(soak.m_list);
        for (int i = 0; i < kSoakSteps; ++i) soak.Step();
        const std::vector<std::uint8_t> end = listBytes(soak.m_list);
        // Read from the history and not taken as 300: some steps record nothing and one kind
        // records two commands. It is stored because the undo count falls as the loop runs.
        const std::size_t steps = soak.m_history.GetUndoCount();
        // ASSERT ends the test at the first failed undo, as later comparisons would mean nothing.
        // Reaching the starting bytes also needs the history to have kept its oldest entries.
        for (std::size_t i = 0; i < steps; ++i) ASSERT_TRUE(soak.m_history.Undo()) << "undo " << i;
        EXPECT_EQ(listBytes(soak.m_list), start);
        for (std::size_t i = 0; i < steps; ++i) ASSERT_TRUE(soak.m_history.Redo()) << "redo " << i;
        EXPECT_EQ(listBytes(soak.m_list), end);
    }
}
