/*
 * Sets up a scene with recording levels and drawings, draws it through the onion skin and light
 * table controls, and checks the exact list of draws. Control flows from the fake services, the
 * preferences and the global current cell into a control. The control sets a colour transform on
 * the context and renders, and each recorder logs its name with what that transform makes of
 * white. Since the log is an ordered vector, a comparison covers which drawings appear, their
 * order and their colour at once. Services, preferences and current cell are process-wide, so the
 * fixture sets them up and puts them back around each test.
 */
#include "render/views/CAutoLightTableControl.h"
#include "render/views/COnionSkinControl.h"
#include "render/views/JyxAppServices.h"

#include "tests/scene/CurrentCellTestScene.h"
#include "tests/scene/DrawingTestSupport.h"

#include "drawing/GR_DrawingObj.h"
#include "drawing/GR_DrawingRenderBridge.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsColorWashColorTransform.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "platform/PR_Preferences.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};

// What was drawn and what the context's colour transform made of white (or the outline colour).
struct Draw {
    std::string name;
    CM_ColorRGBA colour;
    // Set only by RenderDirect, so a drawing that took the outline path never compares equal to
    // one that was rendered normally.
    bool outline = false;
    bool operator==(const Draw&) const = default;
};

// Lets a failed comparison print readable draws. The channels are cast to int because a
// std::uint8_t would be streamed as a character.
std::ostream& operator<<(std::ostream& out, const Draw& draw) {
    return out << draw.name << (draw.outline ? " outline " : " ") << int(draw.colour.r) << ',' << int(draw.colour.g)
               << ',' << int(draw.colour.b) << ',' << int(draw.colour.a);
}

// Stands in for real artwork: rendering appends an entry to a log the drawing does not own, and
// the pointer is used only while rendering.
class RecordingDrawing : public GR_DrawingObj {
public:
    RecordingDrawing(std::string name, std::vector<Draw>* log) : m_name(std::move(name)), m_log(log) {}
    void Load(DB_Archive&) override {}
    void Store(DB_Archive&) override {}
    GR_BoundingBox GetBoundingBox() const override { return {}; }
    GR_BoundingBox GetScreenBoundingBox(const GR_GraphicOps&) const override { return {}; }
    bool IntersectsPath(const GR_BezierPath2d&) const override { return false; }
    void Render(GR_GraphicOps& context) const override { m_log->push_back({m_name, context.TransformRgba(kWhite)}); }
    // Unpacks red from the lowest byte and alpha from the highest: 0xFF0000FF becomes {255, 0, 0,
    // 255}. The context's transform is not applied here, so the log shows the colour exactly as
    // the caller passed it.
    void RenderDirect(GR_GraphicOps&, std::uint32_t rgba) const override {
        m_log->push_back({m_name, {static_cast<std::uint8_t>(rgba & 0xff), static_cast<std::uint8_t>((rgba >> 8) & 0xff),
                                   static_cast<std::uint8_t>((rgba >> 16) & 0xff), static_cast<std::uint8_t>(rgba >> 24)},
                          true});
    }

private:
    std::string m_name;
    std::vector<Draw>* m_log;
};

// A level of another element that notes its draws at a frame.
class RecordingLevel : public ExposedLevel {
public:
    RecordingLevel(std::int32_t id, std::vector<Draw>* log) : ExposedLevel(id, kVectorDrawing, 0, 9), m_log(log) {}
    // The frame goes into the name, as in "level 3 at 4", so a control that asks for the wrong
    // frame fails the comparison too.
    void DrawAtFrame(GR_GraphicOps& context, std::int32_t frame) override {
        m_log->push_back({"level " + std::to_string(GetId()) + " at " + std::to_string(frame),
                          context.TransformRgba(kWhite)});
    }

private:
    std::vector<Draw>* m_log;
};

// Answers the controls from public fields that a test changes between draws. With the defaults
// nothing is playing, both onion skin counts are zero and the light table is off.
class FakeRenderServices : public JyxAppRenderInterface {
public:
    void OnWindowFocus(QWidget*, bool) override {}
    bool IsPlaying() override { return playing; }
    int GetOnionSkinPrevious() override { return previous; }
    int GetOnionSkinNext() override { return next; }
    bool IsAutoLightTableOn() override { return lightTable; }

    bool playing = false;
    int previous = 0;
    int next = 0;
    bool lightTable = false;
};

// Expected colours come from the same transform classes the scene code has available, so the tests
// pin down which transform and amount is chosen, not the colour arithmetic itself.
CM_ColorRGBA Washed(float amount) { return GR_GraphicOpsWashColorTransform(amount).Transform(kWhite); }
CM_ColorRGBA Tinted(float amount, CM_ColorRGBA tint) {
    return GR_GraphicOpsColorWashColorTransform(amount, tint).Transform(kWhite);
}

class OnionSkinTest : public DrawingTest {
protected:
    OnionSkinTest() {
        // Kept so that the destructor can restore it; the services member dies with the fixture,
        // and the global must not go on pointing to it.
        saved = g_AppRenderInterface;
        g_AppRenderInterface = &services;
        PR_Preferences::Instance().SetOnionSkinColorBefore(kBefore);
        PR_Preferences::Instance().SetOnionSkinColorAfter(kAfter);
        // Tinting on and outlines off is the starting point for every test here; the tests that
        // need something else switch it themselves.
        PR_Preferences::Instance().SetEnableOSShade(true);
        PR_Preferences::Instance().SetOutlineOnOnionSkin(false);
        scene.Init(1, u"Scene", nullptr);
    }
    // The body runs before the members are destroyed, so the global cell lets go of the scene
    // while the scene still exists. The selection is cleared as well, because the light table test
    // leaves one behind.
    ~OnionSkinTest() override {
        g_AppRenderInterface = saved;
        PR_Preferences::Instance().Reset();
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetScene(nullptr, nullptr);
        cell.ClearSelection();
        cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, -1);
    }

    // One element whose drawings are exposed frame after frame as the letters say ('.' empty).
    void Expose(const std::string& frames) {
        auto owned = AS_VectorGraphicLevelObj::Create(u"Walk", 2001);
        AS_VectorGraphicLevelObj* level = owned.get();
        scene.AddLevel(std::move(owned));
        // Maps each letter to its drawing, so a repeated letter exposes the same drawing again:
        // "AABBC" gives three drawings over five frames.
        std::map<char, std::int32_t> ids;
        for (std::size_t frame = 0; frame < frames.size(); ++frame) {
            const char letter = frames[frame];
            // The loop still advances, so an empty cell takes up a frame: in "AAB.C" the C lands
            // on frame 4.
            if (letter == '.') continue;
            if (!ids.contains(letter)) {
                ids[letter] = level->CreateDrawingNamed(UT_String(1, static_cast<char16_t>(letter)));
                level->GetDrawingById(ids[letter])
                    ->SetDrawing(std::make_unique<RecordingDrawing>(std::string(1, letter), &draws));
            }
            level->SetCells(ids[letter], static_cast<std::int32_t>(frame), 1);
        }
        // A new level lands in column 0, in front of the earlier ones, so after a second Expose
        // this shows the new level and not the old one.
        Show(0);
    }
    void Show(std::int32_t frame, std::int32_t column = 0) {
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetScene(&scene, scene.GetCompositionOrder());
        cell.SetCurrentCell(frame, AS_CellIterator::kGlobalViewKind, column);
    }
    // Empties the log first, so the result holds the draws of this one pass and not those of an
    // earlier call.
    std::vector<Draw> DrawOnionSkin() {
        draws.clear();
        onionSkin.Draw(context);
        return draws;
    }

    // Pure red and pure green keep the two directions apart: a drawing tinted for the wrong side
    // gives a different colour.
    static constexpr CM_ColorRGBA kBefore{255, 0, 0, 255};
    static constexpr CM_ColorRGBA kAfter{0, 255, 0, 255};
    FakeRenderServices services;
    JyxAppRenderInterface* saved = nullptr;
    CDopeSheetObj scene;
    GR_GraphicOps context;
    COnionSkinControl onionSkin;
    CAutoLightTableControl lightTable;
    std::vector<Draw> draws;
};

TEST_F(OnionSkinTest, NeighbouringDrawingsAreTintedByTheirDistanceAndHeldCellsCountOnce) {
    Expose("AABBC");
    Show(2);
    // Frame 2 shows B. Two previous drawings are asked for but only A exists, and its two held
    // cells give one draw. One step away the wash is 0.6 + 0.125 = 0.725.
    services.previous = 2;
    services.next = 1;
    EXPECT_EQ(DrawOnionSkin(), (std::vector<Draw>{{"A", Tinted(0.725f, kBefore)}, {"C", Tinted(0.725f, kAfter)}}));
    // The control must put the default transform back, or whatever is drawn next with this context
    // would be tinted.
    EXPECT_TRUE(context.IsDefaultColorTransform());

    // Three away each side, farthest first: 0.975, 0.85, 0.725.
    Expose("AABBCCDDEEFFGG");
    // Frame 6 is the first cell of D, which leaves A, B and C before it and E, F and G after it.
    Show(6);
    services.previous = 3;
    services.next = 3;
    EXPECT_EQ(DrawOnionSkin(),
              (std::vector<Draw>{{"A", Tinted(0.975f, kBefore)}, {"B", Tinted(0.85f, kBefore)},
                                 {"C", Tinted(0.725f, kBefore)}, {"G", Tinted(0.975f, kAfter)},
                                 {"F", Tinted(0.85f, kAfter)}, {"E", Tinted(0.725f, kAfter)}}));
    EXPECT_FLOAT_EQ(COnionSkinControl::kBaseWash + COnionSkinControl::kWashPerStep * 3, 0.975f);
}

TEST_F(OnionSkinTest, AtTheFirstDrawingOnlyTheNextPassDraws) {
    Expose("AAB.C");
    Show(1);
    // Frame 1 still shows A, so the three previous drawings asked for yield nothing. The empty
    // frame 3 does not count as a step: C is the second drawing after A and gets 0.85, not 0.975.
    services.previous = 3;
    services.next = 2;
    EXPECT_EQ(DrawOnionSkin(), (std::vector<Draw>{{"C", Tinted(0.85f, kAfter)}, {"B", Tinted(0.725f, kAfter)}}));
}

TEST_F(OnionSkinTest, NothingWhilePlayingOrWithBothCountsZero) {
    Expose("ABC");
    Show(1);
    // Both counts are still zero here, so B's neighbours stay hidden although nothing is playing.
    EXPECT_TRUE(DrawOnionSkin().empty());
    services.previous = 1;
    // With one previous drawing asked for, A would appear at this frame, so only the playing state
    // can keep the list empty.
    services.playing = true;
    EXPECT_TRUE(DrawOnionSkin().empty());
}

TEST_F(OnionSkinTest, ShadeOffWashesAndOutlinesTakeTheTransformedBlack) {
    Expose("ABC");
    Show(1);
    services.previous = 1;
    services.next = 1;
    // Without shade the before and after colours drop out, and both sides get the same plain wash
    // for the same distance.
    PR_Preferences::Instance().SetEnableOSShade(false);
    EXPECT_EQ(DrawOnionSkin(), (std::vector<Draw>{{"A", Washed(0.725f)}, {"C", Washed(0.725f)}}));

    PR_Preferences::Instance().SetEnableOSShade(true);
    PR_Preferences::Instance().SetOutlineOnOnionSkin(true);
    // Outlines start from black instead of white, and the transformed colour is handed to
    // RenderDirect, which is why the expected entries carry the outline mark.
    const CM_ColorRGBA black{0, 0, 0, 255};
    EXPECT_EQ(DrawOnionSkin(),
              (std::vector<Draw>{{"A", GR_GraphicOpsColorWashColorTransform(0.725f, kBefore).Transform(black), true},
                                 {"C", GR_GraphicOpsColorWashColorTransform(0.725f, kAfter).Transform(black), true}}));
}

TEST_F(OnionSkinTest, LightTableShowsTheOtherColumnsWashedOrWhilePlayingTheSelectedOnesUnwashed) {
    // Added in reverse because each new level goes to the front; adding 3, 2, 1 leaves level 1 in
    // column 0.
    for (const std::int32_t id : {3, 2, 1}) scene.AddLevel(std::make_unique<RecordingLevel>(id, &draws));
    Show(4, 1);  // levels 1, 2 and 3 in columns 0, 1 and 2; the current one is level 2
    const auto drawLightTable = [&] {
        draws.clear();
        lightTable.Draw(context);
        return draws;
    };
    EXPECT_TRUE(drawLightTable().empty());  // off and not playing

    services.lightTable = true;
    // The current column is left out and the rest are drawn from the last column to the first, so
    // level 3 comes before level 1.
    EXPECT_EQ(drawLightTable(), (std::vector<Draw>{{"level 3 at 4", Washed(0.6f)}, {"level 1 at 4", Washed(0.6f)}}));
    EXPECT_TRUE(context.IsDefaultColorTransform());
    // Switching this shade off changes only the colour: the same levels appear in the same order
    // with white left as it is.
    PR_Preferences::Instance().SetEnableALTShade(false);
    EXPECT_EQ(drawLightTable(), (std::vector<Draw>{{"level 3 at 4", kWhite}, {"level 1 at 4", kWhite}}));
    PR_Preferences::Instance().SetEnableALTShade(true);

    // Playing with the light table off: the selected columns, unwashed.
    services.lightTable = false;
    services.playing = true;
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // The selection spans frames 0 to 6 and columns 0 to 2, so it contains frame 4 and all three
    // levels. Level 2 is still missing from the result, as it is in the current column.
    cell.SetSelection(AS_CellIterator::kGlobalViewKind, 0, 0, 6, 2);
    cell.SetCurrentCell(4, AS_CellIterator::kGlobalViewKind, 1);
    EXPECT_EQ(drawLightTable(), (std::vector<Draw>{{"level 3 at 4", kWhite}, {"level 1 at 4", kWhite}}));
    // A selection beside the current frame shows nothing.
    cell.SetSelection(AS_CellIterator::kGlobalViewKind, 5, 0, 6, 2);
    cell.SetCurrentCell(4, AS_CellIterator::kGlobalViewKind, 1);
    EXPECT_TRUE(drawLightTable().empty());
}

}  // namespace
