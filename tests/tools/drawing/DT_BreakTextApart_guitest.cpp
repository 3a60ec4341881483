/*
 * Tests the command that breaks selected text apart: a text of several characters becomes one text
 * object per visible character, and a text of a single letter becomes a layer of strokes. Most
 * tests add text with AddText, run Break and compare the drawing with strings, placements or
 * outlines known beforehand, because the command replaces the source object. Undo must bring the
 * source back in one step. One test measures a letter with FreeType directly to check the outlines
 * that the strokes are made from, and the last covers when the command is enabled.
 */
#include "tests/render/views/ViewTestSupport.h"
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/drawing/DT_DrawingTools.h"
#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_TextAccess.h"

#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/text/FUI_FontPropObservable.h"
#include "drawing/text/FM_FontRecords.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <cmath>
#include <vector>

namespace {

constexpr double kTolerance = 1e-6;

// An affine transform is fixed by its effect on three points not in a line, so these probes
// compare the whole matrix.
void ExpectSameMatrix(const GR_Matrix2d& actual, const GR_Matrix2d& expected) {
    const GR_Point2d probes[] = {{0, 0}, {1, 0}, {0, 1}};
    for (const GR_Point2d& probe : probes) {
        const GR_Point2d a = actual.TransformPoint(probe);
        const GR_Point2d e = expected.TransformPoint(probe);
        EXPECT_NEAR(a.x, e.x, kTolerance);
        EXPECT_NEAR(a.y, e.y, kTolerance);
    }
}

// A manager with the drawing tools installed and the select tool current; the texts are made
// in the first drawing and selected.
class BreakTextApartTest : public ManagerTest {
protected:
    // The services scope is set up in the initialiser list, so it is in place before the tools are
    // installed and the manager is made.
    BreakTextApartTest() : m_services(&services) {
        DT_InstallDrawingTools();
        Make();
        manager->SetActive(true);
        manager->SetCurrentTool(DT_DrawingToolManager::kSelectTool);
        services.toolManager = manager.get();
        // These font properties sit in a shared instance, so they are put back to their defaults
        // lest an earlier test influence the text made here.
        FUI_FontPropObservable::instance().GetProperties() = FUI_FontPropObservable::Properties();
    }
    ~BreakTextApartTest() override {
        // The manager goes while the drawing tools are still installed, the reverse of the
        // constructor's order.
        manager.reset();
        DT_UninstallDrawingTools();
    }

    [[nodiscard]] DT_VectorToolContext& Context() const {
        return *dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
    }
    [[nodiscard]] DT_DrawingSelection& Selection() const { return manager->GetSelection().GetDrawingSelection(); }
    [[nodiscard]] GR_VectorDrawingObj& Drawing() const { return *DrawingAt(0); }

    // A new text object holding the text, placed by the matrix and selected; no undo step.
    GR_TextLayer* AddText(const UT_String& text, const GR_Matrix2d& placement = {}) {
        DT_TextAccess& access = Context().GetTextAccess();
        GR_TextNode* node = access.NewTextObject({0, 0}, false);
        EXPECT_NE(node, nullptr);
        GR_TextLayer* layer = node->GetTextLayer();
        EXPECT_TRUE(text.empty() || layer->InsertText(text));
        layer->SetPlacement(placement);
        access.SetTextLayer(nullptr);
        (void)Selection().SelectTextLayer(*layer);
        // Drops the step of making the object, so a later count of one belongs to Break alone.
        History().Init();
        return layer;
    }
    [[nodiscard]] std::vector<GR_TextLayer*> Texts() const {
        std::vector<GR_TextLayer*> texts;
        for (const GR_TextNode* node = Drawing().GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode())
            texts.push_back(node->GetTextLayer());
        return texts;
    }
    [[nodiscard]] std::vector<UT_String> Strings() const {
        std::vector<UT_String> strings;
        for (const GR_TextLayer* layer : Texts()) strings.push_back(layer->GetText());
        return strings;
    }
    // The source's placement after the translation to each visible character's origin.
    static std::vector<GR_Matrix2d> ExpectedPlacements(const GR_TextLayer& source) {
        // Call this before Break, while the source object still exists.
        std::vector<GR_Point2d> origins;
        EXPECT_TRUE(source.GetCharOrigins(origins));
        const UT_String text = source.GetText();
        std::vector<GR_Matrix2d> placements;
        // Characters and origins are paired by index, and spaces and line breaks yield no
        // placement. The translation comes first, in the text's own units, so the source's scale
        // and rotation act on it: with a scale of 2 across, a character 10 units along starts 20
        // units along before the rotation.
        for (std::size_t i = 0; i < text.size() && i < origins.size(); ++i)
            if (text[i] != u' ' && text[i] != GR_TextLayer::kLineBreak)
                placements.push_back(GR_Matrix2d::Translation(origins[i]).Multiply(source.GetPlacement()));
        return placements;
    }
    void Break() { manager->OnBreakTextApart(); }
    [[nodiscard]] bool Enabled() const {
        GUT_CmdUI ui;
        manager->OnUpdateBreakTextApart(&ui);
        return ui.enabled;
    }

    FakeCommandServices services;

private:
    ServicesScope m_services;
};

TEST_F(BreakTextApartTest, TwoWordsBreakIntoOneObjectPerVisibleCharacterAtItsPlaceAndOneUndoRestores) {
    GR_TextLayer* source = AddText(u"Hi there");
    const std::vector<GR_Matrix2d> placements = ExpectedPlacements(*source);
    ASSERT_EQ(placements.size(), 7U);
    const std::vector<std::uint8_t> before = BytesOf(Drawing());

    Break();
    EXPECT_EQ(Strings(), (std::vector<UT_String>{u"H", u"i", u"t", u"h", u"e", u"r", u"e"}));
    const std::vector<GR_TextLayer*> texts = Texts();
    for (std::size_t i = 0; i < texts.size() && i < placements.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameMatrix(texts[i]->GetPlacement(), placements[i]);
        EXPECT_FALSE(texts[i]->GetFixedWidth());
        EXPECT_TRUE(Selection().GetTextLayers().size() == texts.size());
    }
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("Break Text Apart"));

    const std::vector<std::uint8_t> after = BytesOf(Drawing());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Strings(), (std::vector<UT_String>{u"Hi there"}));
    EXPECT_EQ(BytesOf(Drawing()), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Strings().size(), 7U);
    EXPECT_EQ(BytesOf(Drawing()), after);
}

TEST_F(BreakTextApartTest, RotatedAndScaledTextKeepsItsTransformAndLineBreaksAreSkipped) {
    // The scale is uneven and is followed by a rotation and a shift, so combining them in the
    // wrong order would give a different matrix.
    GR_Matrix2d placement = GR_Matrix2d::Scaling(2.0, 0.5);
    placement.Rotate(0.6);
    placement.Translate({300, -120});
    GR_TextLayer* source = AddText(u"ab\rc", placement);
    const std::vector<GR_Matrix2d> placements = ExpectedPlacements(*source);
    // The text has four code units, and the line break among them gives no object.
    ASSERT_EQ(placements.size(), 3U);

    Break();
    ASSERT_EQ(Strings(), (std::vector<UT_String>{u"a", u"b", u"c"}));
    const std::vector<GR_TextLayer*> texts = Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameMatrix(texts[i]->GetPlacement(), placements[i]);
    }
}

TEST_F(BreakTextApartTest, ASurrogatePairIsOneCharacter) {
    (void)AddText(u"a\U0001F600");
    // The second character takes two UTF-16 units; splitting by unit would give three objects, two
    // of them holding half a character.
    Break();
    EXPECT_EQ(Strings(), (std::vector<UT_String>{u"a", u"\U0001F600"}));
}

TEST_F(BreakTextApartTest, ALetterBecomesANewLayerOfGlyphStrokesWhereItWas) {
    const GR_Matrix2d placement = GR_Matrix2d::Translation({40, 25});
    GR_TextLayer* source = AddText(u"O", placement);
    // Converted before Break, while the source exists, to serve as the reference for the strokes.
    const std::unique_ptr<GR_VectorDrawingObj> outlines = source->ConvertToDrawing();
    ASSERT_NE(outlines, nullptr);
    const GR_Layer* glyphs = outlines->GetFirstLayerNode()->GetLayer();
    ASSERT_GT(glyphs->GetStrokeCount(), 0);
    const int layersBefore = Drawing().GetLayerCount();

    Break();
    EXPECT_TRUE(Texts().empty());
    ASSERT_EQ(Drawing().GetLayerCount(), layersBefore + 1);
    ASSERT_EQ(Selection().GetLayerSelections().size(), 1U);
    const GR_Layer* layer = Selection().GetLayerSelections().begin()->first;
    ASSERT_EQ(layer->GetStrokeCount(), glyphs->GetStrokeCount());
    for (int i = 0; i < layer->GetStrokeCount(); ++i) {
        const GR_BezierPath2d& placed = layer->GetStroke(i)->GetPath();
        const GR_BezierPath2d& glyph = glyphs->GetStroke(i)->GetPath();
        ASSERT_EQ(placed.GetPointCount(), glyph.GetPointCount());
        // The outlines are in the text's own coordinates, so the placement is applied to them: a
        // glyph point at (0, 0) is expected at (40, 25).
        const GR_Point2d expected = placement.TransformPoint(glyph.GetPoint(0));
        EXPECT_NEAR(placed.GetPoint(0).x, expected.x, kTolerance);
        EXPECT_NEAR(placed.GetPoint(0).y, expected.y, kTolerance);
    }
    EXPECT_EQ(History().GetUndoCount(), 1U);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Strings(), (std::vector<UT_String>{u"O"}));
    EXPECT_EQ(Drawing().GetLayerCount(), layersBefore);
}

// FreeType's exact box of the character's outline in the face text of the format's family and
// style uses, at the size glyphs are made in (26.6 units at 72 points); false without one.
bool ReferenceOutlineBox(std::int32_t family, char16_t character, FT_BBox& box) {
    // The family number gives the name, findAvailableStyle settles the style, and together they
    // form the key to the face's file. A failure in any of these steps returns false with the box
    // untouched.
    FontManagerWrap& fonts = FontManagerWrap::instance();
    UT_String name;
    std::int32_t style = 0;
    if (fonts.getFamilyName(family, name) != FontManagerWrap::kOk ||
        fonts.findAvailableStyle(family, style) != FontManagerWrap::kOk)
        return false;
    const auto location = fonts.getFaceLocations().find(FM_FaceKey{name, style});
    if (location == fonts.getFaceLocations().end()) return false;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    // The chain stops at the first failing call, so no glyph is read from a face that did not
    // load. The size is in 64ths of a point and a resolution of 0 means 72 dpi, where a point is a
    // pixel, so outline coordinates are 64ths of a point.
    bool found = FT_New_Face(library, location->second.path.c_str(), location->second.faceIndex, &face) == 0 &&
                 FT_Set_Char_Size(face, 0, 72 * 64, 0, 0) == 0 &&
                 FT_Load_Glyph(face, FT_Get_Char_Index(face, character), FT_LOAD_NO_BITMAP | FT_LOAD_PEDANTIC) == 0;
    // The exact box follows the curve itself, where a control box would also take in control
    // points off the curve.
    found = found && FT_Outline_Get_BBox(&face->glyph->outline, &box) == 0;
    // Closing the library also releases the face, and the box has been copied out by then.
    FT_Done_FreeType(library);
    return found;
}

TEST_F(BreakTextApartTest, TheGlyphStrokesOfALetterHaveTheBoundsOfItsFreeTypeOutline) {
    GR_TextLayer* source = AddText(u"O");
    FT_BBox reference{};
    ASSERT_TRUE(ReferenceOutlineBox(source->GetCursorFormat().font, u'O', reference));
    std::vector<GR_Point2d> origins;
    ASSERT_TRUE(source->GetCharOrigins(origins));
    ASSERT_FALSE(origins.empty());
    // Turns 64ths of a point at 72 points into text units at the text's size: at size 36, a
    // reference length of 4608 becomes 36 * kTextUnitsPerPoint.
    const double scale = source->GetCursorFormat().size * GR_TextLayer::kTextUnitsPerPoint / (72.0 * 64.0);

    const std::unique_ptr<GR_VectorDrawingObj> outlines = source->ConvertToDrawing();
    ASSERT_NE(outlines, nullptr);
    const GR_Layer* glyphs = outlines->GetFirstLayerNode()->GetLayer();
    ASSERT_GT(glyphs->GetStrokeCount(), 0);
    GR_BoundingBox box;
    // A letter can have several outlines, such as the outer and inner ring of an O, so their boxes
    // are joined.
    for (int i = 0; i < glyphs->GetStrokeCount(); ++i) box.Unite(glyphs->GetStroke(i)->GetPath().GetAnchorBoundingBox());
    // FreeType measures from the glyph's origin, so the character's origin in the text is added;
    // no placement is passed for this text.
    EXPECT_NEAR(box.GetXMin(), origins[0].x + reference.xMin * scale, 1.0);
    EXPECT_NEAR(box.GetXMax(), origins[0].x + reference.xMax * scale, 1.0);
    EXPECT_NEAR(box.GetYMin(), origins[0].y + reference.yMin * scale, 1.0);
    EXPECT_NEAR(box.GetYMax(), origins[0].y + reference.yMax * scale, 1.0);
}

TEST_F(BreakTextApartTest, AnEmptyObjectIsDeletedAndSelectedLayersStaySelected) {
    // Selected before the text to show that neither adding the text nor breaking it drops this
    // layer from the selection.
    GR_Layer* line = AddLine();
    (void)Selection().SelectNode(*line);
    (void)AddText(u"");
    Break();
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Selection().GetLayerSelections().count(line), 1U);
    ASSERT_TRUE(History().Undo());
    // Undo brings back even an object that held no text.
    EXPECT_EQ(Texts().size(), 1U);
}

TEST_F(BreakTextApartTest, TheCommandNeedsAnUnlockedDrawingSelectedTextAndTheSelectTool) {
    // The constructor made the select tool current, so the missing selection alone disables the
    // command.
    EXPECT_FALSE(Enabled()) << "nothing selected";
    (void)AddText(u"ab");
    EXPECT_TRUE(Enabled());
    manager->SetCurrentTool(DT_DrawingToolManager::kTextTool);
    EXPECT_FALSE(Enabled()) << "the text tool does not arrange";
    manager->SetCurrentTool(DT_DrawingToolManager::kSelectTool);
    (void)AddText(u"cd");
    // Tool and selection are right again by now, which leaves the lock as the reason to refuse.
    manager->GetCurrentDrawing()->SetLocked(true);
    EXPECT_FALSE(Enabled());
}

}  // namespace
