// Colour recovery on the real read path: a project whose drawing uses a colour that was
// deleted from its palette before the save gets the colour back when it is opened.
#include "tests/scene/ProjectTestSupport.h"

#include "scene/DB_ProjectSaveLoad.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorStroke.h"

#include "geometry/GR_Bezier2d.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

namespace {

UT_String text(const char* key) { return UT_GetLocalizedString(key, "CM_Strings"); }

class DB_ProjectColorRecoveryTest : public ProjectTest {
protected:
    // A project of one scene whose palette "Inks" holds a blue colour and a yellow one, and
    // one vector drawing with a stroke drawn in blue and filled with yellow on its left side.
    void Build() {
        project.CreateBaseScene(u"One");
        CDopeSheetObj& scene = *project.GetCurrentScene();
        CM_PaletteList& palettes = *project.GetPaletteList();
        inks = palettes.CreatePalette(u"Inks", u"Day");
        const UT_UniqueId version = inks->GetCurrentFlavourVersion();
        palettes.SetSceneFlavour(scene.GetNumber(), inks->GetId(), version);
        blue = AddColor(version, u"blue", {0, 0, 255, 255});
        yellow = AddColor(version, u"yellow", {255, 255, 0, 255});

        auto level = AS_VectorGraphicLevelObj::Create(u"Ink", scene.NewLevelId());
        AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(u"1");
        auto drawing = std::make_unique<GR_VectorDrawingObj>();
        auto layer = std::make_unique<GR_Layer>(drawing.get());
        GR_Layer* target = layer.get();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        ASSERT_TRUE(drawing->InsertLayerNode(UT_NodePath{0, 0}, node));
        GR_ColoredBezierPath2d path;
        GR_Bezier2d curve(3, 1, 1);
        curve.SetControlPoint(0, {0, 0});
        curve.SetControlPoint(1, {10, 40});
        curve.SetControlPoint(2, {60, 40});
        curve.SetControlPoint(3, {80, 0});
        path.AppendSegment(curve);
        path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, blue, 2.0F));
        GR_VectorStroke* stroke = target->CreateStroke(path);
        ASSERT_NE(stroke, nullptr);
        stroke->SetSideColor(1, new GR_Color(yellow));
        cell->SetDrawing(std::move(drawing));
        level->SetCells(cell->GetId(), 0, 4);
        scene.AddLevel(std::move(level));
    }

    UT_UniqueId AddColor(const UT_UniqueId& version, const UT_String& name, CM_ColorRGBA value) {
        auto color = std::make_unique<CM_Color>(version, name, CM_Color::kSolid, UT_UniqueId::New(), false);
        color->AddGradientStop(version, {0.0, value});
        const UT_UniqueId id = color->GetId();
        inks->AppendColor(std::move(color));
        return id;
    }

    // Opens the saved project and reads every drawing of its first scene.
    void Open(CAnimationSetObj& opened) {
        ASSERT_TRUE(DB_OpenProject(Folder("project.zvp"), opened));
        opened.SetPath(Folder());
        SetCurrentAnimationSet(&opened);
        CDopeSheetObj& scene = *opened.GetSceneOrder().front();
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene.FindLevelByName(u"Ink"));
        ASSERT_NE(level, nullptr);
        level->GetBank()->LoadAllDrawings();
    }

    CAnimationSetObj project;
    CM_Palette* inks = nullptr;
    UT_UniqueId blue, yellow;
};

TEST_F(DB_ProjectColorRecoveryTest, ADeletedColourComesBackWhenTheProjectIsOpened) {
    Build();
    inks->RemoveColor(yellow);
    ASSERT_EQ(project.GetPaletteList()->FindPaletteOfColor(yellow), nullptr);
    ASSERT_TRUE(DB_SaveProject(Folder(), project));

    CAnimationSetObj opened;
    Open(opened);
    CM_PaletteList& palettes = *opened.GetPaletteList();
    const std::int32_t scene = opened.GetSceneOrder().front()->GetNumber();

    // The fill keeps its colour: recovered under its id, red, in the recovered palette.
    const CM_Palette* recovered = palettes.FindPaletteByName(text("IDS_CM_RECOVERED"));
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(palettes.FindPaletteOfColor(yellow), recovered);
    const CM_FoundColor found = palettes.FindColor(scene, yellow);
    const auto* color = dynamic_cast<const CM_Color*>(found.color);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetName(), text("IDS_CM_DELETED_COLOR"));
    EXPECT_EQ(color->GetColorValue(found.version), (CM_ColorRGBA{255, 0, 0, 255}));
    // The colour that was present stays where it was.
    const CM_Palette* openedInks = palettes.FindPaletteByName(u"Inks");
    ASSERT_NE(openedInks, nullptr);
    EXPECT_EQ(palettes.FindPaletteOfColor(blue), openedInks);
    EXPECT_EQ(openedInks->GetColorCount(), 1u);

    // One undo step takes the recovery back, palette and all.
    UT_CommandHistory& history = *opened.GetCommandHistory();
    ASSERT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetUndoLabel(), text("IDS_CM_COLOR_RECOVERT"));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(palettes.FindPaletteOfColor(yellow), nullptr);
    EXPECT_EQ(palettes.FindPaletteByName(text("IDS_CM_RECOVERED")), nullptr);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(DB_ProjectColorRecoveryTest, OpeningAProjectWhoseColoursAreAllPresentChangesNoPalette) {
    Build();
    ASSERT_TRUE(DB_SaveProject(Folder(), project));

    CAnimationSetObj opened;
    Open(opened);
    CM_PaletteList& palettes = *opened.GetPaletteList();
    EXPECT_EQ(palettes.FindPaletteByName(text("IDS_CM_RECOVERED")), nullptr);
    const CM_Palette* openedInks = palettes.FindPaletteByName(u"Inks");
    ASSERT_NE(openedInks, nullptr);
    EXPECT_EQ(openedInks->GetColorCount(), 2u);
    EXPECT_EQ(opened.GetCommandHistory()->GetUndoCount(), 0u);
}

}  // namespace
