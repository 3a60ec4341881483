/*
 * Takes a text swap command through undo, redo and undo again, and compares the bytes of the whole
 * drawing at each step. The setup makes two text objects and resets the history. A command that
 * has to bring a node back is made before the change, while the node can still be stored; one that
 * removes or reorders is made after it. Execute applies the command and gives its inverse, or null
 * when the node or the drawing cannot be found. Other tests cover the text root, the size, the
 * drawing key and an undo from another frame.
 */
#include "tests/tools/framework/TextAccessTestSupport.h"

#include "tools/framework/DT_DrawingLocator.h"
#include "tools/framework/DT_SwapTextLayerCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = DT_TextSwapKind;

// A drawing with the text objects "one" and "two" at the paths {0, 0} and {0, 1}, edited
// through the manager's text access.
class SwapTextLayerTest : public TextAccessTest {
public:
    void SetUp() override {
        for (const char16_t* text : {u"one", u"two"}) {
            ASSERT_NE(Text().NewTextObject({0, 0}, false), nullptr);
            ASSERT_TRUE(Text().GetTextLayer()->InsertText(text));
        }
        // Resets the history after the setup, so that a later Undo meets the test's own change.
        History().Init();
    }

    [[nodiscard]] GR_VectorDrawingObj& Drawing() const { return *DrawingAt(0); }
    // Null when no text node is at the path: the cast passes a null node through and rejects one
    // of another type.
    [[nodiscard]] GR_TextLayer* LayerAt(const UT_NodePath& path) const {
        auto* node = dynamic_cast<GR_TextNode*>(Drawing().GetTextNodeAtPath(path));
        return node != nullptr ? node->GetTextLayer() : nullptr;
    }
    [[nodiscard]] std::unique_ptr<DB_MemFile> ToolState() const { return DT_SaveToolState(manager.get()); }
};

// Each kind, made after its change as the callers make it: undo gives the bytes from before,
// redo the bytes from after, and the inverse has the kind of the table.
TEST_F(SwapTextLayerTest, EachKindUndoesItsChangeAndAnswersItsInverse) {
    struct Case {
        const char* name;
        // Makes the change and returns the command that takes it back.
        std::function<std::unique_ptr<DT_SwapTextLayerCommand>(SwapTextLayerTest&)> change;
        Kind inverse;
        bool rereads;  // the font properties are re-read
    };
    const std::vector<Case> cases = {
        {"0: a new object", [](SwapTextLayerTest& t) {
             // The object has to exist first, because the command reads its path from the node.
             // Undoing means removing it, so the command itself has the kind kRemove.
             GR_TextNode* node = t.Text().NewTextObject({9, 9}, false);
             return std::make_unique<DT_SwapTextLayerCommand>(node, UT_NodePath(node), &t.Drawing(), Kind::kRemove,
                                                              t.ToolState());
         }, Kind::kInsert, false},
        {"1: a deleted object", [](SwapTextLayerTest& t) {
             UT_Node* node = t.Drawing().GetTextNodeAtPath({0, 0});
             // Made while the node is still in the drawing, since the undo has to insert it again
             // after it is gone.
             auto undo = std::make_unique<DT_SwapTextLayerCommand>(node, UT_NodePath{0, 0}, &t.Drawing(),
                                                                   Kind::kInsert, t.ToolState());
             (void)t.Drawing().RemoveNode(node);
             return undo;
         }, Kind::kRemove, false},
        {"2: a text change", [](SwapTextLayerTest& t) {
             // Stores the node with its old text. Made after the insertion, it would keep "xyz"
             // and the undo would change nothing.
             auto undo = std::make_unique<DT_SwapTextLayerCommand>(t.Drawing().GetTextNodeAtPath({0, 1}),
                                                                   UT_NodePath{0, 1}, &t.Drawing(),
                                                                   Kind::kReplaceText, t.ToolState());
             (void)t.LayerAt({0, 1})->InsertText(u"xyz");
             return undo;
         }, Kind::kReplaceText, true},
        {"3: a move", [](SwapTextLayerTest& t) {
             auto undo = std::make_unique<DT_SwapTextLayerCommand>(t.Drawing().GetTextNodeAtPath({0, 0}),
                                                                   UT_NodePath{0, 0}, &t.Drawing(),
                                                                   Kind::kReplaceMove, t.ToolState());
             t.LayerAt({0, 0})->Translate({40, -3});
             return undo;
         }, Kind::kReplaceMove, true},
        {"4: a reordering", [](SwapTextLayerTest& t) {
             UT_Node* node = t.Drawing().GetTextNodeAtPath({0, 0});
             // The node has to leave its parent before the unique pointer takes it, or it would
             // have two owners. One object then remains, at {0, 0}, which makes {0, 1} the end of
             // the list.
             node->Detach();
             std::unique_ptr<UT_Node> moved(node);
             EXPECT_TRUE(t.Drawing().InsertTextNode({0, 1}, moved));
             // A reordering needs no stored node: the place the object left and the place it went
             // to are enough to move it back.
             return std::make_unique<DT_SwapTextLayerCommand>(nullptr, UT_NodePath{0, 0}, &t.Drawing(), Kind::kMove,
                                                              t.ToolState(), UT_NodePath{0, 1});
         }, Kind::kMove, false},
    };
    // The cases share one drawing. Each ends on an undo that restores its starting bytes, so the
    // next one begins with "one" and "two" again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = BytesOf(Drawing());
        std::unique_ptr<DT_SwapTextLayerCommand> undo = c.change(*this);
        const Bytes after = BytesOf(Drawing());
        // A change that altered nothing would make the comparisons below pass without testing
        // anything.
        ASSERT_NE(before, after);
        // Created after the change, so it hears just what the undo sends. The count is checked
        // before the redo runs.
        FontPropSpy spy;
        std::unique_ptr<UT_Command> redo = undo->Execute();
        ASSERT_NE(redo, nullptr);
        EXPECT_EQ(BytesOf(Drawing()), before);
        EXPECT_EQ(std::count(spy.heard.begin(), spy.heard.end(), OB_FontPropUpdateData::kReread), c.rereads ? 1 : 0);
        auto* inverse = dynamic_cast<DT_SwapTextLayerCommand*>(redo.get());
        ASSERT_NE(inverse, nullptr);
        EXPECT_EQ(inverse->GetKind(), c.inverse);
        EXPECT_TRUE(inverse->HasToolState());
        // Moving back exchanges the two paths: a command from {0, 0} to {0, 1} has an inverse from
        // {0, 1} to {0, 0}.
        if (c.inverse == Kind::kMove) {
            EXPECT_EQ(inverse->GetPath(), undo->GetSecondPath());
            EXPECT_EQ(inverse->GetSecondPath(), undo->GetPath());
        }
        // The redo gives an undo in turn. Running that one as well shows that the chain does not
        // end after one round.
        std::unique_ptr<UT_Command> again = redo->Execute();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(BytesOf(Drawing()), after);
        ASSERT_NE(again->Execute(), nullptr);
        EXPECT_EQ(BytesOf(Drawing()), before) << "the stored node can be read back again";
    }
}

TEST_F(SwapTextLayerTest, InsertingIntoADrawingWithoutTextMakesTheTextRoot) {
    auto undo = std::make_unique<DT_SwapTextLayerCommand>(Drawing().GetTextNodeAtPath({0, 0}), UT_NodePath{0, 0},
                                                          &Drawing(), Kind::kInsert, nullptr);
    // The text access lets go of its layer before the root and the nodes under it are removed.
    Text().SetTextLayer(nullptr);
    (void)Drawing().RemoveNode(Drawing().GetTextRoot());
    ASSERT_EQ(Drawing().GetTextRoot(), nullptr);
    // The drawing has no text root at this point, so the command has to make one before its node
    // can go to {0, 0}.
    ASSERT_NE(undo->Execute(), nullptr);
    ASSERT_NE(LayerAt({0, 0}), nullptr);
    EXPECT_EQ(LayerAt({0, 0})->GetText(), u"one");
}

TEST_F(SwapTextLayerTest, AMissingNodeOrDrawingGivesNoInverseAndChangesNothing) {
    const Bytes before = BytesOf(Drawing());
    for (const Kind kind : {Kind::kRemove, Kind::kReplaceText, Kind::kReplaceMove, Kind::kMove}) {
        // The node passed in exists, but {0, 7} and {0, 8} lead nowhere. The path decides, so the
        // command finds nothing to act on and leaves the drawing alone.
        DT_SwapTextLayerCommand command(Drawing().GetTextNodeAtPath({0, 0}), UT_NodePath{0, 7}, &Drawing(), kind,
                                        nullptr, UT_NodePath{0, 8});
        EXPECT_EQ(command.Execute(), nullptr) << static_cast<int>(kind);
    }
    EXPECT_EQ(BytesOf(Drawing()), before);

    // Made while the level still exists, so the command holds a proper drawing key. Removing the
    // level next leaves that key pointing at nothing.
    DT_SwapTextLayerCommand command(nullptr, UT_NodePath{0, 0}, &Drawing(), Kind::kRemove, nullptr);
    Scene().RemoveLevel(vectorId, false);
    EXPECT_EQ(command.Execute(), nullptr);
    // The locator reports failure by throwing a string literal, so the handler has to take a
    // `const char*`; one for std::exception would not match.
    try {
        (void)DT_DrawingLocator::GetVectorDrawing(command.GetDrawingKey());
        ADD_FAILURE() << "a deleted level is not found";
    } catch (const char* failure) {
        EXPECT_EQ(std::string(failure), "DT_VectorDrawingCommand::GetDrawingWithInfo invalid level");
    }
}

TEST_F(SwapTextLayerTest, TheSizeCountsTheStoredNodeAndTheKeyNamesTheDrawing) {
    UT_Node* node = Drawing().GetTextNodeAtPath({0, 0});
    DB_MemFile file;
    {
        // Writes the node by itself to learn how many bytes a stored copy takes. The archive ends
        // with this block, before the file size is read.
        DB_Archive archive(&file, true);
        GR_VectorDrawingObj::WriteLayerNode(archive, *node);
    }
    const DT_SwapTextLayerCommand replace(node, UT_NodePath{0, 0}, &Drawing(), Kind::kReplaceText, nullptr);
    EXPECT_EQ(replace.GetSize(), static_cast<std::uint32_t>(file.GetSize()) + UT_StreamCommand::kOverheadSize);
    // A removal stores no node even when it is given one, so its size is the overhead alone.
    const DT_SwapTextLayerCommand remove(node, UT_NodePath{0, 0}, &Drawing(), Kind::kRemove, nullptr);
    EXPECT_EQ(remove.GetSize(), UT_StreamCommand::kOverheadSize);
    EXPECT_FALSE(remove.HasStoredNode());

    EXPECT_EQ(replace.GetDrawingKey().level, vectorId);
    EXPECT_EQ(replace.GetDrawingKey(), DT_DrawingLocator::FindDrawingKey(&Drawing()));
    // Belongs to no scene, so the search has no level or frame to name and answers with the empty
    // key.
    GR_VectorDrawingObj stray;
    EXPECT_TRUE(DT_DrawingLocator::FindDrawingKey(&stray).IsNone());
}

TEST_F(SwapTextLayerTest, UndoAfterMovingToAnotherFrameReturnsToTheFrameOfTheChange) {
    // Typing goes to the object the text access is on, so the second one is chosen first. Its text
    // becomes "two!" at frame 0.
    Text().SetNodePath({0, 1});
    Type(u"!");
    // Leaves the frame of the change. The undo has to act on the drawing at frame 0 and bring the
    // current frame back there.
    GoTo(vectorId, 3);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame(), 0);
    EXPECT_EQ(LayerAt({0, 1})->GetText(), u"two");
    ASSERT_NE(Text().GetTextLayer(), nullptr) << "the text tool edits the object again";
    // The undo may have put another node in place of the edited one, so the access is compared
    // with the layer now found at the path.
    EXPECT_EQ(Text().GetTextLayer(), LayerAt({0, 1}));
}

}  // namespace
