#include "canvas/VS_CanvasObj.h"

#include "canvas/VS_ColorTransform.h"
#include "canvas/VS_TextureRegistry.h"
#include "tests/canvas/FakeShader.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/RecordingContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Record = VS_CanvasRecord;
using Builder = VS_CanvasObjBuilder;

// A recording canvas that also logs the segment hook.
class HookCanvas : public RecordingCanvas {
public:
    void ExtraHook8(const VS_Vec3& a, const VS_Vec3& b) override { Log("ExtraHook8", {a.x, b.x}); }
};

UT_SharePtr<VS_CanvasObj> RecordObject(bool colorPerVertex, const std::function<void(RecordingCanvas&)>& record,
                                       bool blueFirst = false) {
    RecordingCanvas canvas;
    canvas.SetBlueFirst(blueFirst);
    canvas.BeginObject(colorPerVertex);
    record(canvas);
    return canvas.EndObject();
}

void Triangle(RecordingCanvas& c, float x0, float x1, CM_ColorRGBA color, std::int32_t kind = Builder::kTriangles) {
    c.AddColor(color);
    c.BeginPrimitive(kind);
    c.AddVertex({x0, 0, 0});
    c.AddVertex({x1, 0, 0});
    c.AddVertex({x0, 0.5f, 0});
    c.EndPrimitive();
}

// The red byte of every SetColor, in order.
std::vector<int> ColorsSet(const RecordingCanvas& canvas) {
    std::vector<int> reds;
    for (const auto& call : CallsNamed(canvas, "SetColor")) reds.push_back(static_cast<int>(call.args[0]));
    return reds;
}

struct ReplayOptions {
    VS_ColorTransform* transform = nullptr;
    bool cull = false;
    VS_Vec3 cullMin;
    VS_Vec3 cullMax;
    std::int32_t mask = 1;
};

void Replay(VS_CanvasObj& object, RecordingCanvas& canvas, const ReplayOptions& o = {}) {
    canvas.Clear();
    canvas.logDraws = true;
    RecordingContext context(&canvas);
    object.Draw(context, o.transform, o.cull, o.cullMin, o.cullMax, o.mask);
}

// Per group: keeps the colour and writes the group key into alpha. In bulk: adds 1 to red and
// remembers what it saw.
class TestTransform : public VS_ColorTransform {
public:
    explicit TestTransform(bool perGroup) : m_perGroup(perGroup) {}
    bool NeedsOverlay() const override { return true; }
    void TransformColor(CM_ColorRGBA& out, CM_ColorRGBA in) override {
        out = in;
        out.a = static_cast<std::uint8_t>(m_key);
    }
    void TransformColors(const CM_ColorRGBA* first, const CM_ColorRGBA* last, CM_ColorRGBA* out) override {
        for (; first != last; ++first, ++out) {
            seen.push_back(*first);
            *out = *first;
            ++out->r;
        }
    }
    bool IsPerGroup() const override { return m_perGroup; }
    void SetGroupKey(std::int32_t key) override { m_key = key; }
    std::int32_t GetGroupValue() const override { return m_key; }

    std::vector<CM_ColorRGBA> seen;

private:
    bool m_perGroup;
    std::int32_t m_key = 0;
};

class TextureStub : public VS_CanvasTextureObj {
public:
    std::int64_t GetMemorySize() const override { return 1000; }
};

}  // namespace

TEST(VS_CanvasObj, AnEmptyObjectBindsNothingButStillSetsUpAndResets) {
    VS_CanvasObj object(false);
    RecordingCanvas canvas;
    Replay(object, canvas);
    EXPECT_EQ(canvas.GetOps(), (std::vector<std::string>{"SetSmoothShading", "ResetArrays"}));
    EXPECT_EQ(canvas.GetCalls().front().args, std::vector<double>{0.0});

    RecordingContext noCanvas;  // a context without a canvas draws nothing
    object.Draw(noCanvas, nullptr, false, {}, {}, 1);
}

TEST(VS_CanvasObj, GroupsAreShownByMaskAndView) {
    // Identity matrices: the view is -1..1. Each group draws one triangle coloured by its id.
    struct Group {
        std::int32_t id;
        std::int32_t flags;
        VS_Vec3 min;
        VS_Vec3 max;
    };
    const Group groups[] = {
        {1, 1, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},   // bit 0
        {2, 2, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},   // bit 1: not in mask 9
        {4, 4, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},   // bit 2: not in mask 9
        {8, 8, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},   // bit 3
        {20, 1, {2, -0.5f, 0}, {3, 0.5f, 0}},         // beyond the right edge
        {21, 1, {0.5f, 0.5f, 0}, {2, 2, 0}},          // straddling the top right corner
        {22, 0x101, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},  // only the low byte of the flags counts
    };
    const UT_SharePtr<VS_CanvasObj> object = RecordObject(false, [&](RecordingCanvas& c) {
        for (const Group& g : groups) {
            c.BeginGroup(g.min, g.max, g.id, g.flags);
            Triangle(c, 0, 0.25f, {static_cast<std::uint8_t>(g.id), 0, 0, 255});
            c.EndGroup();
        }
    });
    RecordingCanvas canvas;
    ReplayOptions options;
    options.mask = 9;
    Replay(*object, canvas, options);
    EXPECT_EQ(ColorsSet(canvas), (std::vector<int>{1, 8, 21, 22}));
}

TEST(VS_CanvasObj, CullingKeepsPrimitivesThatMeetTheRectangle) {
    // Cull rectangle 0..1 on both axes. Each case is one primitive, coloured by its number.
    struct Case {
        const char* name;
        float x0;
        float x1;
        std::int32_t kind;
        bool drawnWithCull;
        bool drawnWithoutCull;
    };
    const Case cases[] = {
        {"inside", 0.25f, 0.5f, Builder::kTriangles, true, true},
        {"touching the right edge", 1.0f, 2.0f, Builder::kTriangleFan, true, true},
        {"wholly left", -2.0f, -0.5f, Builder::kLineStrip, false, true},
        {"just left of the left edge", -1.0f, -0.001f, Builder::kTriangles, false, true},
        {"a contour wholly right", 1.5f, 2.0f, Builder::kPolygonContour, false, true},
        {"a polygon across", -1.0f, 2.0f, Builder::kPolygon, true, true},
        {"points are never drawn", 0.25f, 0.5f, Builder::kPoints, false, false},
    };
    const UT_SharePtr<VS_CanvasObj> object = RecordObject(false, [&](RecordingCanvas& c) {
        std::uint8_t n = 0;
        for (const Case& k : cases) Triangle(c, k.x0, k.x1, {++n, 0, 0, 255}, k.kind);
        c.ExtraHook8Recordable({0.5f, 0.5f, 0}, {0.6f, 0.6f, 0});
    });
    EXPECT_EQ(object->Count(Builder::kPoints), 1U);
    for (const bool cull : {true, false}) {
        HookCanvas canvas;
        ReplayOptions options;
        options.cull = cull;
        options.cullMin = {0, 0, 0};
        options.cullMax = {1, 1, 0};
        Replay(*object, canvas, options);
        std::vector<double> drawnKinds;
        for (const auto& call : CallsNamed(canvas, "DrawArrays")) drawnKinds.push_back(call.args[0]);
        std::vector<double> expected;
        for (const Case& k : cases)
            if (cull ? k.drawnWithCull : k.drawnWithoutCull) expected.push_back(k.kind);
        EXPECT_EQ(drawnKinds, expected) << "cull " << cull;
        // A segment hook has no vertices to meet the rectangle: culling always drops it.
        EXPECT_EQ(canvas.Count("ExtraHook8"), cull ? 0U : 1U);
    }
}

TEST(VS_CanvasObj, RecordedMatricesApplyOnTheCanvasMatrices) {
    VS_Matrix4 move;
    move.SetTranslation(1, 0, 0);
    VS_Matrix4 scale;
    scale.SetUniformScale(2);
    const UT_SharePtr<VS_CanvasObj> modelView =
        RecordObject(false, [&](RecordingCanvas& c) { c.MultiplyModelView(move); });
    const UT_SharePtr<VS_CanvasObj> projection =
        RecordObject(false, [&](RecordingCanvas& c) { c.MultiplyProjection(move); });
    ASSERT_EQ(modelView->Count(Record::kMultiplyModelView), 1U);
    ASSERT_EQ(projection->Count(Record::kMultiplyProjection), 1U);

    RecordingCanvas canvas;
    canvas.SetModelViewMatrix(scale);
    Replay(*modelView, canvas);
    VS_Matrix4 m;
    canvas.GetModelViewMatrix(m);
    EXPECT_EQ(m.TransformPoint({}), (VS_Vec3{2, 0, 0}));  // moved, then scaled

    RecordingCanvas projected;
    projected.SetProjectionMatrix(scale);
    Replay(*projection, projected);
    projected.GetProjectionMatrix(m);
    EXPECT_EQ(m.TransformPoint({1, 0, 0}), (VS_Vec3{3, 0, 0}));  // scaled, then moved
}

TEST(VS_CanvasObj, APerGroupTransformGivesEachPrimitiveOneColour) {
    // Per-vertex colours; each primitive's vertices differ, red tells the primitive.
    const auto primitive = [](RecordingCanvas& c, std::uint8_t red) {
        c.BeginTriangles();
        for (std::uint8_t i = 0; i < 3; ++i) {
            c.AddColor({red, i, 0, 255});
            c.AddVertex({0.1f * i, 0, 0});
        }
        c.EndPrimitive();
    };
    const UT_SharePtr<VS_CanvasObj> object = RecordObject(true, [&](RecordingCanvas& c) {
        primitive(c, 1);
        c.BeginGroup({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 5, 1);
        primitive(c, 2);
        c.BeginGroup({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 6, 1);
        primitive(c, 3);
        c.EndGroup();
        primitive(c, 4);
        c.EndGroup();
    });
    TestTransform transform(true);
    RecordingCanvas canvas;
    ReplayOptions options;
    options.transform = &transform;
    Replay(*object, canvas, options);
    const auto drawn = CallsNamed(canvas, "DrawArrays");
    ASSERT_EQ(drawn.size(), 4U);
    // red, green and alpha of the three vertices: the first colour under the innermost key;
    // after a group's end the key is 0.
    const int keys[] = {0, 5, 6, 0};
    for (std::size_t p = 0; p < drawn.size(); ++p)
        for (std::size_t v = 0; v < 3; ++v) {
            const double* vertex = drawn[p].args.data() + 4 + 7 * v;
            EXPECT_EQ(vertex[3], double(p + 1)) << p;
            EXPECT_EQ(vertex[4], 0.0) << p;
            EXPECT_EQ(vertex[6], double(keys[p])) << p;
        }
    EXPECT_EQ(object->GetColors()[1], (CM_ColorRGBA{1, 1, 0, 255}));  // the object keeps its colours
}

TEST(VS_CanvasObj, ABulkTransformSeesRedFirstColoursOnEitherCanvas) {
    const CM_ColorRGBA given{10, 20, 30, 255};
    const UT_SharePtr<VS_CanvasObj> object =
        RecordObject(false, [&](RecordingCanvas& c) { Triangle(c, 0, 0.5f, given); }, true);
    ASSERT_EQ(object->GetColors().at(0), (CM_ColorRGBA{30, 20, 10, 255}));

    for (const bool blueFirst : {true, false}) {
        TestTransform transform(false);
        RecordingCanvas canvas;
        canvas.SetBlueFirst(blueFirst);
        ReplayOptions options;
        options.transform = &transform;
        Replay(*object, canvas, options);
        ASSERT_FALSE(transform.seen.empty());
        const auto set = CallsNamed(canvas, "SetColor").at(0).args;
        // The transform always sees the colour as given; the canvas gets it in its own order,
        // also when the object was recorded for the other order.
        EXPECT_EQ(transform.seen[0], given);
        if (blueFirst)
            EXPECT_EQ(set, (std::vector<double>{30, 20, 11, 255}));  // back in stored order
        else
            EXPECT_EQ(set, (std::vector<double>{11, 20, 30, 255}));
    }
}

TEST(VS_CanvasObj, RecolorGivesNestedGroupsTheOuterColour) {
    const CM_ColorRGBA grey{9, 9, 9, 255};
    const auto box = [](RecordingCanvas& c, std::int32_t id) { c.BeginGroup({-1, -1, 0}, {1, 1, 0}, id, 1); };
    const auto record = [&](RecordingCanvas& c) {
        box(c, 7);
        Triangle(c, 0, 0.5f, grey);        // colours 0..0 (one colour per primitive)
        box(c, 3);
        c.RecordBeginTextureFill({}, {1, 1, 0}, 4, 0, VS_Matrix4::MakeIdentity());
        Triangle(c, 0, 0.5f, grey);        // colour 1, also the fill's colour
        c.RecordDrawTextureFill();
        c.EndGroup();
        c.ExtraHook6Recordable(grey);
        c.EndGroup();
        box(c, 3);
        Triangle(c, 0, 0.5f, grey);        // colour 2
        c.EndGroup();
        box(c, 99);
        Triangle(c, 0, 0.5f, grey);        // colour 3
        c.EndGroup();
    };
    const CM_ColorRGBA red{200, 0, 50, 255};
    const CM_ColorRGBA green{0, 150, 0, 255};
    struct Case {
        bool swap;
        CM_ColorRGBA outer;
    };
    for (const Case k : {Case{false, red}, Case{true, CM_ColorRGBA{50, 0, 200, 255}}}) {
        const UT_SharePtr<VS_CanvasObj> object = RecordObject(false, record);
        ASSERT_EQ(object->GetColors().size(), 4U);
        // Unsorted on purpose.
        EXPECT_TRUE(object->Recolor({{7, red, 40}, {3, green, 30}}, k.swap));
        EXPECT_EQ(object->GetColors(), (std::vector<CM_ColorRGBA>{k.outer, k.outer, green, grey})) << k.swap;
        for (const VS_CanvasRecord& r : object->GetRecords()) {
            if (r.GetKind() == Record::kTextureFill) {
                EXPECT_EQ(r.Int(6), 40);
            }
            if (r.GetKind() == Record::kHook6) {
                const auto packed = static_cast<std::uint32_t>(r.Int(0));
                EXPECT_EQ(packed & 0xff, k.outer.r);
                EXPECT_EQ((packed >> 16) & 0xff, k.outer.b);
            }
        }
    }

    // An empty list changes nothing.
    const UT_SharePtr<VS_CanvasObj> object = RecordObject(false, record);
    const std::vector<std::uint8_t> stream(object->GetStreamData(), object->GetStreamData() + object->GetStreamSize());
    const std::vector<CM_ColorRGBA> colors = object->GetColors();
    EXPECT_TRUE(object->Recolor({}, true));
    EXPECT_EQ(object->GetColors(), colors);
    EXPECT_EQ(std::vector<std::uint8_t>(object->GetStreamData(), object->GetStreamData() + object->GetStreamSize()),
              stream);
}

TEST(VS_CanvasObj, SizeCountsArraysAndTexturesAndUnloadingEmptiesTheObject) {
    const UT_SharePtr<VS_CanvasObj> plain = RecordObject(true, [](RecordingCanvas& c) { Triangle(c, 0, 1, {}); });
    ASSERT_EQ(plain->GetVertices().size(), 3U);
    ASSERT_EQ(plain->GetColors().size(), 3U);
    EXPECT_EQ(plain->ComputeSize(), 4 * 3 + 12 * 3 + 4);
    EXPECT_EQ(plain->GetSize(), plain->ComputeSize());

    const UT_SharePtr<VS_CanvasObj> textured = RecordObject(false, [](RecordingCanvas& c) {
        c.BeginIndexedTriangles();
        c.SetTexture(VS_CanvasTextureRef(new TextureStub()));
        for (int i = 0; i < 3; ++i) {
            c.AddVertex({float(i), 0, 0});
            c.AddTexCoord(0, 0);
            c.AddIndex(i);
        }
        c.EndPrimitive();
    });
    EXPECT_EQ(textured->ComputeSize(), 4 * 1 + 12 * 3 + 8 * 3 + 2 * 3 + 4 + 1000);

    textured->SetUnloaded(true);
    EXPECT_TRUE(textured->IsUnloaded());
    EXPECT_TRUE(textured->GetVertices().empty() && textured->GetColors().empty() && textured->GetIndices().empty() &&
                textured->GetTexCoords().empty() && textured->GetTextures().empty());
    EXPECT_EQ(textured->GetStreamSize(), 0U);
    EXPECT_EQ(textured->GetStreamCapacity(), 0U);
    EXPECT_EQ(textured->ComputeSize(), 4);
    RecordingCanvas canvas;
    Replay(*textured, canvas);
    EXPECT_EQ(canvas.GetOps(), (std::vector<std::string>{"SetSmoothShading", "ResetArrays"}));
}

// A clip of an object drawn from its own vertices goes within their box; once a recolouring
// gives its fill a texture (whose shader draws its own box) the clip is a whole one again.
TEST(VS_CanvasObj, AClipBoxFollowsARecolouring) {
    class ClipCanvas : public RecordingCanvas {
    public:
        void BeginClipWithin(bool maskOnly, const VS_Vec3& min, const VS_Vec3& max) override {
            Log("BeginClipWithin", {min.x, max.x});
            RecordingCanvas::BeginClipWithin(maskOnly, min, max);
        }
    };
    const UT_SharePtr<VS_CanvasObj> object = RecordObject(false, [](RecordingCanvas& c) {
        c.BeginClipRecordable(false);
        Triangle(c, 0, 1, {});
        c.EndClipDefinitionRecordable();
        c.BeginGroup({-1, -1, 0}, {1, 1, 0}, 3, 1);
        c.RecordBeginTextureFill({}, {1, 1, 0}, 0, 0, VS_Matrix4::MakeIdentity());
        Triangle(c, 0, 0.5f, {});
        c.RecordDrawTextureFill();
        c.EndGroup();
        c.EndClipRecordable();
    });
    ASSERT_EQ(object->Count(Record::kBeginClip), 1U);
    ClipCanvas canvas;
    Replay(*object, canvas);
    ASSERT_EQ(CallsNamed(canvas, "BeginClipWithin").size(), 1U);
    EXPECT_EQ(CallsNamed(canvas, "BeginClipWithin")[0].args, (std::vector<double>{0.0, 1.0}));
    Replay(*object, canvas);
    EXPECT_EQ(CallsNamed(canvas, "BeginClipWithin").size(), 1U);

    EXPECT_TRUE(object->Recolor({VS_KeyColor{3, CM_ColorRGBA(9, 9, 9, 255), 5}}, false));
    Replay(*object, canvas);
    EXPECT_TRUE(CallsNamed(canvas, "BeginClipWithin").empty());
    EXPECT_EQ(CallsNamed(canvas, "BeginClip").size(), 1U);
}

TEST(VS_CanvasObj, NestedShadersDrawOnlyWhileRegistered) {
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    registry.Reset();
    const std::int32_t key = registry.NewKey();
    const UT_SharePtr<FakeShader> shader(new FakeShader());
    registry.Insert(key, VS_ShaderRef(shader), 0.0f);
    const UT_SharePtr<VS_CanvasObj> object = RecordObject(false, [&](RecordingCanvas& c) {
        Triangle(c, 0, 0.5f, {1, 0, 0, 255});
        c.RecordShaderDraw(key, {0.1f, 0.2f, 0}, {0.3f, 0.4f, 0});
        c.RecordBeginTextureFill({0, 0, 0}, {1, 1, 0}, key, 0, VS_Matrix4::MakeIdentity());
        Triangle(c, 0, 0.5f, {2, 0, 0, 255});
        c.RecordDrawTextureFill();
    });
    RecordingCanvas canvas;
    ReplayOptions options;
    options.mask = 0x11;  // shown, with texture fills
    Replay(*object, canvas, options);
    ASSERT_EQ(shader->draws.size(), 2U);
    // The boxed draw: culled to the record's box with mask 9; the fill: to the fill's bounds.
    EXPECT_TRUE(shader->draws[0].cull);
    EXPECT_EQ(shader->draws[0].cullMin, (VS_Vec3{0.1f, 0.2f, 0}));
    EXPECT_EQ(shader->draws[0].cullMax, (VS_Vec3{0.3f, 0.4f, 0}));
    EXPECT_EQ(shader->draws[0].mask, 9);
    EXPECT_EQ(shader->draws[1].cullMax, (VS_Vec3{1, 1, 0}));
    EXPECT_EQ(shader->draws[1].mask, 0x11);
    // The arrays are bound again after each nested shader: at the start, after the boxed
    // draw and after the fill's start.
    EXPECT_EQ(canvas.Count("SetVertexArrayColor"), 3U);
    EXPECT_EQ(canvas.GetMaskStack().size(), 0U);

    registry.RemoveKey(key);
    Replay(*object, canvas, options);
    EXPECT_EQ(shader->draws.size(), 2U);
    EXPECT_EQ(canvas.Count("DrawArrays"), 2U);  // the object's own primitives still draw
    EXPECT_EQ(canvas.GetMaskStack().size(), 0U);
    registry.Reset();
}

namespace {

// A recording canvas that joins draws, as the OpenGL canvases do; each multiple draw is counted.
class JoiningCanvas : public RecordingCanvas {
public:
    [[nodiscard]] bool JoinsDraws() const override { return true; }
    void DrawArraysMulti(std::int32_t type, const std::int32_t* counts, const std::int32_t* firsts,
                         std::int32_t n) override {
        ++multiDraws;
        RecordingCanvas::DrawArraysMulti(type, counts, firsts, n);
    }
    int multiDraws = 0;
};

// Every vertex drawn, in order, as x, y, z and its colour.
std::vector<double> DrawnVertices(const RecordingCanvas& canvas) {
    std::vector<double> drawn;
    for (const auto& call : canvas.GetCalls()) {
        if (call.op == "DrawArrays") {
            drawn.insert(drawn.end(), call.args.begin() + 4, call.args.end());
        } else if (call.op == "DrawElements") {
            for (std::size_t at = 2; at + 8 <= call.args.size(); at += 8)
                drawn.insert(drawn.end(), call.args.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                             call.args.begin() + static_cast<std::ptrdiff_t>(at) + 8);
        }
    }
    return drawn;
}

void IndexedTriangle(RecordingCanvas& c, float x, CM_ColorRGBA color) {
    c.AddColor(color);
    c.BeginIndexedTriangles();
    for (int i = 0; i < 3; ++i) {
        c.AddVertex({x + 0.1f * float(i), 0.2f * float(i % 2), 0});
        c.AddIndex(i);
    }
    c.EndPrimitive();
}

}  // namespace

// Draws of one kind and colour are joined across groups, a change of colour, kind or matrix
// ends a run, culled draws are left out, and what is drawn stays the same vertex for vertex.
TEST(VS_CanvasObj, ACanvasThatJoinsDrawsGetsFewerCallsForTheSameVertices) {
    constexpr CM_ColorRGBA red{200, 0, 0, 255};
    constexpr CM_ColorRGBA green{0, 200, 0, 255};
    VS_Matrix4 shift = VS_Matrix4::MakeIdentity();
    shift.Translate3(0.25f, 0.0f, 0.0f);
    const UT_SharePtr<VS_CanvasObj> object = RecordObject(false, [&](RecordingCanvas& c) {
        for (int i = 0; i < 3; ++i) {
            c.BeginGroup({-1, -1, 0}, {1, 1, 0}, 10 + i, 1);
            Triangle(c, 0.1f * float(i), 0.1f * float(i) + 0.05f, red, Builder::kTriangleFan);
            c.EndGroup();
        }
        Triangle(c, 0.5f, 0.6f, red, Builder::kTriangleFan);
        Triangle(c, 5.0f, 6.0f, red, Builder::kTriangleFan);  // outside the cull box
        Triangle(c, 0.6f, 0.7f, green, Builder::kTriangleFan);
        Triangle(c, 0.7f, 0.8f, green, Builder::kTriangles);
        c.SetModelViewMatrix(shift);
        Triangle(c, 0.1f, 0.2f, green, Builder::kTriangles);
        Triangle(c, 0.2f, 0.3f, green, Builder::kTriangles);
        IndexedTriangle(c, 0.0f, red);
        IndexedTriangle(c, 0.3f, red);
        IndexedTriangle(c, 0.6f, green);
    });
    for (const bool cull : {false, true}) {
        SCOPED_TRACE(cull ? "culled" : "all");
        ReplayOptions options;
        options.cull = cull;
        options.cullMin = {-1, -1, -1};
        options.cullMax = {1, 1, 1};
        RecordingCanvas plain;
        Replay(*object, plain, options);
        JoiningCanvas joining;
        Replay(*object, joining, options);
        EXPECT_EQ(DrawnVertices(joining), DrawnVertices(plain));
        EXPECT_EQ(CallsNamed(plain, "DrawElements").size(), 3U);
        EXPECT_EQ(CallsNamed(joining, "DrawElements").size(), 2U);  // the two red ones joined
        // Red fans (with the far one unless culled), the green fan, green triangles before
        // and after the matrix.
        EXPECT_EQ(ColorsSet(joining).size(), 6U);
        EXPECT_EQ(joining.multiDraws, 2);  // the red fans; the green triangles after the matrix
        EXPECT_EQ(CallsNamed(joining, "BeginGroup").size(), 3U);
    }
}

// Regions of one colour in plain fill brackets go as one draw; a bracket that opens a fill
// shader's mask ends the run, and what is drawn stays the same vertex for vertex.
TEST(VS_CanvasObj, PlainFillBracketsDoNotEndAJoinedRun) {
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    registry.Reset();
    const std::int32_t key = registry.NewKey();
    const UT_SharePtr<FakeShader> shader(new FakeShader());
    registry.Insert(key, VS_ShaderRef(shader), 0.0f);
    constexpr CM_ColorRGBA red{200, 0, 0, 255};
    const UT_SharePtr<VS_CanvasObj> object = RecordObject(false, [&](RecordingCanvas& c) {
        for (int i = 0; i < 4; ++i) {
            c.BeginGroup({-1, -1, 0}, {1, 1, 0}, 10 + i, 7);
            c.RecordBeginTextureFill({0, 0, 0}, {1, 1, 0}, i == 3 ? key : 0, 0, VS_Matrix4::MakeIdentity());
            IndexedTriangle(c, 0.2f * float(i), red);
            c.RecordDrawTextureFill();
            c.EndGroup();
        }
    });
    // Without fill shaders asked for every bracket is plain; with them the last one is not.
    for (const auto& [mask, joinedDraws, shaderDraws] :
         {std::tuple{0x7, 1U, 0U}, std::tuple{0x17, 2U, 1U}}) {
        SCOPED_TRACE(mask);
        ReplayOptions options;
        options.mask = mask;
        RecordingCanvas plain;
        Replay(*object, plain, options);
        shader->draws.clear();
        JoiningCanvas joining;
        Replay(*object, joining, options);
        EXPECT_EQ(CallsNamed(plain, "DrawElements").size(), 4U);
        EXPECT_EQ(CallsNamed(joining, "DrawElements").size(), joinedDraws);
        EXPECT_EQ(DrawnVertices(joining), DrawnVertices(plain));
        EXPECT_EQ(shader->draws.size(), shaderDraws);
        EXPECT_EQ(joining.GetMaskStack().size(), 0U);
    }
    registry.Reset();
}

// Picking gives every stroke its own colour, through a recolouring or a per-group transform:
// on a canvas that joins draws the colours then go with the vertices, so the strokes still go
// as one draw with each vertex in its stroke's colour. A few colours keep their own draws.
TEST(VS_CanvasObj, DrawsOfManyColoursStillJoinOnACanvasThatJoinsDraws) {
    constexpr int kGroups = 12;
    const auto record = [](int colours) {
        return RecordObject(false, [&](RecordingCanvas& c) {
            for (int i = 0; i < kGroups; ++i) {
                c.BeginGroup({-1, -1, 0}, {1, 1, 0}, 10 + i, 1);
                const auto red = static_cast<std::uint8_t>(100 + i * colours / kGroups);
                Triangle(c, 0.05f * float(i), 0.05f * float(i) + 0.04f, {red, 0, 0, 255}, Builder::kTriangleFan);
                c.EndGroup();
            }
        });
    };
    TestTransform perGroup(true);
    // colours recorded, transform, joined draws, colours set one by one
    for (const auto& [colours, transform, multiDraws, colorsSet] :
         {std::tuple{kGroups, static_cast<VS_ColorTransform*>(nullptr), 1, 0U},
          std::tuple{1, static_cast<VS_ColorTransform*>(&perGroup), 1, 0U},
          std::tuple{4, static_cast<VS_ColorTransform*>(nullptr), 4, 4U}}) {
        SCOPED_TRACE(colours);
        const UT_SharePtr<VS_CanvasObj> object = record(colours);
        ReplayOptions options;
        options.transform = transform;
        RecordingCanvas plain;
        Replay(*object, plain, options);
        JoiningCanvas joining;
        Replay(*object, joining, options);
        EXPECT_EQ(DrawnVertices(joining), DrawnVertices(plain));
        EXPECT_EQ(joining.multiDraws, multiDraws);
        EXPECT_EQ(ColorsSet(joining).size(), colorsSet);
    }
    // Each vertex in its group's shade: the test transform writes the group key into alpha.
    const UT_SharePtr<VS_CanvasObj> object = record(1);
    ReplayOptions options;
    options.transform = &perGroup;
    JoiningCanvas joining;
    Replay(*object, joining, options);
    const std::vector<double> drawn = DrawnVertices(joining);
    ASSERT_EQ(drawn.size(), std::size_t{kGroups} * 3U * 7U);
    for (std::size_t v = 0; v < drawn.size() / 7; ++v) EXPECT_EQ(drawn[7 * v + 6], double(10 + v / 3)) << v;
}
