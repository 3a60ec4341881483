#include "tests/scene/ProjectTestSupport.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

class CAnimationSetObjLoadTest : public ProjectTest {};

// The position of the stored wide string `text` (its int32 count first) in bytes.
std::size_t FindStoredString(const std::vector<std::uint8_t>& bytes, const UT_String& text) {
    std::vector<std::uint8_t> pattern(4 + 2 * text.size());
    const auto count = static_cast<std::int32_t>(text.size());
    std::memcpy(pattern.data(), &count, 4);
    std::memcpy(pattern.data() + 4, text.data(), 2 * text.size());
    const auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    return found == bytes.end() ? std::string::npos : static_cast<std::size_t>(found - bytes.begin());
}

TEST_F(CAnimationSetObjLoadTest, ASceneDroppedForItsNumberTakesTheContentItBroughtAlong) {
    // Scene 2's drawing bank is shared by a clone in scene 3; scene 2 then claims number 1,
    // so the reader drops it, and scene 3's reference to that bank must not reach it.
    CAnimationSetObj project;
    project.CreateBaseScene(u"Scene 1");
    CDopeSheetObj* dropped = AddTestScene(project, u"Dropped");
    CDopeSheetObj* third = AddTestScene(project, u"Third");
    auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(dropped->GetEntry(0).level.get());
    ASSERT_NE(level, nullptr);
    third->AddLevel(level->Clone(third->NewLevelId(), 0));

    DB_MemFile file;
    DB_Archive writer(&file, true);
    project.Store(writer);
    std::vector<std::uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    const std::size_t name = FindStoredString(bytes, u"Dropped");
    ASSERT_NE(name, std::string::npos);
    const std::uint32_t one = 1;
    std::memcpy(bytes.data() + name - 4, &one, 4);  // the scene number precedes its name

    DB_MemFile patched;
    patched.Write(bytes.data(), bytes.size());
    CAnimationSetObj opened;
    DB_Archive reader(&patched, true);
    EXPECT_THROW(opened.Load(reader), DB_Exception);  // the clone finds no bank
}

TEST_F(CAnimationSetObjLoadTest, TheNextSceneNumberStaysAboveTheScenesAndBelowTheInt32Limit) {
    CAnimationSetObj project;
    project.CreateBaseScene(u"Scene 1");
    (void)AddTestScene(project, u"Scene 2");
    DB_MemFile file;
    DB_Archive writer(&file, true);
    project.Store(writer);
    const std::vector<std::uint8_t> stored(file.GetData(), file.GetData() + file.GetSize());

    // The next scene number is the record's first uint32.
    const auto loadWithNext = [&](std::int32_t next, CAnimationSetObj& opened) {
        std::vector<std::uint8_t> bytes = stored;
        std::memcpy(bytes.data(), &next, 4);
        DB_MemFile patched;
        patched.Write(bytes.data(), bytes.size());
        DB_Archive reader(&patched, true);
        opened.Load(reader);
    };
    CAnimationSetObj low;
    loadWithNext(1, low);
    EXPECT_EQ(low.GetNextSceneNumber(), 3);  // never a number in use, whose scene a new one would replace
    CAnimationSetObj high;
    EXPECT_THROW(loadWithNext(std::numeric_limits<std::int32_t>::max(), high), DB_Exception);
    EXPECT_EQ(high.GetSceneOrder().size(), 0u);
}

}  // namespace
