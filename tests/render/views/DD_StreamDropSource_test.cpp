// A received drag's drop command for views without a cell of their own: built at the drop,
// performed when executed, at the application's current cell.
#include "render/views/DD_DropReceiver.h"

#include "commands/DC_CreateLevelCommand.h"
#include "commands/DC_FileImporter.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"

#include "tests/scene/ProjectTestSupport.h"
#include "tests/support/ExtensionFileImporter.h"

#include <QtCore/QMimeData>

#include <gtest/gtest.h>

namespace stream_drop_source_test {

// Vector files come in as one new element per file at the application's current cell,
// through the history.
class VectorFilesImporter : public test_support::ExtensionFileImporter {
public:
    explicit VectorFilesImporter(CAnimationSetObj& project) : m_project(project) {}
    bool InsertVectorFiles(const std::vector<PL_FileSpec>& files, UT_Progress* /*progress*/) override {
        const AS_CellIteratorObservable& at = AS_CellIteratorObservable::GetGlobal();
        // The frame is read when the import runs, not when the drop is received, so the stored
        // value shows which cell was current at execution.
        frame = at.GetCurrentFrame();
        // This runs while the history is already executing the drop command, so the call is
        // nested. The test expects the two levels to leave a single undo step.
        DC_CreateLevelCommand command(&m_project, true, static_cast<std::int32_t>(files.size()), u"Vector", 0,
                                      {1, at.GetCurrentColumn()}, 10, m_project.GetCurrentScene()->GetNumber());
        return m_project.GetCommandHistory()->Execute(command, u"inner");
    }
    // Stays -1 until an import runs, which keeps it apart from the frame 4 the test makes current.
    std::int32_t frame = -1;

private:
    CAnimationSetObj& m_project;
};

class StreamDropSourceTest : public ProjectTest {
protected:
    // The palette and the base scene are in place before the project becomes the current one, and
    // the importer goes in last, when a drop has a scene to insert into.
    StreamDropSourceTest() {
        DD_RegisterDragTypes();
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(&project);
        DC_InstallFileImporter(&importer);
    }
    ~StreamDropSourceTest() override {
        // The installed importer is a member of this fixture, so it is taken out before the
        // members are destroyed. Otherwise the global pointer would outlive its object.
        DC_InstallFileImporter(nullptr);
        // The global iterator outlives the test as well. It lets go of the scene and its order
        // before the project that holds them is destroyed.
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
    }
    [[nodiscard]] AS_CompositionOrder& Order() const { return *scene->GetCompositionOrder(); }
    [[nodiscard]] UT_CommandHistory& History() { return *project.GetCommandHistory(); }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    // Declared after the project because it keeps a reference to it.
    VectorFilesImporter importer{project};
};

TEST_F(StreamDropSourceTest, FilesFromOutsideDropAtTheCurrentCellWhenTheCommandIsExecuted) {
    auto made = AS_VectorGraphicLevelObj::Create(u"Ink", scene->NewLevelId());
    // The id is read before the move below, which leaves the pointer empty.
    const std::int32_t ink = made->GetId();
    ASSERT_TRUE(scene->AddLevel(std::move(made)));
    const std::int32_t inkColumn = Order().GetViewPosition(1, ink).index;
    AS_CellIteratorObservable& current = AS_CellIteratorObservable::GetGlobal();
    current.SetScene(scene, &Order());
    current.SetCurrentCell(4, 1, inkColumn);

    QMimeData data;
    data.setData(QString::fromLatin1(kDD_UriListMimeType), QByteArray("file:///tmp/leaf.ai\r\n"));
    const std::unique_ptr<DD_StreamDropSource> source = DD_StreamDropSource::FromMimeData(&data);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->GetKind(), DD_DropSource::Kind::ExternalFiles);
    // A refused build must not use up the drag, since the same source has to give a command for
    // the real scene below.
    EXPECT_EQ(source->BuildCommand(nullptr, source->GetStreamOptions()), nullptr);  // no scene: the drag stays

    const std::int32_t entries = Order().GetViewCount(1);
    std::unique_ptr<UT_Command> command = source->BuildCommand(scene, source->GetStreamOptions());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(Order().GetViewCount(1), entries);  // built, not performed
    ASSERT_TRUE(History().Execute(*command, u"Drop"));
    EXPECT_EQ(importer.frame, 4);
    ASSERT_EQ(Order().GetViewCount(1), entries + 1);
    EXPECT_EQ(Order().GetViewPosition(1, ink).index, inkColumn);
    EXPECT_GT(Order().GetViewLevelId(AS_ViewPosition{1, inkColumn + 1}), ink);  // the new element, after it
    // One step although the importer ran its own command inside the drop, so the single undo below
    // takes the new element away again.
    EXPECT_EQ(History().GetUndoCount(), 1U);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Order().GetViewCount(1), entries);

    // The drag went into the command: a second one has nothing to drop.
    EXPECT_EQ(source->BuildCommand(scene, source->GetStreamOptions()), nullptr);
}

}  // namespace stream_drop_source_test
