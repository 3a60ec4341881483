#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_MediaManager.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_SharePtr.h"

namespace {

class AS_MediaManagerLoadTest : public DrawingTest {};

TEST_F(AS_MediaManagerLoadTest, AForeignObjectIsDroppedWithTheObjectsItBroughtAndLaterReferencesToThemReadNull) {
    // A drawing level where a media object should be: it brings its bank (index 1) and
    // itself (index 2); the next reference names the bank, the last is a real media object.
    std::unique_ptr<AS_VectorGraphicLevelObj> level = AS_VectorGraphicLevelObj::Create(u"Walk", 2001);
    (void)level->CreateDrawingNamed(u"A");
    const UT_SharePtr<AS_MediaObj> media(new AS_MediaObj());
    DB_MemFile file;
    DB_Archive writer(&file, false);
    writer.WriteInt32(3);
    ASSERT_TRUE(writer.WriteSharedRef(level.get()));
    writer.WriteUInt16(0).WriteInt32(1);
    ASSERT_TRUE(writer.WriteSharedRef(media.Get()));

    AS_MediaManager manager;
    DB_Archive reader(&file, false);
    manager.Load(reader);
    EXPECT_EQ(file.GetRemaining(), 0u);
    ASSERT_EQ(manager.GetMediaList().size(), 1u);
    EXPECT_EQ(manager.GetMediaList()[0]->GetMediaId(), media->GetMediaId());
    EXPECT_EQ(reader.GetObjectTable().GetRead(1), nullptr);
    EXPECT_EQ(reader.GetObjectTable().GetRead(2), nullptr);
}

}  // namespace
