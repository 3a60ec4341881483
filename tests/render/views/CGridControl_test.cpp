/*
 * Checks what a grid control draws and how long it keeps the result. The drawing tests have the
 * control record itself onto a canvas that lists primitives, then compare colours, widths and
 * vertices by position in that list, so the order of drawing is part of what they fix. The caching
 * tests draw through a graphics context at a chosen zoom and count the registry entries under the
 * control's key, because the texture registry is shared by the whole process. The last test looks
 * at the state handed to menu and toolbar items.
 */
#include "render/views/CGridControl.h"

#include "render/views/VS_Font.h"

#include "drawing/render/GR_GraphicOps.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_LocalizedString.h"
#include "canvas/VS_TextureRegistry.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Colour and width are those in force when the primitive begins; a change made after that does not
// show here.
struct Primitive {
    std::string kind;
    CM_ColorRGBA color;
    float width = 0.0f;
    std::vector<VS_Vec3> vertices;
};

// A canvas that notes the primitives of the picture with the colour and line width in force.
class PictureCanvas : public RecordingCanvas {
public:
    // The qualified call goes straight to VS_Canvas, past any override in RecordingCanvas. The
    // tests that use Count take a plain RecordingCanvas from Context instead.
    void BeginPrimitive(std::int32_t type) override {
        VS_Canvas::BeginPrimitive(type);
        Primitive next;
        next.kind = type == kLines ? "lines" : type == kLineStrip ? "strip" : "other";
        const CM_ColorRGBA c = GetCurrentColor();
        next.color = c;
        next.width = width;
        primitives.push_back(std::move(next));
    }
    void AddVertex(const VS_Vec3& p) override {
        VS_Canvas::AddVertex(p);
        // A vertex sent before the first primitive is dropped, since back() on an empty vector is
        // undefined.
        if (!primitives.empty()) primitives.back().vertices.push_back(p);
    }
    void SetLineWidth(float w) override {
        VS_Canvas::SetLineWidth(w);
        width = w;
    }
    std::vector<Primitive> primitives;
    float width = 0.0f;
};

constexpr CM_ColorRGBA kDark{140, 140, 140, 255};
constexpr CM_ColorRGBA kLight{214, 214, 214, 255};

using Segment = std::pair<std::pair<float, float>, std::pair<float, float>>;

// Pairs vertices 0-1, 2-3 and so on, and drops z and an odd last vertex. This fits "lines"
// primitives; a closed strip of 5 vertices would give 2 segments instead of its 4 sides. Writing i
// + 1 < size() avoids the unsigned wrap that size() - 1 has on an empty list.
std::vector<Segment> segments(const Primitive& p) {
    std::vector<Segment> out;
    for (std::size_t i = 0; i + 1 < p.vertices.size(); i += 2)
        out.push_back({{p.vertices[i].x, p.vertices[i].y}, {p.vertices[i + 1].x, p.vertices[i + 1].y}});
    return out;
}

std::vector<Primitive> picture(CGridControl& grid, std::int32_t level) {
    PictureCanvas canvas;
    grid.RecordPicture(canvas, level);
    return canvas.primitives;
}

// A context on a 200-pixel viewport at the tessellation scale t.
struct Context {
    RecordingCanvas canvas;
    GR_GraphicOps ops;
    // Builds a projection that yields the wanted scale, taken as 1.25 times the pixels per unit.
    // For t = 0.2 a unit covers 0.16 pixels; the 200-pixel viewport spans 2 in clip space, so the
    // matrix scale is 0.16 / 100 = 0.0016.
    explicit Context(double t) {
        ops.SetViewport(0, 0, 200, 200);
        VS_Matrix4 projection;
        const auto pixelsPerUnit = static_cast<float>(t / 1.25);
        projection.SetScale(pixelsPerUnit / 100.0f, pixelsPerUnit / 100.0f, 1.0f);
        ops.SetProjectionMatrix(projection);
        ops.SetCanvas(&canvas);
    }
};

}  // namespace

// The expected half sizes are whole numbers. Size 5000 gives a half width of 2500 and, at 4:3, a
// half height of 1875. With 16 fields the half width is 2500 x 16 / 12 = 3333.33, cut to 3333, and
// three quarters of that is 2499.75, cut to 2499.
TEST(CGridControl, FieldChartsSpanFourByThreeAroundTheCentre) {
    CGridControl grid;
    EXPECT_EQ(grid.GetKind(), CGridControl::kFieldChart);
    EXPECT_EQ(grid.GetFieldCount(), 12);
    EXPECT_DOUBLE_EQ(grid.GetAspectCorrection(), 1.3333333333333333);
    grid.SetSize(5000);
    struct Case {
        int fields;
        float x, y;
    };
    // The 12-field case has to come first: it relies on the default chart, and the loop switches
    // to 16 fields without switching back.
    for (const Case c : {Case{12, 2500, 1875}, Case{16, 3333, 2499}}) {
        if (c.fields == 16) grid.Set16FieldChart();
        const auto drawn = picture(grid, CGridControl::kLevelLines);
        ASSERT_GE(drawn.size(), 4U);
        EXPECT_EQ(drawn[0].kind, "strip");
        EXPECT_EQ(drawn[0].color, kDark);
        // The border closes itself by repeating its first corner, hence five vertices for four
        // sides.
        EXPECT_EQ(drawn[0].vertices,
                  (std::vector<VS_Vec3>{{-c.x, -c.y, 0}, {c.x, -c.y, 0}, {c.x, c.y, 0}, {-c.x, c.y, 0}, {-c.x, -c.y, 0}}));
        // The field lines: n - 1 each way on both sides of the axes, inside the chart.
        EXPECT_EQ(segments(drawn[1]).size(), static_cast<std::size_t>(4 * (c.fields - 1)));
        for (const auto& [a, b] : segments(drawn[1])) {
            EXPECT_LE(std::max(std::fabs(a.first), std::fabs(b.first)), c.x);
            EXPECT_LE(std::max(std::fabs(a.second), std::fabs(b.second)), c.y);
        }
        EXPECT_EQ(drawn[2].width, 3.0f);
        EXPECT_EQ(segments(drawn[2]), (std::vector<Segment>{{{0, -c.y}, {0, c.y}}, {{-c.x, 0}, {c.x, 0}}}));
        EXPECT_EQ(drawn[3].color, kLight);
        EXPECT_EQ(segments(drawn[3]).size(), 2U);  // the diagonals
        EXPECT_EQ(drawn.size(), 4U);                // lines only at the lowest level
    }
    grid.SetNormalGrid();
    EXPECT_DOUBLE_EQ(grid.GetAspectCorrection(), 1.0);
    grid.Set12FieldChart();
    EXPECT_DOUBLE_EQ(grid.GetAspectCorrection(), 1.3333333333333333);
}

// With size 5000 the lines stand 50 apart up to 2450 on both sides of the axes, and those at
// multiples of 200 are dark. That makes 24 dark and 74 light verticals. The positions 0 and 2500
// are left out because the axes and the border cover them.
TEST(CGridControl, SquareGridHasLightDarkAndHeavyLines) {
    CGridControl grid;
    grid.SetSize(5000);
    grid.SetNormalGrid();
    const auto drawn = picture(grid, 0);
    ASSERT_GE(drawn.size(), 4U);
    // A set would hide a line drawn twice; the segment count further down catches that for the
    // light lines.
    std::set<float> light, dark;
    for (const auto& [a, b] : segments(drawn[0]))
        if (a.first == b.first) light.insert(a.first);
    for (const auto& [a, b] : segments(drawn[1]))
        if (a.first == b.first) dark.insert(a.first);
    std::set<float> expectedLight, expectedDark;
    for (int m = 50; m <= 2450; m += 50) {
        auto& set = m % 200 == 0 ? expectedDark : expectedLight;
        set.insert(static_cast<float>(m));
        set.insert(static_cast<float>(-m));
    }
    EXPECT_EQ(light, expectedLight);
    EXPECT_EQ(dark, expectedDark);
    EXPECT_EQ(drawn[0].color, kLight);
    EXPECT_EQ(drawn[1].color, kDark);
    EXPECT_EQ(drawn[0].width, 1.0f);
    // Each vertical has its horizontal twin: as many segments again.
    EXPECT_EQ(segments(drawn[0]).size(), 2 * expectedLight.size());
    // Segments compare as ordered pairs, so direction counts: the horizontal axis runs left to
    // right and the vertical one from top to bottom.
    EXPECT_EQ(segments(drawn[2]), (std::vector<Segment>{{{-2500, 0}, {2500, 0}}, {{0, 2500}, {0, -2500}}}));
    EXPECT_EQ(drawn[2].width, 3.0f);
    EXPECT_EQ(drawn[3].kind, "strip");
    EXPECT_EQ(drawn[3].vertices.front(), (VS_Vec3{-2500, 2500, 0}));
    EXPECT_EQ(drawn[3].vertices.size(), 5U);
    // Then the four compass letters, light grey.
    EXPECT_GT(drawn.size(), 4U);
    EXPECT_EQ(drawn.back().color, kLight);
    // Whatever size the letters were drawn at, the outline font's scale has to read 1 once
    // recording is over.
    EXPECT_EQ(VS_Font::Get(VS_Font::kOutline).scale, 1.0f);

    // Too small for any line: only the heavy ones.
    grid.SetSize(150);
    // Both thin-line primitives are still begun when no line fits, just without vertices, so the
    // lists can be indexed as before.
    const auto small = picture(grid, 0);
    EXPECT_TRUE(small[0].vertices.empty());
    EXPECT_TRUE(small[1].vertices.empty());
}

// Both options add their lines to the light primitive, behind the two diagonals. The safety frame
// lies at 80% of the chart: 2500 x 1875 becomes 2000 x 1500.
TEST(CGridControl, TVSafetyAndTheSixteenByNineFrame) {
    CGridControl grid;
    grid.SetSize(5000);
    grid.ToggleTVSafety();
    auto drawn = picture(grid, CGridControl::kLevelLines);
    EXPECT_EQ(segments(drawn[3]), (std::vector<Segment>{{{-2500, -1875}, {2500, 1875}},
                                                        {{2500, -1875}, {-2500, 1875}},
                                                        {{-2000, -1500}, {2000, -1500}},
                                                        {{2000, 1500}, {-2000, 1500}}}));
    // Safety goes off first; otherwise its lines would share the primitive whose entry 2 is read
    // below.
    grid.ToggleTVSafety();
    grid.ToggleRatioField();
    drawn = picture(grid, CGridControl::kLevelLines);
    // 2500 / 1.777777 is about 1406.25; the frame sits at the whole number, so the comparison can
    // be exact.
    const float r = std::trunc(2500 / 1.777777f);
    EXPECT_EQ(r, 1406.0f);
    EXPECT_EQ(segments(drawn[3]).back(), (Segment{{-2500, -r}, {2500, -r}}));
    EXPECT_EQ(segments(drawn[3])[2], (Segment{{-2500, r}, {2500, r}}));
}

TEST(CGridControl, LevelsOfDetailDropTheNumbersThenTheLetters) {
    struct Case {
        double t;
        std::int32_t level;
    };
    // The limits 0.1, 0.05 and 0.025 belong to the finer level; each is paired with a value just
    // below it that falls to the next level.
    for (const Case c : {Case{4.0, 64}, Case{0.1, 64}, Case{0.099, 16}, Case{0.05, 16}, Case{0.049, 4},
                         Case{0.025, 4}, Case{0.0249, 1}, Case{0.0, 1}})
        EXPECT_EQ(CGridControl::LevelOfDetail(c.t), c.level) << c.t;
    CGridControl grid;
    grid.SetSize(5000);
    std::size_t previous = 0;
    for (const std::int32_t level : {1, 4, 16, 64}) {
        const std::size_t count = picture(grid, level).size();
        EXPECT_GT(count, previous) << level;
        previous = count;
    }
    EXPECT_EQ(picture(grid, 1).size(), 4U);
}

// Pictures are registered under the control's key and their level: the scale 0.2 leads to level 64
// and 0.01 to level 1.
TEST(CGridControl, OnePicturePerLevelIsKeptUntilASettingChanges) {
    CGridControl grid;
    grid.SetSize(5000);
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    const std::int32_t key = grid.GetRegistryKey();
    Context near(0.2);
    grid.DrawUnderlay(near.ops);
    EXPECT_EQ(registry.CountEntries(key), 0U);  // hidden
    grid.ToggleShown();
    grid.DrawOverlay(near.ops);
    EXPECT_EQ(registry.CountEntries(key), 0U);  // not in overlay mode
    // Cleared so that the vertex count below covers this one draw.
    near.canvas.Clear();
    grid.DrawUnderlay(near.ops);
    ASSERT_EQ(registry.CountEntries(key), 1U);
    EXPECT_GT(near.canvas.Count("AddVertex"), 0U);  // recorded and drawn
    const VS_ShaderRef first = registry.FindMatch(key, 64.0f, 2.0f);
    ASSERT_TRUE(first);
    grid.DrawUnderlay(near.ops);
    EXPECT_EQ(registry.FindMatch(key, 64.0f, 2.0f), first);  // redrawn, not rebuilt

    Context far(0.01);
    grid.DrawUnderlay(far.ops);
    EXPECT_EQ(registry.CountEntries(key), 2U);
    EXPECT_TRUE(registry.FindMatch(key, 1.0f, 2.0f));

    // The unary plus turns each captureless lambda into a function pointer, giving the list a
    // single element type.
    for (const auto change : {+[](CGridControl& g) { g.Set16FieldChart(); }, +[](CGridControl& g) { g.SetSize(4000); },
                              +[](CGridControl& g) { g.ToggleTVSafety(); }, +[](CGridControl& g) { g.ToggleRatioField(); },
                              +[](CGridControl& g) { g.SetNormalGrid(); }}) {
        // The square grid is filed under level 0 and the field charts under 64. In the last pass
        // the lookup before the change therefore uses 64 and the one after it 0.
        const VS_ShaderRef before = registry.FindMatch(key, grid.GetKind() == 0 ? 0.0f : 64.0f, 2.0f);
        change(grid);
        EXPECT_FALSE(grid.IsPictureValid());
        grid.DrawUnderlay(near.ops);
        // The first pass starts with two pictures, near and far. One entry afterwards means that a
        // change discards the pictures of both levels.
        EXPECT_EQ(registry.CountEntries(key), 1U);
        EXPECT_NE(registry.FindMatch(key, grid.GetKind() == 0 ? 0.0f : 64.0f, 2.0f), before);
    }
    // The square grid has one picture at every zoom.
    grid.DrawUnderlay(far.ops);
    EXPECT_EQ(registry.CountEntries(key), 1U);
    grid.SetSize(4000);  // the same size: nothing to rebuild
    EXPECT_TRUE(grid.IsPictureValid());
}

// The registry outlives the control, so the key is copied out of the inner scope to look for
// leftovers once the control is destroyed.
TEST(CGridControl, TheControlsKeyGoesWithIt) {
    std::int32_t key = 0;
    {
        CGridControl grid;
        grid.SetSize(5000);
        grid.ToggleShown();
        Context context(0.2);
        grid.DrawUnderlay(context.ops);
        key = grid.GetRegistryKey();
        EXPECT_EQ(VS_TextureRegistry::Instance().CountEntries(key), 1U);
    }
    EXPECT_EQ(VS_TextureRegistry::Instance().CountEntries(key), 0U);
}

TEST(CGridControl, EnablersShowTheStateAndNeverDisable) {
    CGridControl grid;
    GUT_CmdUI overlay;
    grid.UpdateOverlay(overlay);
    EXPECT_EQ(overlay.text, UT_GetLocalizedString("IDS_GRID_OVERLAY"));
    EXPECT_FALSE(overlay.check);
    // The text names the mode a click leads to, while the check mark tells the present one: in
    // overlay mode the item reads "underlay" and is checked.
    grid.ToggleOverlay();
    EXPECT_TRUE(grid.IsOverlay());
    grid.UpdateOverlay(overlay);
    EXPECT_EQ(overlay.text, UT_GetLocalizedString("IDS_GRID_UNDERLAY"));
    EXPECT_TRUE(overlay.enabled);
    EXPECT_TRUE(overlay.check);
    EXPECT_FALSE(overlay.menuCheck);
    GUT_CmdUI overlayMenu;
    grid.UpdateOverlayMenu(overlayMenu);
    EXPECT_EQ(overlayMenu.text, overlay.text);
    EXPECT_FALSE(overlayMenu.check);

    GUT_CmdUI show;
    grid.UpdateShowHide(show);
    // Copied because the same record is filled again after the toggle.
    const UT_String showText = show.text;
    EXPECT_FALSE(show.check);
    grid.ToggleShown();
    grid.UpdateShowHide(show);
    EXPECT_NE(show.text, showText);
    EXPECT_TRUE(show.check);
    EXPECT_TRUE(show.enabled);

    struct Case {
        void (CGridControl::*filler)(GUT_CmdUI&) const;
        bool check;
    };
    grid.ToggleTVSafety();
    for (const Case c : {Case{&CGridControl::Update12FieldChart, true}, Case{&CGridControl::Update16FieldChart, false},
                         Case{&CGridControl::UpdateNormalGrid, false}, Case{&CGridControl::UpdateTVSafety, true},
                         Case{&CGridControl::UpdateRatioField, false}}) {
        GUT_CmdUI ui;
        // A marker text: these five fillers set the enabled state and both check marks but must
        // leave the caption alone.
        ui.text = u"kept";
        (grid.*c.filler)(ui);
        EXPECT_TRUE(ui.enabled);
        EXPECT_EQ(ui.check, c.check);
        EXPECT_EQ(ui.menuCheck, c.check);
        EXPECT_EQ(ui.text, u"kept");
    }
}
