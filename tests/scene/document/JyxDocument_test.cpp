/*
 * Drives a JyxDocument through its commands, saves, opens and reloads, and checks the document,
 * the packed archive and the unpacked working folder afterwards. The tests stand in for the user
 * through the fixture: host.answer is the file the next Save As dialog returns, the host's
 * counters tell what the document asked of it, and messages.texts collects what was shown. A
 * typical round trip builds a project, marks it modified, saves it, closes it, calls StartRun and
 * opens the archive in a fresh document. The current animation set, the configuration, the bitmap
 * budget and the disk cache are global, so the order in which documents and cleanup guards are set
 * up and destroyed matters.
 */
#include "tests/scene/document/DocumentTestSupport.h"

#include "platform/GUT_CmdUI.h"
#include "scene/document/JyxDocument.h"

#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DB_ProjectSaveLoad.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"
#include "color/CM_WorkingFolderSource.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_Resample.h"

#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_Cache.h"
#include "platform/UT_CacheablePtrRef.h"
#include "platform/UT_SimpleCacheMgr.h"

#include "tests/support/BitmapBudget.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FolderContents.h"

#include <QtCore/QMetaMethod>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtXml/QDomDocument>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A history step without any effect on the project. It lets the tests exercise labels, counts and
// the modified flag without touching the scene.
class NothingCommand : public UT_Command {
public:
    // The returned command is the step for the opposite direction, so a recorded step can be
    // undone and redone any number of times.
    std::unique_ptr<UT_Command> Execute() override { return std::make_unique<NothingCommand>(); }
};

// Takes a snapshot of a folder tree as "relative path:write time" strings. Two equal snapshots
// mean that no file was added, removed or written again in between, as far as the clock of the
// file system can tell.
std::vector<std::string> Listing(const fs::path& root) {
    std::vector<std::string> names;
    // A folder is listed with time 0, as in "Scene-001:0", so a changed folder time alone does not
    // make two snapshots differ. The folder's own name still counts.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        names.push_back(entry.path().lexically_relative(root).string() + ":" +
                        std::to_string(entry.is_regular_file() ? fs::last_write_time(entry).time_since_epoch().count() : 0));
    // The iterator visits entries in no specified order, so without sorting two snapshots of an
    // unchanged folder could differ.
    std::sort(names.begin(), names.end());
    return names;
}

using JyxDocumentTest = DocumentTest;

}  // namespace

// Compares the meta-object's own methods with a fixed list, names, parameters and order included.
// Adding, moving or renaming a slot in JyxDocument fails here, and so does declaring a signal,
// which is not of the Slot type.
TEST_F(JyxDocumentTest, TheSevenCommandSlotsComeInTheirRoutingOrder) {
    const QMetaObject& meta = JyxDocument::staticMetaObject;
    std::vector<std::string> signatures;
    // Starting at methodOffset leaves out the methods inherited from the base classes, whose
    // indices come first.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        EXPECT_EQ(meta.method(i).methodType(), QMetaMethod::Slot);
        signatures.push_back(meta.method(i).methodSignature().toStdString());
    }
    // Qt normalizes signatures, so these strings have no spaces and no parameter names.
    const std::vector<std::string> expected = {"save()", "updateSave(GUT_CmdUI*)", "saveAs()",
                                               "undo()", "updateUndo(GUT_CmdUI*)", "redo()",
                                               "updateRedo(GUT_CmdUI*)"};
    EXPECT_EQ(signatures, expected);
}

// A new project has its working folder and a file name before it was ever saved. The project name
// lacks the extension that the file path carries.
TEST_F(JyxDocumentTest, ANewProjectIsUntitledUnmodifiedAndCurrent) {
    JyxDocument document(&host);
    document.NewProject();
    CAnimationSetObj* project = document.GetAnimationSet();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(GetCurrentAnimationSet(), project);
    EXPECT_EQ(project->GetName(), u"Untitled");
    EXPECT_EQ(document.GetPrjFile().GetPath(), u"Untitled.zvp");
    EXPECT_FALSE(document.GetPrjFile().GetWorkingFolder().empty());
    EXPECT_FALSE(project->IsModified());
    GUT_CmdUI ui;
    // Starts as true so that the false below can come only from updateSave, which has nothing to
    // offer for an unmodified project.
    ui.enabled = true;
    document.updateSave(&ui);
    EXPECT_FALSE(ui.enabled);
}

// Follows one project through a cancelled save, a cancelled close and a successful save. The
// dialog counter runs through the whole test, so the steps depend on their order.
TEST_F(JyxDocumentTest, ANeverSavedProjectsSaveRunsSaveAsAndACancelWritesNothing) {
    JyxDocument document(&host);
    document.NewProject();
    AddTestLevel(*document.GetAnimationSet()->GetCurrentScene(), u"Walk", 1, 2, 8);
    // The flag is set by hand: save does nothing for an unmodified project and would not get as
    // far as the dialog.
    document.GetAnimationSet()->SetModified(true);

    EXPECT_FALSE(document.save());  // the dialog is cancelled
    EXPECT_EQ(host.dialogs, 1);
    EXPECT_EQ(host.proposedName, u"Untitled.zvp");
    EXPECT_EQ(host.lastSettingsKey, u"OpenSaveDoc");
    EXPECT_EQ(host.begins, 1);
    // The host's begin and end calls have to pair up on the cancelled path too.
    EXPECT_EQ(host.ends, 1);
    EXPECT_EQ(document.GetPrjFile().GetPath(), u"Untitled.zvp");
    EXPECT_TRUE(document.GetAnimationSet()->IsModified());

    // A close that asked to save and then was cancelled does not close.
    SaveQuestionAnswer answer(1);
    // While the scope lives, the handler replies to the save question. CanClose then runs the
    // save, whose dialog is cancelled again because host.answer is still unset.
    UT_MessageHandlerScope scope(&answer);
    EXPECT_FALSE(document.CanClose());
    EXPECT_EQ(answer.asked, 1);

    const fs::path path = folder.Path() / "Walk cycle.zvp";
    host.answer = PL_FileSpec(W(path));
    EXPECT_TRUE(document.save());
    // One dialog from the first save, one from the save inside CanClose and one from this save.
    // The project still has no file of its own until now, so the dialog comes up each time.
    EXPECT_EQ(host.dialogs, 3);
    EXPECT_TRUE(fs::is_regular_file(path));
    // The project takes its name from the chosen file without the extension: "Walk cycle.zvp"
    // gives "Walk cycle".
    EXPECT_EQ(document.GetAnimationSet()->GetName(), u"Walk cycle");
    EXPECT_EQ(document.GetPrjFile().GetPath(), W(path));
    EXPECT_FALSE(document.GetAnimationSet()->IsModified());
    EXPECT_EQ(host.savedAs, std::vector<UT_String>{W(path)});  // told once, with the new name
    EXPECT_TRUE(document.CanClose());
    EXPECT_EQ(answer.asked, 1);  // not modified: no question
}

// Three snapshots are compared around a save that has nothing to do: the packed file's time, its
// bytes and the listing of the working folder.
TEST_F(JyxDocumentTest, SavingAnUnmodifiedProjectWritesNothing) {
    const fs::path path = folder.Path() / "a.zvp";
    auto document = SavedProject(path);
    ASSERT_TRUE(fs::is_regular_file(path));
    const fs::path working(U8(document->GetPrjFile().GetWorkingFolder()));
    const auto packed = fs::last_write_time(path);
    const auto listing = Listing(working);
    const auto bytes = ReadBytes(path);

    // False also stands for "nothing to save", not just for a cancel or a failure. A caller has to
    // look at IsModified to tell these apart.
    EXPECT_FALSE(document->save());
    EXPECT_EQ(fs::last_write_time(path), packed);
    // The bytes catch a rewrite that falls within one tick of the file clock, and the time catches
    // a rewrite with identical bytes.
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(Listing(working), listing);
    EXPECT_EQ(host.dialogs, 1);  // only the first Save As

    // Modified, the save writes and packs again.
    AddTestLevel(*document->GetAnimationSet()->GetCurrentScene(), u"Run", 1, 2, 8);
    document->GetAnimationSet()->SetModified(true);
    // The project has a file by now, so this save goes straight to it without a dialog.
    EXPECT_TRUE(document->save());
    EXPECT_NE(ReadBytes(path), bytes);
    EXPECT_FALSE(document->GetAnimationSet()->IsModified());

    // Changed by an undo step, the project is saved once it is written: with no template
    // library, no catalogue is left to write.
    document->GetAnimationSet()->GetCommandHistory()->Record(std::make_unique<NothingCommand>(), u"Paint");
    EXPECT_TRUE(document->GetAnimationSet()->IsModified());
    EXPECT_TRUE(document->save());
    EXPECT_FALSE(document->GetAnimationSet()->IsModified());
    EXPECT_TRUE(document->CanClose());
}

// Moves one labelled step from undo to redo and back, and checks the menu texts on the way. With
// no step to offer the text is the bare command name, otherwise the step's label follows it.
TEST_F(JyxDocumentTest, TheUndoAndRedoCommandsShowTheStepsLabel) {
    JyxDocument document(&host);
    document.NewProject();
    GUT_CmdUI ui;
    ui.enabled = true;
    document.updateUndo(&ui);
    EXPECT_EQ(ui.text, u"Undo");
    // With an empty history updateUndo turns off an entry that was enabled before.
    EXPECT_FALSE(ui.enabled);

    UT_CommandHistory* history = document.GetAnimationSet()->GetCommandHistory();
    history->Record(std::make_unique<NothingCommand>(), u"Paint");
    GUT_CmdUI undo;
    undo.enabled = true;
    document.updateUndo(&undo);
    EXPECT_EQ(undo.text, u"Undo Paint");
    EXPECT_TRUE(undo.enabled);  // left as the record had it
    // A fresh record starts disabled. Together with the check above it shows that updateUndo
    // leaves the enabled state alone when there is a step, so the caller has to enable the entry
    // beforehand.
    GUT_CmdUI untouched;
    document.updateUndo(&untouched);
    EXPECT_FALSE(untouched.enabled);

    GUT_CmdUI redo;
    document.updateRedo(&redo);
    EXPECT_EQ(redo.text, u"Redo");
    // Through the meta-object, as the command routing calls it.
    ASSERT_TRUE(QMetaObject::invokeMethod(&document, "undo"));
    EXPECT_TRUE(history->IsUndoEmpty());
    redo.enabled = true;
    // The argument type has to match the slot's registered parameter type, otherwise invokeMethod
    // finds no such slot and returns false.
    ASSERT_TRUE(QMetaObject::invokeMethod(&document, "updateRedo", Q_ARG(GUT_CmdUI*, &redo)));
    EXPECT_EQ(redo.text, u"Redo Paint");
    document.redo();
    // Redo puts the step back on the undo side, so the count is one again and not two.
    EXPECT_EQ(history->GetUndoCount(), 1u);
}

// The choice among several scene files goes by modification time, so packing and unpacking must
// carry the times along. The scene name tells which file was taken.
TEST_F(JyxDocumentTest, OpenTakesTheNewestSceneFileOfTheWorkingFolder) {
    // Two scene files in one packed project: "b.zvp" is the newer one.
    const fs::path source = folder.Path() / "source";
    // Two separate projects are saved to get two valid scene files that differ in the name of
    // their scene.
    for (const auto& [name, scene] : {std::pair{"older", u"Old scene"}, std::pair{"newer", u"New scene"}}) {
        CAnimationSetObj project;
        project.CreateBaseScene(scene);
        ASSERT_TRUE(DB_SaveProject(Folder(name), project));
    }
    fs::create_directories(source);
    fs::copy_file(folder.Path() / "newer/project.zvp", source / "a.zvp");
    fs::copy_file(folder.Path() / "older/project.zvp", source / "b.zvp");
    fs::copy_file(folder.Path() / "older/project.zvp", source / "c.zvp");
    // The oldest file, "a.zvp", holds "New scene" and the newest, "b.zvp", holds "Old scene", so
    // taking the first by name fails the check. The times lie 50 seconds or more apart, well above
    // the two-second steps of classic zip times.
    SetTime(source / "a.zvp", 1'600'000'000);
    SetTime(source / "b.zvp", 1'600'000'100);
    SetTime(source / "c.zvp", 1'600'000'050);
    UT_String error;
    ASSERT_TRUE(UT_ZipArchive::PackFolder(W(source), W(folder.Path() / "two.zvp"), error));
    // Copied after "two.zvp" was packed, so only "three.zvp" contains it. It gets no set time and
    // keeps that of the copying.
    fs::copy_file(folder.Path() / "newer/project.zvp", source / "d.zvp");  // the newest of all
    ASSERT_TRUE(UT_ZipArchive::PackFolder(W(source), W(folder.Path() / "three.zvp"), error));

    {
        // The block closes this document before the next one opens, so the check of the current
        // animation set at the end concerns the second document alone.
        JyxDocument document(&host);
        document.OpenProject(W(folder.Path() / "two.zvp"));
        ASSERT_NE(document.GetAnimationSet(), nullptr);
        EXPECT_EQ(document.GetAnimationSet()->GetCurrentScene()->GetName(), u"Old scene");
        // The name comes from the packed file that was opened, not from "b.zvp" inside it.
        EXPECT_EQ(document.GetAnimationSet()->GetName(), u"two");
    }
    JyxDocument document(&host);
    document.OpenProject(W(folder.Path() / "three.zvp"));
    EXPECT_EQ(document.GetAnimationSet()->GetCurrentScene()->GetName(), u"New scene");
    EXPECT_EQ(GetCurrentAnimationSet(), document.GetAnimationSet());
}

// Tries three kinds of bad input on one document: a missing file, a file that is no archive and an
// archive without a scene file. A failed open must leave the document able to take the next
// attempt, with no half-loaded project behind.
TEST_F(JyxDocumentTest, AFileThatCannotBeOpenedThrowsAndLeavesNoProject) {
    JyxDocument document(&host);
    EXPECT_THROW(document.OpenProject(W(folder.Path() / "missing.zvp")), std::runtime_error);
    EXPECT_EQ(document.GetAnimationSet(), nullptr);
    EXPECT_EQ(GetCurrentAnimationSet(), nullptr);
    EXPECT_EQ(messages.texts.size(), 1u);  // the not-found message

    folder.WriteFile("garbage.zvp", "this is no zip archive");
    EXPECT_THROW(document.OpenProject(W(folder.Path() / "garbage.zvp")), std::runtime_error);
    UT_String error;
    fs::create_directories(folder.Path() / "empty");
    // Packing the empty folder succeeds, so the open that follows fails over the contents and not
    // over the archive format.
    ASSERT_TRUE(UT_ZipArchive::PackFolder(W(folder.Path() / "empty"), W(folder.Path() / "empty.zvp"), error));
    EXPECT_THROW(document.OpenProject(W(folder.Path() / "empty.zvp")), std::runtime_error);
    EXPECT_EQ(document.GetAnimationSet(), nullptr);
    EXPECT_EQ(GetCurrentAnimationSet(), nullptr);
}

// Looks at the archive from outside first, entry by entry, and then opens it as a project. A
// mistake that writing and reading share would slip through the second half alone.
TEST_F(JyxDocumentTest, ARoundTripKeepsTheEditAndPacksSceneIndexAndThumbnail) {
    const fs::path path = folder.Path() / "Round trip.zvp";
    SavedProject(path, u"Walk").reset();  // new, edit, Save As, close
    StartRun();                           // a later run of the program

    const auto entries = ZipEntries(path);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries) names.push_back(name);
    EXPECT_EQ(entries.count("project.zvp"), 1u) << ::testing::PrintToString(names);
    // rfind with position 0 matches only at the start of the name, so this is a prefix test.
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.rfind("Scene-001/", 0) == 0; }));
    ASSERT_EQ(entries.count("AddedFiles/addedFilesInfo.afi"), 1u) << ::testing::PrintToString(names);
    ASSERT_EQ(entries.count("AddedFiles/thumbnailFile.png"), 1u) << ::testing::PrintToString(names);
    QImage thumbnail;
    ASSERT_TRUE(thumbnail.loadFromData(entries.at("AddedFiles/thumbnailFile.png"), "PNG"));
    EXPECT_EQ(thumbnail.size(), QSize(100, 100));
    QDomDocument index;
    // The cast accepts a plain bool as well as a result object whose conversion to bool is
    // explicit.
    ASSERT_TRUE(static_cast<bool>(index.setContent(entries.at("AddedFiles/addedFilesInfo.afi"))));
    const QDomElement entry = index.documentElement().firstChildElement("addedFile");
    EXPECT_EQ(entry.attribute("identificator"), "thumbnailFile");
    // The path in the index is relative to the AddedFiles folder, where the archive entry above
    // was found.
    EXPECT_EQ(entry.attribute("relativePath"), "thumbnailFile.png");

    // Checks the archive with independent tools where both are installed, and is skipped
    // elsewhere. The path is quoted because "Round trip.zvp" contains a space.
    if (std::system("command -v unzip >/dev/null 2>&1 && command -v xmllint >/dev/null 2>&1") == 0) {
        const std::string quoted = "'" + path.string() + "'";
        EXPECT_EQ(std::system(("unzip -l " + quoted + " project.zvp AddedFiles/addedFilesInfo.afi >/dev/null").c_str()), 0);
        // A pipeline reports the status of its last command, here xmllint. A missing entry is
        // noticed as well, since empty input is not well-formed XML.
        EXPECT_EQ(std::system(("unzip -p " + quoted + " AddedFiles/addedFilesInfo.afi | xmllint --noout - 2>/dev/null").c_str()), 0);
    }

    JyxDocument document(&host);
    document.OpenProject(W(path));
    CAnimationSetObj* project = document.GetAnimationSet();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetName(), u"Round trip");
    EXPECT_NE(project->GetCurrentScene()->FindLevelByName(u"Walk"), nullptr);
    EXPECT_FALSE(project->IsModified());
    UT_String thumbnailPath;
    // Looks the thumbnail up by its identificator and expects the unpacked file in the working
    // folder, not merely an entry in the index.
    ASSERT_TRUE(document.GetPrjFile().GetAddedFilePath(u"thumbnailFile", thumbnailPath));
    EXPECT_TRUE(fs::is_regular_file(U8(thumbnailPath)));
    // The qualified call runs the check of RUX_PrjFile itself, whatever a derived class declares
    // under that name.
    EXPECT_TRUE(document.GetPrjFile().RUX_PrjFile::IsValid());
}

// Saves onto a path that already holds another project's archive. Entries left over from the old
// archive would show up as its level after the reopening.
TEST_F(JyxDocumentTest, SaveAsOverAnotherProjectReplacesItInsteadOfMergingIt) {
    const fs::path other = folder.Path() / "other.zvp";
    SavedProject(other, u"Other level").reset();
    const fs::path mine = folder.Path() / "mine.zvp";
    auto document = SavedProject(mine, u"Mine");
    ASSERT_TRUE(fs::is_regular_file(other));
    host.answer = PL_FileSpec(W(other));
    ASSERT_TRUE(document->saveAs());

    StartRun();
    JyxDocument reopened(&host);
    reopened.OpenProject(W(other));
    const CDopeSheetObj* scene = reopened.GetAnimationSet()->GetCurrentScene();
    EXPECT_NE(scene->FindLevelByName(u"Mine"), nullptr);
    EXPECT_EQ(scene->FindLevelByName(u"Other level"), nullptr);
}

// Two drawing elements of one name, as an older project or a program may bring them: Save As,
// a second save over the first and a Save As elsewhere all succeed, and each element opens
// again with its own drawing.
TEST_F(JyxDocumentTest, SameNamedElementsKeepTheirDrawingsThroughSaveAsAndSave) {
    auto document = std::make_unique<JyxDocument>(&host);
    document->NewProject();
    CDopeSheetObj& scene = *document->GetAnimationSet()->GetCurrentScene();
    std::vector<std::int32_t> ids;
    // The two elements share their own name and also the name of their drawing, so names cannot
    // keep them apart. The fill byte, 16 times 1 or 16 times 2, marks which content belongs to
    // which.
    for (const std::uint8_t fill : {1, 2}) {
        auto level = AS_VectorGraphicLevelObj::Create(u"Square", scene.NewLevelId());
        AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(u"1");
        auto content = std::make_unique<GR_VectorDrawingObj>();
        SetDrawingBytes(*content, std::vector<std::uint8_t>(16, fill));
        drawing->SetDrawing(std::move(content));
        // Places the drawing on frame 0, the frame at which it is looked up after the reopening.
        level->SetCell(drawing->GetId(), 0);
        // The id is noted before the level is moved into the scene, and it is the key by which the
        // element is found again.
        ids.push_back(level->GetId());
        scene.AddLevel(std::move(level));
    }
    document->GetAnimationSet()->SetModified(true);
    const fs::path first = folder.Path() / "first.zvp";
    host.answer = PL_FileSpec(W(first));
    ASSERT_TRUE(document->saveAs());
    // A successful save clears the flag, so it has to be set again or the next save would return
    // false without writing.
    document->GetAnimationSet()->SetModified(true);
    ASSERT_TRUE(document->save());
    const fs::path second = folder.Path() / "second.zvp";
    host.answer = PL_FileSpec(W(second));
    document->GetAnimationSet()->SetModified(true);
    ASSERT_TRUE(document->saveAs());
    // Closes the document before its two files are opened again.
    document.reset();

    for (const fs::path& path : {first, second}) {
        StartRun();
        JyxDocument reopened(&host);
        reopened.OpenProject(W(path));
        CDopeSheetObj* loaded = reopened.GetAnimationSet()->GetCurrentScene();
        std::vector<UT_String> names;
        std::vector<std::vector<std::uint8_t>> drawings;
        // The lookup goes by id, which therefore has to survive saving and loading even where the
        // name changes.
        for (const std::int32_t id : ids) {
            auto* level = dynamic_cast<AS_DrawingLevelObj*>(loaded->GetLevel(id));
            ASSERT_NE(level, nullptr) << path;
            names.push_back(level->GetName());
            auto* content = dynamic_cast<GR_VectorDrawingObj*>(level->GetDrawingAtFrame(0)->GetDrawing());
            ASSERT_NE(content, nullptr) << path;
            drawings.push_back(DrawingBytes(*content));
        }
        // The first element keeps "Square" and the second becomes "Square 2". The repeated save
        // must not number them further, so both files give the same names.
        EXPECT_EQ(names, (std::vector<UT_String>{u"Square", u"Square 2"})) << path;
        // Two equal entries here would mean that one drawing overwrote the other, and a swapped
        // pair that the contents changed places.
        EXPECT_EQ(drawings, (std::vector<std::vector<std::uint8_t>>{std::vector<std::uint8_t>(16, 1),
                                                                     std::vector<std::uint8_t>(16, 2)}))
            << path;
    }
}

// Makes the scene file in the working folder impossible to replace and expects the save to stop
// before it touches the packed archive. The modified flag has to stay set so that the edits can be
// saved later.
TEST_F(JyxDocumentTest, AFailedCommitLeavesTheProjectModifiedAndThePackedFileAsItWas) {
    const fs::path path = folder.Path() / "a.zvp";
    auto document = SavedProject(path);
    const auto bytes = ReadBytes(path);
    // The previous scene file cannot be set aside: no write permission for anyone.
    const fs::path scene = fs::path(U8(document->GetPrjFile().GetWorkingFolder())) / "project.zvp";
    ASSERT_TRUE(fs::is_regular_file(scene));
    // Takes away every permission first and then gives back reading for the owner, which leaves a
    // read-only file whatever its mode was before.
    fs::permissions(scene, fs::perms::all, fs::perm_options::remove);
    fs::permissions(scene, fs::perms::owner_read, fs::perm_options::add);

    AddTestLevel(*document->GetAnimationSet()->GetCurrentScene(), u"Run", 1, 2, 8);
    document->GetAnimationSet()->SetModified(true);
    // The count is taken just before the save, so exactly one further message must come from it,
    // with the errors gathered in a single text.
    const std::size_t shown = messages.texts.size();
    EXPECT_FALSE(document->save());
    EXPECT_TRUE(document->GetAnimationSet()->IsModified());
    EXPECT_EQ(ReadBytes(path), bytes);
    ASSERT_EQ(messages.texts.size(), shown + 1);  // the collected errors
    EXPECT_NE(messages.texts.back().find(u"Cannot access project.zvp"), UT_String::npos) << U8(messages.texts.back());
    fs::permissions(scene, fs::perms::owner_write, fs::perm_options::add);
}

// The edition whose template library follows the project (flag 31).
class LibraryFollowsProjectConfig : public ProjectTestConfig {
protected:
    bool FillTables() override {
        // The base tables are filled first and the flag is set on top, so that the base class
        // cannot overwrite it.
        ProjectTestConfig::FillTables();
        SetFlag(31, true);
        return true;
    }
};

TEST_F(JyxDocumentTest, AReloadedProjectOpensTheLibraryTheClosedDocumentLeft) {
    // Installed before the document exists, so the flag holds for saving, closing and reloading
    // alike.
    UT_Config::SetInstance(new LibraryFollowsProjectConfig());
    const fs::path path = folder.Path() / "library.zvp";
    auto document = SavedProject(path, u"Walk");
    JyxReloadInfo info;
    ASSERT_TRUE(document->SaveForReload(info));
    // Earlier steps may have loaded the library already, so the later check counts from here.
    // Closing and reloading together must add exactly one.
    const int reloadsBefore = host.libraryReloads;
    document.reset();
    // Closing has to reset the library at least once, and how often beyond that is left open.
    EXPECT_GE(host.libraryResets, 1);

    JyxDocument reloaded(&host);
    reloaded.ReloadProject(info);
    ASSERT_NE(reloaded.GetAnimationSet(), nullptr);
    EXPECT_EQ(host.libraryReloads, reloadsBefore + 1);
}

// SaveForReload writes the edits to a scene file and describes the project in a JyxReloadInfo,
// from which a new document picks it up. The modified flag travels along, since the edits were not
// saved by the user.
TEST_F(JyxDocumentTest, AProjectSavedForReloadOpensAgainInPlace) {
    const fs::path path = folder.Path() / "reload.zvp";
    auto document = SavedProject(path, u"Walk");
    AddTestLevel(*document->GetAnimationSet()->GetCurrentScene(), u"Run", 1, 2, 8);
    document->GetAnimationSet()->SetModified(true);
    JyxReloadInfo info;
    ASSERT_TRUE(document->SaveForReload(info));
    EXPECT_TRUE(info.modified);
    EXPECT_EQ(info.projectFile.GetPath(), W(path));
    // The scene file has to outlive the document closed below, because ReloadProject reads the
    // project after that.
    EXPECT_TRUE(fs::is_regular_file(U8(info.sceneFile)));
    document.reset();

    JyxDocument reloaded(&host);
    reloaded.ReloadProject(info);
    ASSERT_NE(reloaded.GetAnimationSet(), nullptr);
    EXPECT_EQ(reloaded.GetAnimationSet()->GetName(), u"reload");
    EXPECT_NE(reloaded.GetAnimationSet()->GetCurrentScene()->FindLevelByName(u"Run"), nullptr);
    EXPECT_TRUE(reloaded.GetAnimationSet()->IsModified());

    // The untitled project keeps its working folder through a reload.
    JyxDocument untitled(&host);
    // This project has no packed file at all, so the level can come back only through what
    // SaveForReload wrote.
    untitled.NewProject();
    AddTestLevel(*untitled.GetAnimationSet()->GetCurrentScene(), u"Sketch", 1, 2, 8);
    JyxReloadInfo second;
    ASSERT_TRUE(untitled.SaveForReload(second));
    EXPECT_EQ(second.projectFile.GetPath(), u"Untitled.zvp");
    JyxDocument again(&host);
    again.ReloadProject(second);
    EXPECT_NE(again.GetAnimationSet()->GetCurrentScene()->FindLevelByName(u"Sketch"), nullptr);
}

// A texture's picture goes into the packed project's Textures folder and comes back from it
// pixel for pixel; a copy that lost the picture still opens whole, and says which picture.
TEST_F(JyxDocumentTest, ATexturesPictureComesBackWithTheProjectAndItsLossLosesNothingElse) {
    // The test supplies its own texts so that the message can be checked word for word. %S takes
    // the picture's file name, which gives "Unreadable checkerboard.png".
    resources.Write("English.lproj/DB_Strings.strings",
                    "\"IDS_DB_ERROR_OPEN\" = \"Opened, but:\";\n\"IDS_DB_CANT_LOAD_IMAGE\" = \"Unreadable %S\";\n");
    InstallBitmapBudget(100'000'000);  // as the program sets it up at start-up
    // Removes the global cache manager even when an ASSERT leaves the test early. It is declared
    // before the documents, so it is destroyed after them and their bitmaps still find the
    // manager.
    struct BudgetGoes {
        ~BudgetGoes() { UT_SimpleCacheMgr::InstallInstance(nullptr); }
    } budgetGoes;
    const fs::path picture = folder.Path() / "pictures" / "checkerboard.png";
    fs::create_directories(picture.parent_path());
    QImage image(16, 12, QImage::Format_RGB32);
    // Squares of 4 pixels alternate, and the light ones vary in blue with x and y, so a shifted or
    // flipped picture is noticed. Pixel (5, 2) is green since 1 + 0 is odd, while (2, 1) is light
    // with blue 8 * 2 + 1 = 17. The largest blue is at most 8 * 15 + 11 = 131.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, (x / 4 + y / 4) % 2 ? QColor(40, 120, 40) : QColor(230, 200, 8 * x + y));
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "PNG"));

    const fs::path path = folder.Path() / "textured.zvp";
    // Both ids live outside the block because they find the texture and its bitmap again in the
    // reopened documents.
    UT_UniqueId textureId;
    UT_UniqueId version;
    {
        JyxDocument document(&host);
        document.NewProject();
        AddTestLevel(*document.GetAnimationSet()->GetCurrentScene(), u"Walk", 2, 4, 16);
        CM_Palette* palette = document.GetAnimationSet()->GetPaletteList()->GetPalette(0);
        // A palette may list no flavours, in which case front() would be invalid and the current
        // version is used instead.
        version = palette->GetFlavours().empty() ? palette->GetCurrentFlavourVersion() : palette->GetFlavours().front().version;
        auto texture = std::make_unique<CM_Texture>(version, u"Texture", PL_FileSpec(W(picture)), true);
        // Read before the move below, after which the pointer is null.
        textureId = texture->GetId();
        palette->InsertColor(std::move(texture), palette->GetColorCount());
        document.GetAnimationSet()->SetModified(true);
        host.answer = PL_FileSpec(W(path));
        ASSERT_TRUE(document.saveAs());
    }
    const auto entries = ZipEntries(path);
    ASSERT_EQ(entries.count("Textures/checkerboard.png"), 1u);

    // Finds the texture by its id in whichever palette holds it. The result is null when the color
    // is absent or is no CM_Texture, and the callers assert on that.
    const auto textureOf = [&](JyxDocument& document) -> CM_Texture* {
        CM_Palette* palette = nullptr;
        std::int32_t index = 0;
        if (!document.GetAnimationSet()->GetPaletteList()->FindColorPosition(textureId, palette, index)) return nullptr;
        return dynamic_cast<CM_Texture*>(palette->FindColor(textureId));
    };
    {
        StartRun();
        JyxDocument document(&host);
        document.OpenProject(W(path));
        CM_Texture* texture = textureOf(document);
        ASSERT_NE(texture, nullptr);
        const BM_UncompressedBitmap* bitmap = texture->GetBitmap(version);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->GetWidth(), image.width());
        ASSERT_EQ(bitmap->GetHeight(), image.height());
        // Resizing to the same size serves as a conversion: whatever format the bitmap has, the
        // pixels arrive here as RGBA bytes.
        BM_PixelMap<BM_PixelRgba32> rgba(bitmap->GetWidth(), bitmap->GetHeight());
        ASSERT_TRUE(BM_ResizeBitmap(*bitmap, bitmap->GetWidth(), bitmap->GetHeight(), rgba));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const std::uint8_t* p = rgba.GetConstPixelAddress(x, y);
                const QColor expected = image.pixelColor(x, y);
                // The alpha is expected to be 255, because the source image is opaque. PNG loses
                // nothing, so the colors can be compared exactly.
                ASSERT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}),
                          (std::vector<int>{expected.red(), expected.green(), expected.blue(), 255}))
                    << x << ',' << y;
            }
    }
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(messages.texts.empty()) << U8(messages.texts.front());

    const fs::path lost = folder.Path() / "lost.zvp";
    std::vector<std::pair<std::string, QByteArray>> kept;
    // Copies the archive without the picture. Folder entries, whose names end in a slash, are left
    // out too, as they carry no bytes.
    for (const auto& [name, bytes] : entries)
        if (name != "Textures/checkerboard.png" && name.back() != '/') kept.emplace_back(name, bytes);
    WriteZip(lost, kept);
    StartRun();
    JyxDocument document(&host);
    // A missing picture must not count as a failed open, unlike a missing scene file, which
    // throws.
    ASSERT_NO_THROW(document.OpenProject(W(lost)));
    ASSERT_NE(document.GetAnimationSet(), nullptr);
    EXPECT_NE(document.GetAnimationSet()->GetCurrentScene()->FindLevelByName(u"Walk"), nullptr);
    CM_Texture* texture = textureOf(document);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetBitmap(version), nullptr);  // the placeholder
    // One message carries both the heading and the name of the picture, as the two searches below
    // confirm.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(u"Opened, but:"), UT_String::npos) << U8(messages.texts[0]);
    EXPECT_NE(messages.texts[0].find(u"Unreadable checkerboard.png"), UT_String::npos) << U8(messages.texts[0]);
}

// Under a budget of one unit a texture's picture goes to the disk cache at every release: one
// bigger than the budget while it is still being read, a smaller one whenever another bitmap
// (here the test's own copy of its pixels) takes the budget. The project still packs the
// picture's own bytes and opens with its pixels, and no file is written into the user's
// folder or the project's Textures folder, not even over a file named as the cache would
// name the picture.
TEST_F(JyxDocumentTest, ATexturePictureEvictedToTheDiskCacheKeepsItsBytesAndWritesIntoNoFolderOfTheUser) {
    InstallBitmapBudget(1);
    // Clears both globals on every way out of the test. The manager goes before the disk cache,
    // since it is the one that sends evicted bitmaps there.
    struct CachesGo {
        ~CachesGo() {
            UT_SimpleCacheMgr::InstallInstance(nullptr);
            UT_Cache::InstallInstance(nullptr);
        }
    } cachesGo;
    const auto packedBytes = [](const QByteArray& bytes) { return std::vector<std::uint8_t>(bytes.begin(), bytes.end()); };
    // Copies a bitmap's pixels into a plain RGBA byte vector, row after row. The copy is itself a
    // bitmap that takes up the budget, so each call can push the texture's picture out to the disk
    // cache.
    const auto rgbaOf = [](const BM_UncompressedBitmap& bitmap) {
        BM_PixelMap<BM_PixelRgba32> rgba(bitmap.GetWidth(), bitmap.GetHeight());
        std::vector<std::uint8_t> bytes;
        // Holds the copy's pixels in memory while the rows are read. Declared after rgba, it is
        // released before the map goes.
        UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
        // A failure returns an empty vector, which never equals the expected pixels and so fails
        // the comparison.
        if (!BM_ResizeBitmap(bitmap, bitmap.GetWidth(), bitmap.GetHeight(), rgba) || !rgba.LockPixels(pin, false))
            return bytes;
        for (int y = 0; y < rgba.GetHeight(); ++y) {
            // The address is asked for anew on each row, so nothing is assumed about padding
            // between the rows.
            const std::uint8_t* row = rgba.GetConstPixelAddress(0, y);
            if (row == nullptr) return std::vector<std::uint8_t>();
            bytes.insert(bytes.end(), row, row + 4 * rgba.GetWidth());
        }
        return bytes;
    };
    // 270000 bytes of RGB 24, above the budget's 100000; 67500 bytes, within it.
    for (const int side : {300, 150}) {
        SCOPED_TRACE(side);
        const fs::path root = folder.Path() / std::to_string(side);
        // Each side length gets a cache in a folder of its own, so the second pass cannot be
        // served with files from the first.
        UT_Cache::InstallInstance(std::make_unique<UT_Cache>(W(root / "cache") + u"/", [] { return false; }));
        const fs::path pictures = root / "pictures";
        const fs::path picture = pictures / "checkerboard.png";
        fs::create_directories(pictures);
        QImage image(side, side, QImage::Format_RGB32);
        // The modulo keeps the color channels within 0 to 255 when the side is 300: x = 299 gives
        // 299 - 256 = 43.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.setPixelColor(x, y, (x / 30 + y / 30) % 2 ? QColor(40, 120, 40) : QColor(x % 256, 200, y % 256));
        ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "PNG"));
        std::ofstream(pictures / "checkerboard.tga") << "the user's own picture";
        // Taken after both files are in place, so the later comparisons catch a changed picture,
        // an overwritten .tga and any additional file.
        const auto userFolder = FolderContents(pictures);
        const std::vector<std::uint8_t> pictureBytes = ReadFileBytes(picture);
        // Built in the order rgbaOf delivers, row by row with four bytes per pixel: 360000 bytes
        // for side 300 and 90000 for side 150.
        std::vector<std::uint8_t> expected;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QColor colour = image.pixelColor(x, y);
                for (const int channel : {colour.red(), colour.green(), colour.blue(), 255})
                    expected.push_back(static_cast<std::uint8_t>(channel));
            }

        const fs::path path = root / "textured.zvp";
        UT_UniqueId textureId;
        UT_UniqueId version;
        {
            JyxDocument document(&host);
            document.NewProject();
            CM_Palette* palette = document.GetAnimationSet()->GetPaletteList()->GetPalette(0);
            version = palette->GetFlavours().empty() ? palette->GetCurrentFlavourVersion()
                                                     : palette->GetFlavours().front().version;
            auto texture = std::make_unique<CM_Texture>(version, u"Texture", PL_FileSpec(W(picture)), true);
            textureId = texture->GetId();
            EXPECT_EQ(rgbaOf(*texture->GetBitmap(version)), expected);
            // The call before made a copy that took the budget, so this one has to get the evicted
            // picture back intact.
            EXPECT_EQ(rgbaOf(*texture->GetBitmap(version)), expected);
            palette->InsertColor(std::move(texture), palette->GetColorCount());
            document.GetAnimationSet()->SetModified(true);
            host.answer = PL_FileSpec(W(path));
            ASSERT_TRUE(document.saveAs());
        }
        EXPECT_EQ(FolderContents(pictures), userFolder);
        // Not const, because operator[] is used on it below and it is filled again after the
        // second save.
        auto entries = ZipEntries(path);
        ASSERT_EQ(entries.count("Textures/checkerboard.png"), 1u);
        // Compares file bytes rather than pixels, so a picture encoded anew from the bitmap would
        // fail even if it looked the same.
        EXPECT_EQ(packedBytes(entries["Textures/checkerboard.png"]), pictureBytes);
        EXPECT_EQ(entries.count("Textures/checkerboard.tga"), 0u);

        StartRun();
        JyxDocument document(&host);
        document.OpenProject(W(path));
        CM_Palette* palette = nullptr;
        std::int32_t index = 0;
        ASSERT_TRUE(document.GetAnimationSet()->GetPaletteList()->FindColorPosition(textureId, palette, index));
        auto* texture = dynamic_cast<CM_Texture*>(palette->FindColor(textureId));
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(texture->GetBitmap(version), nullptr);
        EXPECT_EQ(rgbaOf(*texture->GetBitmap(version)), expected);
        EXPECT_EQ(rgbaOf(*texture->GetBitmap(version)), expected);  // and once more, from the disk cache
        EXPECT_TRUE(messages.texts.empty()) << U8(messages.texts.front());
        // With the project open, the current working folder is the one it was unpacked to, and the
        // packed picture must lie there as a file.
        const fs::path unpackedPicture =
            fs::path(std::u16string(CM_WorkingFolderSource::GetCurrentFolder())) / "Textures" / "checkerboard.png";
        ASSERT_TRUE(fs::is_regular_file(unpackedPicture)) << unpackedPicture;
        // Taken after the picture was read and evicted, to be compared after the next save. A .tga
        // that was already there would escape this snapshot but not the check of the archive
        // below.
        const auto unpackedTextures = FolderContents(unpackedPicture.parent_path());
        EXPECT_EQ(ReadFileBytes(unpackedPicture), pictureBytes);

        // A later save packs the picture's bytes again.
        EXPECT_EQ(rgbaOf(*texture->GetBitmap(version)), expected);
        document.GetAnimationSet()->SetModified(true);
        ASSERT_TRUE(document.save());
        EXPECT_EQ(FolderContents(unpackedPicture.parent_path()), unpackedTextures);
        // The archive is read afresh, since the old entries describe it before this save.
        entries = ZipEntries(path);
        // A missing entry would come out of operator[] as empty bytes and fail the comparison just
        // like a changed one.
        EXPECT_EQ(packedBytes(entries["Textures/checkerboard.png"]), pictureBytes);
        EXPECT_EQ(entries.count("Textures/checkerboard.tga"), 0u);
        EXPECT_EQ(FolderContents(pictures), userFolder);
    }
}
