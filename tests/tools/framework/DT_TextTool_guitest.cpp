/*
 * Sends presses, drags, releases, double clicks and keys through the tool manager to the real text
 * tool, on a view where one pixel is one model unit. After each gesture the tests look at the
 * tool's state, the text objects in the drawing and the undo steps. Expected positions are worked
 * out in model units and turned into pixels by the fixture. The history is often emptied after the
 * setup so that the counts cover only the gesture under test.
 */
#include "tests/render/views/ViewTestSupport.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/framework/DT_TextAccess.h"
#include "tools/framework/DT_TextTool.h"

#include "drawing/GR_PenStyleManager.h"
#include "drawing/GR_TextNode.h"
#include "drawing/text/FUI_FontPropObservable.h"
#include "drawing/text/GR_TextLayer.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "canvas/VS_Matrix4.h"
#include "platform/UT_LocalizedString.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

UT_String ToolLabel(const char* key) { return UT_GetLocalizedString(key, "DT_Strings"); }

// Measures the edge from corner 0 to corner 1 as a length, so it also holds for a turned box.
// Being a length, it cannot show whether the box was flipped.
double WidthOf(const std::array<GR_Point2d, 4>& corners) {
    return std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
}

// The real text tool current in a manager whose view maps pixels to model units one to one.
class TextToolTest : public ManagerTest {
protected:
    TextToolTest() : m_services(&services) {
        // One pixel per model unit, the model origin at the view's centre, model y up.
        view.ops.SetViewport(0, 0, kViewPixels, kViewPixels);
        VS_Matrix4 projection = VS_Matrix4::MakeIdentity();
        // Clip space runs from -1 to 1, so 2 units are spread over 2048 pixels. Model x = 1024
        // gives 1024 * 2 / 2048 = 1, the right edge, and model 0 lies in the middle.
        projection.Scale(2.0F / kViewPixels, 2.0F / kViewPixels, 1.0F);
        view.ops.SetProjectionMatrix(projection);
        Make();
        manager->SetActive(true);
        manager->SetCurrentTool(DT_DrawingToolManager::kTextTool);
        services.toolManager = manager.get();
        FUI_FontPropObservable::instance().GetProperties() = FUI_FontPropObservable::Properties();
        GR_PenStyleManager::Instance().Initialize();
        // Comes last so that tests start without steps from the setup.
        History().Init();
    }
    // The font properties are shared by the process, so changes made by a test are dropped here.
    ~TextToolTest() override { FUI_FontPropObservable::instance().GetProperties() = FUI_FontPropObservable::Properties(); }

    // The cast holds only while the text tool is the current one, as the constructor leaves it.
    [[nodiscard]] DT_TextTool& Tool() const { return *dynamic_cast<DT_TextTool*>(manager->GetCurrentTool()); }
    [[nodiscard]] DT_TextAccess& Text() const {
        return dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable))
            ->GetTextAccess();
    }
    // Walks the chain of text nodes. The frame must already hold a drawing, so for an empty cell
    // the drawing is checked first.
    [[nodiscard]] int TextCount(std::int32_t frame = 0) const {
        int count = 0;
        for (const GR_TextNode* node = DrawingAt(frame)->GetFirstTextNode(); node != nullptr;
             node = node->GetNextTextNode())
            ++count;
        return count;
    }
    [[nodiscard]] GR_TextLayer* FirstLayer() const {
        const GR_TextNode* node = DrawingAt(0)->GetFirstTextNode();
        return node != nullptr ? node->GetTextLayer() : nullptr;
    }
    // A power of two makes the scale 2 / 2048 exact in a float, which the tight 1e-9 comparisons
    // benefit from.
    static constexpr std::int32_t kViewPixels = 2048;

    // Pointer events carry whole pixels, so the position is rounded to the nearest one instead of
    // being cut off.
    [[nodiscard]] UT_Point Pixel(GR_Point2d model) const {
        const GR_Point2d p = view.ops.ModelToScreen(model);
        return {static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y))};
    }
    // Press, drags one step at a time along x to the end, release.
    void DragInSteps(UT_Point from, UT_Point to, std::int32_t step) {
        (void)Pointer(DT_ToolManager::kPress, from);
        // The step must be positive; its sign is chosen here so that the same loop runs to the
        // right and to the left. From 10 to 50 with step 40 there is one drag, at x = 50.
        const std::int32_t direction = to.x >= from.x ? step : -step;
        // The drags stay at the starting height, and only the release uses the end point's y. If
        // start and end have the same x, no drag is sent at all.
        for (std::int32_t x = from.x + direction; direction > 0 ? x <= to.x : x >= to.x; x += direction)
            (void)Pointer(DT_ToolManager::kDrag, {x, from.y});
        (void)Pointer(DT_ToolManager::kRelease, to);
    }
    void Click(UT_Point point) {
        (void)Pointer(DT_ToolManager::kPress, point);
        (void)Pointer(DT_ToolManager::kRelease, point);
    }
    // A fixed-width box dragged out from (0, 0) to x, its undo steps forgotten.
    void FixedBox(std::int32_t x) {
        // A step as long as the whole way sends a single drag. The width must be above 100, or the
        // box would stay automatic.
        DragInSteps({0, 0}, {x, 0}, x);
        History().Init();
    }
    bool Key(int code, const std::u16string& text = {}) { return manager->HandleKeyDown(PL_KeyCode(code), false, text); }

    // Stands before m_services so that it is built first and destroyed after the scope that points
    // to it.
    FakeCommandServices services;

private:
    ServicesScope m_services;
};

// ---- New boxes -------------------------------------------------------------------------------

TEST_F(TextToolTest, AClickOnEmptyCanvasMakesAnAutomaticWidthObjectInOneStepAndEditsIt) {
    Click({10, 10});
    ASSERT_EQ(TextCount(), 1);
    EXPECT_FALSE(FirstLayer()->GetFixedWidth());
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), ToolLabel("IDS_DT_NEW_TEXT_OBJECT"));
    EXPECT_EQ(Tool().GetState(), DT_TextTool::State::kEditing);
    EXPECT_TRUE(manager->IsTextEditing());
    // One undo removes the whole object, so the click has left nothing outside its single step.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(TextCount(), 0);
}

TEST_F(TextToolTest, AClickOnAnEmptyCellMakesTheDrawingAndTheObjectAsOneStep) {
    GoTo(vectorId, 7);
    ASSERT_EQ(DrawingAt(7), nullptr);
    Click({10, 10});
    ASSERT_NE(DrawingAt(7), nullptr);
    EXPECT_EQ(TextCount(7), 1);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    // The step carries the label of the drawing and not of the text object, and undoing it takes
    // both away together.
    EXPECT_EQ(History().GetUndoLabel(), ToolLabel("IDS_DT_CREATE_DRAWING"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingAt(7), nullptr);
}

TEST_F(TextToolTest, ABoxOfAHundredUnitsStaysAutomaticAndOneMoreIsAFixedWidth) {
    // The box starts at x = 10, so a right edge of 110 is exactly 100 wide and stays automatic,
    // while 111 makes 101 and becomes fixed. A fixed box costs two steps, one for the new object
    // and one for its width.
    struct Case {
        std::int32_t right;
        bool fixed;
        std::size_t steps;
    };
    for (const Case& c : {Case{50, false, 1}, Case{110, false, 1}, Case{111, true, 2}, Case{310, true, 2}}) {
        SCOPED_TRACE(c.right);
        // Drops the steps of the previous round, including the deletion caused by Escape on its
        // empty text.
        History().Init();
        DragInSteps({10, 10}, {c.right, 12}, c.right - 10);
        GR_TextLayer* layer = Text().ResolveTextLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetFixedWidth(), c.fixed);
        if (c.fixed) {
            EXPECT_NEAR(layer->GetWidth(), c.right - 10.0, 1e-9);
            EXPECT_EQ(History().GetUndoLabel(), ToolLabel("IDS_DT_SET_TEXT_WIDTH"));
        }
        EXPECT_EQ(History().GetUndoCount(), c.steps);
        (void)Key(Qt::Key_Escape);
    }
}

// ---- Width handle ----------------------------------------------------------------------------

TEST_F(TextToolTest, TheWidthHandleStopsAtAHundredAndNeverFlipsTheBox) {
    FixedBox(200);
    const std::array<GR_Point2d, 4> corners = Text().GetCorners();
    ASSERT_NEAR(WidthOf(corners), 200.0, 1e-9);
    // Corner 2 carries the width handle, and the pointer needs its place in pixels.
    const UT_Point handle = Pixel(corners[2]);
    EXPECT_EQ(Tool().GetCursorId(handle), DT_TextTool::kWidthCursor);

    // Pulling a box of 200 by 400 to the left would lead to -200. In steps of 5 the drag passes
    // through 100 and through zero, so both the lower limit and the change of sign are tried.
    DragInSteps(handle, {handle.x - 400, handle.y}, 5);
    EXPECT_NEAR(WidthOf(Text().GetCorners()), 100.0, 1e-9);
    // The width above is a length and would also read 100 for a mirrored box, so the order of the
    // corners is checked as well.
    EXPECT_LT(Text().GetCorners()[0].x, Text().GetCorners()[1].x) << "the box kept its direction";
    EXPECT_EQ(History().GetUndoLabel(), ToolLabel("IDS_DT_SET_TEXT_WIDTH"));
    EXPECT_EQ(Tool().GetState(), DT_TextTool::State::kEditing);
}

TEST_F(TextToolTest, ADoubleClickOnTheHandleOfAFixedWidthBoxReturnsItToAutomaticWidth) {
    FixedBox(200);
    UT_Point handle = Pixel(Text().GetCorners()[2]);
    handle.x -= 30;  // within 40 units
    ASSERT_TRUE(Pointer(DT_ToolManager::kDoubleClick, handle));
    EXPECT_FALSE(Text().IsFixedWidth());
    // FixedBox has emptied the history, so this one step is the change of mode alone.
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), ToolLabel("IDS_DT_SET_TEXT_WIDTH_MODE"));
}

TEST_F(TextToolTest, ADoubleClickOnTextSelectsAllOfItAndStartsTheCaret) {
    FixedBox(200);
    // The same key code serves for all letters; the text passed with it decides what is inserted.
    for (const char16_t c : std::u16string(u"Hello")) (void)Key(Qt::Key_A, std::u16string(1, c));
    // The corners are read while the object is at hand, because the click that follows ends the
    // editing.
    const std::array<GR_Point2d, 4> box = FirstLayer()->GetCorners();
    Click({1500, 1500});
    ASSERT_EQ(Tool().GetState(), DT_TextTool::State::kIdle);
    // Half the sum of two opposite corners is the centre of the box, well away from its edges and
    // the handle.
    ASSERT_TRUE(Pointer(DT_ToolManager::kDoubleClick, Pixel((box[0] + box[2]) / 2.0)));
    EXPECT_EQ(Tool().GetState(), DT_TextTool::State::kEditing);
    EXPECT_TRUE(Tool().HasSelection());
    EXPECT_EQ(Text().GetTextLayer()->GetSelectedText(), u"Hello");
}

TEST_F(TextToolTest, FeedbackWhileEditingIsTheSelectionTheBoxOutlineAndTheHandle) {
    FixedBox(200);
    for (const char16_t c : std::u16string(u"Hi")) (void)Key(Qt::Key_A, std::u16string(1, c));
    ASSERT_TRUE(Tool().SelectAll());
    RecordingCanvas canvas;
    GR_GraphicOps ops;
    (void)ops.SetCanvas(&canvas);
    // Attaching the canvas may already have recorded calls. Clearing them makes the first recorded
    // name belong to DrawFeedback.
    canvas.Clear();
    Tool().DrawFeedback(ops);

    std::vector<std::string> names;
    std::vector<std::vector<double>> colors;
    // -1 means that no line strip has begun yet; the first one turns the counter on.
    int outlineVertices = -1;
    for (const RecordingCanvas::Call& call : canvas.GetCalls()) {
        names.push_back(call.op);
        if (call.op == "AddColor") colors.push_back(call.args);
        if (call.op == "BeginLineStrip" && outlineVertices < 0) outlineVertices = 0;
        // Only vertices set while exactly two colours have been seen are counted. The first colour
        // belongs to the selection and the second to the outline, so vertices after a third colour
        // stay out.
        if (call.op == "AddVertex" && outlineVertices >= 0 && colors.size() == 2) ++outlineVertices;
    }
    ASSERT_GE(colors.size(), 2U);
    EXPECT_EQ(names.front(), "BeginTriangleFan") << "the selection comes first";
    EXPECT_EQ(colors[0], (std::vector<double>{64, 128, 255, 96}));
    EXPECT_EQ(colors[1], (std::vector<double>{0, 200, 255, 255}));
    // A line strip does not close by itself: four corners plus the first one again make 5.
    EXPECT_EQ(outlineVertices, 5);
}

TEST_F(TextToolTest, AColourChangeOfThePenColoursTheSelectedTextAsOneStep) {
    FixedBox(200);
    for (const char16_t c : std::u16string(u"Hi")) (void)Key(Qt::Key_A, std::u16string(1, c));
    ASSERT_TRUE(Tool().SelectAll());
    History().Init();
    CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    ASSERT_NE(pen, nullptr);
    const UT_UniqueId saved = pen->GetLineColorId();
    // The pen gets its new colour before the hook is called, because the update data is given only
    // a code here.
    pen->SetLineColorId(UT_UniqueId(77));
    OB_PenStyleUpdateData change;
    // The colour already differs at this point, so an unchanged history shows that the code
    // decides and not the pen's value.
    change.code = 1;
    Tool().SetColorHook(*pen, change);
    EXPECT_EQ(History().GetUndoCount(), 0U) << "only colour changes are taken";
    change.code = 2;
    Tool().SetColorHook(*pen, change);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), ToolLabel("IDS_DT_TEXT_PROPERTY_CHANGE"));
    ASSERT_NE(Text().ResolveTextLayer(), nullptr);
    (void)Text().GetTextLayer()->MoveToStart();
    (void)Text().GetTextLayer()->MoveRight();
    // After moving to the start and one to the right, the caret stands behind the H and its format
    // shows that letter's colour.
    EXPECT_EQ(Text().GetTextLayer()->GetCursorFormat().colorId, static_cast<std::uint64_t>(UT_UniqueId(77).GetValue()));
    pen->SetLineColorId(saved);
}

// ---- States ----------------------------------------------------------------------------------

TEST_F(TextToolTest, APressOutsideWhileEditingOnlyEndsTheEditingAndASecondPressMakesANewObject) {
    // Something has to be typed after this click, since an object with empty text would be deleted
    // when the editing ends and the counts below would change.
    Click({10, 10});
    (void)Key(Qt::Key_A, u"a");
    ASSERT_EQ(TextCount(), 1);
    Click({600, 600});
    EXPECT_EQ(Tool().GetState(), DT_TextTool::State::kIdle);
    EXPECT_FALSE(manager->IsTextEditing());
    EXPECT_EQ(TextCount(), 1) << "the first press starts no new box";
    Click({600, 600});
    EXPECT_EQ(TextCount(), 2);
}

TEST_F(TextToolTest, KeysReachTheTextWhileEditingAndABorderDragIsOneMoveStep) {
    FixedBox(200);
    for (const char16_t c : std::u16string(u"Hi")) (void)Key(Qt::Key_A, std::u16string(1, c));
    EXPECT_EQ(FirstLayer()->GetText(), u"Hi");
    History().Init();

    const std::array<GR_Point2d, 4> before = Text().GetCorners();
    // Corners 0 and 3 bound the side edge away from the handle, so its middle is a place to grab
    // the border and not the width.
    const GR_Point2d edgeMiddle = (before[0] + before[3]) / 2.0;
    EXPECT_EQ(Tool().GetCursorId(Pixel(edgeMiddle)), DT_TextTool::kMoveCursor);
    const UT_Point from = Pixel(edgeMiddle);
    (void)Pointer(DT_ToolManager::kPress, from);
    (void)Pointer(DT_ToolManager::kDrag, {from.x + 20, from.y + 30});
    (void)Pointer(DT_ToolManager::kDrag, {from.x + 50, from.y + 70});
    (void)Pointer(DT_ToolManager::kRelease, {from.x + 50, from.y + 70});
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_String(DT_TextAccess::kMoveLabel));
    const std::array<GR_Point2d, 4> after = Text().GetCorners();
    // The drags went to 20 and then to 50 pixels from the press. The result is 50 and not 70, so
    // the offsets are not added up.
    EXPECT_NEAR(after[0].x - before[0].x, 50.0, 1e-9);
    EXPECT_NEAR(after[0].y - before[0].y, -70.0, 1e-9) << "model y points up";
    EXPECT_EQ(Tool().GetState(), DT_TextTool::State::kEditing);
}

TEST_F(TextToolTest, EscapeOnEmptyTextDeletesItAndUndoBringsTheEmptyObjectBack) {
    Click({10, 10});
    // Forgets the creation, so the label checked below can come only from the deletion.
    History().Init();
    (void)Key(Qt::Key_Escape);
    EXPECT_EQ(TextCount(), 0);
    EXPECT_EQ(Tool().GetState(), DT_TextTool::State::kIdle);
    EXPECT_EQ(History().GetUndoLabel(), UT_String(DT_TextAccess::kDeleteLabel));
    ASSERT_TRUE(History().Undo());
    ASSERT_EQ(TextCount(), 1);
    EXPECT_EQ(FirstLayer()->GetText(), u"");
}

TEST_F(TextToolTest, ThePointerShowsAddOverEmptyCanvasAndTextOverAnObject) {
    EXPECT_EQ(Tool().GetCursorId({500, 500}), DT_TextTool::kAddTextCursor);
    FixedBox(200);
    (void)Key(Qt::Key_A, u"W");
    // Ends the editing, so the pointer is tested over a finished object. The W typed before keeps
    // that object from being deleted as empty.
    Click({900, 900});
    const GR_TextNode* node = DrawingAt(0)->GetFirstTextNode();
    ASSERT_NE(node, nullptr);
    const std::array<GR_Point2d, 4> box = node->GetTextLayer()->GetCorners();
    EXPECT_EQ(Tool().GetCursorId(Pixel((box[0] + box[2]) / 2.0)), DT_TextTool::kTextCursor);
}

// ---- Caret and stored state ------------------------------------------------------------------

TEST_F(TextToolTest, TheCaretBlinksAtHalfTheFlashTimeAndStaysSteadyWithoutOne) {
    EXPECT_EQ(DT_TextTool::CaretPeriod(1000), 500);
    // The half is a whole number: 1001 / 2 gives 500. Zero and negative flash times give 0, which
    // means no blinking.
    EXPECT_EQ(DT_TextTool::CaretPeriod(1001), 500);
    EXPECT_EQ(DT_TextTool::CaretPeriod(0), 0);
    EXPECT_EQ(DT_TextTool::CaretPeriod(-1), 0);

    const int saved = QApplication::cursorFlashTime();
    // Has to be set before the click, because the timer gets its interval when the editing starts.
    QApplication::setCursorFlashTime(1000);
    Click({10, 10});
    EXPECT_TRUE(Tool().GetCaretTimer()->isActive());
    EXPECT_EQ(Tool().GetCaretTimer()->interval(), 500);
    (void)Key(Qt::Key_Escape);
    EXPECT_FALSE(Tool().GetCaretTimer()->isActive());

    QApplication::setCursorFlashTime(0);
    // Escape deleted the first, empty object, so this click at the same place finds empty canvas
    // and makes a new one.
    Click({10, 10});
    EXPECT_EQ(Tool().GetState(), DT_TextTool::State::kEditing);
    EXPECT_FALSE(Tool().GetCaretTimer()->isActive()) << "a steady caret needs no timer";
    QApplication::setCursorFlashTime(saved);
}

TEST_F(TextToolTest, TheStoredStateIsTheStateAndWhileEditingTheObjectsPath) {
    Click({10, 10});
    const UT_NodePath path = Text().GetNodePath();
    ASSERT_FALSE(path.IsEmpty());
    DB_MemFile file;
    {
        // The inner block ends the writing archive before the file is rewound and read.
        DB_Archive archive(&file, true);
        ASSERT_TRUE(Tool().WriteSelection(archive));
    }
    file.Rewind();
    {
        DB_Archive archive(&file, false);
        // The stored form starts with the state, 1 while editing, followed by the length of the
        // object's path.
        EXPECT_EQ(archive.ReadInt32(), 1);
        EXPECT_EQ(static_cast<std::size_t>(archive.ReadInt32()), path.GetLength());
    }

    (void)Key(Qt::Key_A, u"x");
    // The typed x keeps the object in the drawing when this click ends the editing; otherwise the
    // stored path would lead nowhere.
    Click({900, 900});
    ASSERT_EQ(Tool().GetState(), DT_TextTool::State::kIdle);
    // The same bytes are read a second time, now by the tool itself, which must find the object by
    // its path and resume editing.
    file.Rewind();
    {
        DB_Archive archive(&file, false);
        ASSERT_TRUE(Tool().ReadSelection(archive));
    }
    EXPECT_EQ(Tool().GetState(), DT_TextTool::State::kEditing);
    EXPECT_EQ(Text().GetNodePath(), path);
    EXPECT_TRUE(manager->IsTextEditing());

    DB_MemFile idle;
    {
        DB_Archive archive(&idle, true);
        // State 0 stands alone with no path behind it. Reading it must also leave the editing that
        // is still running from the previous part.
        archive.WriteInt32(0);
    }
    idle.Rewind();
    DB_Archive archive(&idle, false);
    ASSERT_TRUE(Tool().ReadSelection(archive));
    EXPECT_EQ(Tool().GetState(), DT_TextTool::State::kIdle);
    EXPECT_EQ(Text().GetTextLayer(), nullptr);
}

}  // namespace
