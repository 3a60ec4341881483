/*
 * Checks what the renderer draws from a composed frame, in which order, and with which colour,
 * matrix and canvas state. Probe levels log the state they see at each draw, a recording canvas
 * logs the canvas operations, and a recording planning object logs pegs, cameras and picking
 * calls. The first fixture fills frames by hand with single entries; the second builds a scene,
 * composes it and renders the result, so that effects and their groups take part. At equal depth,
 * entries with a higher index are drawn first and lower ones end up on top. Many tests also check
 * that the context or canvas is afterwards as the caller left it.
 */
#include "scene/AS_DopeSheetRenderer.h"

#include "tests/scene/SceneRenderTestSupport.h"
#include "tests/support/RecordingCanvas.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetCompositor.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_ClipEffect.h"
#include "scene/FX_DropShadow.h"

#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOpsColorWashColorTransform.h"
#include "drawing/render/GR_GraphicOpsHiliteColorTransform.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "drawing/render/GR_PickingColorTransform.h"

#include "color/CM_PaletteList.h"
#include "platform/PR_Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Level = AS_DopeSheetLevelObj;
using Colour4 = std::array<float, 4>;

// A renderer drawing on the recording canvas, with probe levels that note their draws.
class RendererTest : public ::testing::Test {
protected:
    RendererTest() { context.SetCanvas(&canvas); }

    // The levels are held through unique_ptr, so the returned reference and the pointers inside
    // frame entries stay valid when the vector grows.
    ProbeLevel& Probe(std::int32_t id, std::int32_t kind = Level::kVectorDrawing) {
        levels.push_back(std::make_unique<ProbeLevel>(id, kind, &draws));
        return *levels.back();
    }
    // An entry of a new probe level, inserted into the frame.
    ProbeLevel& Insert(AS_ComposedFrame& into, std::int32_t id, std::int32_t kind, std::int32_t index,
                       const VS_Matrix4& matrix = VS_Matrix4::MakeIdentity(), std::int32_t frame = 0) {
        ProbeLevel& level = Probe(id, kind);
        into.InsertEntry(EntryOf(&level, index, matrix, frame));
        return level;
    }

    RecordingCanvas canvas;
    GR_GraphicOps context;
    std::vector<ProbeDraw> draws;
    std::vector<std::unique_ptr<ProbeLevel>> levels;
    RecordingSPRendering planning;
    AS_DopeSheetRenderer renderer;
    // Entries hold plain pointers to the levels. Being declared last, the frame is destroyed
    // first, while the levels still exist.
    AS_ComposedFrame frame;
};

TEST_F(RendererTest, CapturedCameraIsKeptNotDrawnAndTheSelectedLevelReportsItsMatrix) {
    ProbeLevel& camera = Probe(1, Level::kCamera);
    // The same camera is entered twice. Index 5 is met first and index 2 second, so the matrix
    // kept at the end is the one with x = 2.
    frame.InsertEntry(EntryOf(&camera, 5, Translation(1, 0, 0)));
    frame.InsertEntry(EntryOf(&camera, 2, Translation(2, 0, 0)));  // drawn after the other
    ProbeLevel& selected = Insert(frame, 3, Level::kVectorDrawing, 3, Translation(0, 3, 0));
    Insert(frame, 4, Level::kVectorDrawing, 4);
    renderer.SetCapturedCamera(&camera);
    renderer.SetSelectedLevel(&selected);
    // The selected level is skipped only while a matrix out is passed as well; its matrix is
    // reported all the same.
    renderer.SetDrawSelectedLevel(false);

    VS_Matrix4 reported = VS_Matrix4::MakeIdentity();
    renderer.RenderFrame(context, frame, &reported);
    EXPECT_EQ(std::count(planning.calls.begin(), planning.calls.end(), "camera 1"), 0);
    EXPECT_EQ(renderer.GetCameraEntry().matrix, Translation(2, 0, 0));
    EXPECT_EQ(reported, Translation(0, 3, 0));
    EXPECT_EQ(IdsOf(draws), std::vector<std::int32_t>{4});

    // Drawn when asked, and without a matrix out the flag is not consulted.
    draws.clear();
    renderer.SetDrawSelectedLevel(true);
    renderer.RenderFrame(context, frame, &reported);
    // Level 4 has index 4 and level 3 has index 3, so 4 comes first and 3 lies over it.
    EXPECT_EQ(IdsOf(draws), (std::vector<std::int32_t>{4, 3}));
    draws.clear();
    renderer.SetDrawSelectedLevel(false);
    renderer.RenderFrame(context, frame, nullptr);
    EXPECT_EQ(IdsOf(draws), (std::vector<std::int32_t>{4, 3}));

    // Modes of the selected vector level: the overlay from its second object, or nothing.
    struct Named : CCanvasObj {
        Named(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
        void Draw(GR_GraphicOps&) override { log->push_back(name); }
        std::vector<std::string>* log;
        std::string name;
    };
    // Not cleared between the two modes: mode 2 adds "tool" and mode 0 adds nothing, so one entry
    // at the end covers both.
    std::vector<std::string> drawn;
    GR_CanvasObjList overlay;
    overlay.Add(std::make_unique<Named>(&drawn, "scene"));
    overlay.Add(std::make_unique<Named>(&drawn, "tool"));
    // The renderer gets a plain pointer, so the list has to outlive the renders below.
    renderer.SetOverlayList(&overlay);
    for (const std::int32_t mode : {2, 0}) {
        draws.clear();
        renderer.SetSelectedLevelMode(mode);
        renderer.RenderFrame(context, frame, nullptr);
        EXPECT_EQ(IdsOf(draws), std::vector<std::int32_t>{4}) << mode;
    }
    EXPECT_EQ(drawn, std::vector<std::string>{"tool"});
}

// The entry's colour is drawn through a transform of its own: neither the caller's
// transform nor the shared identity is written, and both are as they were afterwards.
TEST_F(RendererTest, EntryColourNeverWritesTheInstalledTransform) {
    AS_RenderEntry entry = EntryOf(&Probe(1), 1, VS_Matrix4::MakeIdentity());
    entry.SetColor({2.0f, 2.0f, 2.0f, 1.0f}, {10.0f, 10.0f, 10.0f, 0.0f});
    frame.InsertEntry(entry);

    GR_GraphicOpsColorTransform& identity = GR_GraphicNormalColorTransform::GetIdentity();
    GR_GraphicNormalColorTransform caller;
    // Halves instead of ones, so that mixing the caller's colour into the entry's would show: the
    // draw would see 1.0 where 2.0 is expected.
    caller.SetMultipliers({0.5f, 0.5f, 0.5f, 0.5f});
    // The cast gives both list elements the same type, without which the loop could not deduce
    // one.
    for (GR_GraphicOpsColorTransform* installed : {&identity, static_cast<GR_GraphicOpsColorTransform*>(&caller)}) {
        draws.clear();
        context.SetColorTransform(installed);
        renderer.RenderFrame(context, frame, nullptr);
        ASSERT_EQ(draws.size(), 1u);
        const ProbeDraw& draw = draws[0];
        EXPECT_NE(draw.transform, installed);
        EXPECT_TRUE(draw.identityIntact);
        EXPECT_EQ(draw.multipliers, (Colour4{2.0f, 2.0f, 2.0f, 1.0f}));
        EXPECT_EQ(draw.offsets, (Colour4{10.0f, 10.0f, 10.0f, 0.0f}));
        // The probe's grey of 100 becomes 2 x 100 + 10 = 210; its alpha stays 1 x 200 + 0 = 200.
        EXPECT_EQ(draw.grey, CM_ColorRGBA(210, 210, 210, 200));
        EXPECT_EQ(draw.renderPass, 1);
        EXPECT_EQ(context.GetColorTransform(), installed);
    }
    EXPECT_TRUE(identity.IsIdentity());
    EXPECT_EQ(caller.GetMultipliers(), (Colour4{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(caller.GetOffsets(), (Colour4{0.0f, 0.0f, 0.0f, 0.0f}));
    // The pass was 1 during the draw, so 0 here shows that it was put back.
    EXPECT_EQ(context.GetRenderPass(), 0);
    EXPECT_EQ(context.GetModelMatrix(), VS_Matrix4::MakeIdentity());
}

TEST_F(RendererTest, EmbeddedSceneDrawsItsDrawingsUnderTheMediaEntry) {
    CM_PaletteList palettes;
    AS_ComposedFrame& media = frame.NewChild();
    media.SetPaletteList(&palettes);
    media.SetPaletteContext(7);
    AS_RenderEntry inner = EntryOf(&Probe(2), 1, Translation(0, 7, 0));
    // The inner colour is applied first and the link's colour on top. The values tell the two
    // orders apart: the other way round the offset would be 0.5 x 10 + 4 = 9, not 18.
    inner.SetColor({0.5f, 0.5f, 0.5f, 1.0f}, {4.0f, 4.0f, 4.0f, 0.0f});
    media.InsertEntry(inner);
    Insert(media, 3, Level::kPeg, 2);  // pegs of an embedded scene are not drawn
    AS_RenderEntry link = EntryOf(&Probe(1, Level::kMediaLink), 1, Translation(100, 0, 0));
    link.SetColor({2.0f, 2.0f, 2.0f, 1.0f}, {10.0f, 10.0f, 10.0f, 0.0f});
    // A link with a sub-frame draws that frame's entries in its own place, which is why probes 1
    // and 4 never appear among the draws.
    link.subFrame = &media;
    frame.InsertEntry(link);
    // Without a palette list the embedded scene draws nothing.
    AS_ComposedFrame& bare = frame.NewChild();
    Insert(bare, 5, Level::kVectorDrawing, 1);
    AS_RenderEntry bareLink = EntryOf(&Probe(4, Level::kMediaLink), 2, VS_Matrix4::MakeIdentity());
    bareLink.subFrame = &bare;
    frame.InsertEntry(bareLink);

    renderer.RenderFrame(context, frame, nullptr);
    ASSERT_EQ(IdsOf(draws), std::vector<std::int32_t>{2});
    const ProbeDraw& draw = draws[0];
    EXPECT_EQ(draw.multipliers, (Colour4{1.0f, 1.0f, 1.0f, 1.0f}));   // 2 x 0.5
    EXPECT_EQ(draw.offsets, (Colour4{18.0f, 18.0f, 18.0f, 0.0f}));     // 2 x 4 + 10
    // The link's shift of 100 in x and the inner shift of 7 in y combine, so embedded drawings
    // move with their media entry.
    EXPECT_EQ(draw.model, Translation(100, 7, 0));
    EXPECT_EQ(draw.paletteList, &palettes);
    // Neither the peg of the embedded scene nor anything else reached the planning object.
    EXPECT_TRUE(planning.calls.empty());
    // The embedded frame's palette list and context apply only while it is drawn; the outer
    // context has none again.
    EXPECT_EQ(context.GetPaletteList(), nullptr);
    EXPECT_EQ(context.GetPaletteContext(), -1);
    EXPECT_FALSE(renderer.IsNested());
}

TEST_F(RendererTest, GhostsAreWashedByTheirDistanceAndTheContextIsRestored) {
    PR_Preferences& preferences = PR_Preferences::Instance();
    const bool shade = preferences.GetEnableOSShade();
    const bool outline = preferences.GetOutlineOnOnionSkin();
    frame.SetFrame(10);
    Insert(frame, 1, Level::kVectorDrawing, 1, VS_Matrix4::MakeIdentity(), 10);
    Insert(frame, 2, Level::kVectorDrawing, 2, VS_Matrix4::MakeIdentity(), 9);
    Insert(frame, 3, Level::kVectorDrawing, 3, VS_Matrix4::MakeIdentity(), 13);
    AS_DopeSheetRenderer::ViewMatricesByFrame views;
    // Only frame 9 brings a view of its own. Frame 13 has no entry in the map and is drawn all the
    // same.
    views[9].projection = Translation(0, 0, 9);
    const VS_Matrix4 projection = context.GetProjectionMatrix();
    GR_GraphicOpsColorTransform* installed = context.GetColorTransform();

    preferences.SetEnableOSShade(false);
    preferences.SetOutlineOnOnionSkin(true);
    renderer.RenderFrameWithGhosts(context, frame, views, nullptr);
    // The indices 3, 2 and 1 decide the order, so the current frame's level is drawn last, over
    // its ghosts.
    ASSERT_EQ(IdsOf(draws), (std::vector<std::int32_t>{3, 2, 1}));
    // Both ghost amounts fit 0.6 + 0.125 x distance: 0.975 for three frames and 0.725 for one. The
    // distance counts alike before and after the current frame.
    EXPECT_FLOAT_EQ(draws[0].washAmount, 0.975f);  // three frames away
    EXPECT_FLOAT_EQ(draws[1].washAmount, 0.725f);  // one frame away
    EXPECT_FLOAT_EQ(draws[2].washAmount, -1.0f);   // its own frame
    EXPECT_TRUE(draws[0].oneColor);
    EXPECT_TRUE(draws[1].oneColor);
    EXPECT_FALSE(draws[2].oneColor);
    EXPECT_EQ(context.GetColorTransform(), installed);
    EXPECT_FALSE(context.GetSceneRenderFlag(0));
    // The view given for frame 9 must not remain in the context once the ghosts are done.
    EXPECT_EQ(context.GetProjectionMatrix(), projection);

    // With onion-skin shading, a colour wash of the colour before or after.
    draws.clear();
    preferences.SetEnableOSShade(true);
    preferences.SetOutlineOnOnionSkin(false);
    renderer.RenderFrameWithGhosts(context, frame, views, nullptr);
    ASSERT_EQ(draws.size(), 3u);
    // Frame 13 lies after frame 10 and takes the after colour, frame 9 the before colour. The
    // amounts are the same as without shading.
    GR_GraphicOpsColorWashColorTransform after(0.975f, preferences.GetOnionSkinColorAfter());
    GR_GraphicOpsColorWashColorTransform before(0.725f, preferences.GetOnionSkinColorBefore());
    EXPECT_EQ(draws[0].grey, after.Transform(CM_ColorRGBA(100, 100, 100, 200)));
    EXPECT_EQ(draws[1].grey, before.Transform(CM_ColorRGBA(100, 100, 100, 200)));
    EXPECT_NE(draws[0].grey, draws[1].grey);
    EXPECT_FALSE(draws[0].oneColor);
    EXPECT_EQ(draws[2].grey, CM_ColorRGBA(100, 100, 100, 200));
    EXPECT_EQ(context.GetColorTransform(), installed);

    preferences.SetEnableOSShade(shade);
    preferences.SetOutlineOnOnionSkin(outline);
}

TEST_F(RendererTest, ElementPickingLeavesLockedLevelsOutOnlyWithoutGhosts) {
    GR_PickingColorTransform picking;
    context.SetColorTransform(&picking);
    context.SetPickingMode(GR_GraphicOps::kPickElements);
    // Locked, so the plain render passes over it, while the render with ghosts below draws it.
    Insert(frame, 1, Level::kVectorDrawing, 1).SetLocked(true);
    Insert(frame, 2, Level::kVectorDrawing, 2);

    renderer.RenderFrame(context, frame, nullptr);
    EXPECT_EQ(IdsOf(draws), std::vector<std::int32_t>{2});
    // Each element drawn for picking announces its id first, so the skipped level leaves no call
    // either.
    EXPECT_EQ(planning.calls, std::vector<std::string>{"pick 2"});
    EXPECT_EQ(draws[0].transform, &picking);  // picking colours are not transformed
    EXPECT_EQ(picking.GetPickingColor(), CM_ColorRGBA(0, 0, 0, 255));  // put back

    draws.clear();
    renderer.RenderFrameWithGhosts(context, frame, {}, nullptr);
    // Neither level is on another frame; calling the ghost variant is enough to bring the locked
    // level back.
    EXPECT_EQ(IdsOf(draws), (std::vector<std::int32_t>{2, 1}));
}

TEST_F(RendererTest, DepthIsClearedOnceAfterTheBackAndPegsTestDepth) {
    auto parameterGroup = std::make_unique<ProbeLevel>(9, Level::kParamGroup, &draws);  // sorts behind
    frame.InsertEntry(EntryOf(parameterGroup.get(), 1, VS_Matrix4::MakeIdentity()));
    Insert(frame, 1, Level::kVectorDrawing, 2);
    Insert(frame, 2, Level::kPeg, 3);
    // Depth outranks the index here: by index 4 this level would be drawn before level 1, but its
    // z of 5 puts it after.
    Insert(frame, 3, Level::kVectorDrawing, 4, Translation(0, 0, 5));
    // The draws below must therefore see antialiasing on, although the canvas has it off again
    // afterwards.
    renderer.SetSmoothDrawings(true);
    canvas.logDraws = true;
    for (const bool quality : {false, true}) {
        canvas.Clear();
        draws.clear();
        planning.pegDepthFuncs.clear();
        context.SetHighQuality(quality);
        renderer.RenderFrame(context, frame, nullptr);
        // In high quality the depth buffer is left alone; otherwise it is cleared once, however
        // many entries follow.
        EXPECT_EQ(canvas.Count("ClearDepth"), quality ? 0u : 1u);
        const auto ops = canvas.GetOps();
        if (!quality) {
            // Cleared before the first entry that is not behind everything is drawn.
            const auto clear = std::find(ops.begin(), ops.end(), "ClearDepth") - ops.begin();
            const auto firstModel = std::find(ops.begin(), ops.end(), "SetModelViewMatrix") - ops.begin();
            EXPECT_LT(clear, firstModel);
        }
        // The parameter group and the peg are absent from this list: the group draws nothing of
        // its own and the peg goes through the planning object.
        ASSERT_EQ(IdsOf(draws), (std::vector<std::int32_t>{1, 3})) << quality;
        for (const ProbeDraw& draw : draws) {
            EXPECT_EQ(draw.depthFunc, 4);  // drawings in list order
            EXPECT_TRUE(draw.blending);
            EXPECT_TRUE(draw.antialiasing);
        }
        // The peg sees a different depth function from the drawings' 4, so the renderer has to
        // switch it between entries.
        EXPECT_EQ(planning.pegDepthFuncs, std::vector<std::int32_t>{1});
        // The canvas state is the caller's again.
        EXPECT_FALSE(canvas.IsDepthTestEnabled());
        EXPECT_EQ(canvas.GetDepthFunc(), 5);
        EXPECT_FALSE(canvas.IsAntialiasingEnabled());
        // Zero means that each saved render state was restored, in both quality modes.
        EXPECT_EQ(canvas.GetRenderStateDepth(), 0u);
    }
}


// A scene composed and drawn on the recording canvas through an adaptor that brackets masks.
class EffectRenderTest : public ::testing::Test {
protected:
    EffectRenderTest() {
        scene.Init(1, u"Scene", nullptr);
        context.SetCanvas(&canvas);
    }
    template <typename T>
    T& Add(std::unique_ptr<T> level) {
        // The reference is taken before the move empties the unique_ptr. The scene keeps the level
        // at the same address, so it stays usable.
        T& added = *level;
        EXPECT_TRUE(scene.AddLevel(std::move(level)));
        return added;
    }
    ProbeLevel& Probe(std::int32_t id, const VS_Matrix4& m = VS_Matrix4::MakeIdentity()) {
        return Add(std::make_unique<ProbeLevel>(id, Level::kVectorDrawing, &draws, m));
    }
    // Takes "id:depth" pairs, where a level belongs to the nearest earlier one of smaller depth:
    // in "1:1 2:2 3:3", 3 lies under 2 and 2 under 1. The order is loaded and composed anew on
    // each call, so changes made to levels or effects in between take effect.
    void Render(const std::string& hierarchy) {
        LoadOrder(*scene.GetCompositionOrder(), Entries(hierarchy));
        compositor.ComposeFrame(frame, scene.GetCompositionOrder(), 0, nullptr, nullptr, true, false, false, 1);
        // Cleared after composing and before drawing, so counts and positions in the log refer to
        // the latest render alone.
        canvas.Clear();
        renderer.RenderFrame(context, frame, nullptr);
    }
    // Position of the first call of the operation in the log; the log's size when absent.
    std::size_t At(const std::string& op) const {
        const auto ops = canvas.GetOps();
        return static_cast<std::size_t>(std::find(ops.begin(), ops.end(), op) - ops.begin());
    }

    CDopeSheetObj scene;
    BracketAdaptor adaptor;
    RecordingCanvas canvas;
    GR_GraphicOps context{&adaptor};
    std::vector<ProbeDraw> draws;
    RecordingSPRendering planning;
    AS_DopeSheetCompositor compositor;
    AS_DopeSheetRenderer renderer;
    AS_ComposedFrame frame;
};

TEST_F(EffectRenderTest, ClipMasksItsContentAndDrawsNothingWhenTheMaskIsOutOfDepth) {
    Add(AS_EffectLevel::Create(u"Clip", 1, std::make_unique<FX_ClipEffect>()));
    Add(CreateParamGroupLevel(u"Mask", 2));
    ProbeLevel& mask = Probe(3);
    Probe(4);
    Add(CreatePegLevel(u"Peg", 5, 0));
    // Level 1 is the clip, group 2 holds the mask shape 3, and 4 and 5 are the clipped drawing and
    // a peg.
    Render("1:1 2:2 3:3 4:2 5:2");
    ASSERT_EQ(IdsOf(draws), (std::vector<std::int32_t>{3, 4}));
    // The mask shape is drawn in a pass of its own, 4, before the content in the normal pass 1.
    EXPECT_EQ(draws[0].renderPass, 4);
    EXPECT_EQ(draws[0].multipliers, (Colour4{0.0f, 0.0f, 0.0f, 0.0f}));  // only marks the mask
    EXPECT_EQ(draws[0].offsets, (Colour4{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(draws[1].renderPass, 1);
    EXPECT_EQ(draws[1].multipliers, (Colour4{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_LT(At("BeginMask"), At("EndMaskDefinition"));
    EXPECT_LT(At("EndMaskDefinition"), At("PopMask"));
    // At gives the log's size for an absent call, so a missing PopMask would pass the comparison
    // above. This line closes the chain and proves that all three calls were made.
    EXPECT_LT(At("PopMask"), canvas.GetOps().size());
    EXPECT_EQ(planning.calls, std::vector<std::string>{"peg 5"});
    // The whole group lies at the mask's depth: the projection drops every other depth.
    bool flattened = false;
    // Element 10 is the third diagonal element of the 4x4 matrix, the factor for z; zero there
    // removes the differences in depth.
    for (const RecordingCanvas::Call& call : canvas.GetCalls())
        if (call.op == "SetProjectionMatrix" && call.args[10] == 0.0) flattened = true;
    EXPECT_TRUE(flattened);

    // Shown masks outside quality drawing: a faint black shape, blended.
    compositor.SetHideMasks(false);
    context.SetHighQuality(false);
    draws.clear();
    Render("1:1 2:2 3:3 4:2 5:2");
    ASSERT_EQ(IdsOf(draws), (std::vector<std::int32_t>{3, 4}));
    // With multipliers of zero the shape's own colour drops out and only the offset remains: black
    // with an alpha of 64 out of 255, about a quarter.
    EXPECT_EQ(draws[0].offsets, (Colour4{0.0f, 0.0f, 0.0f, 64.0f}));
    EXPECT_TRUE(draws[0].blending);
    // Back to the settings of the first render, so that the mask's new position is the only
    // difference in the next one.
    context.SetHighQuality(true);
    compositor.SetHideMasks(true);

    // Out of the depth range: not the mask, not the content, not even the pegs.
    mask.SetMatrix(Translation(0, 0, 5));
    draws.clear();
    planning.calls.clear();
    Render("1:1 2:2 3:3 4:2 5:2");
    EXPECT_TRUE(draws.empty());
    EXPECT_TRUE(planning.calls.empty());
    // The group is dropped before a mask is opened, so there is nothing left to close.
    EXPECT_EQ(canvas.Count("BeginMask"), 0u);
    EXPECT_EQ(canvas.GetRenderStateDepth(), 0u);
}

TEST_F(EffectRenderTest, DropShadowDrawsTheTintedCopiesFirstAndTheElementsUnlessHidden) {
    auto owned = std::make_unique<FX_DropShadow>();
    FX_DropShadow& shadow = *owned;
    // The last component is 0, yet the copy is not invisible: its alpha comes out as 127.5 below.
    shadow.SetShadowColor({10, 20, 30, 0});
    Add(AS_EffectLevel::Create(u"Shadow", 1, std::move(owned)));
    Probe(2, Translation(0, 0, 0));
    for (const bool hide : {false, true}) {
        shadow.SetHideElements(hide);
        draws.clear();
        Render("1:1 2:2");
        // Hiding the elements leaves just the copy, which is first in the list in both passes.
        ASSERT_EQ(draws.size(), hide ? 1u : 2u) << hide;
        // The copy: the shadow's colour at half opacity, cast by the shadow's map.
        EXPECT_EQ(draws[0].multipliers, (Colour4{0.0f, 0.0f, 0.0f, 0.0f}));
        // The zero multipliers remove the element's own colour and the offsets put the shadow's in
        // its place; 127.5 is 0.5 x 255.
        EXPECT_EQ(draws[0].offsets, (Colour4{10.0f, 20.0f, 30.0f, 127.5f}));
        // The alpha of 127.5 is cut to 127 when it becomes a whole number.
        EXPECT_EQ(draws[0].grey, CM_ColorRGBA(10, 20, 30, 127));
        // A point one unit up lands at x = 1, so the copy is cast sideways although the element
        // itself sits at the origin.
        EXPECT_EQ(draws[0].model.TransformPoint(VS_Vec3{0.0f, 1.0f, 0.0f}).x, 1.0f);
        EXPECT_LT(At("BeginObjectMask"), At("EndObjectMask"));
        if (!hide) {
            EXPECT_EQ(draws[1].multipliers, (Colour4{1.0f, 1.0f, 1.0f, 1.0f}));
            EXPECT_EQ(draws[1].model, VS_Matrix4::MakeIdentity());
        }
    }
    // The marks of the shadow pass must not outlast it, or later entries would be drawn as
    // shadows.
    EXPECT_FALSE(context.GetSceneRenderFlag(2));
    EXPECT_FALSE(renderer.IsShadowPass());

    // Element picking: the copies take the effect's picking colour, the elements their own.
    GR_PickingColorTransform picking;
    context.SetColorTransform(&picking);
    context.SetPickingMode(GR_GraphicOps::kPickElements);
    shadow.SetHideElements(false);
    Render("1:1 2:2");
    // Level 1 is the effect and 2 the element, so picking a shadow selects the effect that casts
    // it.
    EXPECT_EQ(planning.calls, (std::vector<std::string>{"pick 1", "pick 2"}));
}

TEST_F(EffectRenderTest, FlattenedTransformDrawsItsGroupAsOneLayerThenItsPegs) {
    // The multiplier 0.5 and the offset 10 go to all four channels, alpha included; the last
    // argument turns flattening on.
    Add(AS_EffectLevel::Create(u"Tint", 1, ConstantTint(0.5f, 10.0f, true)));
    Probe(2);
    Add(CreatePegLevel(u"Peg", 3, 0));
    Render("1:1 2:2 3:2");
    ASSERT_EQ(IdsOf(draws), std::vector<std::int32_t>{2});
    EXPECT_EQ(draws[0].multipliers, (Colour4{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(draws[0].offsets, (Colour4{10.0f, 10.0f, 10.0f, 10.0f}));
    EXPECT_EQ(planning.calls, std::vector<std::string>{"peg 3"});
    EXPECT_EQ(canvas.Count("BeginObjectMask"), 1u);
    // The element's matrix is set between the two mask calls, which shows that it is drawn inside
    // the group.
    EXPECT_LT(At("BeginObjectMask"), At("SetModelViewMatrix"));
    EXPECT_LT(At("SetModelViewMatrix"), At("EndObjectMask"));

    // Not flattened: the colour is folded into the element, no group.
    draws.clear();
    // The reference cast throws if level 1 is not an effect level, so a wrong setup cannot slip
    // through there.
    dynamic_cast<FX_ColorTransform*>(dynamic_cast<AS_EffectLevel&>(*scene.GetLevel(1)).GetEffect())->SetFlatten(false);
    Render("1:1 2:2 3:2");
    ASSERT_EQ(IdsOf(draws), std::vector<std::int32_t>{2});
    // The element gets the same colour as before; only the missing group tells the two modes
    // apart.
    EXPECT_EQ(draws[0].offsets, (Colour4{10.0f, 10.0f, 10.0f, 10.0f}));
    EXPECT_EQ(canvas.Count("BeginObjectMask"), 0u);
}


// A selected column draws the element's peg and, with highlighting on, the element highlighted.
TEST_F(EffectRenderTest, ElementsOfSelectedColumnsShowTheirPegAndHighlight) {
    Probe(1);
    Probe(2);
    LoadOrder(*scene.GetCompositionOrder(), Entries("1:1 2:1"));
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    // This iterator is shared by the whole program. It needs the scene and its order before a
    // column can be selected.
    cells.SetScene(&scene, scene.GetCompositionOrder());
    // A column is named by its position in the composition order, not by the level's id, hence the
    // lookup.
    cells.SelectColumn(1, scene.GetCompositionOrder()->FindLevelIndex(2));
    compositor.ComposeFrame(frame, scene.GetCompositionOrder(), 0, nullptr, nullptr, true, false, false, 1);

    renderer.RenderFrame(context, frame, nullptr);
    EXPECT_EQ(planning.calls, std::vector<std::string>{"peg 2"});
    // With highlighting off, as it is by default, the selection adds the peg but leaves both
    // elements in their plain colour.
    for (const ProbeDraw& draw : draws) EXPECT_EQ(draw.grey, CM_ColorRGBA(100, 100, 100, 200)) << draw.levelId;

    draws.clear();
    // The setter is phrased negatively: false turns highlighting on.
    renderer.SetHighlightOff(false);
    renderer.RenderFrame(context, frame, nullptr);
    GR_GraphicOpsHiliteColorTransform highlight(0.6f);
    ASSERT_EQ(IdsOf(draws), (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(draws[0].grey, highlight.Transform(CM_ColorRGBA(100, 100, 100, 200)));
    // Level 1 is not selected and is drawn after the highlighted one, so the highlight must be
    // taken off between the two.
    EXPECT_EQ(draws[1].grey, CM_ColorRGBA(100, 100, 100, 200));
    EXPECT_EQ(context.GetColorTransform(), &GR_GraphicNormalColorTransform::GetIdentity());

    // The shared iterator would otherwise keep pointers to this test's scene after the fixture has
    // destroyed it.
    cells.ClearSelection();
    cells.SetScene(nullptr, nullptr);
}

}  // namespace
