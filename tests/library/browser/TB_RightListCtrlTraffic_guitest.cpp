// The item list's traffic: files imported into the selected catalogue, drops into the list,
// drags out of it with the undo step named after the drop, the template drawing handed to the
// drawing tools, and editing a template's scene with the return to the project scene.
#include "library/browser/TB_RightListCtrl.h"

#include "library/TB_NodeCommands.h"
#include "library/browser/TB_ItemMap.h"
#include "library/browser/TB_PreviewCtrl.h"
#include "library/browser/TB_RightListCtrlItem.h"
#include "tests/library/browser/BrowserTestSupport.h"

#include "swf/import/FL_FlashImportCommand.h"

#include "commands/DD_DrawingDragAdapter.h"
#include "commands/DD_NativeDragSource.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/IconView.h"
#include "gui/IconViewItem.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_Registry.h"

#include "tests/scene/SquareDrawing.h"

#include <QtCore/QMimeData>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tb_right_list_traffic_test {

using library_test::LibraryTest;
using library_test::SpecOf;

// Expected texts come from the same string table the list reads, so the tests hold whatever the
// wording in the table is.
UT_String Tb(const char* key) { return UT_GetLocalizedString(key, "TB_Strings"); }

// Records the title beside the kind and text of each message.
class TitledRecorder : public MessageRecorder {
public:
    // The title is stored before the base class records the rest, so titles[0] belongs to the same
    // message as kinds[0] and texts[0]. A test that clears one of these lists between steps has to
    // clear the others it indexes as well.
    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& first,
                    const UT_String& second, const UT_String& third) override {
        titles.push_back(title);
        return MessageRecorder::ShowMessage(kind, title, text, first, second, third);
    }
    std::vector<UT_String> titles;
};

// The edition without drops into the library.
class NoLibraryDropConfig : public TestProductConfig {
protected:
    // A test installs this configuration halfway through, so the list and the catalogue stay as
    // they were and flag 41 is the one thing that changes.
    bool FillTables() override {
        SetFlag(41, false);
        return true;
    }
};

// Plays the part of the catalogue tree for the list. Just GetCurrentHandle gives a real answer,
// taken from a field the tests write directly; the notifications do nothing and the edits report
// false. Handle 0 means that no catalogue is selected.
class OneHandleSelector : public TB_LeftTreeCtrlIntr {
public:
    bool RemoveNode(TB_Node*, const UT_UniqueId&) override { return false; }
    bool AddNode(TB_Node*, const UT_UniqueId&) override { return false; }
    void NodeChanged(TB_Node*, const UT_UniqueId&) override {}
    void CatalogItemRemoved(const UT_UniqueId&, const UT_UniqueId&) override {}
    void CatalogItemAdded(const UT_UniqueId&, TB_Node*) override {}
    void Refresh() override {}
    [[nodiscard]] std::uint32_t GetCurrentHandle() const override { return selected; }
    std::uint32_t selected = 0;
};

// A dragged content as the drop receiver sees it: its drag object, and descriptors of levels
// or not.
class HeldDrop : public DD_DropSource {
public:
    // The levels argument decides both answers below: true gives Kind::Levels with a descriptor
    // list, false gives Kind::TemplateFile with a null list. The two can therefore not contradict
    // each other.
    HeldDrop(std::unique_ptr<DD_DragObject> object, bool levels) : m_object(std::move(object)), m_levels(levels) {}
    [[nodiscard]] Kind GetKind() const override { return m_levels ? Kind::Levels : Kind::TemplateFile; }
    // The interface asks for a mutable list from a const getter, hence the cast. It is well
    // defined here because the tests create their HeldDrop objects non-const.
    [[nodiscard]] DD_DragLevelDescriptorList* GetLevelDescriptorList() const override {
        return m_levels ? &const_cast<HeldDrop*>(this)->m_list : nullptr;
    }
    // Ownership moves to the caller, so a second call returns null. A test that drops twice needs
    // a second HeldDrop.
    [[nodiscard]] std::unique_ptr<DD_DragObject> TakeDragObject() override { return std::move(m_object); }
    // Gives no paste command: a drop into the list takes the drag object, not something to run on
    // a scene.
    [[nodiscard]] std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj*, const DS_PasteOptions&) override {
        return nullptr;
    }

private:
    std::unique_ptr<DD_DragObject> m_object;
    bool m_levels;
    DD_DragLevelDescriptorList m_list;
};

// A change the drop target makes; undone by nothing.
class Mark : public UT_Command {
public:
    // Hands back a new Mark instead of null, so the history gets a command to keep for the way
    // back although nothing was altered.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override { return std::make_unique<Mark>(); }
};

// The user's part of a drag: what happens at the drop, and the action the drop took.
class ScriptedDrag : public DD_NativeDragSource {
public:
    explicit ScriptedDrag(std::function<Qt::DropAction(const QMimeData&, Qt::DropActions)> drop)
        : m_drop(std::move(drop)) {}
    // Runs the script synchronously where a real drag would wait for the user, so everything the
    // script observes happens while StartDrag is still on the stack. The data dies when Exec
    // returns; scripts must copy out what they want to check later. The preferred action is
    // ignored.
    Qt::DropAction Exec(std::unique_ptr<QMimeData> data, Qt::DropActions offered, Qt::DropAction) override {
        return m_drop(*data, offered);
    }

private:
    std::function<Qt::DropAction(const QMimeData&, Qt::DropActions)> m_drop;
};

// A catalogue over the test's folder, shown by a list whose selector has it selected, and a
// file dialog that answers with the paths given.
class TrafficTest : public LibraryTest {
protected:
    // Members are built in declaration order, so the recorder exists before the scope takes its
    // address, and the root exists before its entry goes into the map.
    TrafficTest() : titledScope(&titled), root(NewRoot()) {
        // Imports remember their folder in the user's settings. Keeping the store inside the
        // test's own folder stops one run from seeing what another left behind.
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        (void)Media().RegisterTemplateNode(root.get());
        list.SetProject(&project);
        // The handle has to exist before the selector can report it and before ShowCatalog can
        // look it up. The list is given its selector before it is filled.
        rootHandle = map.Insert(TB_ItemRef(root.get()));
        selector.selected = rootHandle;
        list.SetSelector(&selector);
        list.ShowCatalog(rootHandle);
        (void)GUT_SetFileDialogFunction([this](GUT_FileDialogMode, QWidget*, const QString&, const QString& start,
                                               const QString& filter) {
            // Filter and start folder are kept per call, so filters[1] and starts[1] describe the
            // second dialog. The answer is whatever Choose stored last.
            filters.push_back(filter);
            starts.push_back(start);
            return chosen;
        });
    }
    // The dialog function goes first because it captures this. The items are cleared while the map
    // and the nodes still exist, and the nodes are taken out of the media manager before root
    // destroys them.
    ~TrafficTest() override {
        (void)GUT_SetFileDialogFunction({});
        list.ClearItems();
        // Results are dropped on purpose: AddTemplate registers its templates, but some tests hang
        // nodes under the root with AddChild alone.
        for (const auto& child : root->GetChildren()) (void)Media().UnregisterTemplateNode(child->GetId());
        (void)Media().UnregisterTemplateNode(root->GetId());
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    [[nodiscard]] UT_CommandHistory& History() { return *project.GetCommandHistory(); }
    // Reads the catalogue itself, not the list widget. Together with list.count() it lets a test
    // check the nodes and the rows shown for them separately.
    [[nodiscard]] std::vector<UT_String> Names() const {
        std::vector<UT_String> names;
        for (const auto& child : root->GetChildren()) names.push_back(child->GetName());
        return names;
    }
    // Replaces the earlier answer instead of adding to it. Paths travel as UTF-16, so names
    // outside the local 8-bit code page survive.
    void Choose(const std::vector<std::filesystem::path>& paths) {
        chosen.clear();
        for (const auto& path : paths) chosen.push_back(QString::fromStdU16String(path.u16string()));
    }
    // The list is shown again because a node added straight to the root does not appear by itself.
    // That refill replaces the rows, so handles read before the call must be looked up again. The
    // reference stays valid as long as the root owns the node.
    TB_PlumvaleTemplate& AddTemplate(const UT_String& name) {
        TB_PlumvaleTemplate& added = browser_test::AddTwoLevelTemplate(*root, name);
        (void)Media().RegisterTemplateNode(&added);
        list.ShowCatalog(rootHandle);
        return added;
    }
    // Compares with the name column. If no row matches, the current item stays as it was; if
    // several match, the last one wins because the loop runs on.
    void MakeCurrent(const UT_String& name) {
        for (int i = 0; i < list.count(); ++i)
            if (UT_WStringFromQString(list.item(i)->text(0)) == name) list.setCurrentItem(list.item(i));
    }

    TitledRecorder titled;
    UT_MessageHandlerScope titledScope;
    // Declared before the map and the list so that it is destroyed after them, as both refer to
    // its nodes.
    std::unique_ptr<TB_CatalogRootNode> root;
    TB_ItemMap map;
    // Built without a preview, so these tests also run the list's paths with a null preview.
    TB_RightListCtrl list{&map, nullptr, nullptr};
    OneHandleSelector selector;
    std::uint32_t rootHandle = 0;
    // Left empty, it makes the dialog answer like a cancelled one.
    QStringList chosen;
    QStringList filters;
    QStringList starts;
};

// ---- import ----

TEST_F(TrafficTest, ImportingThreeFilesWithAProtectedMovieAddsTwoItemsInOneStepAndWarnsOnce) {
    // The content is no picture at all. The import still takes it, which shows that images are not
    // decoded at that point.
    const std::filesystem::path sky = folder.WriteFile("in/Sky.png", "not read until shown");
    const std::filesystem::path bell = folder.WriteFile("in/Bell.wav", "RIFF");
    const std::filesystem::path locked = folder.Path() / "in" / "Locked.swf";
    const std::filesystem::path swfData =
        (std::filesystem::path(PV_TEST_DATA_DIR) / ".." / ".." / "swf" / "import" / "data").lexically_normal();
    // Copied only after the two writes above, which create the "in" folder; copy_file throws if
    // the target's folder is missing.
    std::filesystem::copy_file(swfData / "freehep-protected.swf", locked);
    // Checks the premise first: if this movie were usable, the counts below would fail for a
    // reason that has nothing to do with the list.
    ASSERT_TRUE(FL_IsUnusableFlashMovie(SpecOf(locked)));
    // The refused movie stands between two good files, so an import that stopped at the first
    // refusal would lose Bell.wav.
    Choose({sky, locked, bell});

    list.LibraryImport(u"Anything (*)", "IDS_TB_IMPORT_IMAGE");

    std::vector<UT_String> names = Names();
    // Sorted because the test makes no claim about the order in which the files are added.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<UT_String>{u"Bell.wav", u"Sky.png"}));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Tb("IDS_TB_IMPORT_IMAGE"));
    ASSERT_EQ(titled.titles.size(), 1U);
    EXPECT_EQ(titled.kinds[0], UT_MessageKind::Warning);
    EXPECT_EQ(titled.titles[0], Tb("IDS_TB_IMPORT_PROBLEMO_TITLE"));
    EXPECT_EQ(titled.texts[0], Tb("IDS_TB_PROTECTED_SWF"));
    // The dialog remembers the folder under its own key.
    EXPECT_EQ(GUT_GetUserFilePath("LibraryImport", PL_FileSpec()).GetString(),
              UT_String((folder.Path() / "in").u16string()));

    // One undo takes both nodes out and one redo brings both back, which confirms that the two
    // additions share a step.
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(Names().empty());
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Names().size(), 2U);
}

TEST_F(TrafficTest, ACancelledDialogOrOnlyRefusedFilesLeaveNoUndoStep) {
    // Nothing was chosen, so the dialog answers with an empty list. The group must be closed again
    // even then, or later commands would be collected into it.
    list.LibraryImport(u"Anything (*)", "IDS_TB_IMPORT_SOUND");
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_FALSE(History().IsGroupOpen());
    EXPECT_TRUE(titled.titles.empty());

    // Begins with the signature of an uncompressed Flash movie but holds no valid movie after it,
    // so the import has to look further than the extension and the first bytes.
    const std::filesystem::path broken = folder.WriteFile("in/Broken.swf", "FWS not a movie");
    Choose({broken});
    list.LibraryImport(u"Anything (*)", "IDS_TB_IMPORT_MOVIE");
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_FALSE(History().IsGroupOpen());
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(titled.texts, (std::vector<UT_String>{Tb("IDS_TB_PROTECTED_SWF")}));
}

TEST_F(TrafficTest, TheImportCommandsAskWithTheirFiltersFromTheDocumentsFolder) {
    // No files are chosen, so both commands only ask and import nothing. The order of the calls
    // gives the indices: 0 is the template dialog, 1 the movie dialog.
    list.OnTbContextImportTemplate();
    list.OnTbContextImportMovie();
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(UT_WStringFromQString(filters[0]), Tb("IDS_TB_TEMPLATE_FILTER"));
    EXPECT_EQ(UT_WStringFromQString(filters[1]), FL_GetFlashImportFilter());
    EXPECT_TRUE(filters[1].startsWith(QStringLiteral("Flash (*.swf);;")));
    PL_FileSpec documents;
    (void)documents.SetSpecialFolder(PL_FileSpec::kFirstDocumentsKind);
    // The documents folder, or the nearest folder above it that is on the disk.
    EXPECT_TRUE(starts[0].startsWith(UT_QStringFromWString(GUT_ExistingFolder(documents.GetString()))));
}

// ---- drops into the list ----

TEST_F(TrafficTest, DropsGoOnlyToEmptySpaceOfAWritableCatalogue) {
    TB_PlumvaleTemplate& oak = AddTemplate(u"Oak.kwy");
    // Large icons in a shown window of known size give the item a laid-out rectangle, which both
    // kinds of drop position depend on.
    list.setMode(UI_MultipleListView::LargeIconMode);
    list.resize(400, 300);
    list.show();
    const QRect itemRect = list.GetIconView()->visualItemRect(list.item(0)->GetIconItem());
    struct Case {
        const char* what;
        bool control;
        bool levels;
        bool onItem;
        bool accepted;
    };
    // The last row has Control and levels set, so its refusal can come only from the position over
    // the item.
    const Case cases[] = {
        {"dragged levels need no key", false, true, false, true},
        {"a dragged file needs Control", false, false, false, false},
        {"a dragged file with Control", true, false, false, true},
        {"onto an item", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DD_DragMessage message;
        message.control = c.control;
        // The empty spot lies ten pixels from the right and bottom edges of the 400 by 300 list,
        // away from the single icon.
        const QPoint at = c.onItem ? itemRect.center() : QPoint(390, 290);
        message.x = at.x();
        message.y = at.y();
        HeldDrop source(TB_CreateDragObject(oak), c.levels);
        // The first flag is copy. An accepted drop offers copy alone, and a refused one leaves all
        // three flags clear.
        EXPECT_EQ(list.DragEnter(message, source).selectionFlags,
                  (std::array<bool, 3>{c.accepted, false, false}));
        // Asked again because the pointer may move after entering; both answers have to follow the
        // same rule.
        EXPECT_EQ(list.DragMove(message, source).selectionFlags[0], c.accepted);
    }

    DD_DragMessage message;
    // Control, levels and empty space are combined here, so each refusal below comes from the
    // state that was just changed.
    message.control = true;
    message.x = 390;
    message.y = 290;
    HeldDrop source(TB_CreateDragObject(oak), true);
    root->SetReadOnlyFlag(true);
    EXPECT_FALSE(list.DragEnter(message, source).selectionFlags[0]);
    // Each condition is put back before the next is tried, so that no two are in force together.
    root->SetReadOnlyFlag(false);
    selector.selected = 0;
    EXPECT_FALSE(list.DragEnter(message, source).selectionFlags[0]);
    selector.selected = rootHandle;
    // Comes last because the test does not switch the configuration back.
    UT_Config::SetInstance(new NoLibraryDropConfig());
    EXPECT_FALSE(list.DragEnter(message, source).selectionFlags[0]);
}

TEST_F(TrafficTest, ADroppedItemGetsAUniqueNameInOneStepAndIsRenamed) {
    TB_PlumvaleTemplate& oak = AddTemplate(u"Oak.kwy");
    list.setMode(UI_MultipleListView::LargeIconMode);
    list.show();
    HeldDrop source(TB_CreateDragObject(oak), false);
    DS_PasteOptions copy;
    // Sets the copy flag alone, the same answer DragEnter gives for an accepted drop.
    copy.selectionFlags = {true, false, false};
    ASSERT_TRUE(list.Drop(copy, source));
    // Oak.kwy is taken, so the number goes in front of the extension: Oak(2).kwy.
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"Oak.kwy", u"Oak(2).kwy"}));
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_String(u"Add to catalog"));
    EXPECT_EQ(UT_WStringFromQString(list.currentItem()->text(0)), UT_String(u"Oak(2).kwy"));
    // The new item is current with its editor open, so the user can type over the generated name
    // at once. The list was shown beforehand for this.
    EXPECT_TRUE(list.GetIconView()->IsRenaming());

    // The unique name and the new node were one step, so a single undo leaves just the original.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Names(), (std::vector<UT_String>{u"Oak.kwy"}));

    // Neither copy nor move: refused, nothing added.
    HeldDrop again(TB_CreateDragObject(oak), false);
    EXPECT_FALSE(list.Drop(DS_PasteOptions(), again));
    EXPECT_EQ(Names().size(), 1U);
}

// ---- drags out of the list ----

TEST_F(TrafficTest, ADragOutIsOneStepNamedAfterTheActionTheDropTook) {
    AddTemplate(u"Oak.kwy");
    struct Case {
        Qt::DropAction action;
        const char* label;  // null: the group is discarded
    };
    const Case cases[] = {{Qt::CopyAction, "IDS_TB_COPY_LABEL"},
                          {Qt::MoveAction, "IDS_TB_MOVE_LABEL"},
                          {Qt::LinkAction, "IDS_TB_LINK_LABEL"},
                          {Qt::IgnoreAction, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label != nullptr ? c.label : "cancelled");
        // An empty history for each action makes the count of one below absolute instead of
        // relative to earlier rounds.
        History().Init();
        Qt::DropActions offered;
        // Starts at a value the drag does not send, so a stream that could not be read cannot pass
        // for mode 0.
        std::int32_t drawingMode = -1;
        bool draggingDuringDrop = false;
        list.SetDragSourceMaker([&](QWidget*) {
            return std::make_unique<ScriptedDrag>([&](const QMimeData& data, Qt::DropActions actions) {
                offered = actions;
                // Evaluated inside the drop, since the dragging state is gone again once StartDrag
                // returns.
                draggingDuringDrop = list.IsDragging() && list.GetDraggedHandle() == list.GetCurrentHandle();
                if (auto read = DD_StreamDropSource::FromMimeData(&data)) drawingMode = read->GetStreamOptions().drawingMode;
                // Stands for the change made by the drop target. It lands in the group the drag
                // has opened, so its own label gives way to the group's: a copy shows the copy
                // label, not "the drop".
                History().Record(std::make_unique<Mark>(), u"the drop");
                return c.action;
            });
        });
        MakeCurrent(u"Oak.kwy");
        list.StartDrag();
        EXPECT_EQ(offered, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        EXPECT_EQ(drawingMode, 0);
        EXPECT_TRUE(draggingDuringDrop);
        EXPECT_FALSE(list.IsDragging());
        EXPECT_EQ(list.GetDraggedHandle(), 0U);
        EXPECT_FALSE(History().IsGroupOpen());
        if (c.label != nullptr) {
            EXPECT_EQ(History().GetUndoCount(), 1U);
            EXPECT_EQ(History().GetUndoLabel(), Tb(c.label));
        } else {
            // The script did record a command, yet a drag that ends with IgnoreAction throws the
            // group away together with it.
            EXPECT_TRUE(History().IsUndoEmpty());
        }
    }
}

TEST_F(TrafficTest, ALockedCatalogueOffersCopyAndLinkButNotMove) {
    AddTemplate(u"Oak.kwy");
    // A move would take the item out of its source, which a read-only catalogue does not permit.
    // Copy and link leave the source alone.
    root->SetReadOnlyFlag(true);
    Qt::DropActions offered;
    list.SetDragSourceMaker([&](QWidget*) {
        return std::make_unique<ScriptedDrag>([&](const QMimeData&, Qt::DropActions actions) {
            offered = actions;
            return Qt::IgnoreAction;
        });
    });
    MakeCurrent(u"Oak.kwy");
    list.StartDrag();
    EXPECT_EQ(offered, Qt::CopyAction | Qt::LinkAction);
}

TEST_F(TrafficTest, ADragOfAVectorTemplatePreparesItsDrawingAndOtherItemsNone) {
    // A template of one drawing of one square.
    CM_PaletteList palettes;
    // Declared after the palettes, whose address it receives in Init, so the scene is destroyed
    // first.
    CDopeSheetObj scene;
    scene.Init(3, u"Leaves", &palettes);
    auto level = AS_VectorGraphicLevelObj::Create(u"Leaf", scene.NewLevelId());
    AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(u"1");
    drawing->SetDrawing(MakeSquareDrawing(UT_UniqueId::New(), 10.0));
    // Taken before the level is moved into the scene. The scene then owns the object, and this
    // reference stays usable for the adapter.
    AS_VectorGraphicLevelObj& leaf = *level;
    (void)scene.AddLevel(std::move(level));
    const DD_DrawingDragAdapter drag(scene, leaf, *drawing);
    auto made = std::make_unique<TB_PlumvaleTemplate>(root.get(), u"Leaf.kwy", drag);
    root->AddChild(std::move(made));
    AddItem<TB_SoundFileNode>(*root, u"Bell.wav", "RIFF");
    list.ShowCatalog(rootHandle);
    // Stays empty if the drag data cannot be read back, which the has_value check reports before
    // the numbers are compared.
    std::optional<DD_DragGeometry> geometry;
    list.SetDragSourceMaker([&geometry](QWidget*) {
        return std::make_unique<ScriptedDrag>([&geometry](const QMimeData& data, Qt::DropActions) {
            if (auto read = DD_StreamDropSource::FromMimeData(&data)) geometry = read->GetEnterData().geometry;
            return Qt::IgnoreAction;
        });
    });

    MakeCurrent(u"Leaf.kwy");
    list.StartDrag();
    ASSERT_NE(list.GetTemplateDrawing(), nullptr);
    EXPECT_EQ(list.GetTemplateDrawing()->GetLayerCount(), 1);
    EXPECT_FALSE(list.GetTemplateSelection().IsEmpty());
    // The drag tells the drop where the artwork lies, so that it is centred on the pointer.
    const GR_BoundingBox box = list.GetTemplateDrawing()->GetBoundingBox();
    ASSERT_TRUE(geometry.has_value());
    // Positions 0 and 1 hold the lower corner, 3 and 4 the upper one. The box uses doubles and is
    // narrowed to float to match what the drag carries.
    EXPECT_FLOAT_EQ((*geometry)[0], static_cast<float>(box.GetXMin()));
    EXPECT_FLOAT_EQ((*geometry)[1], static_cast<float>(box.GetYMin()));
    EXPECT_FLOAT_EQ((*geometry)[3], static_cast<float>(box.GetXMax()));
    EXPECT_FLOAT_EQ((*geometry)[4], static_cast<float>(box.GetYMax()));
    // Rules out an empty box, for which the four comparisons above would prove little.
    EXPECT_GT(box.GetWidth(), 0.0);

    // The sound follows the template on purpose: the drawing and selection prepared for the
    // earlier drag must be dropped, not left for the drawing tools to find.
    MakeCurrent(u"Bell.wav");
    list.StartDrag();
    EXPECT_EQ(list.GetTemplateDrawing(), nullptr);
    EXPECT_TRUE(list.GetTemplateSelection().IsEmpty());
}

TEST_F(TrafficTest, ADamagedTemplateIsReportedByNameAndStartsNoDrag) {
    const std::filesystem::path file = folder.WriteFile("in/Broken.kwy", browser_test::BrokenTemplateBytes());
    auto broken = std::make_unique<TB_PlumvaleTemplate>(root.get(), u"Broken.kwy", false, SpecOf(file));
    root->AddChild(std::move(broken));
    list.ShowCatalog(rootHandle);
    // The maker runs only when a drag is about to begin, so this stays false if the damage is
    // found before that.
    bool started = false;
    list.SetDragSourceMaker([&](QWidget*) {
        started = true;
        return std::make_unique<ScriptedDrag>([](const QMimeData&, Qt::DropActions) { return Qt::CopyAction; });
    });
    MakeCurrent(u"Broken.kwy");
    // Filling the list may already have produced messages; clearing leaves just those that
    // StartDrag causes.
    titled.titles.clear();
    titled.texts.clear();
    list.StartDrag();
    EXPECT_FALSE(started);
    ASSERT_EQ(titled.titles.size(), 1U);
    EXPECT_EQ(titled.titles[0], Tb("IDS_TB_ERROR_LABEL"));
    EXPECT_EQ(titled.texts[0], UT_FormatWString(Tb("IDS_TB_ERROR_FILE_CORRUPTED"), UT_String(u"Broken.kwy")));
    // A drag that fails before it starts must leave no group open and no dragging state, or the
    // next command or drag would begin in the wrong state.
    EXPECT_FALSE(History().IsGroupOpen());
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_FALSE(list.IsDragging());
}

// ---- editing a template ----

class EditTest : public TrafficTest {
protected:
    EditTest() {
        for (const auto& [number, name] : {std::pair{1, u"Main"}, std::pair{2, u"Second"}}) {
            auto scene = std::make_unique<CDopeSheetObj>();
            scene->Init(number, name, project.GetPaletteList());
            project.AddScene(std::move(scene));
        }
        // The second scene is chosen so that "back to where the user was" (2) can be told apart
        // from "back to the first scene" (1).
        project.SelectScene(2);
    }
    // Has a side effect: the named item becomes the current one. An unknown name yields the handle
    // of whatever was current before.
    [[nodiscard]] std::uint32_t HandleOf(const UT_String& name) {
        MakeCurrent(name);
        return list.GetCurrentHandle();
    }
    [[nodiscard]] GUT_CmdUI ReturnCommand() {
        GUT_CmdUI ui;
        list.OnUpdateTbReturnToScene(&ui);
        return ui;
    }
};

TEST_F(EditTest, NestedEditsReturnToTheProjectSceneTheFirstEditLeft) {
    TB_PlumvaleTemplate& oak = AddTemplate(u"Oak.kwy");
    AddTemplate(u"Elm.kwy");
    EXPECT_FALSE(ReturnCommand().enabled);
    EXPECT_EQ(ReturnCommand().text, Tb("IDS_RETURN_TO_SCENE_DISABLED"));

    // Read beforehand because editing gives the template a new unique id and marks it as modified.
    const UT_UniqueId before = oak.GetUniqueId();
    list.EditTemplate(HandleOf(u"Oak.kwy"));
    ASSERT_TRUE(project.IsMediaSceneCurrent());
    EXPECT_EQ(project.GetCurrentScene(), oak.GetMedia(false, false)->GetScene());
    EXPECT_NE(oak.GetUniqueId(), before);
    EXPECT_TRUE(oak.IsModified());
    EXPECT_EQ(list.GetReturnScene(), 2);

    // By now the current scene belongs to Oak, not to the project. The list therefore keeps the 2
    // it stored at the first edit instead of replacing it with a template's scene.
    list.EditTemplate(HandleOf(u"Elm.kwy"));
    EXPECT_EQ(list.GetReturnScene(), 2);
    const GUT_CmdUI command = ReturnCommand();
    EXPECT_TRUE(command.enabled);
    EXPECT_EQ(command.text, UT_FormatWString(Tb("IDS_RETURN_TO_SCENE"), UT_String(u"Second")));

    list.OnTbReturnToScene();
    EXPECT_TRUE(project.IsProjectSceneCurrent());
    EXPECT_EQ(project.GetCurrentScene()->GetNumber(), 2);
    // Returning ends the whole chain of edits, so there is nothing left to return to.
    EXPECT_FALSE(ReturnCommand().enabled);
}

TEST_F(EditTest, WhenTheReturnSceneIsGoneTheFirstSceneIsTheTarget) {
    AddTemplate(u"Oak.kwy");
    list.EditTemplate(HandleOf(u"Oak.kwy"));
    // Removed while the template's scene is current, so the stored number 2 no longer names a
    // scene. Both the menu text and the command have to fall back to scene 1, "Main".
    ASSERT_TRUE(project.RemoveScene(2, false));
    EXPECT_EQ(ReturnCommand().text, UT_FormatWString(Tb("IDS_RETURN_TO_SCENE"), UT_String(u"Main")));
    list.OnTbReturnToScene();
    EXPECT_EQ(project.GetCurrentScene()->GetNumber(), 1);
}

TEST_F(EditTest, ATemplateWithoutAScenesIsNotEdited) {
    const std::filesystem::path file = folder.WriteFile("in/Broken.kwy", browser_test::BrokenTemplateBytes());
    root->AddChild(std::make_unique<TB_PlumvaleTemplate>(root.get(), u"Broken.kwy", false, SpecOf(file)));
    list.ShowCatalog(rootHandle);
    // The template yields no scene, so the edit stops before anything changes: the project stays
    // on scene 2 and the return scene keeps its unset value, -1.
    list.EditTemplate(HandleOf(u"Broken.kwy"));
    EXPECT_TRUE(project.IsProjectSceneCurrent());
    EXPECT_EQ(project.GetCurrentScene()->GetNumber(), 2);
    EXPECT_EQ(list.GetReturnScene(), -1);
}

}  // namespace tb_right_list_traffic_test
