/*
 * Checks how a level and its shared content travel through an archive. A stored level consists of
 * the fields of AS_ClonableLevel, then one shared reference to the content, then the fields of its
 * own class; the tests cut and rebuild this byte sequence to prove the order and to slip in
 * foreign content. sampleLevels() gives one level of each of five kinds, and BytesOf() turns a
 * write call into bytes that can be compared. The two counted classes show whether the reader
 * frees what it refuses.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_ClonableLevel.h"
#include "scene/AS_CommonBitmapDrawingLevel.h"
#include "scene/AS_CommonSoundLevel.h"
#include "scene/AS_CommonVectorDrawingLevel.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_SharePtr.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Shared content of a class no level kind uses; counts the live instances.
class CountedContent : public AS_CommonLevel {
public:
    static constexpr std::uint16_t kTypeId = 61301;
    CountedContent() { ++live; }
    ~CountedContent() override { --live; }
    static inline int live = 0;
};

// A persistent object that is no level content at all; counts the live instances.
class CountedThing : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 61302;
    CountedThing() { ++live; }
    ~CountedThing() override { --live; }
    // Reads back the one number that Store writes, so that a refusal comes from the type and not
    // from a misread stream.
    void Load(DB_Archive& archive) override { (void)archive.ReadInt32(); }
    void Store(DB_Archive& archive) override { archive.WriteInt32(7); }
    static inline int live = 0;
};

// Registers both counted classes, so that an archive can write their type ids and create them
// again while reading. gtest builds a new fixture for each test, so the registration runs
// repeatedly with the same ids.
class AS_ClonableLevelTest : public DrawingTest {
protected:
    AS_ClonableLevelTest() {
        CPersistentType<CountedContent>::Register("CountedContent", CountedContent::kTypeId);
        CPersistentType<CountedThing>::Register("CountedThing", CountedThing::kTypeId);
    }

    template <class Write>
    static Bytes BytesOf(Write write) {
        // A fresh file and archive for each call keep the result free of anything an earlier write
        // left behind, so two results can be compared byte by byte.
        DB_MemFile file;
        DB_Archive archive(&file, true);
        write(archive);
        return Bytes(file.GetData(), file.GetData() + file.GetSize());
    }
};

struct LevelCase {
    std::string name;
    std::function<std::unique_ptr<AS_ClonableLevel>()> make;
};

// The position in this list matters: the refusal test picks its kinds by index, 0 for vector to 4
// for camera. The lambdas build a new level per call, so a test may change it freely.
std::vector<LevelCase> sampleLevels() {
    return {
        {"vector", [] {
             auto level = AS_VectorGraphicLevelObj::Create(u"Walk", 2001);
             const std::int32_t drawing = level->CreateDrawingNamed(u"A");
             level->SetCells(drawing, 1, 3);
             level->SetCellNote(2, u"note");
             return std::unique_ptr<AS_ClonableLevel>(std::move(level));
         }},
        {"bitmap", [] { return std::unique_ptr<AS_ClonableLevel>(AS_BitmapLevelObj::Create(u"Image", 2002)); }},
        {"sound",
         [] { return std::unique_ptr<AS_ClonableLevel>(AS_SoundLevel::CreateWithNewContent(u"Voice", 2003)); }},
        {"media link",
         [] { return std::unique_ptr<AS_ClonableLevel>(AS_MediaLinkLevelObj::CreateWithNewContent(u"Clip", 2004)); }},
        {"camera",
         [] { return std::unique_ptr<AS_ClonableLevel>(CreateCameraLevel(u"Camera", 2005, 10, 640, 480)); }},
    };
}

TEST_F(AS_ClonableLevelTest, ALevelStoresTheContentReferenceBetweenTheClonableFieldsAndItsOwnOnce) {
    for (const LevelCase& c : sampleLevels()) {
        std::unique_ptr<AS_ClonableLevel> level = c.make();
        // The qualified call bypasses virtual dispatch and writes the base class fields alone; the
        // plain call below writes these and then the level's own.
        const Bytes head = BytesOf([&](DB_Archive& a) { level->AS_ClonableLevel::StoreWithoutContent(a); });
        const Bytes withoutContent = BytesOf([&](DB_Archive& a) { level->StoreWithoutContent(a); });
        const Bytes reference = BytesOf([&](DB_Archive& a) { ASSERT_TRUE(a.WriteSharedRef(level->GetContent())); });
        ASSERT_LE(head.size(), withoutContent.size()) << c.name;
        ASSERT_TRUE(std::equal(head.begin(), head.end(), withoutContent.begin())) << c.name;

        // Since withoutContent starts with head, the rest of it from head.size() on is what the
        // level's own class adds. The reference belongs exactly between the two.
        Bytes expected = head;
        expected.insert(expected.end(), reference.begin(), reference.end());
        expected.insert(expected.end(), withoutContent.begin() + static_cast<std::ptrdiff_t>(head.size()),
                        withoutContent.end());
        EXPECT_EQ(BytesOf([&](DB_Archive& a) { level->Store(a); }), expected) << c.name;

        // Both forms read back exactly what they wrote.
        DB_MemFile file;
        DB_Archive writer(&file, true);
        ASSERT_TRUE(writer.WriteObject(*level));
        DB_Archive reader(&file, true);
        std::unique_ptr<AS_ClonableLevel> loaded = reader.ReadNewObjectOf<AS_ClonableLevel>();
        EXPECT_EQ(file.GetRemaining(), 0u) << c.name;
        EXPECT_EQ(loaded->GetName(), level->GetName()) << c.name;
        EXPECT_EQ(BytesOf([&](DB_Archive& a) { loaded->Store(a); }), expected) << c.name;

        DB_MemFile copy;
        DB_Archive copyWriter(&copy, true);
        level->StoreWithoutContent(copyWriter);
        DB_Archive copyReader(&copy, true);
        // The level already has content at this point; this form must read its fields without
        // expecting a reference, or the bytes would not come out even.
        loaded->LoadWithoutContent(copyReader);
        EXPECT_EQ(copy.GetRemaining(), 0u) << c.name;
    }
}

TEST_F(AS_ClonableLevelTest, ANameReadFromAFileKeepsNoControlCharacters) {
    for (const LevelCase& c : sampleLevels()) {
        std::unique_ptr<AS_ClonableLevel> level = c.make();
        level->SetName(UT_String(u"I\0x\t\x7F", 5));
        DB_MemFile file;
        DB_Archive writer(&file, true);
        ASSERT_TRUE(writer.WriteObject(*level));
        DB_Archive reader(&file, true);
        std::unique_ptr<AS_ClonableLevel> loaded = reader.ReadNewObjectOf<AS_ClonableLevel>();
        ASSERT_NE(loaded, nullptr) << c.name;
        EXPECT_EQ(loaded->GetName(), u"Ix") << c.name;
    }
}

TEST_F(AS_ClonableLevelTest, ContentOfAnotherKindIsRefusedAsDamagedDataAndFreed) {
    struct Written {
        std::string name;
        std::function<void(DB_Archive&)> write;  // one shared reference
    };
    // Each writer lets go of its object before the reader starts, so the live counters stand at 0
    // then and later count only what the reader itself created.
    const std::vector<Written> foreignContents = {
        {"sound content", [](DB_Archive& a) {
             const UT_SharePtr<AS_CommonLevel> content(new AS_CommonSoundLevel(u"Voice", 1));
             ASSERT_TRUE(a.WriteSharedRef(content.Get()));
         }},
        {"counted content", [](DB_Archive& a) {
             const UT_SharePtr<AS_CommonLevel> content(new CountedContent());
             ASSERT_TRUE(a.WriteSharedRef(content.Get()));
         }},
        {"not content", [](DB_Archive& a) {
             CountedThing thing;
             ASSERT_TRUE(a.WriteSharedRef(&thing));
         }},
        {"media object", [](DB_Archive& a) {
             const UT_SharePtr<AS_MediaObj> media(new AS_MediaObj());
             ASSERT_TRUE(a.WriteSharedRef(media.Get()));
         }},
        {"vector bank", [](DB_Archive& a) {
             const UT_SharePtr<AS_CommonLevel> bank(new AS_CommonVectorDrawingLevel(u"Walk", 1));
             ASSERT_TRUE(a.WriteSharedRef(bank.Get()));
         }},
        {"bitmap bank", [](DB_Archive& a) {
             const UT_SharePtr<AS_CommonLevel> bank(new AS_CommonBitmapDrawingLevel(u"Image", 1));
             ASSERT_TRUE(a.WriteSharedRef(bank.Get()));
         }},
    };
    // Which written content each kind of level takes.
    const std::vector<std::pair<LevelCase, std::vector<std::string>>> kinds = {
        {sampleLevels()[0], {"vector bank"}},
        {sampleLevels()[1], {"bitmap bank"}},
        {sampleLevels()[2], {"sound content"}},
        {sampleLevels()[3], {"sound content"}},
        {sampleLevels()[4], {}},
    };
    // Five kinds meet six contents; the four accepted pairs are skipped, which leaves 26
    // combinations to refuse.
    for (const auto& [kind, accepted] : kinds) {
        for (const Written& content : foreignContents) {
            if (std::find(accepted.begin(), accepted.end(), content.name) != accepted.end()) continue;
            std::unique_ptr<AS_ClonableLevel> level = kind.make();
            // The level's own bytes with the foreign reference in place of its content's.
            DB_MemFile file;
            DB_Archive writer(&file, true);
            ASSERT_TRUE(writer.WriteTypeId(*level));
            level->AS_ClonableLevel::StoreWithoutContent(writer);
            content.write(writer);
            const Bytes rest = BytesOf([&](DB_Archive& a) { level->StoreWithoutContent(a); });
            const Bytes head = BytesOf([&](DB_Archive& a) { level->AS_ClonableLevel::StoreWithoutContent(a); });
            // rest repeats the head that was written before the reference, so the copy starts
            // behind it at head.size().
            writer.WriteBytes(rest.data() + head.size(), rest.size() - head.size());

            DB_Archive reader(&file, true);
            EXPECT_THROW((void)reader.ReadNewObjectOf<AS_ClonableLevel>(), DB_Exception)
                << kind.name << " with " << content.name;
            // A count above 0 would mean that an object the reader had built was not freed when
            // the load was refused.
            EXPECT_EQ(CountedContent::live, 0) << kind.name << " with " << content.name;
            EXPECT_EQ(CountedThing::live, 0) << kind.name << " with " << content.name;
        }
    }
}

}  // namespace
