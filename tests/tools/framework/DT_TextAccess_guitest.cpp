/*
 * Drives the text access object through the fixture's helpers for keys, input method commits, the
 * clipboard and direct calls, then compares the drawing's first text with what is expected. The
 * undo stack is checked beside the text: its count shows how edits are grouped into steps and its
 * label shows which kind of edit was recorded. Font properties, the pen style and the clipboard
 * are shared by the whole process, so the tests set them before the call that reads them. Later
 * tests cover objects that vanish under the access, hit testing and path searches.
 */
#include "tests/tools/framework/TextAccessTestSupport.h"

#include "drawing/text/GR_TextFormat.h"
#include "geometry/GR_BezierPath2d.h"
#include "platform/UT_LocalizedString.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Data = OB_FontPropUpdateData;
constexpr std::uint32_t kShiftHeld = PL_KeyModifiers::kShift;
constexpr std::uint32_t kControlHeld = PL_KeyModifiers::kControl;

// The expected label goes through the same string lookup as the program's own texts, so no wording
// is fixed here.
UT_String Typing() { return UT_GetLocalizedString("IDS_DT_TEXT_TYPING", "DT_Strings"); }
UT_String PropertyChange() { return UT_GetLocalizedString("IDS_DT_TEXT_PROPERTY_CHANGE", "DT_Strings"); }

// The conversion goes by the string's length and not by a terminator, so a NUL inside the text
// reaches the clipboard.
void SetClipboard(const UT_String& text) { QGuiApplication::clipboard()->setText(QString::fromStdU16String(text)); }

// Counts the pen-style broadcasts it hears.
class PenSpy : public GR_PenStyleObserverInterface {
public:
    // Registration lasts as long as the object, so a spy declared halfway through a test hears
    // only what is broadcast from there on.
    PenSpy() { GR_PenStyleObservable::Instance().AddObserver(this); }
    ~PenSpy() override { GR_PenStyleObservable::Instance().RemoveObserver(this); }
    // A copy would not be registered by the constructor above, yet its destructor would still ask
    // for removal.
    PenSpy(const PenSpy&) = delete;
    PenSpy& operator=(const PenSpy&) = delete;
    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override { codes.push_back(data.code); }

    // Codes are kept in the order of arrival, so a comparison with a list also checks how many
    // broadcasts came.
    std::vector<std::int32_t> codes;
};

// Finds half of a UTF-16 pair standing alone. In D83D DE00 the high unit is followed by a low one
// and both are passed over; in "x", D800, "y" the high unit has no partner and the result is true.
bool HasLoneSurrogate(const UT_String& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Steps over the low half of a complete pair; otherwise the next round would meet it
            // without its high half and report it as lone.
            ++i;
        } else if (high || low) {
            return true;
        }
    }
    return false;
}

// ---- Typing steps ----------------------------------------------------------------------------

TEST_F(TextAccessTest, ThreeCharactersAndBackspaceAreOneStepWhoseUndoLeavesTheEmptyObjectEdited) {
    NewObject();
    Type(u"abc");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(FirstText(), u"ab");
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Typing());

    // A single undo has to take back the three characters and the Backspace together, so the text
    // becomes empty and not "abc".
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(FirstText(), u"");
    ASSERT_NE(Text().GetTextLayer(), nullptr) << "the tool state brings the edited object back";
    // The access must point at the layer that is in the drawing now, not at one it remembered from
    // before the undo.
    EXPECT_EQ(Text().GetTextLayer(), DrawingAt(0)->GetFirstTextNode()->GetTextLayer());
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(FirstText(), u"ab");
}

TEST_F(TextAccessTest, NavigationUndoAndPasteEachBeginANewTypingStep) {
    NewObject();
    Type(u"ab");
    // Left puts the caret between a and b and also closes the running step, which is why the c
    // that follows is counted separately.
    Key(Qt::Key_Left);
    Type(u"c");
    EXPECT_EQ(FirstText(), u"acb");
    EXPECT_EQ(History().GetUndoCount(), 2U) << "type, Left, type";

    // The caret stands behind the c, so two pastes give "ac" + "xy" + "xy" + "b" and raise the
    // count from 2 to 4.
    SetClipboard(u"xy");
    Key(Qt::Key_V, {}, kControlHeld);
    Key(Qt::Key_V, {}, kControlHeld);
    EXPECT_EQ(FirstText(), u"acxyxyb");
    EXPECT_EQ(History().GetUndoCount(), 4U) << "each Ctrl+V is a step";

    Key(Qt::Key_Z, {}, kControlHeld);
    EXPECT_EQ(FirstText(), u"acxyb");
    Type(u"q");  // after an undo typing starts a step of its own, and the redo list goes
    // The undo left three steps and the q adds one, so the count is 4 again although the second
    // paste is gone.
    EXPECT_EQ(History().GetUndoCount(), 4U);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(FirstText(), u"acxyb");
}

TEST_F(TextAccessTest, KeysInsertTheirCharacterOrNothing) {
    struct Case {
        const char* name;
        std::int32_t key;
        std::uint32_t modifiers;
        // The text the key event carries, which is separate from the key code: Escape brings a
        // control character that must not end up in the object.
        UT_String typed;
        UT_String text;  // after the key in an object holding "ab", caret at the end
        std::size_t steps;
    };
    // The tab becomes four spaces. Delete at the end changes no text but is still expected to
    // count as one step, while Ctrl+X without a selection counts none.
    const std::vector<Case> cases = {
        {"Tab (the layer keeps a tab as spaces)", Qt::Key_Tab, 0, u"\t", u"ab    ", 1},
        {"Return", Qt::Key_Return, 0, u"\r", u"ab\r", 1},
        {"Enter", Qt::Key_Enter, 0, u"\r", u"ab\r", 1},
        {"Insert", Qt::Key_Insert, 0, {}, u"ab", 0},
        {"Up", Qt::Key_Up, 0, {}, u"ab", 0},
        {"Down", Qt::Key_Down, 0, {}, u"ab", 0},
        {"Shift", Qt::Key_Shift, kShiftHeld, {}, u"ab", 0},
        {"Control", Qt::Key_Control, kControlHeld, {}, u"ab", 0},
        {"Alt", Qt::Key_Alt, 0, {}, u"ab", 0},
        {"Escape types no control character", Qt::Key_Escape, 0, u"\x1b", u"ab", 0},
        {"Delete at the end", Qt::Key_Delete, 0, {}, u"ab", 1},
        {"Ctrl+X without a selection", Qt::Key_X, kControlHeld, {}, u"ab", 0},
    };
    for (const Case& c : cases) {
        // The expected counts are absolute, so each round depends on the new object starting with
        // an empty undo stack.
        NewObject(u"ab");
        (void)Text().GetTextLayer()->MoveToEnd();
        Key(c.key, c.typed, c.modifiers);
        EXPECT_EQ(FirstText(), c.text) << c.name;
        EXPECT_EQ(History().GetUndoCount(), c.steps) << c.name;
        // The object still holds text, so ending the edit leaves it in the drawing. The text root
        // is then removed, or FirstText would find this object again in the next round.
        Text().EndEditing();
        (void)DrawingAt(0)->RemoveNode(DrawingAt(0)->GetTextRoot());
    }
}

TEST_F(TextAccessTest, SurrogatePairsAreTypedWholeAndStepsNeverSplitThem) {
    NewObject();
    Key(Qt::Key_A, u"a");
    Key(Qt::Key_unknown, u"\U0001F600");
    Key(Qt::Key_B, u"b");
    EXPECT_EQ(FirstText(), u"a\U0001F600b");

    // The emoji takes two UTF-16 units, so the text is four units long: a at 0, the pair at 1 and
    // 2, b at 3. Left from 4 gives 3, then jumps over the pair to 1, then 0.
    std::vector<std::int32_t> positions;
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_Left);
        positions.push_back(Text().GetTextLayer()->GetCursorPosition());
    }
    EXPECT_EQ(positions, (std::vector<std::int32_t>{3, 1, 0})) << "Left from the end lands before the emoji";
    // The same jump in the other direction: 0 to 1, then over both units to 3.
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(Text().GetTextLayer()->GetCursorPosition(), 3);
    // Extending the selection from 3 must take in both halves; a step of one unit would select
    // only the low surrogate.
    Key(Qt::Key_Left, {}, kShiftHeld);
    EXPECT_EQ(Text().GetTextLayer()->GetSelectedText(), u"\U0001F600");
    Key(Qt::Key_End);

    // The first Backspace removes the b and the second the whole emoji. Were only one unit
    // removed, a lone high surrogate would stay behind the a.
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(FirstText(), u"a");
}

TEST_F(TextAccessTest, AnInputMethodCommitInsertsAllItsCharactersInOneStep) {
    NewObject(u"x");
    (void)Text().GetTextLayer()->MoveToEnd();
    // Both characters arrive in one call, so they form one step, while the next commit does not
    // join it as typed keys would.
    Text().CommitInput(u"日本");
    EXPECT_EQ(FirstText(), u"x日本");
    EXPECT_EQ(History().GetUndoCount(), 1U);
    Text().CommitInput(u"語");
    EXPECT_EQ(History().GetUndoCount(), 2U) << "one step per commit";
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(FirstText(), u"x日本");
}

TEST_F(TextAccessTest, TheCanvasTakesInputMethodTextOnlyWhileAnObjectIsEdited) {
    QWidget canvas;
    // Handing over the widget does not switch the input method on by itself; that follows the
    // start and end of editing.
    Text().SetFocusWidget(&canvas);
    EXPECT_FALSE(canvas.testAttribute(Qt::WA_InputMethodEnabled));
    NewObject(u"x");
    EXPECT_TRUE(canvas.testAttribute(Qt::WA_InputMethodEnabled));
    Text().EndEditing();
    EXPECT_FALSE(canvas.testAttribute(Qt::WA_InputMethodEnabled));
    // The canvas lives on this test's stack, so the access lets go of it before it is destroyed.
    Text().SetFocusWidget(nullptr);
}

// ---- The Edit menu's clipboard -----------------------------------------------------------------

TEST_F(TextAccessTest, EditCutAndPasteAreEachOneUndoStep) {
    NewObject(u"one two");
    // The arguments are a start and a length: three characters from position 4 of "one two" are
    // "two".
    Text().GetTextLayer()->SetSelection(4, 3);
    manager->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("two"));
    EXPECT_EQ(History().GetUndoCount(), 0U) << "copying changes nothing";

    manager->cut();
    EXPECT_EQ(FirstText(), u"one ");
    EXPECT_EQ(History().GetUndoCount(), 1U);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(FirstText(), u"one two") << "undo brings the word back";

    Text().GetTextLayer()->SetSelection(0, 3);
    SetClipboard(u"six");
    manager->paste();
    EXPECT_EQ(FirstText(), u"six two");
    // The cut was undone and no longer counts. The paste removes the selected "one" and inserts
    // "six" in a single step, so the count is 1 and one undo restores both.
    EXPECT_EQ(History().GetUndoCount(), 1U);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(FirstText(), u"one two");
}

TEST_F(TextAccessTest, HostileClipboardTextIsCleanedAndPastedWhole) {
    // The length is given because a constructor that looks for the terminator would stop after the
    // a.
    const UT_String nul(u"a\0b", 3);
    const UT_String lone = UT_String(u"x") + char16_t(0xD800) + u"y" + char16_t(0xDC00);
    // 1 << 20 is 1,048,576 characters, enough to show that a long paste is neither cut short nor
    // split into several steps.
    const UT_String big(std::size_t{1} << 20, u'm');
    for (const UT_String& pasted : {nul, lone, big}) {
        NewObject();
        SetClipboard(pasted);
        Text().Paste();
        const UT_String text = FirstText();
        // These two checks do not depend on CleanText. The comparison after them shows only that
        // the paste gives the same result as the cleaner.
        EXPECT_FALSE(HasLoneSurrogate(text));
        EXPECT_EQ(text.find(u'\0'), UT_String::npos);
        EXPECT_EQ(text, DT_TextAccess::CleanText(pasted));
        EXPECT_EQ(History().GetUndoCount(), 1U);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(FirstText(), u"");
        // The undo has emptied the text, so ending the edit removes the object and the next
        // round's FirstText cannot meet it.
        Text().EndEditing();
    }
}

TEST(DT_TextAccessClean, TypedTextKeepsPrintableCharactersAndLineBreaks) {
    const UT_String lone = UT_String(u"x") + char16_t(0xDC00) + u"y";
    // The lone half is replaced one for one by U+FFFD, so the length and the position of the y
    // stay the same.
    EXPECT_EQ(DT_TextAccess::CleanText(lone), UT_String(u"x") + char16_t(0xFFFD) + u"y");
    // Carriage return is the single form of a line break: the pair \r\n counts as one break and
    // gives one \r, a lone \n becomes \r, and \r stays.
    EXPECT_EQ(DT_TextAccess::CleanText(u"a\r\nb\nc\rd"), u"a\rb\rc\rd");
    // The length of 4 brings the NUL into the input along with the other three control characters;
    // all four are dropped.
    EXPECT_EQ(DT_TextAccess::CleanText(UT_String(u"\x01\x1b\x7f\0", 4)), u"");
    // The tab is the control character that is kept here, and a complete surrogate pair passes
    // unchanged.
    EXPECT_EQ(DT_TextAccess::CleanText(u"\t\U0001F600"), u"\t\U0001F600");
}

// ---- Font properties ------------------------------------------------------------------------------

TEST_F(TextAccessTest, NewSharedFontPropertiesHoldTheDefaults) {
    const FUI_FontProps props;
    EXPECT_EQ(props.format.font, 0);
    EXPECT_EQ(props.format.size, 12);
    EXPECT_FALSE(props.format.bold);
    EXPECT_FALSE(props.format.italic);
    EXPECT_EQ(props.GetVariant(), 0);
    EXPECT_EQ(props.alignment, 0);
    EXPECT_EQ(props.format.spacing, 0) << "value 13";
    EXPECT_TRUE(props.format.kerning) << "flag 14";
    EXPECT_EQ(props.reservedA + props.reservedB + props.indent + props.lineSpacing, 0);
    EXPECT_EQ(props.format.colorId, 0U);
    // The sequence matters as much as the content: 13 and 14 follow directly on 5, 8 comes last,
    // and 7 is not in the list.
    EXPECT_EQ((std::vector<std::int32_t>(std::begin(Data::kApplyOrder), std::end(Data::kApplyOrder))),
              (std::vector<std::int32_t>{1, 2, 3, 4, 5, 13, 14, 6, 9, 10, 11, 12, 8}));
}

TEST_F(TextAccessTest, ANewObjectTakesEverySharedPropertyAndThePenColour) {
    // This is a reference to the shared set, so the assignments below change what the next new
    // object takes over. They have to come before NewObject.
    FUI_FontProps& props = FUI_FontPropObservable::instance().GetProperties();
    props.format.size = 20;
    props.format.italic = true;
    // Variant 2 is stored as two flags in the format: B is set and A is clear.
    props.SetVariant(2);
    props.format.spacing = 3;
    props.format.kerning = false;
    props.alignment = 1;
    props.reservedA = 4;
    props.lineSpacing = 7;
    // The id is built from a high and a low part, so (0, 9) appears as plain 9 in the text
    // format's 64-bit colour.
    GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(UT_UniqueId(0, 9));
    NewObject();
    const GR_TextLayer& layer = *Text().GetTextLayer();
    const GR_TextFormat& format = layer.GetCursorFormat();
    EXPECT_EQ(format.size, 20);
    EXPECT_TRUE(format.italic);
    EXPECT_TRUE(format.variantB);
    EXPECT_FALSE(format.variantA);
    EXPECT_EQ(format.spacing, 3);
    EXPECT_FALSE(format.kerning);
    EXPECT_EQ(format.colorId, 9U);
    EXPECT_EQ(layer.GetAlignment(), 1);
    EXPECT_EQ(layer.GetReservedA(), 4);
    EXPECT_EQ(layer.GetLineSpacing(), 7);
    EXPECT_EQ(Text().GetPropertyMirror().format, format);
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(TextAccessTest, BoldChangesTheTypingFormatWithoutASelectionAndIsAStepWithOne) {
    NewObject(u"word");
    FUI_FontPropObservable::instance().GetProperties().format.bold = true;
    (void)Text().ApplyFontProperty(Data{Data::kBold, true}, false);
    // No existing character changes here, only the format for the next typed ones, so there is
    // nothing to undo.
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_TRUE(Text().GetTextLayer()->GetCursorFormat().bold);

    // With all four characters selected the same call alters stored text, and that has to be
    // undoable.
    Text().GetTextLayer()->SetSelection(0, 4);
    (void)Text().ApplyFontProperty(Data{Data::kBold, true}, false);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), PropertyChange());

    (void)Text().ApplyFontProperty(Data{Data::kAlignment, true}, false);
    EXPECT_EQ(History().GetUndoCount(), 2U) << "paragraph values are recorded without a selection too";
}

TEST_F(TextAccessTest, MovingTheCaretIntoRedTextMakesThePenRedWithoutCallingTheManagerBack) {
    // The high 32 bits hold 5 and the low 32 bits hold 7, which is the same colour as
    // UT_UniqueId(5, 7) on the pen's side.
    constexpr std::uint64_t kRed = 0x500000007ULL;
    NewObject(u"ab");
    GR_TextLayer& layer = *Text().GetTextLayer();
    layer.SelectAll();
    ASSERT_TRUE(layer.SetColorId(kRed));
    ASSERT_TRUE(layer.MoveToEnd());
    // Both spies are created after the text has been coloured and the caret moved to the end, so
    // they hear only what the Left key causes.
    FontPropSpy spy;
    PenSpy pen;
    // Only the difference counts, since the setup may already have sent updates to the tool.
    const int before = Tool().fontUpdates;

    Key(Qt::Key_Left);
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(), UT_UniqueId(5, 7));
    EXPECT_EQ(FUI_FontPropObservable::instance().GetProperties().format.colorId, kRed);
    EXPECT_EQ(spy.heard, (std::vector<std::int32_t>{Data::kAll}));
    EXPECT_EQ(pen.codes, (std::vector<std::int32_t>{ToInt(GR_PenStyleChange::kLineColor)}));
    EXPECT_EQ(Tool().fontUpdates, before) << "the manager sent it";
    // A broadcast from elsewhere does reach the tool. This shows that the unchanged count above is
    // not simply a missing connection.
    FUI_FontPropObservable::instance().NotifyObservers(nullptr, Data{Data::kBold, false});
    EXPECT_EQ(Tool().fontUpdates, before + 1) << "the manager hears the font panel";
}

// ---- Objects --------------------------------------------------------------------------------------

TEST_F(TextAccessTest, NewDeleteMoveAndWidthAreStepsThatUndo) {
    ASSERT_NE(Text().NewTextObject({5, 5}, true), nullptr);
    EXPECT_EQ(History().GetUndoLabel(), UT_String(DT_TextAccess::kNewLabel));

    // The three calls belong together in this order: the snapshot keeps the state before the move,
    // Translate changes the object, and CommitMove records the difference as one step.
    Text().TakeSnapshot();
    Text().Translate({10, 0});
    Text().CommitMove();
    EXPECT_EQ(History().GetUndoLabel(), UT_String(DT_TextAccess::kMoveLabel));
    const double moved = Text().GetCorners()[0].x;
    ASSERT_TRUE(History().Undo());
    EXPECT_DOUBLE_EQ(DrawingAt(0)->GetFirstTextNode()->GetTextLayer()->GetCorners()[0].x, moved - 10);
    // The move is put back before the width steps, so the undo further down starts from the moved
    // object.
    ASSERT_TRUE(History().Redo());

    Text().SetTextWidth(300);
    EXPECT_TRUE(Text().IsFixedWidth());
    Text().SetTextWidthMode(0);
    EXPECT_FALSE(Text().IsFixedWidth());
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DT_SET_TEXT_WIDTH_MODE", "DT_Strings"));
    // Takes back only the change of mode, so the box is fixed again as SetTextWidth left it.
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(DrawingAt(0)->GetFirstTextNode()->GetTextLayer()->GetFixedWidth());

    // Taken while the empty object is still in the drawing. Equal bytes after the undo mean that
    // the node returns with its content and its place in the tree.
    const std::vector<std::uint8_t> bytes = BytesOf(*DrawingAt(0));
    Text().EndEditing();  // the text is empty: the object goes
    EXPECT_EQ(DrawingAt(0)->GetFirstTextNode(), nullptr);
    EXPECT_EQ(History().GetUndoLabel(), UT_String(DT_TextAccess::kDeleteLabel));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(*DrawingAt(0)), bytes) << "back at its path";
}

TEST_F(TextAccessTest, AfterUndoingTheCurrentObjectsCreationTypingDoesNothing) {
    ASSERT_NE(Text().NewTextObject({0, 0}, true), nullptr);
    Type(u"ab");
    manager->SetActive(false);  // no tool state comes back: the access keeps its old pointer
    // The typing and the creation are two steps, so it takes two undos until the node has left the
    // drawing.
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    ASSERT_EQ(DrawingAt(0)->GetFirstTextNode(), nullptr);
    // Remembered so that the calls below can be shown to add no step, whichever way they try to
    // reach the text.
    const std::size_t steps = History().GetUndoCount();

    Type(u"cd");  // under ASan any read of the deleted layer fails here
    Key(Qt::Key_Backspace);
    Text().CommitInput(u"x");
    Text().Paste();
    Text().SetTextWidth(10);
    EXPECT_EQ(Text().GetTextLayer(), nullptr) << "a path that leads nowhere clears the object";
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(DrawingAt(0)->GetFirstTextNode(), nullptr);
}

TEST_F(TextAccessTest, AClickOnTwoOverlappingObjectsPicksTheFirstOfTheTextTree) {
    ASSERT_NE(Text().NewTextObject({0, 0}, false, nullptr), nullptr);
    // Inserted straight into the layer, without the typing path, to give the first object some
    // text.
    ASSERT_TRUE(Text().GetTextLayer()->InsertText(u"first"));
    const GR_TextLayer* first = Text().GetTextLayer();
    ASSERT_NE(Text().NewTextObject({0, 0}, false, first, {5, 0}), nullptr);
    const std::array<GR_Point2d, 4> corners = first->GetCorners();
    // The midpoint of two opposite corners is the centre of the first box; it is then shifted by 2
    // along x.
    const GR_Point2d inside{(corners[0].x + corners[2].x) / 2 + 2, (corners[0].y + corners[2].y) / 2};
    // With no current object, the layer found below must come from the hit test and cannot be a
    // leftover.
    Text().SetTextLayer(nullptr);
    ASSERT_TRUE(Text().HitText(inside, true));
    EXPECT_EQ(Text().GetTextLayer(), first);
    EXPECT_FALSE(Text().HitText({corners[2].x + 1000, corners[2].y + 1000}, false));

    // The selection is made first so that an extent of 0 later proves that PlaceCaret emptied it.
    Text().GetTextLayer()->SelectAll();
    Text().SetTextLayer(nullptr);
    Text().PlaceCaret(inside);
    ASSERT_EQ(Text().GetTextLayer(), first);
    EXPECT_EQ(first->GetSelectionExtent(), 0) << "a click empties the selection";

    // The path is a diagonal of the first box, and it must report both overlapping objects, not
    // just the first as a click does.
    GR_BezierPath2d lasso;
    lasso.AppendLine(corners[0], corners[2]);
    std::vector<GR_TextLayer*> found;
    Text().FindTextObjectsInPath(lasso, found);
    EXPECT_EQ(found.size(), 2U);
    GR_BezierPath2d far;
    far.AppendLine({corners[2].x + 1000, corners[2].y + 1000}, {corners[2].x + 1010, corners[2].y + 1010});
    // Emptied by hand so that results of the first search cannot be taken for hits of the second.
    found.clear();
    Text().FindTextObjectsInPath(far, found);
    EXPECT_TRUE(found.empty());

    EXPECT_TRUE(DT_TextAccess::IsPointInBox({1, 1}, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}));
    EXPECT_FALSE(DT_TextAccess::IsPointInBox({5, 1}, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}));
    // A diamond: inside its bounding box but outside its edges.
    EXPECT_FALSE(DT_TextAccess::IsPointInBox({0.5, 0.5}, {{{2, 0}, {4, 2}, {2, 4}, {0, 2}}}));
    // The diamond's centre is (2, 2) and its edges lie where the x and y distances add up to 2.
    // This point gives 0.5 + 0.5 = 1 and is inside; the one before gives 1.5 + 1.5 = 3 and is
    // outside.
    EXPECT_TRUE(DT_TextAccess::IsPointInBox({2.5, 1.5}, {{{2, 0}, {4, 2}, {2, 4}, {0, 2}}}));
}

}  // namespace
