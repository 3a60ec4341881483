/*
 * Checks the drawing-tool manager's menu commands and their enablers: clipboard, delete, group,
 * flip, rotate, arrange, gap closing, pen pressure, stroke overlay and option switches. One
 * fixture swaps in recording tools and recording context operations, so a test sees which tool a
 * command reached and with which label; the other keeps the manager's own select tool and feeds
 * its real clipboard bytes back, whole or damaged. Enablers are run on a fresh command object and
 * compared by state and text. The makers, the settings store and the clipboard are process-wide,
 * so the fixtures set them up around building the manager and put back the makers and the store
 * after destroying it.
 */
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_VectorDrawingCommandInterface.h"
#include "tools/framework/DT_Util.h"

#include "drawing/GR_PenStyleManager.h"
#include "drawing/GR_TextNode.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/text/GR_TextLayer.h"

#include "geometry/GR_Matrix2d.h"
#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Registry.h"
#include "tests/support/TestFolder.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using Manager = DT_DrawingToolManager;
using Command = void (Manager::*)();
using Enabler = void (Manager::*)(GUT_CmdUI*);

// Clipboard formats under the names the manager itself uses. The tests read and write the
// clipboard directly, so a change of a format name in the manager has to be repeated here.
const QString kVectorMime = QStringLiteral("Marblequiller Vector 1.0");
const QString kOlderMime = QStringLiteral("Quarrendale Vector");
const QString kMappingMime = QStringLiteral("Marblequiller Texture Mapping 1.0");

// Expected texts are looked up by key in the string table and not spelled out, so the comparisons
// don't depend on the wording or the language.
UT_String ToolText(const char* key) { return UT_GetLocalizedString(key, "DT_Strings"); }

// What a payload of the recording tools holds: a name and a number.
struct Payload {
    UT_String name;
    std::int32_t value = 0;
};

// The bytes a recording tool writes for the payload, without the clipboard's leading mark.
QByteArray PayloadBytes(const Payload& payload) {
    DB_MemFile file;
    {
        // The inner scope ends the archive before the file's bytes are read, so that whatever it
        // writes on closing is included.
        DB_Archive archive(&file, true);
        archive.WriteString(payload.name);
        archive.WriteInt32(payload.value);
    }
    // This QByteArray constructor copies the bytes, so the result stays valid after the local file
    // is gone.
    return {reinterpret_cast<const char*>(file.GetData()), static_cast<qsizetype>(file.GetSize())};
}

// A complete clipboard entry: one byte of value 1, then the tool's own bytes. The recording tools
// write no copy identifier, so here the name follows the mark directly, unlike in the entries of
// the real select tool.
QByteArray Entry(const Payload& payload) { return QByteArray(1, '\1') + PayloadBytes(payload); }

// Puts entries on the clipboard in one go, as another program may.
void PutOnClipboard(const std::vector<std::pair<QString, QByteArray>>& entries) {
    // Both formats have to go into one QMimeData, because setMimeData replaces the former
    // clipboard content; two separate calls would leave just the second format. The clipboard
    // takes ownership, hence the release().
    auto data = std::make_unique<QMimeData>();
    for (const auto& [format, bytes] : entries) data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data.release());
}

// Gives an empty array both when the clipboard has no data object and when it lacks the format, so
// isEmpty() in a test means that nothing was copied under that format.
QByteArray ClipboardEntry(const QString& format) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr ? data->data(format) : QByteArray();
}

// A tool that stands in for the select tool's selection commands (or another tool) and
// records what the manager asks of it. Its clipboard payload is a name and a number.
class RecordingTool : public CDrawTool {
public:
    RecordingTool(DT_ToolContext* context, std::uint32_t capabilities, UT_String format, bool locked)
        : CDrawTool(context), m_capabilities(capabilities), m_format(std::move(format)), m_locked(locked) {}

    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] bool Supports(std::uint32_t mask) const override { return HasCapabilities(m_capabilities, mask); }
    [[nodiscard]] UT_String GetClipboardFormat() const override { return m_format; }
    [[nodiscard]] bool WorksOnLockedDrawing() const override { return m_locked; }
    [[nodiscard]] bool HasSelection() override { return selected; }
    void Deselect() override { selected = false; }
    // The assignment is intended: it sets the selection and returns true as the result.
    bool SelectAll() override { return selected = true; }
    // Records the label but leaves `selected` alone, so a test can cut or delete several times in
    // a row without selecting again.
    void DeleteSelection(const UT_String& label) override { deletes.push_back(label); }
    void SmoothSelection() override { ++smooths; }

    // Name first, then number: the same order as in PayloadBytes and PasteSelection. The three
    // have to change together, or the byte comparisons and the values read back no longer match.
    void CopySelection(DB_Archive& archive) override {
        archive.WriteString(payload.name);
        archive.WriteInt32(payload.value);
    }
    // Reads in the order of CopySelection and reports success, so one paste that reaches the tool
    // gives one element in `pasted`.
    bool PasteSelection(DB_Archive& archive) override {
        Payload read;
        read.name = archive.ReadString();
        read.value = archive.ReadInt32();
        pasted.push_back(read);
        return true;
    }

    // Public so that tests can set up a selection directly, without a drawing object behind it.
    bool selected = false;
    Payload payload{u"selection", 7};
    std::vector<Payload> pasted;
    std::vector<UT_String> deletes;
    int smooths = 0;

private:
    std::uint32_t m_capabilities;
    UT_String m_format;
    bool m_locked;
};

// The select tool gets the full set. The other two recording tools get fewer flags, and neither
// has kDeletes, which lets the tests tell apart a command handled by the current tool from one
// passed on.
constexpr std::uint32_t kSelectCapabilities = CDrawTool::kDeletes | CDrawTool::kSmooths | CDrawTool::kClipboard |
                                              CDrawTool::kEditsSelection | CDrawTool::kArranges;

// Makes recording tools for three ids and returns null for the rest. Just the select tool is said
// to work on a locked drawing. The text tool names the vector format but lacks kClipboard, so its
// format alone doesn't make it a clipboard tool.
std::unique_ptr<CDrawTool> MakeRecordingTools(std::int32_t id, DT_ToolContext* context) {
    switch (id) {
    case Manager::kSelectTool:
        return std::make_unique<RecordingTool>(context, kSelectCapabilities, Manager::kVectorFormat, true);
    case Manager::kEditTransformTool:
        return std::make_unique<RecordingTool>(context, CDrawTool::kClipboard | CDrawTool::kEditsSelection,
                                               Manager::kTextureMappingFormat, false);
    case Manager::kTextTool:
        return std::make_unique<RecordingTool>(context, CDrawTool::kEditsSelection, Manager::kVectorFormat, false);
    default:
        return nullptr;
    }
}

// The vector context's operations, recorded.
class RecordingOperations : public DT_VectorToolOperations {
public:
    void Group(DT_VectorToolContext& /*context*/, const DT_DrawingSelection& /*selection*/) override {
        calls.emplace_back("group");
    }
    void ArrangeLayers(DT_VectorToolContext& /*context*/, const DT_DrawingSelection& /*selection*/,
                       Arrange arrange) override {
        // The enumerator's number goes into the string, so send to front reads "arrange 0" and
        // send down one layer "arrange 3". Reordering the Arrange values changes these
        // expectations.
        calls.push_back("arrange " + std::to_string(static_cast<int>(arrange)));
    }
    void MergeLayers(DT_VectorToolContext& /*context*/, const DT_DrawingSelection& /*selection*/, bool toN) override {
        calls.emplace_back(toN ? "merge N" : "merge 1");
    }
    void TransformSelection(DT_VectorToolContext& /*context*/, const DT_DrawingSelection& /*selection*/,
                            const GR_Matrix2d& matrix, bool deleteSource, const UT_String& label) override {
        // Flips and rotations have to replace the selected objects and not add transformed copies.
        // A violation is reported in the test that ran the command.
        EXPECT_TRUE(deleteSource);
        // Recorded but not applied: the drawing and its selection stay as they were, so several
        // transforms can be tested in turn against the same bounding box.
        transforms.emplace_back(matrix, label);
    }

    std::vector<std::string> calls;
    std::vector<std::pair<GR_Matrix2d, UT_String>> transforms;
};

// The undo step of a drawing edit, counting what it records; its undo does nothing.
class CountingCommand : public DT_VectorDrawingCommandInterface {
public:
    std::unique_ptr<UT_Command> Execute() override { return nullptr; }
    void RecordChange(GR_VectorDrawingObj* /*drawing*/, UT_Node* /*node*/, const GR_NodeChange& /*change*/) override {
        ++m_records;
    }
    [[nodiscard]] std::size_t GetRecordCount() const override { return m_records; }
    void Store(DB_Archive& /*archive*/) const override {}
    void Load(DB_Archive& /*archive*/) override {}

private:
    std::size_t m_records = 0;
};

// Ignores the tool state and the scene number; the state file passed in is destroyed on return, so
// a step made here can't bring a tool state back.
std::unique_ptr<DT_VectorDrawingCommandInterface> MakeCountingCommand(std::unique_ptr<DB_MemFile> /*toolState*/,
                                                                      std::int32_t /*sceneNumber*/,
                                                                      bool /*withToolState*/) {
    return std::make_unique<CountingCommand>();
}

// A manager whose select, edit-transform and text tools record, over a private settings
// store, with the view's rendering context on the project's palettes.
class CommandsTest : public ManagerTest {
protected:
    // The order matters. The settings folder comes first, so that the manager is built over the
    // private store. The tool maker is installed just around Make(), which builds the recording
    // tools, and is then removed so that it can't affect a manager made later. The clipboard is
    // cleared because content left by an earlier test could enable paste.
    CommandsTest() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path() / "settings");
        view.ops.SetPaletteList(project->GetPaletteList(), 1);
        Manager::InstallToolMaker(&MakeRecordingTools);
        (void)Make();
        Manager::InstallToolMaker(nullptr);
        DT_VectorToolContext::InstallOperations(&operations);
        DT_VectorDrawingCommandInterface::InstallMaker(&MakeCountingCommand);
        QGuiApplication::clipboard()->clear();
    }
    // The manager belongs to the base class and would otherwise be destroyed after this class's
    // members, so it is reset here while the operations and the settings folder still exist. The
    // static pointer to `operations` is cleared first, and the store is turned away from the
    // folder before the folder goes.
    ~CommandsTest() override {
        DT_VectorToolContext::InstallOperations(nullptr);
        manager.reset();
        DT_VectorDrawingCommandInterface::InstallMaker(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    // Valid just for the ids that MakeRecordingTools serves. With another id the cast gives null,
    // and dereferencing it is undefined.
    [[nodiscard]] RecordingTool& Tool(std::int32_t id) const {
        return *dynamic_cast<RecordingTool*>(manager->GetTool(Manager::kVectorTable, id));
    }
    [[nodiscard]] RecordingTool& Select() const { return Tool(Manager::kSelectTool); }
    [[nodiscard]] DT_VectorToolContext& VectorContext() const {
        return *dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(Manager::kVectorTable));
    }
    [[nodiscard]] DT_DrawingSelection& Selection() const { return manager->GetSelection().GetDrawingSelection(); }
    [[nodiscard]] std::size_t Steps() const { return History().GetUndoCount(); }

    // Starts from a new GUT_CmdUI for each question, so a tick or text set by one enabler can't
    // show up in the answer of the next.
    GUT_CmdUI Ask(Enabler enabler) const {
        GUT_CmdUI ui;
        (manager.get()->*enabler)(&ui);
        return ui;
    }

    // Installed by address in the constructor, so it has to live until the destructor uninstalls
    // it.
    RecordingOperations operations;

private:
    TestFolder m_folder;
};

// A manager with its own select tool, whose clipboard payload is the vector selection, over a
// private settings store, with the view's rendering context on the project's palettes.
class SelectPayloadTest : public ManagerTest {
protected:
    // Installs no tool maker, which is what leaves the real select tool in place; the undo steps
    // are still the counting ones.
    SelectPayloadTest() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path() / "settings");
        view.ops.SetPaletteList(project->GetPaletteList(), 1);
        (void)Make();
        DT_VectorDrawingCommandInterface::InstallMaker(&MakeCountingCommand);
        QGuiApplication::clipboard()->clear();
    }
    // Same order as in CommandsTest: the manager goes while its command maker and settings folder
    // are still there.
    ~SelectPayloadTest() override {
        manager.reset();
        DT_VectorDrawingCommandInterface::InstallMaker(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }
    [[nodiscard]] CDrawTool& Select() const { return *manager->GetTool(Manager::kVectorTable, Manager::kSelectTool); }
    [[nodiscard]] std::size_t Steps() const { return History().GetUndoCount(); }
    // A line selected and copied: the clipboard's entry.
    QByteArray CopyLine() {
        (void)AddLine();
        // Selects through the select tool without making it current, so the copy that follows also
        // shows that the manager finds that tool by itself. The line stays in the drawing,
        // selected.
        EXPECT_TRUE(Select().SelectAll());
        manager->copy();
        return ClipboardEntry(kVectorMime);
    }

private:
    TestFolder m_folder;
};

// The payload's writer tag as it follows the mark and the 8-byte copy identifier.
QByteArray SelectTag() {
    // The tag is stored as a 32-bit count and then UTF-16 units of two bytes. With 13 characters
    // that is 4 + 26 = 30 bytes, in the machine's own byte order.
    const std::u16string tag = u"DT_SelectTool";
    QByteArray bytes;
    const auto count = static_cast<std::int32_t>(tag.size());
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    bytes.append(reinterpret_cast<const char*>(tag.data()), static_cast<qsizetype>(tag.size() * 2));
    return bytes;
}

TEST_F(SelectPayloadTest, CopyWithTheBrushUsesTheSelectToolAndWritesTheMarkThenItsPayload) {
    // Guards the premise: with the select tool already current, the test would not show that copy
    // falls back to it.
    ASSERT_EQ(manager->GetCurrentToolId(), Manager::kBrushTool);
    const QByteArray entry = CopyLine();
    EXPECT_EQ(manager->GetEditTool(), &Select());
    // The mark takes 1 byte, the identifier 8 and the tag 30, so the entry has to be longer than
    // 39 bytes, with the selection's data behind the tag. The identifier isn't compared.
    ASSERT_GT(entry.size(), 9 + SelectTag().size());
    EXPECT_EQ(entry.at(0), '\1');
    EXPECT_EQ(entry.mid(9, SelectTag().size()), SelectTag());

    // nothing selected: nothing is copied
    QGuiApplication::clipboard()->clear();
    // The clipboard was emptied just before, so an entry found after this copy could come from
    // nowhere else.
    Select().Deselect();
    manager->copy();
    EXPECT_TRUE(ClipboardEntry(kVectorMime).isEmpty());
}

TEST_F(SelectPayloadTest, PasteTakesTheOwnFormatAloneAndTheOlderOneOnlyWithoutIt) {
    const QByteArray entry = CopyLine();
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    const int layers = drawing.GetLayerCount();
    const GR_VersionId version = drawing.GetVersionId();
    const int refreshes = view.refreshes;
    // The same valid entry under both names: if both were read, the drawing would gain two layers
    // and not one.
    PutOnClipboard({{kVectorMime, entry}, {kOlderMime, entry}});
    manager->paste();
    EXPECT_EQ(drawing.GetLayerCount(), layers + 1);  // pasted once
    EXPECT_NE(drawing.GetVersionId(), version);
    EXPECT_GT(view.refreshes, refreshes);

    // the older format alone is read at its version (no text objects), the same layers
    PutOnClipboard({{kOlderMime, entry.left(entry.size() - 4)}});
    // Setting the clipboard again has dropped the own format, so the older one is now the only
    // choice. Its last four bytes are cut off because that version has no part for text objects.
    manager->paste();
    EXPECT_EQ(drawing.GetLayerCount(), layers + 2);
}

TEST_F(SelectPayloadTest, APastedSelectionIsOneUndoStepAndALockedDrawingTakesNone) {
    const QByteArray entry = CopyLine();
    // Drops the steps that adding the line may have left, so the count below is the paste's alone.
    History().Clear();
    PutOnClipboard({{kVectorMime, entry}});
    manager->paste();
    EXPECT_EQ(Steps(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_PASTE_OBJECT"));

    // The valid entry is still on the clipboard, so the lock is the only reason for the enabler to
    // refuse and to show the "nothing" text.
    manager->GetCurrentDrawing()->SetLocked(true);
    GUT_CmdUI ui;
    manager->updatePaste(&ui);
    EXPECT_FALSE(ui.enabled);
    EXPECT_EQ(ui.text, ToolText("IDS_DT_PASTE_NOTHING"));
    // Taken after locking, so that the lock itself can't account for a difference. The paste is
    // then called in spite of its disabled enabler: the command has to refuse on its own.
    const std::vector<std::uint8_t> before = BytesOf(*DrawingAt(0));
    manager->paste();
    EXPECT_EQ(BytesOf(*DrawingAt(0)), before);
    EXPECT_EQ(Steps(), 1U);
}

TEST_F(SelectPayloadTest, ADamagedPayloadPastesNothingRecordsNoStepAndRaisesNothing) {
    const QByteArray whole = CopyLine();
    History().Clear();
    QByteArray foreign = whole;
    // Offset 13 is 1 byte of mark, 8 of identifier and 4 of count. The tag keeps its length but is
    // no longer the select tool's, so the payload has to be turned down by content and not by
    // size.
    foreign[13] = 'X';  // the tag's first unit
    // Each entry breaks the payload at another stage of reading. The huge length consists of the
    // mark, eight identifier bytes and a four-byte count, 13 in all, which reads as 2147483647
    // with no characters behind it. Its size is given explicitly because the literal contains zero
    // bytes and would otherwise end at the first one.
    const std::vector<std::pair<const char*, QByteArray>> payloads = {
        {"ends early", whole.left(whole.size() - 2)},
        {"mark alone", QByteArray(1, '\1')},
        {"no mark", whole.mid(1)},
        {"huge string length", QByteArray("\1\0\0\0\0\0\0\0\0\xff\xff\xff\x7f", 13)},
        {"another writer", foreign},
    };
    const std::vector<std::uint8_t> before = BytesOf(*DrawingAt(0));
    auto* vector = dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(Manager::kVectorTable));
    for (const auto& [name, bytes] : payloads) {
        SCOPED_TRACE(name);
        PutOnClipboard({{kVectorMime, bytes}});
        // Whatever the reader does on bad bytes, no exception may leave the menu command, no undo
        // step may appear and the drawing has to stay byte for byte the same.
        EXPECT_NO_THROW(manager->paste());
        EXPECT_EQ(Steps(), 0U);
        EXPECT_EQ(BytesOf(*DrawingAt(0)), before);
        // A paste that gives up halfway must also close its recording, or a later edit would meet
        // a recorder that is still open.
        EXPECT_FALSE(manager->GetUndoRecorder(vector->GetDrawingAccess()).IsRecording());
    }
    // the older format is as untrusted as ours
    PutOnClipboard({{kOlderMime, whole.left(3)}});
    // Three bytes are the mark and the first two of the identifier, so reading stops before the
    // tag.
    EXPECT_NO_THROW(manager->paste());
    EXPECT_EQ(Steps(), 0U);
}

TEST_F(CommandsTest, TheEditTransformToolPastesOnlyMappingsAndNeverCuts) {
    manager->SetCurrentTool(Manager::kEditTransformTool);
    RecordingTool& transform = Tool(Manager::kEditTransformTool);
    // Both tools get a selection, so a refused command below can't be explained by nothing being
    // selected.
    transform.selected = true;
    Select().selected = true;

    // Entries that the select tool would take. The edit-transform tool must neither read them nor
    // have them passed on to the select tool.
    PutOnClipboard({{kVectorMime, Entry({u"v", 1})}, {kOlderMime, Entry({u"o", 2})}});
    EXPECT_FALSE(Ask(&Manager::updatePaste).enabled);
    manager->paste();
    EXPECT_TRUE(transform.pasted.empty());
    EXPECT_TRUE(Select().pasted.empty());

    PutOnClipboard({{kMappingMime, Entry({u"mapping", 4})}});
    const GUT_CmdUI paste = Ask(&Manager::updatePaste);
    EXPECT_TRUE(paste.enabled);
    EXPECT_EQ(paste.text, ToolText("IDS_DT_PASTE_TEXTURE_MAPPING"));
    manager->paste();
    ASSERT_EQ(transform.pasted.size(), 1U);
    EXPECT_EQ(transform.pasted[0].value, 4);

    // copy writes mappings; cut stays disabled and does nothing
    manager->copy();
    EXPECT_EQ(ClipboardEntry(kMappingMime), Entry(transform.payload));
    // The select tool has a selection and the ability to delete, yet cut isn't handed to it while
    // the edit-transform tool is current.
    EXPECT_FALSE(Ask(&Manager::updateCut).enabled);
    manager->cut();
    EXPECT_TRUE(transform.deletes.empty());
    EXPECT_TRUE(Select().deletes.empty());
}

TEST_F(CommandsTest, CutCopiesDeletesUnderItsLabelAndMarksTheContext) {
    Select().selected = true;
    EXPECT_FALSE(VectorContext().HasCutMark());
    manager->cut();
    EXPECT_EQ(ClipboardEntry(kVectorMime), Entry(Select().payload));
    EXPECT_EQ(Select().deletes, std::vector<UT_String>{ToolText("IDS_DT_CUT_OBJECT")});
    EXPECT_TRUE(VectorContext().HasCutMark());
    // A second cut has to give a new mark, so that two cuts can be told apart. It works without
    // selecting again because the recording tool keeps its selection.
    const UT_UniqueId first = VectorContext().GetCutMark();
    manager->cut();
    EXPECT_NE(VectorContext().GetCutMark(), first);

    // Delete and cut reach the same tool method; the label is what tells them apart.
    manager->OnClear();
    EXPECT_EQ(Select().deletes.back(), ToolText("IDS_DT_DELETE_OBJECT"));
}

// Enabled state and text are expected separately, as they don't always agree: in the text tool's
// row cut and copy are enabled while their texts are the "nothing" ones. A locked drawing blocks
// cut but leaves copy and the delete entry enabled.
TEST_F(CommandsTest, EnablerTextsOfCutCopyAndDelete) {
    struct Case {
        const char* name;
        std::int32_t tool;
        bool selected;
        bool locked;
        bool suspended;
        bool cut;
        const char* cutText;
        bool copy;
        const char* copyText;
        bool clear;
        const char* clearText;
    };
    const std::vector<Case> cases = {
        {"brush, selection", 7, true, false, false, true, "IDS_DT_CUT_DRAWING_OBJECT", true,
         "IDS_DT_COPY_DRAWING_OBJECT", true, "IDS_DT_DELETE_DRAWING_OBJECT"},
        {"brush, nothing selected", 7, false, false, false, false, "IDS_DT_CUT_NOTHING", false, "IDS_DT_COPY_NOTHING",
         false, "IDS_DT_DELETE_NOTHING"},
        {"edit transform, selection", 4, true, false, false, false, "IDS_DT_CUT_NOTHING", true,
         "IDS_DT_COPY_TEXTURE_MAPPING", true, "IDS_DT_DELETE_DRAWING_OBJECT"},
        {"locked drawing, selection", 7, true, true, false, false, "IDS_DT_CUT_NOTHING", true,
         "IDS_DT_COPY_DRAWING_OBJECT", true, "IDS_DT_DELETE_DRAWING_OBJECT"},
        {"suspended, selection", 7, true, false, true, false, "IDS_DT_CUT_NOTHING", false, "IDS_DT_COPY_NOTHING",
         false, "IDS_DT_DELETE_NOTHING"},
        {"text tool, selection", 25, true, false, false, true, "IDS_DT_CUT_NOTHING", true, "IDS_DT_COPY_NOTHING", true,
         "IDS_DT_DELETE_DRAWING_OBJECT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the suspension of the case before; without it the text tool's row would run
        // suspended.
        manager->Resume();
        manager->SetCurrentTool(c.tool);
        // The three recording tools get the same state, so the expected result doesn't depend on
        // which of them the manager asks.
        for (const std::int32_t id : {Manager::kSelectTool, Manager::kEditTransformTool, Manager::kTextTool})
            Tool(id).selected = c.selected;
        // Set in each round, also to false, so the lock of one case doesn't last into the next.
        manager->GetCurrentDrawing()->SetLocked(c.locked);
        if (c.suspended) manager->Suspend();
        const GUT_CmdUI cut = Ask(&Manager::updateCut);
        EXPECT_EQ(cut.enabled, c.cut);
        EXPECT_EQ(cut.text, ToolText(c.cutText));
        const GUT_CmdUI copy = Ask(&Manager::updateCopy);
        EXPECT_EQ(copy.enabled, c.copy);
        EXPECT_EQ(copy.text, ToolText(c.copyText));
        const GUT_CmdUI clear = Ask(&Manager::OnUpdateClear);
        EXPECT_EQ(clear.enabled, c.clear);
        EXPECT_EQ(clear.text, ToolText(c.clearText));
    }
}

// The delete enabler stays on for a locked drawing, as the table above shows, so the refusal has
// to come from the command. Deleting again after unlocking proves that the lock was the reason.
TEST_F(CommandsTest, DeleteOnALockedDrawingDoesNothing) {
    Select().selected = true;
    manager->GetCurrentDrawing()->SetLocked(true);
    manager->OnClear();
    manager->cut();
    EXPECT_TRUE(Select().deletes.empty());
    manager->GetCurrentDrawing()->SetLocked(false);
    manager->OnClear();
    EXPECT_EQ(Select().deletes.size(), 1U);
}

TEST_F(CommandsTest, TheTextToolCopiesCutsAndPastesThroughTheTextAccess) {
    manager->SetCurrentTool(Manager::kTextTool);
    // The recording tool stands for the text tool in the manager's eyes, while the text and its
    // selected range live in the context's text access; the test has to set up both.
    Tool(Manager::kTextTool).selected = true;
    auto* context = dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(Manager::kVectorTable));
    DT_TextAccess& text = context->GetTextAccess();
    ASSERT_NE(text.NewTextObject({0, 0}, false), nullptr);
    ASSERT_TRUE(text.GetTextLayer()->InsertText(u"word"));
    text.SelectAll();
    manager->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("word"));
    manager->cut();
    EXPECT_EQ(text.GetTextLayer()->GetText(), u"");
    // The word can come back only through the clipboard, since the cut has just emptied the layer.
    manager->paste();
    EXPECT_EQ(text.GetTextLayer()->GetText(), u"word");
    EXPECT_TRUE(operations.calls.empty());
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Ask(&Manager::updatePaste).enabled);
    // Plain text as another program would leave it is enough to enable paste while the text tool
    // is current.
    PutOnClipboard({{QStringLiteral("text/plain"), QByteArray("words")}});
    EXPECT_TRUE(Ask(&Manager::updatePaste).enabled);
}

TEST_F(CommandsTest, GroupNeedsMoreThanOneObjectOfOneKind) {
    GR_Layer* first = AddLine({0, 0}, {10, 10});
    GR_Layer* second = AddLine({20, 0}, {30, 10});
    auto textLayer = std::make_unique<GR_TextLayer>();
    // Kept before ownership moves into the node and then on to the drawing, because the selection
    // later needs the layer itself.
    GR_TextLayer* text = textLayer.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_TextNode>(std::move(textLayer));
    ASSERT_TRUE(DrawingAt(0)->InsertTextNode(UT_NodePath{0, 0}, node));

    Selection().SelectWholeLayer(*second);
    EXPECT_EQ(Selection().GetSelectedCount(), 1U);
    EXPECT_FALSE(Ask(&Manager::OnUpdateGroupSelection).enabled) << "a single object";

    // Selecting a layer adds to the selection: the second line is still in it, which makes two
    // objects of one kind.
    Selection().SelectWholeLayer(*first);
    EXPECT_TRUE(Ask(&Manager::OnUpdateGroupSelection).enabled) << "two strokes";
    manager->OnGroupSelection();
    EXPECT_EQ(operations.calls, std::vector<std::string>{"group"});

    // Now two strokes and a text layer are selected. The count would be enough, so the mixed kinds
    // are what disables grouping.
    ASSERT_TRUE(Selection().SelectTextLayer(*text));
    EXPECT_FALSE(Ask(&Manager::OnUpdateGroupSelection).enabled) << "strokes mixed with a text layer";
    // Grouping was just recorded and not carried out, so the selection contains no group to take
    // apart.
    EXPECT_FALSE(Ask(&Manager::OnUpdateUnGroupSelection).enabled);
}

TEST_F(CommandsTest, FlipsAndRotationsTurnAboutTheSelectionsCentreUnderTheirLabels) {
    GR_Layer* layer = AddLine({10, 20}, {50, 40});
    Selection().SelectWholeLayer(*layer);
    ASSERT_FALSE(Selection().IsEmpty());
    const GR_BoundingBox box = Selection().GetBoundingBox();
    const GR_Point2d centre = box.GetCenter();
    struct Case {
        Command command;
        Enabler enabler;
        GR_Matrix2d transformation;
        const char* label;
    };
    // The matrices are given about the origin; moving them to the selection's centre is the
    // manager's part. Clockwise is written as 270 degrees the other way, 3 x 90.
    const std::vector<Case> cases = {
        {&Manager::OnFlipHorizontal, &Manager::OnUpdateFlipHorizontal, GR_Matrix2d::Scaling(-1, 1),
         "IDS_DT_FLIP_HORIZONTAL"},
        {&Manager::OnFlipVertical, &Manager::OnUpdateFlipVertical, GR_Matrix2d::Scaling(1, -1), "IDS_DT_FLIP_VERTICAL"},
        {&Manager::OnRotate90CounterClockwise, &Manager::OnUpdateRotate90CounterClockwise,
         GR_Matrix2d::Rotation(1.5707963267948966), "IDS_DT_ROT_90_CCW"},
        {&Manager::OnRotate180, &Manager::OnUpdateRotate180, GR_Matrix2d::Rotation(3.141592653589793),
         "IDS_DT_ROT_180"},
        {&Manager::OnRotate90Clockwise, &Manager::OnUpdateRotate90Clockwise, GR_Matrix2d::Rotation(4.71238898038469),
         "IDS_DT_ROT_90_CW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(Ask(c.enabler).enabled);
        operations.transforms.clear();
        (manager.get()->*c.command)();
        ASSERT_EQ(operations.transforms.size(), 1U);
        const auto& [matrix, label] = operations.transforms[0];
        EXPECT_EQ(label, ToolText(c.label));
        // Compares with the helper's result, so it proves just that the manager uses the helper.
        // The fixed centre below checks the helper itself.
        EXPECT_EQ(matrix, DT_Util::MakeSelectionTransform(Selection(), c.transformation));
        const GR_Point2d fixed = matrix.TransformPoint(centre);
        EXPECT_NEAR(fixed.x, centre.x, 1e-9);
        EXPECT_NEAR(fixed.y, centre.y, 1e-9);
    }
    // a horizontal flip maps the box's left edge onto its right edge
    const GR_Matrix2d flip = DT_Util::MakeSelectionTransform(Selection(), GR_Matrix2d::Scaling(-1, 1));
    // With a box from x = 10 to 50, for example, the centre is 30 and the left edge goes to 2 x 30
    // - 10 = 50, the right edge, while y stays.
    const GR_Point2d left = flip.TransformPoint({box.GetMin().x, centre.y});
    EXPECT_NEAR(left.x, box.GetMax().x, 1e-9);
    EXPECT_NEAR(left.y, centre.y, 1e-9);
    // clockwise is three quarter turns the other way
    const GR_Matrix2d quarter = DT_Util::MakeSelectionTransform(Selection(), GR_Matrix2d::Rotation(1.5707963267948966));
    const GR_Matrix2d clockwise = DT_Util::MakeSelectionTransform(Selection(), GR_Matrix2d::Rotation(4.71238898038469));
    // A corner, because the centre stays put under each of these rotations and would prove
    // nothing.
    const GR_Point2d probe{box.GetMin().x, box.GetMax().y};
    const GR_Point2d thrice = quarter.TransformPoint(quarter.TransformPoint(quarter.TransformPoint(probe)));
    const GR_Point2d once = clockwise.TransformPoint(probe);
    EXPECT_NEAR(thrice.x, once.x, 1e-9);
    EXPECT_NEAR(thrice.y, once.y, 1e-9);

    // arrange and merge reach the context; a locked drawing disables them all
    manager->OnSendToFront();
    manager->OnSendDownOneLayer();
    manager->OnMergeXLayersToN();
    EXPECT_EQ(operations.calls, (std::vector<std::string>{"arrange 0", "arrange 3", "merge N"}));
    manager->GetCurrentDrawing()->SetLocked(true);
    for (const Case& c : cases) EXPECT_FALSE(Ask(c.enabler).enabled);
    EXPECT_FALSE(Ask(&Manager::OnUpdateSendToFront).enabled);
}

// Small is chosen before large, so the test also shows that a new choice takes the tick from the
// old one.
TEST_F(CommandsTest, LargeGapClosingTicksOnlyItsEntryAndIsStored) {
    manager->OnAutoGapSmall();
    manager->OnAutoGapLarge();
    const std::vector<std::pair<Enabler, bool>> entries = {
        {&Manager::OnUpdateAutoGapDisabled, false},
        {&Manager::OnUpdateAutoGapSmall, false},
        {&Manager::OnUpdateAutoGapMedium, false},
        {&Manager::OnUpdateAutoGapLarge, true},
    };
    for (const auto& [enabler, ticked] : entries) {
        const GUT_CmdUI ui = Ask(enabler);
        EXPECT_TRUE(ui.enabled);
        EXPECT_EQ(ui.check, ticked);
        EXPECT_EQ(ui.menuCheck, ticked);
    }
    EXPECT_EQ(manager->GetOptions()->GetGapClosing(), 3);
    // The default of -1 can't be mistaken for a stored choice, so reading 3 proves that the
    // setting was written.
    EXPECT_EQ(PR_Preferences::ReadInt(u"DrawingTools", u"GapClosing", -1), 3);
}

// Records the pen-style broadcasts it hears.
class PenListener : public GR_PenStyleObserverInterface {
public:
    // Registered by address for its own lifetime. Copying is ruled out because a copy would have
    // another address that was never registered, and the destructor keeps the observable from
    // calling a dead listener.
    PenListener() { GR_PenStyleObservable::Instance().AddObserver(this); }
    PenListener(const PenListener&) = delete;
    PenListener& operator=(const PenListener&) = delete;
    ~PenListener() override { GR_PenStyleObservable::Instance().RemoveObserver(this); }
    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override { heard.push_back(data); }
    std::vector<OB_PenStyleUpdateData> heard;
};

TEST_F(CommandsTest, ApplyTabletPressureTogglesThePenAndBroadcastsCode4) {
    GR_PenStyleManager::Instance().Initialize();
    CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    ASSERT_NE(pen, nullptr);
    const bool before = pen->GetPressureApplies();
    // Created after the pen styles are initialized, so it hears the command's broadcast and none
    // from the setup.
    PenListener listener;
    manager->OnApplyTabletPressure();
    EXPECT_EQ(pen->GetPressureApplies(), !before);
    ASSERT_EQ(listener.heard.size(), 1U);
    const OB_PenStyleUpdateData& data = listener.heard[0];
    EXPECT_EQ(data.code, 4);
    EXPECT_FALSE(data.firstFlag);
    EXPECT_TRUE(data.secondFlag);
    EXPECT_EQ(data.editPhase, 0);
    EXPECT_EQ(data.one, 1);
    const GUT_CmdUI ui = Ask(&Manager::OnUpdateApplyTabletPressure);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.menuCheck, !before);
    // The style manager is a singleton that outlives the test, so the second toggle also puts the
    // pen back as it was.
    manager->OnApplyTabletPressure();
    EXPECT_EQ(pen->GetPressureApplies(), before);
}

TEST_F(CommandsTest, ShowStrokesDrawsItsOverlayUntilTheCellMoves) {
    GR_GraphicOps ops;
    EXPECT_FALSE(manager->DrawStrokesOverlay(ops));
    // Two separate states: the switch decides whether drawing does anything, while this tells
    // whether an overlay is present for the current cell.
    EXPECT_FALSE(manager->HasShowStrokeOverlay());
    const GUT_CmdUI off = Ask(&Manager::OnUpdateCommandShowHideStroke);
    EXPECT_FALSE(off.check);
    EXPECT_EQ(off.text, UT_FormatWString(UT_GetLocalizedString("IDS_COMMON_SHOWHIDE_SHOW"),
                                         UT_GetLocalizedString("IDS_VIEWOPTIONS_STROKES_SHOWHIDE")));

    const int refreshes = view.refreshes;
    manager->OnCommandShowHideStroke();
    EXPECT_GT(view.refreshes, refreshes);
    EXPECT_TRUE(Ask(&Manager::OnUpdateCommandShowHideStroke).check);
    EXPECT_TRUE(manager->DrawStrokesOverlay(ops));
    EXPECT_TRUE(manager->HasShowStrokeOverlay());
    // Moving to another frame drops the overlay but leaves the switch on, so the next draw makes
    // it again. Adding a line afterwards drops it in the same way.
    GoTo(vectorId, 3);
    EXPECT_FALSE(manager->HasShowStrokeOverlay());
    EXPECT_TRUE(manager->DrawStrokesOverlay(ops));
    (void)AddLine();
    EXPECT_FALSE(manager->HasShowStrokeOverlay());
}

TEST_F(CommandsTest, SwitchesOfTheToolOptions) {
    manager->OnCommandSnapContour();
    EXPECT_TRUE(Ask(&Manager::OnUpdateCommandSnapContour).menuCheck);
    EXPECT_EQ(PR_Preferences::ReadInt(u"DrawingTools", u"SnapToContour", -1), 1);
    manager->OnMergeToTopLayer();
    EXPECT_TRUE(Ask(&Manager::OnUpdateMergeToTopLayer).menuCheck);
    EXPECT_EQ(PR_Preferences::ReadInt(u"DrawingTools", u"DrawOnTop", -1), 1);
    manager->OnDrawBehindLayer();
    const GUT_CmdUI behind = Ask(&Manager::OnUpdateDrawBehindLayer);
    // This entry shows its state by `check` and by its text, which offers to turn the switch off
    // once it is on; the menu tick stays clear.
    EXPECT_TRUE(behind.check);
    EXPECT_FALSE(behind.menuCheck);
    EXPECT_EQ(behind.text, UT_FormatWString(UT_GetLocalizedString("IDS_COMMON_TURNONOFF_OFF"),
                                            ToolText("IDS_DT_DRAW_BEHIND")));
    // away from a vector level nothing is ticked
    GoTo(soundId, 0);
    // The options themselves were not switched back; on a sound level the enablers just stop
    // showing them as on.
    EXPECT_FALSE(Ask(&Manager::OnUpdateCommandSnapContour).check);
    EXPECT_FALSE(Ask(&Manager::OnUpdateDrawBehindLayer).check);
}

// What the scene views ask of the drawing tools through the views' interface.
TEST_F(CommandsTest, TheSceneViewsSeeTheManagerInUseAndItsOnTopSwitch) {
    CToolManagerInterface& views = *manager;
    manager->SetActive(true);
    EXPECT_EQ(views.IsActiveWithTool(), manager->GetCurrentTool() != nullptr);
    ASSERT_NE(manager->GetCurrentTool(), nullptr);
    manager->SetActive(false);
    EXPECT_FALSE(views.IsActiveWithTool());
    manager->SetActive(true);

    // The switch starts from the configuration; drawing on the top layer is another switch.
    const bool layerOnTop = manager->GetOptions()->GetDrawOnTop();
    // Both values are tried, so at least one differs from the configured start. The layer option
    // has to keep its value throughout, which shows that the two switches don't share a setting.
    for (const bool on : {true, false}) {
        views.SetDrawOnTop(on);
        EXPECT_EQ(views.IsDrawOnTop(), on);
        EXPECT_EQ(manager->GetOptions()->GetShowCurrentDrawingOnTop(), on);
        EXPECT_EQ(manager->GetOptions()->GetDrawOnTop(), layerOnTop);
    }
}

}  // namespace
