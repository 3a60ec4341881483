/*
 * Checks the colours and column widths that a user gives to the elements of a project: what an
 * element without an entry answers, how entries are kept and how they are saved. Entries are keyed
 * by scene number and level id, while the calls take only the level, so tests with two scenes
 * select the right one first. Changing an entry marks the project modified, and storing to a file
 * clears the settings' mark. Streams are built by hand with PutInt and PutEntry, then compared
 * with Store or fed to Load, which pins down the current layout and that of version 31.
 */
#include "tests/scene/ProjectTestSupport.h"
#include "tests/scene/SceneTestLevels.h"

#include "scene/DB_ProjectSaveLoad.h"
#include "scene/PR_UserColorSettings.h"

#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Record = PR_UserColorSettings::ElementColorRecord;
using UIColor = PR_Preferences::UIColor;

// This edition's dope sheet: row height (number 17) 58.
class ColorTestConfig : public ProjectTestConfig {
protected:
    bool FillTables() override {
        // The base class fills its tables first, so the 58 set afterwards stands whatever the base
        // puts there.
        ProjectTestConfig::FillTables();
        SetInt(17, 58);
        return true;
    }
};

// The alpha is dropped, as a record has no place for it; 100 is the width that an element without
// an entry answers.
Record RecordOf(CM_ColorRGBA color, std::int32_t width = 100) { return Record{width, color.r, color.g, color.b}; }

// Little-endian byte helpers for the golden streams.
void PutInt(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    // Lowest byte first: 58 gives 3A 00 00 00 and -5 gives FB FF FF FF.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}
// An entry is two 4-byte keys, three colour bytes and, in the current layout, a 4-byte width: 15
// bytes, or 11 when the width is left out as in version 31.
void PutEntry(std::vector<std::uint8_t>& bytes, std::int32_t scene, std::int32_t level, std::uint8_t r,
              std::uint8_t g, std::uint8_t b, std::optional<std::int32_t> width) {
    PutInt(bytes, scene);
    PutInt(bytes, level);
    bytes.insert(bytes.end(), {r, g, b});
    if (width) PutInt(bytes, *width);
}

std::vector<std::uint8_t> StoreBytes(PR_UserColorSettings& settings, std::int32_t version, bool copyMode) {
    DB_MemFile file;
    DB_Archive archive(&file, copyMode);
    archive.SetVersion(version);
    settings.Store(archive);
    // The bytes belong to file, so the returned vector copies them before file goes out of scope.
    const auto* data = static_cast<const std::uint8_t*>(file.GetData());
    return {data, data + file.GetSize()};
}

void LoadBytes(PR_UserColorSettings& settings, const std::vector<std::uint8_t>& bytes, std::int32_t version) {
    DB_MemFile file;
    file.Write(bytes.data(), bytes.size());
    file.Rewind();
    DB_Archive archive(&file, false);
    archive.SetVersion(version);
    settings.Load(archive);
}

class PR_UserColorSettingsTest : public ProjectTest {
protected:
    // The project member is constructed before this body runs, so only what is read from the
    // configuration from here on sees the row height of 58.
    PR_UserColorSettingsTest() {
        UT_Config::SetInstance(new ColorTestConfig());
        project.CreateDefaultPalette();
        project.CreateDefaultPenStyles();
        scene = project.CreateBaseScene(u"One");
    }

    // A level of that kind in the scene; its id.
    AS_DopeSheetLevelObj& AddLevel(CDopeSheetObj& target, std::int32_t kind, std::int32_t id = -1) {
        auto level = std::make_unique<TestLevel>(id < 0 ? target.NewLevelId() : id, kind);
        // Taken before the move. The scene owns the level afterwards, and the reference stays
        // valid because moving the pointer does not move the object.
        AS_DopeSheetLevelObj& added = *level;
        target.AddLevel(std::move(level));
        return added;
    }

    PR_UserColorSettings& Settings() { return *project.GetUserColorSettings(); }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
};

TEST_F(PR_UserColorSettingsTest, AnUncolouredElementAnswersItsKindsColour) {
    struct Case {
        std::int32_t kind;
        UIColor preference;
    };
    const Case cases[] = {
        {AS_DopeSheetLevelObj::kVectorDrawing, UIColor::Drawing}, {AS_DopeSheetLevelObj::kBitmapDrawing, UIColor::Image},
        {AS_DopeSheetLevelObj::kSound, UIColor::Sound},           {AS_DopeSheetLevelObj::kPeg, UIColor::Peg},
        {AS_DopeSheetLevelObj::kEffect, UIColor::Effect},         {AS_DopeSheetLevelObj::kParamGroup, UIColor::ParamGroup},
        {AS_DopeSheetLevelObj::kCamera, UIColor::Camera},         {AS_DopeSheetLevelObj::kMediaLink, UIColor::Media},
    };
    for (const Case& c : cases) {
        // The kind goes into the green part, so the colours differ from kind to kind and a
        // mixed-up preference fails.
        PR_Preferences::Instance().SetUIColor(c.preference, CM_ColorRGBA(10, static_cast<std::uint8_t>(c.kind), 30, 255));
        const AS_DopeSheetLevelObj& level = AddLevel(*scene, c.kind);
        EXPECT_EQ(Settings().GetElementColor(level), (Record{100, 10, static_cast<std::uint8_t>(c.kind), 30})) << c.kind;
        EXPECT_EQ(Settings().GetColumnWidth(level), 100) << c.kind;
    }
    // A kind without a preference of its own falls back to grey 128.
    const AS_DopeSheetLevelObj& other = AddLevel(*scene, 6);
    EXPECT_EQ(Settings().GetElementColor(other), (Record{100, 128, 128, 128}));
    EXPECT_EQ(Settings().GetBackgroundColor(other), RecordOf(PR_Preferences::Instance().GetUIColor(UIColor::TimelineBG)));
    EXPECT_FALSE(Settings().HasBackgroundColor(other));
    // Asking for colours and widths must not mark the project modified.
    EXPECT_FALSE(project.IsModified());
}

TEST_F(PR_UserColorSettingsTest, AWidthGivenToAnUncolouredSoundKeepsTheSoundColour) {
    const AS_DopeSheetLevelObj& sound = AddLevel(*scene, AS_DopeSheetLevelObj::kSound);
    const CM_ColorRGBA soundColor(1, 2, 3, 255);
    PR_Preferences::Instance().SetUIColor(UIColor::Sound, soundColor);
    // Giving a width creates an entry, which holds a colour as well, so the kind's colour of this
    // moment is stored with it. From then on the element no longer follows the preference: the
    // change to 9, 9, 9 below has no effect on it.
    Settings().SetColumnWidth(sound, 80);
    PR_Preferences::Instance().SetUIColor(UIColor::Sound, CM_ColorRGBA(9, 9, 9, 255));
    EXPECT_EQ(Settings().GetElementColor(sound), RecordOf(soundColor, 80));
    EXPECT_EQ(Settings().GetColumnWidth(sound), 80);
    Settings().SetColumnWidth(sound, 70);  // an existing entry keeps its colour
    EXPECT_EQ(Settings().GetElementColor(sound), RecordOf(soundColor, 70));
}

TEST_F(PR_UserColorSettingsTest, EqualLevelIdsInTwoScenesAreIndependent) {
    CDopeSheetObj* second = AddTestScene(project, u"Two");
    const AS_DopeSheetLevelObj& first = AddLevel(*scene, AS_DopeSheetLevelObj::kVectorDrawing, 50);
    const AS_DopeSheetLevelObj& twin = AddLevel(*second, AS_DopeSheetLevelObj::kVectorDrawing, 50);
    const Record red{90, 255, 0, 0};
    Settings().SetElementColor(first, red);
    Settings().SetBackgroundColor(first, red);
    // Both levels have id 50, so the scene number alone tells their keys apart; the second scene
    // is selected before its level is asked about.
    project.SelectScene(second->GetNumber());
    EXPECT_EQ(Settings().GetElementColor(twin), PR_UserColorSettings::GetKindColor(twin));
    EXPECT_FALSE(Settings().HasBackgroundColor(twin));
    Settings().SetElementColor(twin, Record{60, 0, 0, 255});
    project.SelectScene(scene->GetNumber());
    EXPECT_EQ(Settings().GetElementColor(first), red);
    EXPECT_TRUE(Settings().HasBackgroundColor(first));
    ASSERT_EQ(Settings().GetElementColors().size(), 2u);
}

TEST_F(PR_UserColorSettingsTest, ResettingWidthsTouchesOnlyStoredEntries) {
    const AS_DopeSheetLevelObj& coloured = AddLevel(*scene, AS_DopeSheetLevelObj::kPeg);
    const AS_DopeSheetLevelObj& plain = AddLevel(*scene, AS_DopeSheetLevelObj::kPeg);
    Settings().SetColumnWidth(coloured, 140);
    project.MarkSaved();
    // SetColumnWidth set this mark, so it is cleared here to show that ResetColumnWidths does not
    // set it again.
    Settings().SetChanged(false);
    Settings().ResetColumnWidths();
    EXPECT_EQ(Settings().GetColumnWidth(coloured), 58);
    // An element without an entry stays at 100, since the reset creates none.
    EXPECT_EQ(Settings().GetColumnWidth(plain), 100);
    EXPECT_FALSE(Settings().IsChanged());
}

TEST_F(PR_UserColorSettingsTest, EveryChangeMarksTheProjectModified) {
    const AS_DopeSheetLevelObj& level = AddLevel(*scene, AS_DopeSheetLevelObj::kCamera);
    const std::function<void()> changes[] = {
        [&] { Settings().SetElementColor(level, Record{}); },
        [&] { Settings().EraseElementColor(level); },
        [&] { Settings().SetBackgroundColor(level, Record{}); },
        [&] { Settings().EraseBackgroundColor(level); },
        [&] { Settings().SetColumnWidth(level, 77); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        // With this mark cleared the project counts as unmodified, so IsModified takes in the
        // settings' own mark and the changes are tested one at a time. They run in order, because
        // an erase needs the entry stored just before it.
        Settings().SetChanged(false);
        ASSERT_FALSE(project.IsModified());
        changes[i]();
        EXPECT_TRUE(project.IsModified()) << i;
    }
    // Writing to a file clears the mark; a copy does not.
    (void)StoreBytes(Settings(), DB_Archive::kCurrentVersion, true);
    EXPECT_TRUE(Settings().IsChanged());
    (void)StoreBytes(Settings(), DB_Archive::kCurrentVersion, false);
    EXPECT_FALSE(Settings().IsChanged());
}

TEST_F(PR_UserColorSettingsTest, TheStreamHoldsEntriesInKeyOrderThenTheFlags) {
    const AS_DopeSheetLevelObj& high = AddLevel(*scene, AS_DopeSheetLevelObj::kSound, 7);
    const AS_DopeSheetLevelObj& low = AddLevel(*scene, AS_DopeSheetLevelObj::kPeg, 3);
    // Level 7 is set before level 3, while the stream expected below has 3 first. The width of -5
    // is written as it is, without a limit.
    Settings().SetElementColor(high, Record{120, 1, 2, 3});
    Settings().SetElementColor(low, Record{-5, 4, 5, 6});
    Settings().SetBackgroundColor(high, Record{100, 7, 8, 9});
    Settings().SetShowElementNames(false);
    Settings().SetShowThumbnails(true);
    const std::int32_t number = scene->GetNumber();

    std::vector<std::uint8_t> current;
    PutInt(current, 2);
    PutEntry(current, number, 3, 4, 5, 6, -5);
    PutEntry(current, number, 7, 1, 2, 3, 120);
    PutInt(current, 1);
    PutEntry(current, number, 7, 7, 8, 9, 100);
    current.insert(current.end(), {0, 1, 1, 1});
    EXPECT_EQ(StoreBytes(Settings(), DB_Archive::kCurrentVersion, true), current);

    std::vector<std::uint8_t> old;
    PutInt(old, 2);
    PutEntry(old, number, 3, 4, 5, 6, std::nullopt);
    PutEntry(old, number, 7, 1, 2, 3, std::nullopt);
    PutInt(old, 1);
    PutEntry(old, number, 7, 7, 8, 9, std::nullopt);
    // Version 31 has neither widths nor flags: 4 + 22 + 4 + 11 = 41 bytes, against 57 in the
    // current layout.
    EXPECT_EQ(StoreBytes(Settings(), 31, true), old);

    // And back: the current stream reads into what wrote it.
    PR_UserColorSettings reread;
    LoadBytes(reread, current, DB_Archive::kCurrentVersion);
    EXPECT_EQ(reread.GetElementColors(), Settings().GetElementColors());
    EXPECT_EQ(reread.GetBackgroundColors(), Settings().GetBackgroundColors());
    EXPECT_FALSE(reread.GetShowElementNames());
    EXPECT_TRUE(reread.GetShowThumbnails());
}

TEST_F(PR_UserColorSettingsTest, AnOldRecordGetsRowHeightWidthsAndDefaultFlags) {
    std::vector<std::uint8_t> bytes;
    PutInt(bytes, 3);
    PutEntry(bytes, 1, 4, 10, 20, 30, std::nullopt);
    PutEntry(bytes, 2, 4, 40, 50, 60, std::nullopt);
    PutEntry(bytes, 1, 4, 70, 80, 90, std::nullopt);  // the same key again: its last colour holds
    PutInt(bytes, 0);
    PR_UserColorSettings settings;
    // Both flags are set against their defaults, so the checks below show that loading a stream
    // without flags puts the defaults back instead of keeping what was there.
    settings.SetShowThumbnails(true);
    settings.SetShowAnnotations(false);
    LoadBytes(settings, bytes, 31);

    // Three entries in the stream give two in the map. The width of 58 is the row height from
    // ColorTestConfig, used because version 31 stores none.
    const PR_UserColorSettings::ColorMap expected = {{{1, 4}, Record{58, 70, 80, 90}}, {{2, 4}, Record{58, 40, 50, 60}}};
    EXPECT_EQ(settings.GetElementColors(), expected);
    EXPECT_TRUE(settings.GetBackgroundColors().empty());
    EXPECT_TRUE(settings.GetShowElementNames());
    EXPECT_TRUE(settings.GetExposureWithText());
    EXPECT_TRUE(settings.GetShowAnnotations());
    EXPECT_FALSE(settings.GetShowThumbnails());
}

TEST_F(PR_UserColorSettingsTest, ACountBeyondTheStreamIsRefusedAndChangesNothing) {
    const AS_DopeSheetLevelObj& level = AddLevel(*scene, AS_DopeSheetLevelObj::kSound);
    Settings().SetElementColor(level, Record{1, 2, 3, 4});
    const PR_UserColorSettings::ColorMap before = Settings().GetElementColors();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        Case huge{"huge count", {}};
        // A single 15-byte entry follows, so the count has to be held against the bytes that are
        // left before it is relied on.
        PutInt(huge.bytes, 0x7fffffff);
        PutEntry(huge.bytes, 1, 1, 0, 0, 0, 100);
        cases.push_back(huge);
        Case negative{"negative count", {}};
        PutInt(negative.bytes, -1);
        cases.push_back(negative);
        // The element part of this stream is valid and empty. If Load stored it before reading the
        // rest, the existing entry would be lost, so the whole stream has to be read before
        // anything is replaced.
        Case backgrounds{"background count past the end", {}};
        PutInt(backgrounds.bytes, 0);
        PutInt(backgrounds.bytes, 2);
        PutEntry(backgrounds.bytes, 1, 1, 0, 0, 0, 100);
        cases.push_back(backgrounds);
        Case flags{"flags missing", {}};
        PutInt(flags.bytes, 0);
        PutInt(flags.bytes, 0);
        flags.bytes.push_back(1);
        cases.push_back(flags);
    }
    for (const Case& c : cases) {
        EXPECT_THROW(LoadBytes(Settings(), c.bytes, DB_Archive::kCurrentVersion), DB_Exception) << c.what;
        EXPECT_EQ(Settings().GetElementColors(), before) << c.what;
    }
}

TEST_F(PR_UserColorSettingsTest, EntriesOfDeletedElementsAndScenesAreNotWritten) {
    AddTestLevel(*scene, u"Kept", 1, 2, 8);
    AddTestLevel(*scene, u"Gone", 1, 2, 8);
    CDopeSheetObj* second = AddTestScene(project, u"Two");
    AddTestLevel(*second, u"Other", 1, 2, 8);
    const std::int32_t keptId = scene->FindLevelByName(u"Kept")->GetId();
    const std::int32_t goneId = scene->FindLevelByName(u"Gone")->GetId();
    Settings().SetElementColor(*scene->GetLevel(keptId), Record{90, 1, 1, 1});
    Settings().SetElementColor(*scene->GetLevel(goneId), Record{90, 2, 2, 2});
    Settings().SetBackgroundColor(*scene->GetLevel(goneId), Record{90, 2, 2, 2});
    project.SelectScene(second->GetNumber());
    Settings().SetElementColor(*second->FindLevelByName(u"Other"), Record{90, 3, 3, 3});
    project.SelectScene(scene->GetNumber());
    // Removing with false leaves the level reachable through GetLevel, which is why its colour can
    // still be asked for below.
    scene->RemoveLevel(goneId, false);
    ASSERT_TRUE(project.RemoveScene(second->GetNumber(), false));
    EXPECT_EQ(Settings().GetElementColor(*scene->GetLevel(goneId)), (Record{90, 2, 2, 2}));  // answers until stored

    // Saving is what drops the stale entries, both for a level removed from a living scene and for
    // the level of a removed scene.
    ASSERT_TRUE(DB_SaveProject(Folder(), project));
    EXPECT_FALSE(project.IsModified());
    // The map in memory is pruned as well, not just what goes into the file.
    const PR_UserColorSettings::ColorMap kept = {{{scene->GetNumber(), keptId}, Record{90, 1, 1, 1}}};
    EXPECT_EQ(Settings().GetElementColors(), kept);
    CAnimationSetObj reopened;
    ASSERT_TRUE(DB_OpenProject(Folder("project.zvp"), reopened));
    EXPECT_EQ(reopened.GetUserColorSettings()->GetElementColors(), kept);
    EXPECT_TRUE(reopened.GetUserColorSettings()->GetBackgroundColors().empty());
    // The settings belong to the project they were read into, not to the one that was saved.
    EXPECT_EQ(reopened.GetUserColorSettings()->GetProject(), &reopened);
}

}  // namespace
