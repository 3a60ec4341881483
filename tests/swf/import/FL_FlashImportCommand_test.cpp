/*
 * Runs Flash movies through the import command, its undo command and the general file importer,
 * and checks what they add, report and take back. The movies come from the test data folder, from
 * bytes written into the test's own folder, or straight from memory; two helpers build small
 * movies with the project's own writer. Most tests store the scene, order or palettes as bytes
 * first, run an import, and compare the bytes again after a refusal, an undo or a redo. The
 * fixture's message recorder collects what the user would be told, so tests that import several
 * times clear it in between. The general importer finds the movie importer through a global hook,
 * which each test using it installs and removes itself.
 */
#include "swf/import/FL_FlashImportCommand.h"

#include "swf/import/FL_FlashImport.h"
#include "swf/import/FL_FlashMovieImporter.h"
#include "swf/import/FL_UndoImport.h"

#include "tests/commands/CommandTestSupport.h"
#include "tests/panels/PaletteTestSupport.h"
#include "tests/canvas/FakeShader.h"

#include "swf/flaDump.h"
#include "swf/flaGeometry.h"
#include "swf/flaMovie.h"
#include "swf/flaPaletteMap.h"

#include "import/IM_GeneralFileImporter.h"

#include "panels/palette/CUI_RemoveColorCommand.h"
#include "panels/palette/CUI_RemovePaletteCommand.h"

#include "commands/DC_RemoveLevelCommand.h"

#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"

#include "canvas/VS_TextureRegistry.h"

#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_PixelMap.h"

#include "platform/UT_ComplexCommand.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace fl_flash_import_command_test {

[[nodiscard]] std::filesystem::path dataPath(const std::string& name) {
    return std::filesystem::path(PV_TEST_DATA_DIR) / name;
}

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty vector rather than an error.
[[nodiscard]] std::vector<std::uint8_t> dataBytes(const std::string& name) {
    std::ifstream in(dataPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A movie as our own export writes it: one frame with a square filled with the colour of the
// id, which its palette tag names "Sky" of the palette "Outdoors".
[[nodiscard]] std::vector<std::uint8_t> ownMovieBytes(const UT_UniqueId& colour) {
    flaMovie movie;
    movie.SetSize(640, 480);
    movie.SetOwnTag(true);
    auto shape = std::make_unique<flaGeometry>(movie.NextCharacterId());
    flaShapeGroup* group = shape->AddGroup();
    const std::uint8_t blue[4] = {0, 0, 255, 255};
    // The same pair of words, low word first, goes into both the fill and the palette entry, so
    // the two agree on which colour is meant.
    const std::uint32_t id[2] = {colour.GetLowWord(), colour.GetHighWord()};
    flaStyle* fill = group->FindOrAddSolidFill(blue, id);
    // The entry is filed under the fill's key, so the fill must be in the group before this call.
    movie.GetOrCreatePaletteMap()->AddEntry(static_cast<std::uint32_t>(fill->key), id, u"Sky", u"Outdoors");
    // The fifth point repeats the first and closes the outline, which gives the fill an area to
    // cover.
    auto points = std::make_unique<flaPointList>(
        flaPointList{{0.0f, 0.0f}, {0.1f, 0.0f}, {0.1f, 0.1f}, {0.0f, 0.1f}, {0.0f, 0.0f}});
    auto styles = std::make_unique<flaPathStyles>();
    styles->fill1 = fill;
    group->AddPath(std::move(points), std::move(styles));
    flaPlacedObject object;
    // The plain pointer is taken before the shape moves into the movie. The move hands over
    // ownership but leaves the object where it is, so the pointer stays good.
    object.character = shape.get();
    object.depth = 1;
    movie.AddCharacter(std::move(shape));
    // The frame has to exist before GetFrame(0) can be asked for it.
    movie.AddFrames(1);
    movie.GetFrame(0)->AddObject(object);
    flaDump dump(640, nullptr);
    // This is EXPECT and not ASSERT because a function that returns a value cannot use the ASSERT
    // macros.
    EXPECT_TRUE(movie.Write(dump));
    return dump.GetBuffer();
}

// Expected messages are looked up in the same string table as the real ones, so the tests do not
// depend on the wording or the language.
[[nodiscard]] UT_String flText(const char* key) { return UT_GetLocalizedString(key, "FL_Strings"); }

// The search moves on by one character after a hit, so overlapping hits count: "aa" is found twice
// in "aaa". An empty part is found at each position and at the end, 4 times in "abc", so a text
// missing from the string table would not pass as a count of 1 in a real message.
[[nodiscard]] std::size_t countOf(const UT_String& text, const UT_String& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != UT_String::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A project with two scenes, scene 1 current, and every scene broadcast recorded.
class FL_FlashImportCommandTest : public CommandTest {
protected:
    // The movie file of the data folder, or a copy of its bytes under another name.
    [[nodiscard]] PL_FileSpec Movie(const std::string& name) const {
        return PL_FileSpec(UT_WStringFromCString(dataPath(name).string()));
    }
    [[nodiscard]] PL_FileSpec Written(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const std::filesystem::path path = folder.Path() / name;
        // The stream is a temporary that is closed at the end of this statement, so the bytes are
        // on disk before the path is returned. An existing file of that name is replaced.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return PL_FileSpec(UT_WStringFromCString(path.string()));
    }
    // Returns the command that undoes the import, or null when nothing was added. The import
    // command itself ends with this function, so a test that needs its refusal text has to build
    // one of its own.
    [[nodiscard]] std::unique_ptr<UT_Command> Import(const PL_FileSpec& path, bool showMessages = true) {
        FL_FlashImportCommand command(path, path.GetFileName(true), Scene(1), *project, nullptr, showMessages);
        return command.Execute();
    }
    // The palette list's stored bytes.
    [[nodiscard]] std::vector<std::uint8_t> PaletteBytes() const {
        // Storing into memory gives a snapshot to compare byte for byte, which also shows changes
        // that a count of palettes or colours would miss.
        DB_MemFile file;
        DB_Archive archive(&file, true);
        Scene(1).GetPaletteList()->Store(archive);
        return {file.GetData(), file.GetData() + file.GetSize()};
    }
    // Every level of scene 1 not there before that the composition order holds, by id.
    [[nodiscard]] std::vector<std::int32_t> NewLevels(std::int32_t lastId) const {
        std::vector<std::int32_t> ids;
        for (std::int32_t id = lastId + 1; id <= Scene(1).GetLevelIdCounter(); ++id)
            if (Scene(1).GetLevel(id) != nullptr && Order(1).FindLevelIndex(id) != -1) ids.push_back(id);
        return ids;
    }
};

TEST_F(FL_FlashImportCommandTest, UnreadableAndProtectedMoviesAreRefusedLeavingTheSceneAsItWas) {
    std::vector<std::uint8_t> half = dataBytes("freehep-shapes-cws.swf");
    // The first half keeps the proper start of a movie and loses the rest, so this case gets past
    // a check of the signature alone, unlike the plain text file.
    half.resize(half.size() / 2);
    struct Case {
        PL_FileSpec path;
        const char* message;
    };
    // The first four cases cannot be read at all and share one message; the protected movie is
    // refused with a message of its own. The "missing.swf" path is never written.
    const Case cases[] = {
        {Written("text.swf", {'h', 'e', 'l', 'l', 'o', '\n'}), "IDS_FL_INVALID_FLASH_MOVIE"},
        {Written("half.swf", half), "IDS_FL_INVALID_FLASH_MOVIE"},
        {Written("empty.swf", {}), "IDS_FL_INVALID_FLASH_MOVIE"},
        {PL_FileSpec(UT_WStringFromCString((folder.Path() / "missing.swf").string())), "IDS_FL_INVALID_FLASH_MOVIE"},
        {Movie("freehep-protected.swf"), "IDS_FL_PROTECTED_MOVIE"},
    };
    const std::vector<std::uint8_t> before = State();
    UpdateRecorder updates(*project->GetNotifProxy());
    for (const Case& c : cases) {
        // Clearing inside the loop lets each case expect exactly one message instead of a growing
        // total.
        messages.texts.clear();
        messages.kinds.clear();
        EXPECT_EQ(Import(c.path), nullptr) << UT_CStringFromWString(c.path.GetString());
        ASSERT_EQ(messages.texts.size(), 1u) << UT_CStringFromWString(c.path.GetString());
        EXPECT_EQ(messages.texts[0], flText(c.message));
        EXPECT_EQ(messages.kinds[0], UT_MessageKind::Critical);
        // The general importer's way: no message of the command's own.
        EXPECT_EQ(Import(c.path, false), nullptr);
        // The count is still 1, left from the first attempt, so the second one added no message
        // although it failed as well.
        EXPECT_EQ(messages.texts.size(), 1u);
    }
    // Ten failed attempts, two for each of the five cases, must leave no trace: the same stored
    // bytes, no broadcast and an empty undo history.
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(updates.seen.empty());
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(FL_FlashImportCommandTest, AMovieBecomesLevelsAnnouncedOnceAndUndoneAsOneStep) {
    // Only the order is compared after the undo, not the whole state, because the scene keeps the
    // removed levels for the redo and does not take back the ids it handed out.
    const std::vector<std::uint8_t> before = OrderBytes(Order(1));
    const std::int32_t lastId = Scene(1).GetLevelIdCounter();
    std::unique_ptr<UT_Command> undo;
    std::vector<SeenUpdate> seen;
    {
        // The recorder lives only inside this block, so the broadcasts of the later undo and redo
        // are not mixed in; what it saw is copied out before it goes.
        UpdateRecorder updates(*project->GetNotifProxy());
        undo = Import(Movie("freehep-shapes.swf"));
        seen = updates.seen;
    }
    ASSERT_NE(undo, nullptr);
    const std::vector<std::int32_t> ids = NewLevels(lastId);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(Scene(1).GetLevel(ids[0])->GetName(), u"freehep-shapes");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, AS_DopeSheetUpdateData::kCodeLevelsAdded);
    // One broadcast carries all the new levels, in ascending order of id, rather than one
    // broadcast for each level.
    EXPECT_EQ(seen[0].levelIds, ids);
    // FileAttributes twice in the file: its line once, in the one warning.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    EXPECT_EQ(countOf(messages.texts[0], flText("IDS_FL_FILEATTRIBUTES_UNSUP")), 1u);
    EXPECT_TRUE(messages.texts[0].starts_with(flText("IDS_FL_IMPORT_UNSUPPORTED") + u"\n"));

    // This is taken after the import and before the undo. Unlike the undo, the redo has to bring
    // back the complete state, so whole states are compared below.
    const std::vector<std::uint8_t> after = State();
    History().Record(std::move(undo), u"Import");
    EXPECT_EQ(History().GetUndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(OrderBytes(Order(1)), before);
    EXPECT_EQ(Scene(1).FindLevelByName(u"freehep-shapes"), nullptr);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);
}

// An empty movie of our writer with a DoABC tag (ActionScript 3 byte code) put before its
// first frame: a movie whose content is all in its code.
[[nodiscard]] std::vector<std::uint8_t> scriptOnlyMovie() {
    flaMovie movie;
    movie.SetSize(640, 480);
    movie.AddFrames(2);
    flaDump dump(640, nullptr);
    EXPECT_TRUE(movie.Write(dump));
    std::vector<std::uint8_t> bytes = dump.GetBuffer();
    // After the signature, version and length: the stage rectangle, then rate and frame count.
    const std::size_t bits = bytes.at(8) >> 3;
    // The top 5 bits of byte 8 give the width of each of the rectangle's four fields, and the sum
    // is rounded up to whole bytes. With 15-bit fields that is 5 + 60 = 65 bits, or 9 bytes, so
    // the tags start at 8 + 9 + 4 = 21. Reading the header this way only works on a movie that is
    // not compressed.
    const std::size_t tagsAt = 8 + (5 + 4 * bits + 7) / 8 + 4;
    const std::vector<std::uint8_t> abc = {0x01, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x2E, 0x00};  // flags, no name, version 46.16
    // A short tag header is 16 bits, low byte first, with the tag code above a 6-bit length. Code
    // 82 and 9 bytes give 82 * 64 + 9 = 5257, or 0x1489, stored as 0x89 0x14. The form only holds
    // lengths up to 62, since 63 announces a separate long length.
    std::vector<std::uint8_t> tag = {static_cast<std::uint8_t>((82 << 6 | abc.size()) & 0xFF),
                                     static_cast<std::uint8_t>((82 << 6 | abc.size()) >> 8)};
    tag.insert(tag.end(), abc.begin(), abc.end());
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(tagsAt), tag.begin(), tag.end());
    // The header holds the length of the whole file in bytes 4 to 7, low byte first. The new tag
    // adds 2 + 9 = 11 bytes, so the field must be written again or it would no longer match the
    // file.
    const auto length = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    return bytes;
}

// A movie of code alone (one of another writer, and the smallest of ours) adds nothing and says
// it holds no timeline content, after the report of what it held; the general importer lists it
// with that reason.
TEST_F(FL_FlashImportCommandTest, AMovieOfActionScriptAloneAddsNothingAndSaysItHasNoTimeline) {
    const UT_String scriptOnly = flText("IDS_FL_SCRIPT_ONLY_MOVIE");
    const std::vector<std::uint8_t> before = State();
    EXPECT_EQ(Import(Movie("haxe-as3.swf")), nullptr);
    EXPECT_EQ(State(), before);
    // The order matters: the warning about unsupported content comes first, and the refusal with
    // the file's name follows it.
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    EXPECT_TRUE(messages.texts[0].starts_with(flText("IDS_FL_IMPORT_UNSUPPORTED") + u"\n"));
    EXPECT_EQ(countOf(messages.texts[0], flText("IDS_FL_FILEATTRIBUTES_UNSUP")), 1u);
    EXPECT_EQ(messages.kinds[1], UT_MessageKind::Critical);
    EXPECT_EQ(messages.texts[1], UT_FormatWString(scriptOnly, u"haxe-as3.swf"));

    messages.texts.clear();
    messages.kinds.clear();
    const PL_FileSpec ours = Written("code.swf", scriptOnlyMovie());
    EXPECT_EQ(Import(ours), nullptr);
    EXPECT_EQ(State(), before);
    // Comparing the whole list also shows that no warning came before the refusal, as this movie
    // holds nothing else to report.
    EXPECT_EQ(messages.texts, std::vector<UT_String>{UT_FormatWString(scriptOnly, u"code.swf")});

    // The same movie without its code is no refusal: an empty movie says nothing.
    messages.texts.clear();
    flaMovie empty;
    empty.SetSize(640, 480);
    empty.AddFrames(2);
    flaDump dump(640, nullptr);
    ASSERT_TRUE(empty.Write(dump));
    // The command is kept in a variable because a null result alone does not tell the two outcomes
    // apart: a refused movie leaves a text in GetRefusal, while a merely empty one leaves none.
    FL_FlashImportCommand plain(Written("empty.swf", dump.GetBuffer()), u"empty", Scene(1), *project, nullptr, true);
    EXPECT_EQ(plain.Execute(), nullptr);
    EXPECT_TRUE(plain.GetRefusal().empty());
    EXPECT_TRUE(messages.texts.empty());

    IM_InstallFlashMovieImporter(&FL_FlashMovieImporter::Instance());
    IM_GeneralFileImporter importer;
    auto group = std::make_unique<UT_ComplexCommand>();
    const AS_CellIterator cell(&Scene(1), &Order(1));
    // Neither file gives any levels, so the call returns false, but it still goes on to the second
    // file after the first has failed.
    EXPECT_FALSE(importer.ImportFlashMovies({ours, Written("notes.swf", {'x'})}, cell, *group, 0, nullptr));
    // The hook is global, so it is removed as soon as the call is over, before any check could end
    // the test early.
    IM_InstallFlashMovieImporter(nullptr);
    // A movie refused with a text of its own is listed with that text; the unreadable file gets
    // the importer's general sentence.
    EXPECT_EQ(importer.GetFailedFiles(),
              (std::vector<UT_String>{UT_FormatWString(scriptOnly, u"code.swf"),
                                      UT_FormatWString(UT_GetLocalizedString("IDS_IM_FILE_INVALID_FLASH_OR_PROTECTED",
                                                                             "IM_Strings"),
                                                       u"notes.swf")}));
}

TEST_F(FL_FlashImportCommandTest, MoviesInMemoryReportTheirOwnRefusals) {
    const std::vector<std::uint8_t> protectedMovie = dataBytes("freehep-protected.swf");
    // No flag for messages is passed here, and the refusal is still shown, so a command on memory
    // reports by default.
    FL_FlashImportCommand refused(protectedMovie.data(), static_cast<std::uint32_t>(protectedMovie.size()), u"movie",
                                  Scene(1), *project, nullptr);
    EXPECT_EQ(refused.Execute(), nullptr);
    EXPECT_EQ(messages.texts, std::vector<UT_String>{flText("IDS_FL_PROTECTED_MOVIE")});

    const std::vector<std::uint8_t> movie = dataBytes("freehep-shapes.swf");
    // There is no file behind this name, yet the level is called "movie": the extension is cut
    // from the given name, in capitals too.
    FL_FlashImportCommand accepted(movie.data(), static_cast<std::uint32_t>(movie.size()), u"movie.SWF", Scene(1),
                                   *project, nullptr);
    EXPECT_NE(accepted.Execute(), nullptr);
    EXPECT_NE(Scene(1).FindLevelByName(u"movie"), nullptr);
}

TEST_F(FL_FlashImportCommandTest, TheGeneralImporterGathersMoviesIntoOneStepAndListsTheRefusedOnes) {
    IM_InstallFlashMovieImporter(&FL_FlashMovieImporter::Instance());
    IM_GeneralFileImporter importer;
    EXPECT_TRUE(importer.IsImportable(u"SWF", DC_FileImporter::kFlashCategory));
    const std::vector<std::uint8_t> before = OrderBytes(Order(1));
    auto group = std::make_unique<UT_ComplexCommand>();
    const AS_CellIterator cell(&Scene(1), &Order(1));
    // One of the three movies can be used, and that is enough for true; the refused ones do not
    // stop the run.
    EXPECT_TRUE(importer.ImportFlashMovies({Movie("freehep-shapes.swf"), Written("notes.swf", {'x'}),
                                            Movie("freehep-protected.swf")},
                                           cell, *group, 0, nullptr));
    IM_InstallFlashMovieImporter(nullptr);
    // Only the converted movie puts an undo command into the group. Refused files add nothing, so
    // the history gets a single step.
    EXPECT_EQ(group->GetCount(), 1u);
    const UT_String refused = UT_GetLocalizedString("IDS_IM_FILE_INVALID_FLASH_OR_PROTECTED", "IM_Strings");
    // Failures are listed in the order the files were given. The protected movie gets the general
    // sentence here, although the command alone has a message of its own for it.
    EXPECT_EQ(importer.GetFailedFiles(), (std::vector<UT_String>{UT_FormatWString(refused, u"notes.swf"),
                                                                  UT_FormatWString(refused, u"freehep-protected.swf")}));
    EXPECT_EQ(messages.texts.size(), 1u);  // the converted movie's report alone
    History().Record(std::move(group), u"Import");
    EXPECT_EQ(History().GetUndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(OrderBytes(Order(1)), before);
}

TEST_F(FL_FlashImportCommandTest, UndoRemovesTheLevelsThenTheAddedColoursThenTheCreatedPalettes) {
    CM_PaletteList& list = *Scene(1).GetPaletteList();
    ASSERT_GT(list.GetPaletteCount(), 0u);
    CM_Palette& older = *list.GetPalette(0);
    const UT_UniqueId olderId = older.GetId();
    // This colour goes into a palette that was there before, so the undo must remove the colour
    // and keep the palette. The palette made on the next line has to go as a whole.
    const UT_UniqueId added = AddSolid(older, u"0", {1, 2, 3, 255}).GetId();
    const UT_UniqueId created = list.CreatePalette(u"movie", u"Normal")->GetId();
    const std::int32_t level = AddVectorLevel(1, u"movie");
    const std::vector<std::uint8_t> imported = State();

    // The undo command is built by hand from the ids an import would report. The last colour id is
    // fresh, so no palette can hold it.
    FL_UndoImport undo(project.get(), 1, {level}, &list, {created}, {added, UT_UniqueId::New()});
    const auto* inner = dynamic_cast<const UT_ComplexCommand*>(undo.GetInner());
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->GetCount(), 3u);  // the colour no palette holds is left out
    // The group holds palette, colour and level, the reverse of the order in which the test's name
    // has them undone.
    EXPECT_NE(dynamic_cast<const CUI_RemovePaletteCommand*>(inner->GetCommand(0)), nullptr);
    EXPECT_NE(dynamic_cast<const CUI_RemoveColorCommand*>(inner->GetCommand(1)), nullptr);
    EXPECT_NE(dynamic_cast<const DC_RemoveLevelCommand*>(inner->GetCommand(2)), nullptr);

    std::unique_ptr<UT_Command> redo = undo.Execute();
    ASSERT_NE(redo, nullptr);
    // Undoing gives back a command of the same type, so the history can go back and forth with it
    // any number of times.
    EXPECT_NE(dynamic_cast<FL_UndoImport*>(redo.get()), nullptr);
    EXPECT_EQ(Scene(1).FindLevelByName(u"movie"), nullptr);
    // The palette is looked up again by its id instead of through "older", so the checks do not
    // rely on the undo keeping the same palette object.
    ASSERT_NE(list.FindPalette(olderId), nullptr);
    EXPECT_EQ(list.FindPalette(olderId)->FindColor(added), nullptr);
    EXPECT_EQ(list.FindPalette(created), nullptr);

    std::unique_ptr<UT_Command> again = redo->Execute();
    EXPECT_NE(again, nullptr);
    EXPECT_NE(Scene(1).FindLevelByName(u"movie"), nullptr);
    ASSERT_NE(list.FindPalette(olderId), nullptr);
    EXPECT_NE(list.FindPalette(olderId)->FindColor(added), nullptr);
    EXPECT_NE(list.FindPalette(created), nullptr);
    // The redo must restore everything that was there when the snapshot was taken, not just the
    // three items looked up above.
    EXPECT_EQ(State(), imported);
}

// The import palette of a movie's pictures holds texture colours. Undone and redone, the palette
// comes back from the undo snapshot with new images of the same pixels, their shaders
// registered under new keys; the pictures drawn before are told to look their colours up again,
// or they would fill with the old, missing key.
TEST_F(FL_FlashImportCommandTest, RedoingAnImportGivesItsPaletteTexturesBackWithTheirPixels) {
    CM_PaletteList& list = *Scene(1).GetPaletteList();
    CM_Palette& created = *list.CreatePalette(u"clip", u"Normal");
    const UT_UniqueId version = created.GetCurrentFlavourVersion();
    // Width and height differ, so a restored image with the two swapped would be noticed. The four
    // bytes of the colour differ too, which shows up channels in the wrong order.
    auto pixels = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(4, 3);
    const std::uint8_t orange[4] = {250, 120, 10, 255};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) pixels->SetPixelBytes(x, y, orange);
    auto texture = std::make_unique<CM_Texture>(version, u"clip 1", std::move(pixels), false);
    const UT_UniqueId colour = texture->GetId();
    // The key has to be read now, as the next line moves the texture into the palette. It is used
    // after the undo to show that the old shader has left the registry.
    const std::int32_t oldKey = texture->GetRenderKey(version);
    created.AppendColor(std::move(texture));
    const UT_UniqueId paletteId = created.GetId();
    const std::int32_t level = AddVectorLevel(1, u"clip");
    const std::vector<std::uint8_t> imported = State();

    FL_UndoImport undo(project.get(), 1, {level}, &list, {paletteId}, {colour});
    std::unique_ptr<UT_Command> redo = undo.Execute();
    ASSERT_NE(redo, nullptr);
    ASSERT_EQ(list.FindPalette(paletteId), nullptr);
    EXPECT_FALSE(VS_TextureRegistry::Instance().FindMatch(oldKey, 0.0f, 2.0f));

    // The picture enters the registry between undo and redo, so it is the redo that has to reach
    // it there and mark its colours as stale.
    const UT_SharePtr<FakeShader> picture(new FakeShader());  // the level's picture drawn before
    const std::int32_t pictureKey = VS_TextureRegistry::Instance().NewKey();
    VS_TextureRegistry::Instance().Insert(pictureKey, VS_ShaderRef(picture), 0.0f);
    EXPECT_NE(redo->Execute(), nullptr);
    EXPECT_TRUE(picture->AreColorsStale());
    // The registry is shared by the whole program, so the key added by hand is taken out again.
    VS_TextureRegistry::Instance().RemoveKey(pictureKey);

    const CM_Palette* back = list.FindPalette(paletteId);
    ASSERT_NE(back, nullptr);
    // The cast gives null both when the colour is missing and when it came back as something other
    // than a texture, so one check covers both.
    const auto* restored = dynamic_cast<const CM_Texture*>(back->FindColor(colour));
    ASSERT_NE(restored, nullptr);
    const BM_UncompressedBitmap* map = restored->GetBitmap(version);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetWidth(), 4);
    ASSERT_EQ(map->GetHeight(), 3);
    // The restored bitmap may use another pixel format, so it is converted to RGBA before its
    // bytes are compared with the original colour.
    BM_PixelMap<BM_PixelRgba32> rgba(4, 3);
    ASSERT_TRUE(BM_ConvertInto(rgba, *map));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(std::memcmp(rgba.GetConstPixelAddress(x, y), orange, 4), 0) << x << "," << y;
    EXPECT_TRUE(VS_TextureRegistry::Instance().FindMatch(restored->GetRenderKey(version), 0.0f, 2.0f));
    EXPECT_EQ(State(), imported);
}

// After the undo the palettes and the composition order are stored as they were before the
// import; the scene keeps the removed levels (flagged, for the redo) and the ids it handed out.
TEST_F(FL_FlashImportCommandTest, UndoingAnImportGivesBackThePalettesAndTheOrderByteForByte) {
    const std::vector<std::uint8_t> palettesBefore = PaletteBytes();
    const std::vector<std::uint8_t> orderBefore = OrderBytes(Order(1));
    const std::int32_t lastId = Scene(1).GetLevelIdCounter();
    std::unique_ptr<UT_Command> undo = Import(Movie("freehep-shapes.swf"));
    ASSERT_NE(undo, nullptr);
    // The import must really have changed the palettes, or the comparison after the undo would
    // hold even if the undo did nothing to them.
    ASSERT_NE(PaletteBytes(), palettesBefore);
    const std::vector<std::int32_t> ids = NewLevels(lastId);
    ASSERT_FALSE(ids.empty());
    History().Record(std::move(undo), u"Import");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(PaletteBytes(), palettesBefore);
    EXPECT_EQ(OrderBytes(Order(1)), orderBefore);
    for (std::int32_t i = 0; i < Scene(1).GetLevelCount(); ++i) {
        const AS_SceneLevelEntry& entry = Scene(1).GetEntry(i);
        // The flag has to match in both directions. With lastId at 4, level 4 must not be flagged
        // as removed and level 5 must be.
        EXPECT_EQ(entry.removed, entry.level->GetId() > lastId) << entry.level->GetId();
    }
}

TEST_F(FL_FlashImportCommandTest, OurOwnMovieFindsItsColoursOrBringsBackTheirPalette) {
    CM_PaletteList& list = *Scene(1).GetPaletteList();
    // The id is fixed because it appears three times: in the movie file, in the palette the import
    // creates, and in the colour added by hand for the second half.
    const UT_UniqueId sky(0x00ABCDEFu, 0x12345678u);
    const PL_FileSpec path = Written("own.swf", ownMovieBytes(sky));
    const std::size_t palettes = list.GetPaletteCount();

    // Into a project without the colour: "Outdoors" is made again, with the colour's id and
    // name, and goes with the import's undo.
    const std::vector<std::uint8_t> palettesBefore = PaletteBytes();
    std::unique_ptr<UT_Command> undo = Import(path);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(list.GetPaletteCount(), palettes + 1);  // the import palette, left empty, was removed
    const CM_Palette* outdoors = list.FindPaletteByName(u"Outdoors");
    ASSERT_NE(outdoors, nullptr);
    ASSERT_EQ(outdoors->GetColorCount(), 1u);
    EXPECT_EQ(outdoors->GetColor(0)->GetId(), sky);
    EXPECT_EQ(outdoors->GetColor(0)->GetName(), u"Sky");
    // The import palette would have carried the movie's name, so finding no "own" shows that it
    // was not left behind.
    EXPECT_EQ(list.FindPaletteByName(u"own"), nullptr);
    History().Record(std::move(undo), u"Import");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(list.FindPaletteByName(u"Outdoors"), nullptr);
    EXPECT_EQ(PaletteBytes(), palettesBefore);

    // Into a project holding the colour: nothing new but the levels.
    CM_Palette& first = *list.GetPalette(0);
    // The match is made by the colour's id, so the colour is given the very id written into the
    // movie.
    AddColor(first, u"Sky", sky, CM_Color::kSolid, {{first.GetCurrentFlavourVersion(), SolidStops({0, 0, 255, 255})}});
    // Counted after the colour was added by hand, so the import has to leave this number as it is.
    const std::size_t colours = first.GetColorCount();
    ASSERT_NE(Import(path), nullptr);
    EXPECT_EQ(list.GetPaletteCount(), palettes);
    EXPECT_EQ(first.GetColorCount(), colours);
}

TEST_F(FL_FlashImportCommandTest, WithoutPalettesOrColoursTheUndoIsTheLevelRemoval) {
    const std::int32_t level = AddVectorLevel(1, u"movie");
    FL_UndoImport undo(project.get(), 1, {level}, Scene(1).GetPaletteList(), {}, {});
    // With no palettes and no colours to take back there is no group around the command: the inner
    // command is the level removal itself.
    EXPECT_NE(dynamic_cast<const DC_RemoveLevelCommand*>(undo.GetInner()), nullptr);
}

TEST_F(FL_FlashImportCommandTest, FlashFilesAreKnownByTheirExtensionInAnyCase) {
    for (const char16_t* extension : {u"swf", u"SWF", u"Swf"}) EXPECT_TRUE(FL_IsFlashExtension(extension));
    // The whole extension has to match, so neither a beginning such as "sw" nor a longer one such
    // as "swf2" is accepted.
    for (const char16_t* extension : {u"", u"sw", u"swf2", u"fla"}) EXPECT_FALSE(FL_IsFlashExtension(extension));

    const std::vector<std::uint8_t> movie = dataBytes("freehep-shapes.swf");
    // Both the name and the content count. The same good bytes pass as "SHAPES.SWF" and fail as
    // "shapes.txt", while a protected movie and a text file fail in spite of their extension.
    EXPECT_FALSE(FL_IsUnusableFlashMovie(Movie("freehep-shapes.swf")));
    EXPECT_FALSE(FL_IsUnusableFlashMovie(Written("SHAPES.SWF", movie)));
    EXPECT_TRUE(FL_IsUnusableFlashMovie(Written("shapes.txt", movie)));
    EXPECT_TRUE(FL_IsUnusableFlashMovie(Movie("freehep-protected.swf")));
    EXPECT_TRUE(FL_IsUnusableFlashMovie(Written("text.swf", {'a', 'b'})));

    IM_FormatTable table = {{"Other", {"x"}}};
    EXPECT_TRUE(FL_AddFlashExtensions(table));
    // The table is replaced and not extended: the "Other" entry put in above is gone.
    EXPECT_EQ(table, (IM_FormatTable{{"Flash", {"swf"}}}));
    EXPECT_EQ(FL_GetFlashImportFilter(),
              u"Flash (*.swf);;" + UT_GetLocalizedString("IDS_IM_ALL_FILES", "IM_Strings") + u" (*)");
}

// Only the last extension goes, so "a.b.swf" becomes "a.b" and "intro.swf.bak" stays whole. ".swf"
// is kept as it is, because cutting it would leave an empty name.
TEST_F(FL_FlashImportCommandTest, OnlyATrailingFlashExtensionIsCutFromTheName) {
    const std::pair<UT_String, UT_String> cases[] = {
        {u"intro.swf", u"intro"}, {u"intro.SWF", u"intro"},           {u".swf", u".swf"},
        {u"intro", u"intro"},     {u"intro.swf.bak", u"intro.swf.bak"}, {u"a.b.swf", u"a.b"},
    };
    // Creating the object is enough for this check; no movie is read and nothing is added to the
    // scene.
    for (const auto& [name, cut] : cases) EXPECT_EQ(FL_FlashImport(name, Scene(1), nullptr).GetName(), cut);
}

}  // namespace fl_flash_import_command_test
