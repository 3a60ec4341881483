// The art library panel: export of the drawing selection into the current collection up to
// its limit, import of the current template into the drawing, the enablers, and the project
// binding.
#include "library/TB_ArtLibrary.h"

#include "library/TB_CatalogList.h"
#include "library/browser/TB_PreviewCtrl.h"
#include "library/browser/TB_RightListCtrl.h"
#include "library/browser/TB_RightListCtrlItem.h"
#include "tests/library/LibraryTestSupport.h"

#include "tools/framework/DT_DrawingToolManager.h"

#include "commands/DD_DrawingDragAdapter.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_Registry.h"

#include "tests/scene/SquareDrawing.h"

#include <QtWidgets/QLabel>

#include <filesystem>
#include <string>

namespace tb_art_library_test {

using library_test::LibraryTest;
using library_test::SpecOf;

// Keeps each box's title beside the kinds and texts of the base recorder, and hands the call on so
// that the base still supplies the answer. Index 0 of the three lists can then be read as one
// message.
class CaptionRecorder : public MessageRecorder {
public:
    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& first,
                    const UT_String& second, const UT_String& third) override {
        titles.push_back(title);
        return MessageRecorder::ShowMessage(kind, title, text, first, second, third);
    }
    std::vector<UT_String> titles;
};

// A project whose scene "Trees" has the vector element "Oak" with a square at frames 0 to 9,
// the current cell on it with the square selected, an open collection "Props" and a shown
// panel bound to the project.
class PanelTest : public LibraryTest {
protected:
    // The settings store is redirected before the project, collection or panel is touched. The
    // scene is filled before the project takes it, and the current cell is set before the panel
    // exists. The selection comes last, because it needs both the tools and the drawing.
    PanelTest() : captionScope(&captions) {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        auto made = std::make_unique<CDopeSheetObj>();
        made->Init(1, u"Trees", project.GetPaletteList());
        auto oak = AS_VectorGraphicLevelObj::Create(u"Oak", made->NewLevelId());
        AS_DopeSheetDrawingObj* first = oak->NewDrawingNamed(u"1");
        first->SetDrawing(MakeSquareDrawing(UT_UniqueId::New(), 100.0));
        oak->SetCells(first->GetId(), 0, 10);
        // Ownership moves on in the next statement, so the raw pointer is taken first. The scene
        // is handled in the same way below.
        level = oak.get();
        (void)made->AddLevel(std::move(oak));
        scene = made.get();
        project.AddScene(std::move(made));
        project.SetCurrentScene(scene, CAnimationSetObj::kProjectSceneKind);
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        cells.Reset(scene, scene->GetCompositionOrder());
        // The row is asked from the composition order by the element's id, so the fixture does not
        // depend on where that order places a single element.
        cells.SetCurrentCell(0, 1, scene->GetCompositionOrder()->GetViewPosition(1, level->GetId()).index);

        std::filesystem::create_directories(folder.Path() / "Lib" / "Props");
        collection = TB_CatalogList::Instance().Create(SpecOf(folder.Path() / "Lib" / "Props" / "Props.kxc"), u"Props");
        (void)Media().RegisterTemplateNode(collection);

        TB_TemplateMaker::Install(&TB_MakeTemplateFromDrag);
        tools = std::make_unique<DT_DrawingToolManager>(&project);
        panel = std::make_unique<TB_ArtLibrary>(tools.get());
        panel->SetProject(&project);
        panel->resize(400, 300);
        panel->show();
        SelectSquare();
    }
    // The panel and the tools are reset by hand because members are destroyed only after this
    // body, when the collection would already be closed. The panel goes first, since it was built
    // on the tool manager's pointer. The global cell iterator must let go of the scene before the
    // project is destroyed.
    ~PanelTest() override {
        panel.reset();
        tools.reset();
        TB_CatalogList::Instance().CloseAll();
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        TB_TemplateMaker::Install(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    // Takes the whole first layer of the drawing at frame 0, which is the fixture's square. The
    // cast is needed because the cell hands out its drawing by a more general type.
    void SelectSquare() {
        auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(level->GetDrawingAtFrame(0)->GetDrawing());
        tools->GetSelection().GetDrawingSelection().SelectWholeLayer(*drawing->GetFirstLayerNode()->GetLayer());
    }
    // Runs one enabler on a fresh command state and returns what it left there, so no result
    // carries over from an earlier call.
    [[nodiscard]] bool Enabled(void (TB_ArtLibrary::*enabler)(GUT_CmdUI*)) {
        GUT_CmdUI ui;
        (panel.get()->*enabler)(&ui);
        return ui.enabled;
    }
    [[nodiscard]] TB_RightListCtrl& List() { return *panel->GetItemList(); }
    // Makes a merge visible from outside: the square alone counts 1 layer, and one imported
    // template raises that to 2.
    [[nodiscard]] int LayerCount(std::int32_t frame) const {
        return dynamic_cast<GR_VectorDrawingObj*>(level->GetDrawingAtFrame(frame)->GetDrawing())->GetLayerCount();
    }
    // Goes by the shown text, so the list must have been refilled after an item was added. Without
    // a match the current item stays as it was; with equal names the last one wins.
    void MakeCurrent(const UT_String& name) {
        for (int i = 0; i < List().count(); ++i)
            if (UT_WStringFromQString(List().item(i)->text(0)) == name) List().setCurrentItem(List().item(i));
    }

    // Declared ahead of the scope that is given its address, so it is built earlier and destroyed
    // later than the handler registration.
    CaptionRecorder captions;
    UT_MessageHandlerScope captionScope;
    // This pointer and the next do not own: the project received the scene, and the scene received
    // the element.
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* level = nullptr;
    TB_CatalogRootNode* collection = nullptr;
    std::unique_ptr<DT_DrawingToolManager> tools;
    std::unique_ptr<TB_ArtLibrary> panel;
};

TEST_F(PanelTest, ItIsACommandTargetHoldingTheListAndAHiddenPreview) {
    EXPECT_EQ(panel->objectName(), QStringLiteral("TB_ArtLibrary"));
    EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget(QByteArrayLiteral("TB_ArtLibrary")), panel.get());
    EXPECT_EQ(List().parentWidget(), panel.get());
    EXPECT_FALSE(panel->GetPreview()->isVisible());
    EXPECT_NE(panel->GetSelectionLabel(), nullptr);
    EXPECT_EQ(List().mode(), UI_MultipleListView::LargeIconMode);
    // Destroying the panel must also take its name out of the target list, or a command could be
    // sent to a dead object. The fixture's own reset then finds an empty pointer and does nothing.
    panel.reset();
    EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget(QByteArrayLiteral("TB_ArtLibrary")), nullptr);
}

TEST_F(PanelTest, AnExportAddsTheSelectionAsATemplateInOneStepAndMakesItCurrent) {
    ASSERT_TRUE(Enabled(&TB_ArtLibrary::UpdateExportTemplate));
    panel->ExportTemplate();
    ASSERT_EQ(collection->GetChildCount(), 1);
    const UT_String name = collection->GetChild(0)->GetName();
    // Only the element's name and the dot are fixed, four characters in all; the rest of the name
    // is left open.
    EXPECT_EQ(name.substr(0, 4), UT_String(u"Oak."));
    EXPECT_EQ(project.GetCommandHistory()->GetUndoLabel(), UT_GetLocalizedString("IDS_TEMPLATE_EXPORT", "TB_Strings"));
    ASSERT_NE(List().currentItem(), nullptr);
    EXPECT_EQ(UT_WStringFromQString(List().currentItem()->text(0)), name);
    EXPECT_TRUE(captions.titles.empty());
    // A single undo takes the count from 1 back to 0, which shows that the export is one step.
    ASSERT_TRUE(project.GetCommandHistory()->Undo());
    EXPECT_EQ(collection->GetChildCount(), 0);
}

TEST_F(PanelTest, ACollectionOf95ItemsTakesOneMoreExportThenWarnsOnceAndRefuses) {
    for (int i = 0; i < 95; ++i)
        AddItem<TB_SoundFileNode>(*collection, u"Bell" + UT_WStringFromQString(QString::number(i)) + u".wav", "RIFF");
    // The items went straight into the collection, so the list has to be refilled before its count
    // can be trusted.
    List().Refill(false);
    ASSERT_EQ(List().count(), 95);
    ASSERT_TRUE(Enabled(&TB_ArtLibrary::UpdateExportTemplate));
    panel->ExportTemplate();
    EXPECT_EQ(List().count(), 96);
    // The message belongs to the export that fills the collection, not to a refused one: 95 items
    // plus this one make 96, and from then on the enabler says no.
    ASSERT_EQ(captions.titles.size(), 1U);
    EXPECT_EQ(captions.kinds[0], UT_MessageKind::Information);
    EXPECT_EQ(captions.titles[0], UT_GetLocalizedString("IDS_REACH_MAX_ART_PER_COLLECTION_CAPTION"));
    EXPECT_EQ(captions.texts[0], UT_GetLocalizedString("IDS_REACH_MAX_ART_PER_COLLECTION_MSG"));
    EXPECT_FALSE(Enabled(&TB_ArtLibrary::UpdateExportTemplate));
}

TEST_F(PanelTest, AReadOnlyCollectionAnEmptySelectionOrAHiddenPanelDisableTheCommands) {
    collection->SetReadOnlyFlag(true);
    EXPECT_FALSE(Enabled(&TB_ArtLibrary::UpdateExportTemplate));
    // The command is called although its enabler refused, because it has to check the conditions
    // itself.
    panel->ExportTemplate();
    EXPECT_EQ(collection->GetChildCount(), 0);
    collection->SetReadOnlyFlag(false);

    tools->GetSelection().Clear();
    EXPECT_FALSE(Enabled(&TB_ArtLibrary::UpdateExportTemplate));
    panel->ExportTemplate();
    EXPECT_EQ(collection->GetChildCount(), 0);
    // Covers both refused exports at once: neither left a step behind.
    EXPECT_TRUE(project.GetCommandHistory()->IsUndoEmpty());

    SelectSquare();
    AddItem<TB_SoundFileNode>(*collection, u"Bell.wav", "RIFF");
    List().Refill(false);
    MakeCurrent(u"Bell.wav");
    EXPECT_TRUE(Enabled(&TB_ArtLibrary::UpdateExportTemplate));
    // Both commands are shown enabled first, so hiding the panel is the only change that can
    // disable them.
    EXPECT_TRUE(Enabled(&TB_ArtLibrary::UpdateImportTemplate));
    panel->hide();
    EXPECT_FALSE(Enabled(&TB_ArtLibrary::UpdateExportTemplate));
    EXPECT_FALSE(Enabled(&TB_ArtLibrary::UpdateImportTemplate));
}

TEST_F(PanelTest, ImportWithASoundItemCurrentIsEnabledButRecordsNothing) {
    AddItem<TB_SoundFileNode>(*collection, u"Bell.wav", "RIFF");
    List().Refill(false);
    MakeCurrent(u"Bell.wav");
    // The enabler accepts any current item here, even one that cannot be merged. It is the import
    // itself that has to end without a step, an open group or a new layer.
    EXPECT_TRUE(Enabled(&TB_ArtLibrary::UpdateImportTemplate));
    panel->ImportTemplate();
    EXPECT_TRUE(project.GetCommandHistory()->IsUndoEmpty());
    EXPECT_FALSE(project.GetCommandHistory()->IsGroupOpen());
    EXPECT_EQ(LayerCount(0), 1);
}

TEST_F(PanelTest, ImportMergesTheCurrentTemplateIntoTheDrawingInOneStep) {
    // The template is made from the very drawing it is later merged into, so the import adds a
    // second copy of the square.
    const DD_DrawingDragAdapter drag(*scene, *level, *level->GetDrawingAtFrame(0));
    auto made = std::make_unique<TB_PlumvaleTemplate>(collection, u"Square.kwy", drag);
    // Kept because the collection takes ownership in the next line, while the id is still needed
    // at the end to unregister the template.
    TB_PlumvaleTemplate* square = made.get();
    collection->AddChild(std::move(made));
    (void)Media().RegisterTemplateNode(square);
    List().Refill(false);
    MakeCurrent(u"Square.kwy");
    ASSERT_TRUE(Enabled(&TB_ArtLibrary::UpdateImportTemplate));

    panel->ImportTemplate();
    EXPECT_EQ(LayerCount(0), 2);
    EXPECT_NE(List().GetTemplateDrawing(), nullptr);
    UT_CommandHistory& history = *project.GetCommandHistory();
    EXPECT_EQ(history.GetUndoCount(), 1U);
    EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString("IDS_TEMPLATE_IMPORT", "TB_Strings"));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(LayerCount(0), 1);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(LayerCount(0), 2);

    // Off a drawing element nothing starts.
    AS_CellIteratorObservable::GetGlobal().SetCurrentCell(0, 1, 5);
    // The count of 1 is the step redone above; an import from this cell must neither add to it nor
    // leave a group open.
    panel->ImportTemplate();
    EXPECT_EQ(history.GetUndoCount(), 1U);
    EXPECT_FALSE(history.IsGroupOpen());
    (void)Media().UnregisterTemplateNode(square->GetId());
}

TEST_F(PanelTest, ANullProjectRebuildsNothing) {
    // A second panel on the same tools, since the fixture's own is already bound. Handle 0 means
    // that no collection is shown, and binding a project later must still fill the list.
    TB_ArtLibrary fresh(tools.get());
    fresh.SetProject(nullptr);
    EXPECT_EQ(fresh.GetProject(), nullptr);
    EXPECT_EQ(fresh.GetItemList()->GetProject(), nullptr);
    EXPECT_EQ(fresh.GetItemList()->count(), 0);
    EXPECT_EQ(fresh.GetItemList()->GetShownHandle(), 0U);
    fresh.SetProject(&project);
    EXPECT_NE(fresh.GetItemList()->GetShownHandle(), 0U);
}

}  // namespace tb_art_library_test
